/*
 * Builds a complete session in memory whose drawdowns follow from known aquifer values, so that a
 * search result can be compared with TrueT and TrueA. The tables are sized first, then times,
 * rates and distances are filled in, and the drawdowns come last because they are computed from
 * those times and distances. Changing a rate, time or distance in the returned session therefore
 * does not change its drawdowns.
 */
#pragma once

// Sessions for the automatic search: observation wells at 10, 30, 100 m ... from every pumping
// well, shown and named, times spread evenly on a log scale from 0.001 to 10 days, one rate step
// of 1000 m3/day per pumping well unless a test adds more, and drawdowns of the Theis solution
// with T = 100 m2/day, S = 1E-4 (a = 1E6 m2/day) from the core's W(u), without noise.

#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>
#include <string>

namespace quelmora::testing {

inline constexpr float TrueT = 100.0f;
inline constexpr float TrueA = 1e6f;

inline Session SearchSession(int pumps, int observations, int times, int steps = 1)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = static_cast<int16_t>(pumps);
    t.ObsCount = static_cast<int16_t>(observations);
    t.TimeCount = static_cast<int16_t>(times);
    t.Times.Redim(times);
    t.TimesShown.Redim(times);
    // The exponent runs from -3 to 1, so five times give 0.001, 0.01, 0.1, 1 and 10. The max keeps
    // a single time from dividing by zero; it then lies at 0.001.
    for (int j = 1; j <= times; ++j)
        t.Times(j) = t.TimesShown(j)
            = static_cast<float>(std::pow(10.0, -3.0 + 4.0 * (j - 1) / std::max(1, times - 1)));
    t.ObsNames.Redim(observations);
    t.ObsNamesShown.Redim(observations);
    for (int o = 1; o <= observations; ++o)
        t.ObsNames(o) = t.ObsNamesShown(o) = "OW-" + std::to_string(o);
    for (auto* a : { &t.Rates, &t.PumpStartTimes, &t.PumpBoundDist, &t.PumpBoundDist2,
             &t.PumpScreenDepth, &t.PumpScreenLength, &t.ConstHeadDrawdowns })
        a->Redim(pumps);
    for (auto* a : { &t.ObsBoundDist, &t.ObsBoundDist2, &t.ObsScreenDepth, &t.ObsScreenLength,
             &t.EndDrawdowns })
        a->Redim(observations);
    // Pumping wells come first and observation wells follow, at index pumps + o.
    t.WellRadii.Redim(pumps + observations);
    t.RateStepCounts.Redim(pumps);
    t.RateStepRates.Redim(pumps, steps);
    t.RateStepEnds.Redim(pumps, steps);
    t.Distances.Redim(pumps, observations);
    t.VerticalOffsets.Redim(pumps, observations);
    t.Drawdowns.Redim(observations, times);
    t.PointFlags.Redim(observations, times);
    t.PumpDuration = 100.0f;
    t.Thickness = 20.0f;
    t.StripWidth = 400.0f;
    t.ReflectionCount = 4;
    const float distances[] = { 10.0f, 30.0f, 100.0f, 300.0f };
    for (int p = 1; p <= pumps; ++p) {
        t.Rates(p) = 1000.0f;
        t.RateStepCounts(p) = static_cast<int16_t>(steps);
        // Steps end at 100, 200 and so on, all past the last time of 10 days, so extra steps leave
        // the constant-rate drawdowns below valid.
        for (int k = 1; k <= steps; ++k) {
            t.RateStepRates(p, k) = 1000.0f;
            t.RateStepEnds(p, k) = 100.0f * static_cast<float>(k);
        }
        t.PumpBoundDist(p) = 200.0f;
        t.WellRadii(p) = 0.1f;
        for (int o = 1; o <= observations; ++o) {
            // The second pumping well starts one place further along the list and adds 5 m: its
            // distances are 35, 105, 305 and 15 against 10, 30, 100 and 300 for the first. From
            // the fifth observation well on, the list repeats.
            t.Distances(p, o) = distances[(o - 1 + p - 1) % 4] + 5.0f * static_cast<float>(p - 1);
            t.VerticalOffsets(p, o) = 2.0f;
        }
    }
    for (int o = 1; o <= observations; ++o) {
        t.ObsBoundDist(o) = 150.0f;
        t.WellRadii(pumps + o) = 0.05f;
    }
    for (int o = 1; o <= observations; ++o)
        for (int j = 1; j <= times; ++j) {
            // Drawdowns of the pumping wells add up. At r = 10 and t = 0.001, u = 100 / (4 * 1E6 *
            // 0.001) = 0.025. The sum stays in double until it is stored.
            double sum = 0.0;
            for (int p = 1; p <= pumps; ++p) {
                const double r = t.Distances(p, o);
                const double u = r * r / (4.0 * TrueA * t.Times(j));
                sum += 1000.0 * funcspec::WellFunction(static_cast<float>(u));
            }
            t.Drawdowns(o, j) = static_cast<float>(sum / (4.0 * funcspec::Pi * TrueT));
            t.PointFlags(o, j) = 1;
        }
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "Ucode";
    s.Flags.Isotropic = true;
    // Transmissivity and diffusivity are left at 1, far from the true values, while the
    // storativity already equals TrueT / TrueA.
    s.Params.Transmissivity = 1.0f;
    s.Params.Diffusivity = 1.0f;
    s.Params.Storativity = 1e-4f;
    s.Params.VerticalConductivity = 3.0f;
    s.Params.LeakageFactor = 500.0f;
    return s;
}

} // namespace quelmora::testing
