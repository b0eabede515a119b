#pragma once

namespace quelmora::zirk {

// Exchange files of an inverse run, in the program folder unless said otherwise.
inline constexpr const char* InverseRunSetupFile = "podbor.at";
inline constexpr const char* InverseParamVectorFile = "input.atu";
inline constexpr const char* SimulatedValuesFile = "output.atu";

} // namespace quelmora::zirk
