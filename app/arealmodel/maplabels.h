#pragma once

#include "app/dialogs/appearance.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The plane's text labels and scale bar without Qt: the labels file "text.am", the scale-bar file
// "scaleR.am", the bar's default and its figures, and the caption editor's font file.
namespace quelmora::amodel {

namespace files {
inline constexpr const char* Labels = "text.am";
inline constexpr const char* ScaleBar = "scaleR.am";
// In the application folder: the font last chosen in the caption editor.
inline constexpr const char* LabelFont = "tfont2.opn";
} // namespace files

// Label kinds.
inline constexpr int FreeLabel = 0, ScaleFigure = 1, WellNameLabel = 2;

struct MapLabel
{
    int16_t Kind = FreeLabel;
    float Left = 0.0f, Top = 0.0f; // plane metres
    std::string Caption; // lines separated by CR LF
    quelmora::LabelSettings Look;
    bool Visible = true;
};

// The caption every new label starts with, in both languages.
inline constexpr const char* NewLabelCaption = "Текст";
// The template's look: Arial bold 8.25 points.
quelmora::LabelSettings DefaultLabelLook();

// "text.am": the visible labels of index 1.. (element 0 of labels is the template and is never
// written). A double quote inside a caption is written doubled and a caption may span lines, so
// every caption reads back as it was. No visible label gives an empty file.
std::string LabelFileText(const std::vector<MapLabel>& labels);
// The labels of a "text.am"; a file that ends early or turns malformed keeps the labels read
// completely before that point. An empty text gives none.
std::vector<MapLabel> ReadLabelFile(const std::string& content);

// The scale bar: length in metres, position in per cent of the visible window, colours and
// visibility.
struct ScaleBar
{
    double Length = 0.0;
    double XPercent = 50.0, YPercent = 7.0;
    std::array<int32_t, 3> Colors = { 0, 0xFFFFFF, 0 }; // left half, right half, outline
    bool Shown = true;
};
// The default bar for a visible window of this width: a fifth of it in whole metres.
ScaleBar DefaultScaleBar(double visibleWidth);
// "scaleR.am": the bar it holds, or nothing when an item is missing or not a number (the
// caller then keeps the default bar).
std::optional<ScaleBar> ReadScaleBarFile(const std::string& content);
// The file's three lines: the texts of the position and length boxes as typed, the colours, the
// flag.
std::string ScaleBarFileText(const std::string& xText, const std::string& yText,
    const std::string& lengthText, const std::array<int32_t, 3>& colors, bool shown);

// Where the bar stands in the visible window x1..x2 x y1..y2: the middle of the bar (where the
// halves meet) and its top edge.
struct BarPlace
{
    double XMiddle = 0.0, YTop = 0.0;
};
BarPlace PlaceScaleBar(const ScaleBar& bar, double x1, double y1, double x2, double y2);
// The three figures under the bar: "0", half the length, the length with its unit.
std::array<std::string, 3> ScaleFigureCaptions(double length, bool english);

// "tfont2.opn": the font and fore colour of the label last edited.
std::string LabelFontFileText(const quelmora::LabelSettings& look);

} // namespace quelmora::amodel
