#pragma once

// "slugline.opn" in the test folder: the slug-test solution the user chose and its anisotropy
// factor, as the slug-test rows of the straight-line calculation read them.

#include <string>

namespace quelmora::linecalc {

// What the slug-test rows read from "slugline.opn" in the test folder: the solution index 0..4
// and the anisotropy factor. A missing or unreadable file, a missing item or an index outside
// 0..4 gives the dialog's defaults, index 0 and factor 1.
struct SlugLineChoice
{
    int Index = 0;
    float Factor = 1.0f;
};
SlugLineChoice ParseSlugLine(const std::string& text);
SlugLineChoice ReadSlugLine(const std::string& testFolder);

// The line of "slugline.opn" in print zones of 14 characters: the index, then the factor from
// character 15, each in the number text of the files with a trailing blank, then CR LF
// (index 1, factor 0.5: " 1" and thirteen blanks, ".5 ").
std::string SlugLineText(const SlugLineChoice& choice);
// Replaces the file in the test folder whole; text::FileError when it cannot be written.
void WriteSlugLine(const std::string& testFolder, const SlugLineChoice& choice);

} // namespace quelmora::linecalc
