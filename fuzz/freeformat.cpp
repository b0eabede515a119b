// The free-format reader on any bytes: every kind of read in a sequence chosen by the first byte,
// until the text ends or a read fails with its FileError. Anything else escaping is a fault.
#include "core/text/freeformat.h"

#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "fuzz/scratch.h"

#include <cstddef>
#include <cstdint>

using namespace quelmora;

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
                reader.ReadSingle();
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
                    text::NumberText(v);
                break;
            }
            default:
                text::NumberText(reader.ReadSingle());
                break;
            }
            if (reader.Line() < before)
                std::abort(); // lines only ever advance
        }
    } catch (const text::FileError& e) {
        e.Message(false);
    }
    return 0;
}
