#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::text {

bool IsValidUtf8(std::string_view bytes);

// Windows-1251 (Cyrillic) bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);

// Text of a file as the program holds it: UTF-8 as it stands (a leading byte-order mark dropped),
// anything that is not valid UTF-8 taken as Windows-1251, as files written on Windows are.
std::string DecodeText(std::string bytes);

// Splits at CR LF, LF or a lone CR. A final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// The line end every writer uses.
inline constexpr std::string_view LineEnd = "\r\n";

} // namespace quelmora::text
