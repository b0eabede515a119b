/*
 * Paints contour lines and then their labels on a picture box. PaintContours leads: it paints each
 * segment as the tracer hands it over, loads the label font, measures text in that font for the
 * label layout, and prints each label where the layout puts it. The plane carries draw width,
 * font, fore colour and position from one step to the next, so the order of the steps matters.
 */
#include "app/arealmodel/contourpaint.h"

#include "app/dialogs/appearance.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QFont>

#include <cmath>

namespace quelmora::amodel {

namespace {

// The plane is repainted at once while it is shown, so the map grows on the screen row by row.
void RefreshRow(platform::PictureBox& plane)
{
    if (plane.isVisible())
        plane.repaint();
}

} // namespace

void PaintContourLines(
    platform::PictureBox& plane, const KrigedGrid& grid, const std::vector<ContourLevel>& levels)
{
    // Colours are converted once per level, since the segment callback runs for each piece of line
    // and finds its colour by the level's index.
    std::vector<QColor> colours;
    colours.reserve(levels.size());
    for (const ContourLevel& level : levels)
        colours.push_back(platform::ColorFromValue(level.colour));
    ContourGrid(
        grid, levels, CellRange::Whole(grid),
        [&](const ContourSegment& s) {
            const size_t k = static_cast<size_t>(s.level);
            plane.SetDrawWidth(levels[k].width);
            plane.Line(static_cast<float>(s.x1), static_cast<float>(s.y1), static_cast<float>(s.x2),
                static_cast<float>(s.y2), colours[k]);
        },
        [&](int) { RefreshRow(plane); });
    plane.SetDrawWidth(1);
}

void LoadLabelFont(platform::PictureBox& plane, const std::string& fontFile)
{
    if (fontFile.empty())
        return;
    try {
        text::FreeFormatReader in = text::FreeFormatReader::Open(fontFile);
        // The settings are read in full before the plane is touched, so a FileError here leaves
        // its font and colour unchanged.
        const FontSettings s = ReadFontSettings(in);
        QFont font = plane.font();
        if (!s.Name.empty())
            font.setFamily(QString::fromStdString(s.Name));
        // A size outside this range is passed over and the plane's own size stays.
        if (s.Size > 0 && s.Size < 1000)
            font.setPointSizeF(s.Size);
        font.setBold(s.Bold);
        font.setItalic(s.Italic);
        font.setUnderline(s.Underline);
        font.setStrikeOut(s.Strikethrough);
        plane.setFont(font);
        plane.SetForeColor(platform::ColorFromValue(s.Color));
    } catch (const text::FileError&) {
        // A missing or damaged font file keeps the plane's font.
    }
}

void PrintRotatedText(
    platform::PictureBox& plane, const QString& text, float degrees, bool transparent)
{
    const QFont kept = plane.font();
    const double twipsPerPixel = 1440.0 / std::max(1, plane.logicalDpiY());
    // Qt reports no positive point size for a font set in pixels, so points are then worked out
    // from the pixel size: at 96 dpi a pixel is 15 twips, and 16 pixels give 16 * 15 / 20 = 12
    // points.
    const int height = LabelFontHeight(
        kept.pointSizeF() > 0 ? kept.pointSizeF() : kept.pixelSize() * twipsPerPixel / 20,
        twipsPerPixel);
    QFont label;
    label.setPixelSize(std::max(1, std::abs(height)));
    label.setWeight(QFont::Black);
    plane.setFont(label);
    plane.PrintRotated(text, degrees, !transparent);
    // Without this the next label would take its size from the heavy font instead of the label
    // font.
    plane.setFont(kept);
}

std::vector<ContourLabel> PaintContours(platform::PictureBox& plane, const KrigedGrid& grid,
    const std::vector<ContourLevel>& levels, const PlaneWindow& window,
    const ContourLabelLook& look)
{
    PaintContourLines(plane, grid, levels);
    // Must come before TextHeight below, which measures with the font the plane holds at that
    // moment.
    LoadLabelFont(plane, look.fontFile);
    ContourLabelSettings settings;
    settings.area = LabelAreaOf(window.x1, window.y1, window.x2, window.y2, look.indentPercent);
    settings.digits = look.digits;
    // Half the text height in the plane's own units, whatever the direction of its y axis.
    settings.halfHeight = std::fabs(plane.TextHeight(QStringLiteral("0"))) / 2;
    const auto labels = LabelContours(
        grid, levels, CellRange::Whole(grid), settings,
        [&](const ContourLabel& l) {
            plane.SetCurrentX(l.at.x);
            plane.SetCurrentY(l.at.y);
            PrintRotatedText(plane, QString::fromStdString(l.text), l.at.angle, look.transparent);
        },
        [&](int) { RefreshRow(plane); });
    plane.SetDrawWidth(1);
    return labels;
}

} // namespace quelmora::amodel
