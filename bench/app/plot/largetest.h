#pragma once

// A large test for the plot benchmarks: 20 observation wells x 5,000 times of one pumping well
// on "s - lg(t)" under the scheme "Theis".

#include "app/platform/appstate.h"
#include "core/testdata/session.h"

#include <cmath>
#include <string>

namespace quelmora::bench {

constexpr int Wells = 20;
constexpr int Times = 5000;

inline void FillLargeTest(Session& s)
{
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = Wells;
    d.TimeCount = Times;
    d.PumpTimeCount = Times;
    d.PumpNames.Redim(1);
    d.PumpNamesShown.Redim(1);
    d.PumpNames(1) = d.PumpNamesShown(1) = "PW";
    d.Rates.Redim(1);
    d.Rates(1) = 500.0f;
    d.ObsNames.Redim(Wells);
    d.ObsNamesShown.Redim(Wells);
    for (int o = 1; o <= Wells; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);
    d.Times.Redim(Times);
    d.TimesShown.Redim(Times);
    d.Drawdowns.Redim(Wells, Times);
    d.PointFlags.Redim(Wells, Times);
    for (int j = 1; j <= Times; ++j) {
        d.Times(j) = d.TimesShown(j) = 1e-3f * std::pow(1e5f, static_cast<float>(j) / Times);
        for (int o = 1; o <= Wells; ++o) {
            // Theis-like growth with the distance, every 50th point excluded.
            d.Drawdowns(o, j)
                = 0.2f * static_cast<float>(o) * std::log10(1.0f + 50.0f * d.Times(j));
            d.PointFlags(o, j) = j % 50 == 0 ? 0 : 1;
        }
    }
    d.Distances.Redim(1, Wells);
    for (int o = 1; o <= Wells; ++o)
        d.Distances(1, o) = 10.0f * static_cast<float>(o);
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "s - lg(t)";
}

// The large test as the program's session, over one temporary folder that serves as the program
// folder and as the test folder, where the plot writes the curves' styles.
inline Session& LargeTestSession(const std::string& folder)
{
    Session& s = platform::AppSession();
    s.Folders.AppFolder = s.Folders.TestFolder = folder;
    FillLargeTest(s);
    return s;
}

} // namespace quelmora::bench
