// The logger import over a long record: reading a 1,000,000-line export (decoding included), and
// one redraw pass of plots 1 and 2 with logarithmic thinning (selection, series, pixel marks).
#include "app/editor/loggerrules.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace quelmora::logger;

namespace {

// Builds a synthetic export text once, then times two uses of it. The read benchmark decodes and
// parses the whole text on every iteration, while the redraw benchmark parses it once before its
// loop and times only the selection and marking of points from the finished table.
constexpr int Lines = 1000000;

// A logger export of one reading a second from midnight on.
const std::string& ExportText()
{
    // Built on the first call, which both benchmarks make ahead of their timed loops, so
    // generating the text is not measured.
    static const std::string text = [] {
        std::string s = "\xD0\x9D\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 "
                        "\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0\xD1\x87\xD0\xBA\xD0\xB8: 7; W1;\r\n";
        // A reading line takes 34 bytes, so 36 for each leaves room for the header too and the
        // string does not regrow.
        s.reserve(static_cast<size_t>(Lines) * 36);
        char line[96];
        for (int i = 0; i < Lines; ++i) {
            // The last i, 999999, gives day 12 and second 49599 (13:46:39), so the dates stay
            // within December.
            const int day = 1 + i / 86400, sec = i % 86400;
            std::snprintf(line, sizeof line, "%02d.12.2026 %02d:%02d:%02d\t%.3f\t%.2f\t\r\n", day,
                sec / 3600, (sec / 60) % 60, sec % 60, 10.0 + (i % 1000) * 0.001, 1.5);
            s += line;
        }
        return s;
    }();
    return text;
}

void BM_ReadExport(benchmark::State& state)
{
    const std::string& bytes = ExportText();
    for (auto _ : state) {
        const LoggerReadResult r = ReadLoggerText(DecodeLoggerText(bytes), 1440, 0);
        benchmark::DoNotOptimize(r.Table.Rows());
        if (r.Table.Rows() != Lines)
            state.SkipWithError("rows lost");
    }
}
BENCHMARK(BM_ReadExport)->Unit(benchmark::kMillisecond);

void BM_RedrawDataPlots(benchmark::State& state)
{
    const LoggerTable t = ReadLoggerText(ExportText(), 1440, 0).Table;
    SelectionOptions o;
    o.Start = 2;
    o.Finish = t.Rows();
    o.LogThinning = true;
    o.Lgt = true;
    o.Level = 10;
    float lo = 0, hi = 0, vlo = 0, vhi = 0;
    TimeEndsFromTable(t, true, lo, hi);
    ValueEndsFromTable(t, vlo, vhi);
    const int w = 337, h = 184;
    const PlotScale s = PlotScale::Of(TimeAxis(lo, hi, 5), ValueAxis(vlo, vhi, 5), w, h);
    std::vector<unsigned char> marks(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        std::fill(marks.begin(), marks.end(), 0);
        auto mark = [&](float x, float y, unsigned char bit) {
            const float c = s.Column(x), r = s.Row(y);
            // Tested before the casts, because converting a negative float to size_t is undefined.
            // The largest index is 183 * 337 + 336 = 62007, the last byte of marks.
            if (c >= 0 && c < w && r >= 0 && r < h)
                marks[static_cast<size_t>(r) * w + static_cast<size_t>(c)] |= bit;
        };
        // The two callbacks set different bits, so a pixel hit by both holds 3.
        const Selection sel = SelectLoggerPoints(
            t, o, [&](float x, float y) { mark(x, y, 1); },
            [&](float x, float y) { mark(x, y, 2); });
        benchmark::DoNotOptimize(sel.Kept);
    }
}
BENCHMARK(BM_RedrawDataPlots)->Unit(benchmark::kMillisecond);

} // namespace
