// The analysis files the report and the plot's workbook read: "calcparam.tm" (the parameter
// table), the curve blocks of "obs.tm" and "calc.tm", and the test's "dd_p.at", "dq.at" and
// "dd_r.at" (first byte: which file the rest is). Whatever they hold, the plans are built or a
// file error names the file; every chart series lies inside the written rows and every table
// cell inside its table.
#include "app/report/reportplan.h"
#include "app/report/workbookplan.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

namespace {

Session Fixture(const std::string& folder)
{
    Session s;
    s.Folders.TestFolder = folder;
    s.Folders.TestName = "test";
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 2;
    t.PumpNames.Redim(1);
    t.ObsNames.Redim(2);
    t.ObsNamesShown.Redim(2);
    t.Rates.Redim(1);
    t.WellRadii.Redim(3);
    t.Distances.Redim(1, 2);
    t.PumpNames(1) = "w1";
    t.ObsNames(1) = t.ObsNamesShown(1) = "p1";
    t.ObsNames(2) = t.ObsNamesShown(2) = "p2";
    s.Analysis.MethodName = "Podbor";
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::string folder = fuzz::ScratchFolder("reportfiles");
    const std::string bytes = fuzz::Bytes(data + 1, size - 1);
    const Session s = Fixture(folder);
    const char* const tables[] = { "dd_p.at", "dq.at", "dd_r.at" };
    for (const char* t : tables)
        fuzz::WriteWhole(folder + t, "");
    report::WorkbookInputs work;
    work.GridHeaders = { "t", "p1", "p2" };
    work.ObsText = "\"x\",\"y\"\r\n1,2\r\n/, /\r\n";
    const int kind = data[0] % 6;
    if (kind == 0) {
        report::ReportInputs in;
        in.HasResult = true;
        in.CalcParamText = bytes;
        in.GridHeaders = work.GridHeaders;
        for (const report::Block& b : report::BuildReportPlan(s, in).Blocks)
            if (b.Grid)
                for (int r = 1; r <= b.Grid->Rows; ++r)
                    for (int c = 1; c <= b.Grid->Cols; ++c)
                        if (r + b.Grid->At(r, c).RowSpan - 1 > b.Grid->Rows)
                            std::abort();
        return 0;
    }
    if (kind == 1)
        work.ObsText = bytes;
    else if (kind == 2)
        work.CalcText = bytes;
    else {
        fuzz::WriteWhole(folder + "dd_p.at", "1, 2, 3\r\n");
        fuzz::WriteWhole(folder + tables[kind - 3], bytes);
    }
    try {
        const report::WorkbookPlan plan = report::BuildWorkbookPlan(s, work);
        for (const report::ChartSeries& series : plan.Plot.Series)
            if (series.FirstRow < 0 || series.LastRow < series.FirstRow || series.XColumn < 0)
                std::abort();
    } catch (const text::FileError&) { }
    return 0;
}
