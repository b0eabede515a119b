#pragma once

// Paints the contour map onto the model window's plane: every level's segments in its colour and
// width, the picture refreshed after each row of cells so the map grows row by row, then one
// turned label per flagged level in the label font of the model. The plane's scale is the model
// window's (model metres, y upwards), so segments and labels go in model coordinates.

#include "app/arealmodel/contourlabels.h"
#include "app/arealmodel/contourtrace.h"

#include <QString>

#include <string>
#include <vector>

namespace quelmora::platform {
class PictureBox;
}

namespace quelmora::amodel {

// What the labels take from the contour dialog and the model folder.
struct ContourLabelLook
{
    double indentPercent = 10; // label margin, percent of the window on each side
    int digits = 2; // decimals (LabelDigits of the typed number)
    bool transparent = false; // LabelTransparency of the model folder
    std::string fontFile; // the model's "fontl.am"; a missing file keeps the plane's font
};

// The visible window of the plane in model metres, as the model window reports it.
struct PlaneWindow
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Draws the lines of the whole grid, then labels the flagged levels; the plane's line width is 1
// afterwards and its label font and fore colour stay set. Returns the labels printed.
std::vector<ContourLabel> PaintContours(platform::PictureBox& plane, const KrigedGrid& grid,
    const std::vector<ContourLevel>& levels, const PlaneWindow& window,
    const ContourLabelLook& look);

// The lines alone, segment ends rounded to single precision.
void PaintContourLines(
    platform::PictureBox& plane, const KrigedGrid& grid, const std::vector<ContourLevel>& levels);

// The font and fore colour of "fontl.am" into the plane (its size and colour are what the labels
// take); a missing or unreadable file leaves the plane as it is.
void LoadLabelFont(platform::PictureBox& plane, const std::string& fontFile);

// Prints text at the plane's current position, turned by `degrees`, in a heavy font of the
// plane's font size made into pixels for the screen, on an opaque box of the plane's back colour
// unless transparent.
void PrintRotatedText(
    platform::PictureBox& plane, const QString& text, float degrees, bool transparent);

} // namespace quelmora::amodel
