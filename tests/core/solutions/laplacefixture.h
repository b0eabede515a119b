#pragma once

// A session for the Laplace-domain solutions: one pumping well and one observation well with
// every per-well array dimensioned, an aquifer 20 m thick, the given scheme and variant, and the
// default solver options.

#include "core/testdata/session.h"

#include <cmath>

namespace quelmora::testing {

inline Session LaplaceSession(const char* key, int variant)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    for (auto* a : { &t.PumpScreenDepth, &t.PumpScreenLength, &t.ObsScreenDepth, &t.ObsScreenLength,
             &t.ObsBoundDist2 })
        a->Redim(1);
    t.WellRadii.Redim(2);
    t.VerticalOffsets.Redim(1, 1);
    t.Thickness = 20.0f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

// |actual / expected - 1| <= relative, or |actual - expected| <= absolute.
inline bool Near(double actual, double expected, double relative, double absolute = 0.0)
{
    return std::fabs(actual - expected) <= std::max(relative * std::fabs(expected), absolute);
}

} // namespace quelmora::testing
