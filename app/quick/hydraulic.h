#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::quick {

// The six linked aquifer parameters of the transient calculators: conductivity k (m/day),
// thickness m (m) and diffusivity a (m2/day), which the formulas use, and transmissivity
// T = k m, storativity S = T / a and specific storage Ss = S / m, which follow from them and may
// be typed instead (T gives k; S or Ss give a). The boxes are reached by these names in any
// window that has them.
enum class HydraulicBox { K, M, A, T, S, Ss };
inline constexpr std::array<const char*, 6> HydraulicBoxNames
    = { "T_ck", "T_cm", "T_ca", "T_T", "T_S", "T_Ss" };

// The texts of the six boxes, in the order of HydraulicBox.
using HydraulicTexts = std::array<std::string, 6>;

struct HydraulicWrite
{
    HydraulicBox Box;
    std::string Text;
    bool operator==(const HydraulicWrite&) const = default;
};

// T, S and Ss from k, m and a, as a calculator fills them after loading its settings.
std::vector<HydraulicWrite> InitHydraulicParams(const HydraulicTexts& texts);

// The boxes that follow from the one being typed in (activeName); none when it is not one of
// the six. The typed box is never written; an operand that an earlier step wrote is read back
// from the text written. k, a, T, S and Ss are read in double precision, m rounded to single;
// every written value is single precision, and a guarded 0 is written as "0".
std::vector<HydraulicWrite> SyncHydraulicParams(
    const HydraulicTexts& texts, std::string_view activeName);

} // namespace quelmora::quick
