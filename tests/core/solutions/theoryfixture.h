/*
 * Builds test input in memory, so the solution tests need no files. TheorySession first dimensions
 * the tables for the requested counts, then fills them well by well, then sets the aquifer
 * parameters and a default scheme, and returns the session for a test to adjust. TheisDrawdown
 * computes a reference drawdown from the parameters of such a session. SweepVariants pairs scheme
 * keys with variant numbers, using Range for consecutive runs, so that a test can select each pair
 * in turn.
 */
#pragma once

// A session with a small test built by hand, dimensioned as the loader dimensions a test:
// `pumps` pumping wells and `observations` observation wells, every well pumping 1000 m3/d in one
// step from time 0 to 100 days, confined "Theis" parameters T = 100 m2/d, S = 1E-3
// (a = 1E5 m2/d), observation wells at 50 m, 80 m, ... from every pumping well.

#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>
#include <string>
#include <vector>

namespace quelmora::testing {

inline Session TheorySession(int pumps = 1, int observations = 1, int steps = 1)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = static_cast<int16_t>(pumps);
    t.ObsCount = static_cast<int16_t>(observations);
    t.TimeCount = 5;
    t.Times.Redim(t.TimeCount);
    for (int j = 1; j <= t.TimeCount; ++j)
        t.Times(j) = static_cast<float>(j);
    // The braced list deduces one pointer type, so only tables with the same element type can
    // share this loop. PumpStartTimes and the two screen lengths are dimensioned but given no
    // value below; a test that depends on screen lengths assigns them itself.
    for (auto* a : { &t.Rates, &t.PumpStartTimes, &t.ConstHeadDrawdowns, &t.PumpBoundDist,
             &t.PumpBoundDist2, &t.PumpScreenDepth, &t.PumpScreenLength })
        a->Redim(pumps);
    t.RateStepCounts.Redim(pumps);
    for (auto* a : { &t.ObsBoundDist, &t.ObsBoundDist2, &t.ObsScreenDepth, &t.ObsScreenLength,
             &t.EndDrawdowns })
        a->Redim(observations);
    t.Distances.Redim(pumps, observations);
    t.VerticalOffsets.Redim(pumps, observations);
    // One table serves both kinds of well, pumping wells first. With 2 pumping and 3 observation
    // wells it has 5 entries, and observation well 1 is entry 3.
    t.WellRadii.Redim(pumps + observations);
    t.RateStepRates.Redim(pumps, steps);
    t.RateStepEnds.Redim(pumps, steps);
    t.PumpDuration = 100.0f;
    t.Thickness = 20.0f;
    t.StripWidth = 400.0f;
    for (int i = 1; i <= pumps; ++i) {
        t.Rates(i) = 1000.0f;
        t.RateStepCounts(i) = static_cast<int16_t>(steps);
        for (int k = 1; k <= steps; ++k) {
            t.RateStepRates(i, k) = 1000.0f;
            // Three steps would end at 100, 200 and 300. The rate is the same in each step, so a
            // test of a changing rate must assign its own.
            t.RateStepEnds(i, k) = 100.0f * static_cast<float>(k);
        }
        t.WellRadii(i) = 0.1f;
        t.PumpBoundDist(i) = 100.0f;
        t.PumpBoundDist2(i) = 150.0f;
        t.PumpScreenDepth(i) = 8.0f;
        t.ConstHeadDrawdowns(i) = 2.0f;
        for (int j = 1; j <= observations; ++j) {
            // The distance grows with both indices: pumping well 2 to observation well 2 is 50 +
            // 30 * (1 + 1) = 110.
            t.Distances(i, j) = 50.0f + 30.0f * static_cast<float>(j - 1 + i - 1);
            t.VerticalOffsets(i, j) = 3.0f;
        }
    }
    for (int j = 1; j <= observations; ++j) {
        t.WellRadii(pumps + j) = 0.05f;
        t.ObsBoundDist(j) = 130.0f;
        t.ObsBoundDist2(j) = 170.0f;
        t.ObsScreenDepth(j) = 12.0f;
        t.EndDrawdowns(j) = 1.5f;
    }
    AquiferParams& p = s.Params;
    p.Transmissivity = 100.0f;
    p.Storativity = 1e-3f;
    // This is T / S = 100 / 0.001, stored separately. A test that changes T or S must change it
    // too, because TheisDrawdown reads this field and not Storativity.
    p.Diffusivity = 1e5f;
    p.VerticalConductivity = 2.0f;
    p.SpecificYield = 0.1f;
    p.LeakageFactor = 300.0f;
    p.Transmissivity2 = 50.0f;
    p.Diffusivity2 = 4e4f;
    p.Storativity2 = 1e-3f;
    p.LeakageFactor2 = 200.0f;
    p.AquitardConductivity = 0.01f;
    p.AquitardStorage = 1e-4f;
    p.Aquitard2Storage = 1e-4f;
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.SchemeVariant = 0;
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

// Theis drawdown Q W(r^2 / (4 a t)) / (4 pi T) in double precision with the core's W(u).
inline double TheisDrawdown(const Session& s, double q, double r, double t)
{
    // For r = 50 and t = 1, u = 2500 / 400000 = 0.00625. The time must be positive, since it is a
    // divisor. Narrowing u to float below limits how closely results can agree.
    const double u = r * r / (4.0 * s.Params.Diffusivity * t);
    return q * funcspec::WellFunction(static_cast<float>(u))
        / (4.0 * funcspec::Pi * s.Params.Transmissivity);
}

// Both ends are included, so Range(-1, 3) gives five values; from > to gives an empty list.
inline std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

struct Variants
{
    std::string key;
    std::vector<int> variants;
};

// The variants of the catalogue sweeps: every key of the scheme catalogue with its listed
// variants and some it does not list.
inline std::vector<Variants> SweepVariants()
{
    // Shared by the keys of the last loop below; it mixes negative, small and larger numbers.
    const std::vector<int> any = { -2, -1, 0, 1, 2, 7 };
    std::vector<Variants> catalogue = {
        { "Theis", { -1, 0, 1, 2, 3, 4, 5 } },
        { "Theis-I", { -1, 0 } },
        { "Theis-II", { -1, 0 } },
        { "Line-II-II-(I)", Range(0, 3) },
        { "Line-II-II-(II)", Range(0, 3) },
        { "Line-II-II-(I-I)", Range(0, 3) },
        { "Line-II-II-(II-II)", Range(0, 3) },
        { "Line-II-II-(I-II)", Range(0, 3) },
        { "Unconf", Range(0, 12) },
        { "Leaky", Range(-2, 3) },
        { "Leaky-I", { -1, 0 } },
        { "Leaky-II", { -1, 0 } },
        { "LeakyUnconst", Range(-1, 3) },
        { "LeakyCapasity", Range(0, 9) },
        { "TwoUnconf", Range(0, 2) },
        { "HeteroLine", Range(0, 5) },
        { "River", Range(-1, 3) },
        { "Multilayers", Range(0, 5) },
        { "Fracture", Range(0, 6) },
        { "Slope", Range(0, 2) },
        { "HorWell", Range(0, 4) },
        { "Constant head", Range(0, 6) },
        { "Slug test", Range(0, 2) },
        { "Line-II-II", Range(0, 7) },
    };
    // Entries are appended without looking for an existing key, so a key added here and in the
    // table above would be swept twice.
    for (const char* key : { "Unconf-I", "Unconf-II", "Unconf-I-I", "Unconf-II-II", "Unconf-I-II" })
        catalogue.push_back({ key, Range(0, 6) });
    for (const char* key : { "Theis-I-I", "Theis-II-II", "Theis-I-II", "Theis-I^I", "Theis-II^II",
             "Theis-I^II", "Theis-I-I-I", "Theis-II-II-I", "Theis-I-II-I", "Theis-I-I-II",
             "Theis-II-II-II", "Theis-I-II-II", "Point", "Point-I", "Point-II", "Point-I-I",
             "Point-II-II", "Point-I-II", "Line", "Line-I", "Line-II", "Line-I-I", "Line-I-II",
             "Leaky-I-I", "Leaky-II-II", "Leaky-I-II", "LeakyLine", "Multilayers2" })
        catalogue.push_back({ key, any });
    return catalogue;
}

} // namespace quelmora::testing
