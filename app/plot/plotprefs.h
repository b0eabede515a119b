#pragma once

// The lasting look of the main plot, kept in three small files of the program folder:
// "prefer.opn" (back colour, seven line widths and colours, axis titles, logarithmic scale, plot
// size), "info.opn" (the product label of the preview) and "delpoint.opn" (marks of deleted
// points); and the label fonts of "tfont.opn". A file that is missing, short or malformed gives
// the defaults for whatever it lacks, so a reader never leaves a record half from an older state.

#include "app/dialogs/appearance.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelmora::plotstyle {

// The seven kinds of plot lines, in the order of "prefer.opn" lines 2 to 8.
enum PreferLine {
    TypeCurveLine, // the type-curve segments
    MatchCrossLine, // the match point's cross
    MethodLine, // the straight line of the graphical methods
    FreeLine, // the "Line" tool
    CrossHairLine, // value reading
    FrameLine, // axis lines, ticks and frame
    GridLine,
    PreferLineCount
};

struct PlotPreferences
{
    int32_t BackColor = -2147483643; // the system window colour
    std::array<int, PreferLineCount> Width { 4, 4, 4, 4, 1, 1, 1 };
    std::array<int32_t, PreferLineCount> Color { 16711680, 0, 16711680, 0, 255, 0, 0 };
    bool AxisTitle = true;
    bool AxisClassic = false;
    float PlotHeight = 14.0f; // cm
    float PlotWidth = 20.0f;
    bool Info = true; // "info.opn"
    bool DelPointShow = true; // "delpoint.opn"
    uint8_t DelPointWidth = 5;
    int32_t DelPointColor = 12632256; // light grey

    bool operator==(const PlotPreferences&) const = default;
};

std::string WritePreferFile(const PlotPreferences& p);
std::string WriteInfoFile(const PlotPreferences& p);
std::string WriteDelPointFile(const PlotPreferences& p);
// Each reader fills its part of `p` from the file's text; items the text lacks take defaults.
void ReadPreferFile(PlotPreferences& p, const std::string& text);
void ReadInfoFile(PlotPreferences& p, const std::string& text);
void ReadDelPointFile(PlotPreferences& p, const std::string& text);

// "tfont.opn": the fonts of the caption, the template of new text labels, the X title and the
// Y title, in that order.
enum TextFontIndex { CaptionFont, TextTemplateFont, TitleXFont, TitleYFont, TextFontCount };
using TextFonts = std::array<FontSettings, TextFontCount>;
// The design fonts: 8.25 points, black; the caption bold.
TextFonts DefaultTextFonts(const std::string& family);
std::string WriteTextFonts(const TextFonts& fonts);
// Records that do not read keep their entry of `defaults`.
TextFonts ReadTextFonts(const std::string& text, const TextFonts& defaults);

} // namespace quelmora::plotstyle
