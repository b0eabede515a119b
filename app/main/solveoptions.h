#pragma once

// "solve.opn": the numerical parameters of the special functions, one section per function
// (its name alone on a line, then a line of five current values and a line of five defaults,
// each a quoted text, "-1e30" for a parameter the function does not have). Plain C++; the
// numerical-parameters dialog shows one or two sections.

#include <array>
#include <optional>
#include <string>

namespace quelmora {

inline constexpr const char* SolveOptionsFile = "solve.opn";
inline constexpr const char* SolveOptionsTemp = "solve2";
inline constexpr const char* AbsentParameter = "-1e30";

using SolveValues = std::array<std::string, 5>;

// The current (or default) values of a function's section in the file's text; nothing when the
// file has no such section or the values line is not five items.
std::optional<SolveValues> ReadSolveSection(
    const std::string& fileText, const std::string& function, bool defaults);
// An item as a quoted item can hold it: without quotes and line breaks, which would break the
// section's line.
std::string WritableItem(const std::string& item);
// The file's text with the current values of a function's section replaced; every other line
// is kept as it was. A file without the section comes back unchanged. Lines end in CR LF.
std::string WriteSolveSection(
    const std::string& fileText, const std::string& function, const SolveValues& current);

// The labels of the ten boxes (0..4 the first function, 5..9 the second) for the first
// function's name; a box that is empty gets an empty label.
std::array<std::string, 10> SolveLabels(
    const std::string& function1, bool english, const std::array<bool, 10>& boxEmpty);

} // namespace quelmora
