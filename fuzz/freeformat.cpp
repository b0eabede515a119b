// The free-format reader on any bytes: every kind of read in a sequence chosen by the first byte,
// until the text ends or a read fails with its FileError; every number read must survive the
// number writer (to its seven digits) and a second read. Anything else escaping is a fault.
#include "core/text/freeformat.h"

#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "fuzz/scratch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

using namespace quelmora;

namespace {

// Every finite single-precision value written as a file number (7 significant digits) reads back
// within half a unit of its seventh digit, and what it reads back as is written the same again.
void CheckRoundTrip(float value)
{
    if (!std::isfinite(value))
        return;
    const std::string written = text::NumberText(value);
    const auto back = text::ParseSingle(std::string_view(written).substr(written[0] == ' '));
    if (!back || !(std::fabs(static_cast<double>(*back) - value) <= 6e-7 * std::fabs(value))
        || text::NumberText(*back) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned plan = data[0];
    std::string bytes = fuzz::Bytes(data + 1, size - 1);
    text::LeadingNumber(bytes);
    text::TypedNumber(bytes);
    text::ParseDouble(bytes);
    text::SplitLines(bytes);
    text::FreeFormatReader reader(text::DecodeText(std::move(bytes)), "fuzz.at");
    try {
        for (unsigned step = 0; step < 4096 && !reader.AtEnd(); ++step) {
            const int before = reader.Line();
            reader.LineOfNextItem();
            switch ((plan + step * (plan | 1u)) % 10u) {
            case 0:
                CheckRoundTrip(reader.ReadSingle());
                break;
            case 1:
                reader.ReadDouble();
                break;
            case 2:
                reader.ReadInteger();
                break;
            case 3:
                reader.ReadLong();
                break;
            case 4:
                reader.ReadByte();
                break;
            case 5:
                reader.ReadBoolean();
                break;
            case 6:
                reader.ReadText();
                break;
            case 7:
                reader.ReadLine();
                break;
            case 8: {
                float row[3];
                reader.ReadRow(static_cast<int>(step), row, 3);
                for (float v : row)
                    CheckRoundTrip(v);
                break;
            }
            default: {
                const double v = reader.ReadDouble();
                if (std::fabs(v) <= std::numeric_limits<float>::max())
                    CheckRoundTrip(static_cast<float>(v));
                break;
            }
            }
            if (reader.Line() < before)
                std::abort(); // lines only ever advance
        }
    } catch (const text::FileError& e) {
        e.Message(false);
    }
    return 0;
}
