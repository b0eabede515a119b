#pragma once

// Scheme-key groups and small tests shared by the report's choosers. Keys are compared exactly,
// case included.

#include "core/testdata/session.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quelmora::report {

// True when key is one of the names of a list written "A|B|C".
constexpr bool InList(std::string_view list, std::string_view key)
{
    while (!list.empty()) {
        const size_t bar = list.find('|');
        if (list.substr(0, bar) == key)
            return true;
        if (bar == std::string_view::npos)
            break;
        list.remove_prefix(bar + 1);
    }
    return false;
}

inline constexpr std::string_view WedgeKeys = "Theis-I^I|Theis-I^II|Theis-II^II";
inline constexpr std::string_view UShapedKeys
    = "Theis-I-I-I|Theis-I-I-II|Theis-II-II-I|Theis-II-II-II|Theis-I-II-I|Theis-I-II-II";
inline constexpr std::string_view PointKeys
    = "Point|Point-I|Point-II|Point-I-I|Point-II-II|Point-I-II";

inline bool IsWedgeKey(std::string_view key) { return InList(WedgeKeys, key); }
inline bool IsUShapedKey(std::string_view key) { return InList(UShapedKeys, key); }

// "HLine", "Line" and "Type" read a result off the plot's geometry; every other method
// ("Podbor", "Bisect", none) fits a solution.
inline bool IsGraphicalMethod(std::string_view method)
{
    return method == "HLine" || method == "Line" || method == "Type";
}

// Several wells pumping at constant rates.
inline bool IsGroupPumping(const TestData& test)
{
    return test.RateKind == "Const" && test.WellCountKind == "Multi";
}

// A set of solution variants 0..31 as a bit mask; AnyVariant holds every variant.
using VariantSet = uint32_t;
inline constexpr VariantSet AnyVariant = 0xFFFFFFFFu;
constexpr VariantSet Variants(std::initializer_list<int> list)
{
    VariantSet set = 0;
    for (int v : list)
        set |= VariantSet { 1 } << v;
    return set;
}
// A variant outside 0..31 belongs to AnyVariant only.
constexpr bool HasVariant(VariantSet set, int variant)
{
    if (set == AnyVariant)
        return true;
    return variant >= 0 && variant < 32 && (set >> variant & 1u) != 0;
}

} // namespace quelmora::report
