#pragma once

// A session described by the few facts the report's choosers read.

#include "core/testdata/session.h"
#include "tests/support/tempfolder.h"

#include <string>

namespace quelmora::testing {

struct ReportFacts
{
    const char* Method = "";
    const char* Key = "Theis";
    int Variant = 0;
    const char* Plot = "s - lg(t)";
    int Treatment = 0;
    const char* Wells = "Single";
    const char* Rate = "Const";
    bool Delay = false;
    const char* Position = "TB";
    int Zone = 0;
    bool Drainage = false;
    float Extra = 1.0f;
    int SlugIndex = -1; // "slugline.opn" holding this index, none when negative
};

// The session of the facts; the test folder is folder, where "slugline.opn" is written.
inline Session MakeReportSession(const ReportFacts& f, const TempFolder& folder)
{
    Session s;
    s.Analysis.MethodName = f.Method;
    s.Analysis.SchemeKey = f.Key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(f.Variant);
    s.Analysis.PlotName = f.Plot;
    s.Analysis.BoundaryPosition = f.Position;
    s.Test.Treatment = static_cast<uint8_t>(f.Treatment);
    s.Test.WellCountKind = f.Wells;
    s.Test.RateKind = f.Rate;
    s.Test.RateDelay = f.Delay;
    s.Flags.ObservationZone = static_cast<uint8_t>(f.Zone);
    s.Flags.Drainage = f.Drainage;
    s.Params.ExtraParam = f.Extra;
    s.Folders.TestFolder = folder.path();
    s.Folders.TestName = "test";
    if (f.SlugIndex >= 0)
        folder.Write("slugline.opn", std::to_string(f.SlugIndex) + ", 1\r\n");
    return s;
}

} // namespace quelmora::testing
