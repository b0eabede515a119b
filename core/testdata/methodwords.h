#pragma once

// The words that name an analysis method in the history, the saved plots' descriptions and the
// titles of the fixed results' parameters ("matching" / "подбор параметров"), in both languages.

#include <optional>
#include <string>
#include <string_view>

namespace quelmora {

// The words of a method ("Podbor", "Line", "HLine", "Type", "Bisect") in the interface language;
// `words` is left as it was for a method outside the table.
void MethodWords(std::string_view methodName, bool english, std::string& words);
// The Russian words of the method that `words` names in either language; nothing when no method
// has these words.
std::optional<std::string> RussianMethodWords(std::string_view words);

} // namespace quelmora
