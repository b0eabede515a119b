/*
 * Converts between a method's key and its English or Russian words by a linear search of one
 * constant table, which keeps both directions in step when a row is added.
 */
#include "methodwords.h"

namespace quelmora {

namespace {

struct Row
{
    const char* Name;
    const char* English;
    const char* Russian;
};
constexpr Row Rows[] = {
    { "Podbor", "matching", "подбор параметров" },
    { "Line", "straight-line", "прямая линия" },
    { "HLine", "horizontal straight-line", "горизонтальная прямая линия" },
    { "Type", "type-line", "эталонная кривая" },
    { "Bisect", "bisecting line", "способ биссектрисы" },
};

} // namespace

void MethodWords(std::string_view methodName, bool english, std::string& words)
{
    for (const Row& r : Rows)
        if (methodName == r.Name) {
            words = english ? r.English : r.Russian;
            return;
        }
}

std::optional<std::string> RussianMethodWords(std::string_view words)
{
    // Both languages are tried whatever the interface language; the comparison is exact, so a
    // different case gives nullopt.
    for (const Row& r : Rows)
        if (words == r.English || words == r.Russian)
            return r.Russian;
    return std::nullopt;
}

} // namespace quelmora
