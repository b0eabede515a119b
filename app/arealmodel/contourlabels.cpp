/*
 * Chooses where contour labels go and what they say while the contour tracer walks the grid.
 * LabelContours receives each segment from ContourGrid, filters it by level flag and label area,
 * then builds the text and the placement. The remaining functions prepare its settings or decide
 * how labels are printed.
 */
#include "app/arealmodel/contourlabels.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

LabelArea LabelAreaOf(double x1, double y1, double x2, double y2, double indentPercent)
{
    const double f = static_cast<float>(indentPercent / 100);
    // A window from 0 to 200 with an indent of 10 percent leaves about 20 to 180.
    return { x1 + (x2 - x1) * f, x2 - (x2 - x1) * f, y1 + (y2 - y1) * f, y2 - (y2 - y1) * f };
}

int LabelDigits(double typed)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(typed > 0))
        return 0;
    return static_cast<int>(std::min(std::nearbyint(typed), 15.0));
}

std::string LabelPattern(int digits)
{
    digits = std::clamp(digits, 0, 15);
    return digits == 0 ? std::string("0") : "0." + std::string(static_cast<size_t>(digits), '0');
}

std::string LabelText(double value, int digits)
{
    std::string number = text::PatternText(value, LabelPattern(digits));
    // Keeps the point as decimal sign even if the formatted number has a comma.
    std::replace(number.begin(), number.end(), ',', '.');
    return " " + number + " ";
}

LabelPlacement PlaceLabel(const ContourSegment& s, double h)
{
    LabelPlacement at;
    at.y = s.y1 - h;
    if (s.x2 != s.x1) {
        // The arctangent stays between -90 and 90 degrees, so the text is never upside down,
        // whichever way the segment was traced. From (0, 0) to (10, 10) with h = 2, the label
        // starts at (2, -2) at 45 degrees.
        const double a = std::atan((s.y2 - s.y1) / (s.x2 - s.x1));
        at.x = a >= 0 ? s.x1 + h : s.x1 - h;
        at.angle = static_cast<float>(a * 180 / 3.14159265358979);
    } else {
        at.x = s.x1 + h;
        at.angle = 90;
    }
    return at;
}

std::vector<ContourLabel> LabelContours(const KrigedGrid& grid,
    const std::vector<ContourLevel>& levels, const CellRange& range,
    const ContourLabelSettings& settings, const LabelSink& label, const RowDone& rowDone)
{
    std::vector<ContourLabel> labels;
    std::vector<bool> labelled(levels.size(), false);
    ContourGrid(
        grid, levels, range,
        [&](const ContourSegment& s) {
            const size_t k = static_cast<size_t>(s.level);
            // A segment outside the area does not use up its level: a later segment of the same
            // level can still carry the label.
            if (!levels[k].labelFlag || labelled[k] || !settings.area.Holds(s))
                return;
            labelled[k] = true;
            ContourLabel l;
            l.level = s.level;
            l.text = LabelText(levels[k].value, settings.digits);
            l.at = PlaceLabel(s, settings.halfHeight);
            l.segment = s;
            // The sink gets the label before it is moved into the list, which empties its text.
            if (label)
                label(l);
            labels.push_back(std::move(l));
        },
        rowDone);
    return labels;
}

int LabelFontHeight(double pointSize, double twipsPerPixel)
{
    const double s = std::nearbyint(pointSize);
    if (!(twipsPerPixel > 0) || !std::isfinite(s))
        return 0;
    // One point is 20 twips, so 9 points at 12 twips per pixel give -15.
    return static_cast<int>(std::nearbyint(-(s * 20) / twipsPerPixel));
}

bool PictTransparency(const std::string& pictPath)
{
    if (!platform::FileExists(pictPath))
        return false;
    try {
        text::FreeFormatReader in = text::FreeFormatReader::Open(pictPath);
        const std::string picture = in.ReadText();
        const int on = in.ReadInteger();
        return on != 0 && !picture.empty()
            && platform::FileExists(platform::NormalisePath(picture));
    } catch (const text::FileError&) {
        return false;
    }
}

bool LabelTransparency(const std::string& modelFolder, bool gridResultsShown)
{
    // The folder must end with its separator, as the name is appended directly. With grid results
    // shown the file is not read.
    return gridResultsShown || PictTransparency(modelFolder + "pict.am");
}

} // namespace quelmora::amodel
