// Plotted coordinates and axis ranges of a large test: 20 observation wells x 5,000 times on
// "(s / Q) - lg(t' / r' ^ 2)", whose abscissa combines the rate sums of one time with the
// equivalent distance of one well at that time.

#include "app/plot/axisranges.h"
#include "app/plot/plotkinds.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

using namespace quelmora;
using namespace quelmora::plot;

namespace {

// Fills a session in memory, with no window or files, and times the plot calculations on it. One
// benchmark runs both axis ranges and then the points, the other the points alone, so comparing
// them shows what the ranges cost. Each is registered for two rate kinds over otherwise identical
// data.
constexpr int Wells = 20;
constexpr int Times = 5000;
constexpr int Pumps = 3;
constexpr int Steps = 4;

Session LargeTest(const char* rateKind)
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = Pumps;
    d.ObsCount = Wells;
    d.TimeCount = Times;
    d.PumpTimeCount = Times;
    d.WellCountKind = "Multi";
    d.RateKind = rateKind;
    d.ObsNames.Redim(Wells);
    d.ObsNamesShown.Redim(Wells);
    for (int o = 1; o <= Wells; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);
    d.Times.Redim(Times);
    d.TimesShown.Redim(Times);
    d.Drawdowns.Redim(Wells, Times);
    for (int j = 1; j <= Times; ++j) {
        // Times are evenly spaced in the logarithm, from about 0.001 to 100; j = 2500 gives about
        // 0.316. The cast matters, since the integer division j / Times would be 0 for every j
        // below 5000.
        d.Times(j) = d.TimesShown(j) = 1e-3f * std::pow(1e5f, static_cast<float>(j) / Times);
        for (int o = 1; o <= Wells; ++o)
            d.Drawdowns(o, j) = 0.1f * static_cast<float>(o) * std::log1p(d.Times(j));
    }
    d.Rates.Redim(Pumps);
    d.PumpStartTimes.Redim(Pumps);
    d.RateStepCounts.Redim(Pumps);
    d.RateStepRates.Redim(Pumps, Steps);
    d.RateStepEnds.Redim(Pumps, Steps);
    d.Distances.Redim(Pumps, Wells);
    for (int p = 1; p <= Pumps; ++p) {
        d.Rates(p) = 100.0f * static_cast<float>(p);
        // Starts are 0, 0.01 and 0.02, so roughly the first 1,300 times come before the third well
        // starts.
        d.PumpStartTimes(p) = 0.01f * static_cast<float>(p - 1);
        d.RateStepCounts(p) = Steps;
        for (int k = 1; k <= Steps; ++k) {
            d.RateStepRates(p, k) = d.Rates(p) * static_cast<float>(k);
            // Steps end at 1, 10, 100 and 1000. The last end lies well past the final time of
            // about 100, so the steps cover the whole record.
            d.RateStepEnds(p, k) = std::pow(10.0f, static_cast<float>(k - 1));
        }
        for (int o = 1; o <= Wells; ++o)
            d.Distances(p, o) = 5.0f * static_cast<float>(o + p);
    }
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "(s / Q) - lg(t' / r' ^ 2)";
    return s;
}

void CoordinatesAndExtents(benchmark::State& state, const char* rateKind)
{
    Session session = LargeTest(rateKind);
    PlotFrame frame;
    // The frame is likewise reused across iterations, and the session is built before the loop and
    // so is not timed.
    std::vector<PlotSeries> points; // kept from one redraw to the next, as the plot window does
    for (auto _ : state) {
        minmaxX(session, frame, {});
        minmaxY(session, frame, {});
        PlotPoints(session, frame, points);
        benchmark::DoNotOptimize(points.data());
    }
    // Counts plotted points, 20 * 5000 = 100000 for each iteration, so the reported rate is in
    // points per second.
    state.SetItemsProcessed(state.iterations() * Wells * Times);
}

void BM_PlotPoints(benchmark::State& state, const char* rateKind)
{
    Session session = LargeTest(rateKind);
    PlotFrame frame;
    std::vector<PlotSeries> points;
    for (auto _ : state) {
        PlotPoints(session, frame, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * Wells * Times);
}

} // namespace

// The text after the case name is passed as rateKind. The start times and the rate steps are
// filled in for both cases; only this string differs.
BENCHMARK_CAPTURE(CoordinatesAndExtents, DelayedStarts, "Const")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoordinatesAndExtents, RateSteps, "Var")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotPoints, DelayedStarts, "Const")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotPoints, RateSteps, "Var")->Unit(benchmark::kMillisecond);
