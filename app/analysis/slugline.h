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

} // namespace quelmora::linecalc
