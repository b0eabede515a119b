#pragma once

#include "core/testdata/session.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

// Axis titles from a plot name: Y before " - ", X after it. "s - lg(t - t0)" gives X
// "lg(t - t0)" and Y "s"; every other name is split at its last "-". A name without a dash
// gives an empty X title and the whole name as Y title.
void SplitPlotTitle(const std::string& plotName, std::string& xTitle, std::string& yTitle);

// Texts of the missing-file warning.
void FileNotFoundText(bool english, std::string& message, std::string& title);

// Style file and well count of the current plot kind: the pumping wells and "curve_q.at" on
// "Q - t", else the observation wells and "curve_s.at".
void CurveFileForPlot(const Session& session, int& count, std::string& fileName);

// The help book for the main window's caption: "quelmora_e" (English) or "quelmora" (Russian)
// while the caption begins with exactly "QUELMORA", else the areal model's "tolvara_e" or
// "tolvara".
std::string HelpBookForCaption(std::string_view caption, bool english);

// Where a dialog goes: a quarter, not a half, of the free height above it.
struct PlacePoint
{
    double left;
    double top;
};
PlacePoint CenterOnScreenPoint(
    double screenWidth, double screenHeight, double formWidth, double formHeight);
// Inside the main window, whose table panel (width 0 when hidden) takes the left.
PlacePoint CenterInMainWindowPoint(
    double mainWidth, double mainHeight, double panelWidth, double formWidth, double formHeight);

// The list positions a value applies to: every selected position, or the current one alone
// when none is selected (none at all when there is no current position either).
std::vector<int> ListTargets(const std::vector<bool>& selected, int current);

// The select popup of multi-select lists: items 0 "Select all", 1 "Deselect all", 2 "Invert".
enum SelectItem { M1_selectAll = 0, M1_deselectAll = 1, M1_invert = 2 };
std::vector<bool> ApplyListSelect(int chosen, std::vector<bool> selected);

// A whole-number style value typed in a box: the absolute value of the number's whole part,
// at most MaxCurveStyleValue, where the arrows beside the box stop; 0 and unreadable texts give
// 1. The box then shows the value.
constexpr int MaxCurveStyleValue = 99;
uint8_t CurveStyleValue(std::string_view text);

// Colour of three uniform random numbers in [0, 1): each component round(r * 255), half to even.
int32_t RandomColor(double r1, double r2, double r3);

// Deletes the file when one of that exact path exists; a missing file is no error.
void DeleteFileIfExists(const std::string& path);

} // namespace quelmora
