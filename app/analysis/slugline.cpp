/*
 * Reads a slug-test solution index and an optional factor from free-format text, and falls back to
 * the defaults when they cannot be read.
 */
#include "slugline.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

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
        if (!in.AtEnd())
            choice.Factor = in.ReadSingle();
    } catch (const text::FileError&) {
        // A factor that cannot be read also discards the index already stored, whereas text ending
        // after the index keeps it.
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

} // namespace quelmora::linecalc
