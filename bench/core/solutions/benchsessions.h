#pragma once

// The sessions the solution benchmarks evaluate: one point of a family, a curve of points, and
// the drainage curve that runs DORV-v2 per point.

#include "core/testdata/session.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quelmora::bench {

// One pumping well and one observation well, pumping 1000 m3/d in one step until endTime
// (days), rw = 0.1 m, observation well radius 0.05 m, at the given distance (m).
inline Session OneWellSession(float endTime, float distance)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    for (auto* a : { &t.Rates, &t.PumpScreenDepth, &t.PumpScreenLength, &t.ObsScreenDepth,
             &t.ObsScreenLength })
        a->Redim(1);
    t.RateStepCounts.Redim(1);
    t.RateStepRates.Redim(1, 1);
    t.RateStepEnds.Redim(1, 1);
    t.Distances.Redim(1, 1);
    t.VerticalOffsets.Redim(1, 1);
    t.WellRadii.Redim(2);
    t.PumpDuration = endTime;
    t.Thickness = 20.0f;
    t.Rates(1) = 1000.0f;
    t.RateStepCounts(1) = 1;
    t.RateStepRates(1, 1) = 1000.0f;
    t.RateStepEnds(1, 1) = endTime;
    t.Distances(1, 1) = distance;
    t.WellRadii(1) = 0.1f;
    t.WellRadii(2) = 0.05f;
    return s;
}

// A 20 m aquifer in a 400 m strip, the observation well 50 m from the pumping well, both 100 m
// and 130 m from the first boundary; a 6 m pumping screen and a 4 m observation screen.
inline Session PointSession(const std::string& key, int variant, const std::string& position = "TB")
{
    Session s = OneWellSession(100.0f, 50.0f);
    TestData& t = s.Test;
    for (auto* a : { &t.PumpBoundDist, &t.PumpBoundDist2, &t.ObsBoundDist, &t.ObsBoundDist2 })
        a->Redim(1);
    t.StripWidth = 400.0f;
    t.AquitardThickness = 5.0f;
    t.VerticalOffsets(1, 1) = 4.0f;
    t.PumpBoundDist(1) = 100.0f;
    t.ObsBoundDist(1) = 130.0f;
    t.ObsBoundDist2(1) = 30.0f;
    t.PumpScreenDepth(1) = 8.0f;
    t.PumpScreenLength(1) = 6.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 100.0f;
    p.Storativity = 1e-3f;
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
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = position;
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

// A test folder of the benchmark's own, removed at the end.
class Folder
{
public:
    Folder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "quelmora-bench-XXXXXX").string();
        m_path = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string DorvFolder()
{
    return std::filesystem::path(DORV_EXECUTABLE).parent_path().string() + "/";
}

// One pumping well (1000 m3/d, rw = 0.1 m, screen 5 to 15 m) in a water-table aquifer 20 m thick
// (kr = 2 m/d, kz = 0.5 m/d, Ss = 1E-4 1/m, Sy = 0.1); an observation well 20 m away screened
// from 10 to 14 m.
inline Session DrainageSession(const std::string& testFolder)
{
    Session s = OneWellSession(1000.0f, 20.0f);
    TestData& t = s.Test;
    t.PumpScreenDepth(1) = 10.0f;
    t.PumpScreenLength(1) = 10.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 2.0f;
    p.VerticalConductivity = 0.5f;
    p.Storativity2 = 1e-4f;
    p.SpecificYield = 0.1f;
    p.CasingRadius = 0.1f;
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 7;
    s.Analysis.PlotName = "s - lg(t)";
    s.Flags.Drainage = true;
    s.Folders.TestFolder = testFolder;
    s.Folders.ResourceFolder = DorvFolder();
    return s;
}

} // namespace quelmora::bench
