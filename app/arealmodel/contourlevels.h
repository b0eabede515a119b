#pragma once

// The contour levels of the map and the options that shape new levels, without Qt: the level
// table (value, label flag, line width and colour per level), its filling from the value range
// ("Enter lines"), its sizing, row and cell edits, and the model folder's option files "isoln.am"
// (colour range, random colours, width, label skip, digits, indent) and "fontl.am" (the label
// font).
#include "app/dialogs/appearance.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::amodel {

inline constexpr const char* IsolineOptionsFile = "isoln.am";
inline constexpr const char* LabelFontFile = "fontl.am";

// The most levels "Enter lines" makes, and the most a count typed into the count box (or
// stepped by its arrows) gives; only Insert may add rows beyond it.
inline constexpr int MaxLevelCount = 999;
// A level row that was never given a colour.
inline constexpr int32_t NoLevelColour = -1;
// Red 0, green 0, blue 128: both ends of the colour range at first.
inline constexpr int32_t DefaultLevelColour = 8388608;

// One data row of the level table. Texts as the cells hold them.
struct LevelRow
{
    std::string Value; // general form, "." as separator; empty when never filled
    std::string Label; // "X" flags the level for a label
    std::string Width; // whole number 1..99
    int32_t Colour = NoLevelColour;

    bool operator==(const LevelRow&) const = default;
};

// The data rows 1..n of the table are rows[0..n-1].
using LevelTable = std::vector<LevelRow>;

// Sizes the table to count rows, taking start row p (1-based) as the pattern: every row from p
// on gets the colour of row p and, when row p has a value, its value and width (row numbers
// come from the caller's view). Rows beyond count are dropped; labels are never touched.
void RebuildLevelTable(LevelTable& table, int p, int count);

// The count box on leaving: the whole part of the magnitude of its number, "1" for 0 or a text
// that is not a number; at most MaxLevelCount.
std::string LineCountTextOnLeaving(const std::string& text);

// The number of levels "Enter lines" makes from the range: the quotient (max - min) / interval
// rounded half to even, plus 1, within 1..999 (a quotient beyond the 16-bit range gives 999).
int EnterLinesCount(double min, double max, double interval);

struct EnterLinesInput
{
    double Min = 0, Max = 0, Interval = 0;
    std::string WidthText = "2"; // T_Lw
    std::string SkipText = "100"; // T_Skip
    int32_t From = DefaultLevelColour, To = DefaultLevelColour;
    bool Random = false;
    // A fraction in [0, 1) per call (three per row, red first) for random colours.
    std::function<double()> Uniform;
};
// The levels of the range, Min first, with interpolated (or random) colours, the width of the
// width box and "X" on every (skip + 1)-th level. Empty for an interval of 0.
LevelTable EnterLines(const EnterLinesInput& in);

// The label step of a skip box: skip + 1 rounded half to even, at least 1.
int LabelStep(const std::string& skipText);

// Row edits at the current row k (1-based). Insert puts a new row before row k with the mean of
// the values of rows k - 1 (0 for the first row) and k, the width of row k and colour; Delete
// removes row k unless it is the only row. Both return whether the table changed.
bool InsertLevel(LevelTable& table, int k);
bool DeleteLevel(LevelTable& table, int k);

// The width cell after a key: the whole part of its number, within 1..99.
std::string WidthCellText(const std::string& text);
// The label cell after a double click: "X" and empty in turn.
std::string ToggledLabel(const std::string& label);
// A colour chosen for a level: black becomes red 1, so that a level is never "no colour".
int32_t StoredLevelColour(int32_t colour);

// The levels as the tracer takes them: rows 1..n with n from the count box; a value that does
// not start with a number is 0, a width below 1 is 1, the label flag is exactly "X".
struct Level
{
    double Value = 0;
    bool Label = false;
    int Width = 1;
    int32_t Colour = 0;
};
std::vector<Level> LevelsOf(const LevelTable& table, int count);

// The box checks of the attribute boxes on leaving.
std::string LineWidthTextOnLeaving(const std::string& text); // whole part, at least 1
std::string SkipTextOnLeaving(const std::string& text); // magnitude of the whole part
std::string DigitTextOnLeaving(const std::string& text); // fraction kept, 0..7
std::string IndentTextOnLeaving(const std::string& text); // whole part; outside 1..50 gives 1

// "isoln.am": the colour range, the random flag and the four attribute boxes as texts.
struct IsolineOptions
{
    int32_t From = DefaultLevelColour, To = DefaultLevelColour;
    bool Random = false;
    std::string Width = "2", Skip = "100", Digits = "2", Indent = "10";

    bool operator==(const IsolineOptions&) const = default;
};
std::string IsolineOptionsText(const IsolineOptions& o);
// Reads the text of the file. A short or malformed file gives the defaults; a skip below 0 is
// kept (LabelStep holds the step at 1 or more).
IsolineOptions ReadIsolineOptions(const std::string& text, const std::string& fileName);
// The file of the model folder; the defaults when it is missing or unreadable.
IsolineOptions LoadIsolineOptions(const std::string& modelFolder);
// Throws text::FileError when the file cannot be written.
void SaveIsolineOptions(const std::string& modelFolder, const IsolineOptions& o);

// "fontl.am": the label font. The default is the plane's font name at 12 points, bold, in the
// first colour of the range.
FontSettings DefaultLabelFontSettings(const std::string& fontName, int32_t colour);
std::string LabelFontText(const FontSettings& font);
// Reads the file of the model folder: nothing when it is missing or does not read whole.
std::optional<FontSettings> LoadLabelFont(const std::string& modelFolder);
// Writes "fontl.am" when the model folder has none; true when it wrote. Throws text::FileError.
bool WriteDefaultLabelFont(const std::string& modelFolder, const FontSettings& font);
void SaveLabelFont(const std::string& modelFolder, const FontSettings& font);

} // namespace quelmora::amodel
