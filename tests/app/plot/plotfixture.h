/*
 * Builds in memory one small pumping test whose round numbers let plot tests work out expected
 * values by hand. Each array is sized with Redim before it is filled, with indices from 1, and the
 * scheme and aquifer parameters come last. Each call returns a new session, so a test may change
 * its own copy, but a number changed here shifts the expected values of the tests built on it.
 */
#pragma once

#include "core/testdata/session.h"

#include <string>

namespace quelmora::testing {

// A small test held in memory: 2 pumping wells, 3 observation wells, 4 times (3 of pumping,
// the last after pumping stopped at 2 days). Observation well 2 misses its second drawdown,
// well 3 has a zero first drawdown; time 2 is not selected for the plot. Pumping well 1 runs
// 100 m3/day until day 0.5 and 300 after; well 2 starts at day 0.05 with 200 m3/day.
inline Session PlotFixture()
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 2;
    d.ObsCount = 3;
    d.TimeCount = 4;
    d.PumpTimeCount = 3;
    d.PumpNames.Redim(2);
    d.PumpNamesShown.Redim(2);
    d.ObsNames.Redim(3);
    d.ObsNamesShown.Redim(3);
    for (int p = 1; p <= 2; ++p)
        d.PumpNames(p) = d.PumpNamesShown(p) = "PW-" + std::to_string(p);
    for (int o = 1; o <= 3; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);

    const float times[] = { 0.01f, 0.1f, 1.0f, 10.0f };
    d.Times.Redim(4);
    d.TimesShown.Redim(4);
    for (int j = 1; j <= 4; ++j)
        d.Times(j) = d.TimesShown(j) = times[j - 1];
    // A zero here deselects the time, while Times(2) keeps 0.1, so kinds plotted against time
    // still show it.
    d.TimesShown(2) = 0.0f;

    const float dd[3][4] = {
        { 0.1f, 0.5f, 1.0f, 2.0f },
        { 0.05f, MissingValue, 0.8f, 1.5f },
        { 0.0f, 0.2f, 0.6f, 1.2f },
    };
    d.Drawdowns.Redim(3, 4);
    d.PointFlags.Redim(3, 4);
    for (int o = 1; o <= 3; ++o)
        for (int j = 1; j <= 4; ++j) {
            d.Drawdowns(o, j) = dd[o - 1][j - 1];
            d.PointFlags(o, j) = dd[o - 1][j - 1] == MissingValue ? 0 : 1;
        }
    d.EndDrawdowns.Redim(3);
    d.EndDrawdowns(1) = 2.5f;
    d.EndDrawdowns(2) = 2.0f;
    d.EndDrawdowns(3) = 1.5f;
    d.PumpDuration = 2.0f;

    d.Rates.Redim(2);
    d.Rates(1) = 100.0f;
    d.Rates(2) = 200.0f;
    d.PumpStartTimes.Redim(2);
    d.PumpStartTimes(2) = 0.05f;
    d.RateStepCounts.Redim(2);
    d.RateStepRates.Redim(2, 2);
    d.RateStepEnds.Redim(2, 2);
    d.RateStepCounts(1) = 2;
    d.RateStepRates(1, 1) = 100.0f;
    d.RateStepEnds(1, 1) = 0.5f;
    d.RateStepRates(1, 2) = 300.0f;
    // The end at day 100 lies past the last time, day 10, so the second step covers all later
    // times.
    d.RateStepEnds(1, 2) = 100.0f;
    d.RateStepCounts(2) = 1;
    d.RateStepRates(2, 1) = 200.0f;
    d.RateStepEnds(2, 1) = 100.0f;
    d.RateTable.Redim(2, 4);
    const float rates[2][4] = { { 100, 100, 300, 300 }, { 200, MissingValue, 200, 200 } };
    for (int p = 1; p <= 2; ++p)
        for (int j = 1; j <= 4; ++j)
            d.RateTable(p, j) = rates[p - 1][j - 1];

    // Rows are pumping wells, columns observation wells. The offsets make the spatial distance
    // differ from r: for pair 1, 2 it is sqrt(20^2 + 5^2) = sqrt(425).
    const float r[2][3] = { { 10, 20, 40 }, { 30, 15, 25 } };
    const float dz[2][3] = { { 0, 5, 10 }, { 0, 0, 0 } };
    d.Distances.Redim(2, 3);
    d.VerticalOffsets.Redim(2, 3);
    for (int p = 1; p <= 2; ++p)
        for (int o = 1; o <= 3; ++o) {
            d.Distances(p, o) = r[p - 1][o - 1];
            d.VerticalOffsets(p, o) = dz[p - 1][o - 1];
        }
    // Chosen with r = 10 to give a whole image distance: 100 + 4 * 100 * 110 = 44100, whose root
    // is 210.
    d.PumpBoundDist.Redim(2);
    d.PumpBoundDist(1) = 100.0f;
    d.PumpBoundDist(2) = 200.0f;
    d.ObsBoundDist.Redim(3);
    d.ObsBoundDist(1) = 110.0f;
    d.ObsBoundDist(2) = 120.0f;
    d.ObsBoundDist(3) = 130.0f;
    d.PumpBoundDist2.Redim(2);
    d.ObsBoundDist2.Redim(3);
    d.PumpScreenDepth.Redim(2);
    d.PumpScreenLength.Redim(2);
    d.ObsScreenDepth.Redim(3);
    d.ObsScreenLength.Redim(3);
    d.PumpAquifers.Redim(2);
    d.ObsAquifers.Redim(3);
    d.ConstHeadDrawdowns.Redim(2);
    d.WellRadii.Redim(5);
    for (int k = 1; k <= 5; ++k)
        d.WellRadii(k) = 0.1f;
    d.StripWidth = 400.0f;
    // Corrected drawdowns s* follow from this thickness: (2 * 20 - 1) * 1 = 39 for a drawdown of
    // 1.
    d.Thickness = 20.0f;
    d.WellCountKind = "Multi";
    d.RateKind = "Const";
    d.Treatment = 0;

    s.Analysis.SchemeKey = "Theis";
    s.Params.Transmissivity = 100.0f;
    s.Params.Storativity = 1e-4f;
    s.Params.Diffusivity = 1e6f;
    return s;
}

} // namespace quelmora::testing
