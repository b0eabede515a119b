// A logger export and pasted columns of the logger import: the bytes are decoded and read for
// both reading columns, then taken as pasted text; a selection and the plot ranges run over each
// table. A table with rows of unequal columns, progress past the text's end or a kept row
// outside the table is a fault.
#include "app/editor/loggerrules.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;
using namespace quelmora::logger;

namespace {

void Check(const LoggerTable& t)
{
    const size_t n = t.Time.size();
    if (t.Date.size() != n || t.Value.size() != n || t.TimeValue.size() != n
        || t.Reading.size() != n)
        std::abort();
    SelectionOptions o;
    o.Start = 1;
    o.Finish = t.Rows();
    o.LogThinning = n % 2 == 0;
    const Selection s = SelectLoggerPoints(t, o);
    for (const int r : s.KeptRows)
        if (r < 1 || r > t.Rows())
            std::abort();
    float lo = 0, hi = 0;
    TimeEndsFromTable(t, true, lo, hi);
    if (AxisLines(TimeAxis(lo, hi, 5)).size() > 10000)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    const std::string text = DecodeLoggerText(input);
    for (int column : { 0, 1 }) {
        const LoggerReadResult r = ReadLoggerText(text, 1440, column, {}, [&](size_t p) {
            if (p > text.size())
                std::abort();
            return true;
        });
        Check(r.Table);
    }
    LoggerTable pasted = PasteLoggerColumns(input);
    Check(pasted);
    RescaleTimeColumn(pasted, 24, 1);
    return 0;
}
