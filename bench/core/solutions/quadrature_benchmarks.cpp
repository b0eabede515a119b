// Hot paths of the quadrature: one leaky well function value, one layered line-sink drawdown
// (20000-term series, quadratures until the 2 K0 switch) and one point of the leaky strip.
#include "core/solutions/func2.h"
#include "core/solutions/integral.h"
#include "core/solutions/schema.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelmora;

// W(u, r / B) as the leaky schemes evaluate it, over a spread of arguments.
void LeakyWellFunction(benchmark::State& state)
{
    Session session;
    const float us[] = { 1e-4f, 1e-2f, 0.1f, 1.0f };
    const float bs[] = { 0.01f, 0.1f, 1.0f };
    for (auto _ : state) {
        for (float u : us)
            for (float b : bs) {
                integral::IntegrandContext context(session);
                benchmark::DoNotOptimize(integral::Integrate4(context, u, 10000.0, 100, 1e-7, u, b,
                    0.0f, 0.0f, integral::IntegrandId::WellUB));
            }
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(LeakyWellFunction);

Session LayerSession()
{
    Session session;
    TestData& t = session.Test;
    t.Thickness = 20.0f;
    for (auto* a :
        { &t.PumpScreenLength, &t.PumpScreenDepth, &t.ObsScreenLength, &t.ObsScreenDepth })
        a->Redim(1);
    t.PumpScreenLength(1) = 5.0f;
    t.PumpScreenDepth(1) = 4.0f;
    t.ObsScreenLength(1) = 2.0f;
    t.ObsScreenDepth(1) = 8.0f;
    return session;
}

void LayeredLineSink(benchmark::State& state)
{
    const Session session = LayerSession();
    for (auto _ : state)
        benchmark::DoNotOptimize(func2::LayerLineSinkDrawdown(session, 1, 1, 0.01f, 10.0f, 1));
}
BENCHMARK(LayeredLineSink);

void LeakyStripPoint(benchmark::State& state)
{
    Session s;
    TestData& t = s.Test;
    t.Distances.Redim(1, 1);
    t.Distances(1, 1) = 10.0f;
    t.PumpBoundDist.Redim(1);
    t.ObsBoundDist.Redim(1);
    t.PumpBoundDist(1) = 40.0f;
    t.ObsBoundDist(1) = 34.0f;
    t.StripWidth = 100.0f;
    s.Params.LeakageFactor = 200.0f;
    s.Analysis.SchemeKey = "Leaky-I-I";
    s.Analysis.SchemeVariant = 0;
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 10.0f;
    for (auto _ : state) {
        schema::SchemeSolution(s, 1, 4000.0f);
        benchmark::DoNotOptimize(s.Eval.EvalResult);
    }
}
BENCHMARK(LeakyStripPoint);

} // namespace
