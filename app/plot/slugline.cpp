/*
 * Reads and writes the one-line record of the slug-test choice. Reading answers failure with the
 * defaults, while writing lets the error reach the caller.
 */
#include "slugline.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

namespace quelmora::linecalc {

SlugLineChoice ParseSlugLine(const std::string& text)
{
    SlugLineChoice choice;
    try {
        text::FreeFormatReader in(text, "slugline.opn");
        if (in.AtEnd())
            return choice;
        const int index = in.ReadInteger();
        if (index < 0 || index > 4)
            return {};
        choice.Index = index;
        // An index alone is a valid record; the factor then stays 1.
        if (!in.AtEnd())
            choice.Factor = in.ReadSingle();
    } catch (const text::FileError&) {
        // Drops the index already read too: index 3 before an unreadable factor gives 0 and 1, not
        // 3 and 1.
        return {};
    }
    return choice;
}

SlugLineChoice ReadSlugLine(const std::string& testFolder)
{
    try {
        return ParseSlugLine(text::ReadTextFile(testFolder + "slugline.opn"));
    } catch (const text::FileError&) {
        return {};
    }
}

std::string SlugLineText(const SlugLineChoice& choice)
{
    constexpr size_t Zone = 14;
    std::string line = text::NumberText(static_cast<float>(choice.Index)) + " ";
    // Pads to the next zone: " 1 " has 3 characters and gets 11 blanks.
    line.append(Zone - line.size() % Zone, ' ');
    line += text::NumberText(choice.Factor) + " ";
    return line + "\r\n";
}

void WriteSlugLine(const std::string& testFolder, const SlugLineChoice& choice)
{
    platform::WriteFileAtomic(testFolder + "slugline.opn", SlugLineText(choice));
}

} // namespace quelmora::linecalc
