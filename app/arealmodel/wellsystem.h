#pragma once

// The well-system generator without Qt: pumping wells laid out on a line, a rectangle, a
// parallelogram or a circle around a centre, the checks of its boxes, its settings file
// "syswell.am" and the well files it writes (replacing the pumping wells or appending to them).
#include "app/arealmodel/arealmodel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::amodel {

namespace files {
inline constexpr const char* SysWell = "syswell.am";
}

enum class SysLayout { Line = 0, Rectangle = 1, Parallelogram = 2, Circle = 3 };

// The boxes of the generator as texts, the layout and the mode (0 append, 1 clear and create).
struct SysWellSettings
{
    int Layout = 0;
    std::string Xc, Yc, Nw = "10", Nrow = "1", Angle = "0", Length = "100", Width = "50";
    int Mode = 1;
};

// The nine numbers of "syswell.am"; nothing for a file that does not hold them.
std::optional<SysWellSettings> ReadSysWellFile(const std::string& text);
std::string SysWellFileText(const SysWellSettings& s);

// The largest count of wells of a line, a row or a circle, and of rows, and the largest angle's
// magnitude, degrees: the boxes hold no more, neither typed nor stepped by their arrows.
inline constexpr int MaxSysCount = 999;
inline constexpr int MaxSysAngle = 90;

// The checks run when a box is left (and before Create).
std::string SysCountOnLeave(const std::string& text, int least); // 2 (wells) or 1 (rows) .. 999
std::string SysAngleOnLeave(const std::string& text); // -90..90 degrees
std::string SysLengthOnLeave(const std::string& text); // not negative
// A centre coordinate within from..from + extent (not negative first).
std::string SysCentreOnLeave(const std::string& text, double from, double extent);

// Coordinates of the wells, in well order. n: wells of a line, of a row or of the circle
// (at least 2); rows: rows of the rectangle and the parallelogram; angle in degrees from +Y
// towards +X; length: of a line or a row, or the circle's diameter; width: from the first to
// the last row. Metres.
std::vector<std::pair<float, float>> MakeWellSystem(
    SysLayout layout, float xc, float yc, int n, int rows, float angle, float length, float width);

// The well files count their wells in 16 bits.
inline constexpr int MaxModelWells = 32767;

// The pumping wells after Create: the generated wells "ws<k>" (numbered on from the existing
// ones when appending) with the first well's screen, look, radius and rate and the first pair of
// "well2.am", and the variable-rate flag 0. Throws text::FileError when the folder's well files
// cannot serve as template; nothing when the total would pass MaxModelWells.
std::optional<ArealModel> GeneratedWells(
    const std::string& folder, const std::vector<std::pair<float, float>>& coords, bool append);

} // namespace quelmora::amodel
