#pragma once

// Labels of the contour map without Qt: one label per flagged level, on the first segment of that
// level (in the tracer's walk order) that lies inside the visible window less an indent margin,
// turned to the segment's direction; the label text, the label font's pixel height and whether
// labels are printed on a transparent background.

#include "app/arealmodel/contourtrace.h"

#include <string>
#include <vector>

namespace quelmora::amodel {

// The part of the window where labels may stand.
struct LabelArea
{
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    // The four strict comparisons, each applied to the end it names: x1 > xlo, x2 < xhi,
    // y1 > ylo, y2 < yhi.
    bool Holds(const ContourSegment& s) const
    {
        return s.x1 > xlo && s.x2 < xhi && s.y1 > ylo && s.y2 < yhi;
    }
};

// The window (x1, y1)-(x2, y2) shrunk on each side by the indent, given in percent of the
// window's extent (the fraction is taken in single precision).
LabelArea LabelAreaOf(double x1, double y1, double x2, double y2, double indentPercent);

// The number of decimals from the digits box's number: rounded half to even, a negative number
// gives 0 and more than 15 gives 15 (a double holds no more).
int LabelDigits(double typed);

// The number format of the labels: "0" for no decimals, else "0." and that many zeros.
std::string LabelPattern(int digits);

// The label text: a blank, the value in the label format with "." as decimal point, a blank
// (" 12.50 " for 12.5 with two decimals).
std::string LabelText(double value, int digits);

// Where a label's text starts and its angle in degrees (counter-clockwise), given h, half the
// height of the label text in model units: on a slanted segment x1 + h when it rises (angle >= 0)
// and x1 - h when it falls; on a vertical one x1 + h at 90 degrees; y1 - h always.
struct LabelPlacement
{
    double x = 0, y = 0;
    float angle = 0;
};
LabelPlacement PlaceLabel(const ContourSegment& segment, double halfHeight);

struct ContourLabel
{
    int level = 0; // index into the level list
    std::string text;
    LabelPlacement at;
    ContourSegment segment; // the segment that carries it
};

struct ContourLabelSettings
{
    LabelArea area;
    int digits = 2;
    double halfHeight = 0; // half the label text's height, model units
};

using LabelSink = std::function<void(const ContourLabel&)>;

// Walks the grid as ContourGrid does and labels each flagged level once, on its first segment the
// label area holds. Each label goes to `label` the moment it is found (when given), the row
// callback follows every row of cells; the labels are also returned in walk order.
std::vector<ContourLabel> LabelContours(const KrigedGrid& grid,
    const std::vector<ContourLevel>& levels, const CellRange& range,
    const ContourLabelSettings& settings, const LabelSink& label = {}, const RowDone& rowDone = {});

// The label font's character height in pixels for a font of pointSize points (rounded to a whole
// number first) on a screen of twipsPerPixel twips per pixel: -(s * 20) / t rounded half to even,
// negative as font heights that name the character height are (12 points at 15 gives -16).
int LabelFontHeight(double pointSize, double twipsPerPixel);

// Whether labels are printed on a transparent background: always while grid results are shown;
// otherwise when the picture file "pict.am" of the model folder names a picture file that exists
// and its switch is not 0. A missing or unreadable "pict.am" gives opaque labels.
bool PictTransparency(const std::string& pictPath);
bool LabelTransparency(const std::string& modelFolder, bool gridResultsShown);

} // namespace quelmora::amodel
