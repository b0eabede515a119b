#pragma once

// The 3D view of a grid results layer without Qt: the parallel projection of the box, the height
// range of the values and the list of primitives (filled faces, points, lines) in the order they
// are painted, back to front. The window only converts them to pixels and paints them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::amodel {

enum class CubeStyle { Surface = 0, Barchart = 1, Lines = 2, Points = 3 };

struct CubeBox
{
    float x = 0, y = 0, z = 0; // box sizes along the model's x and y axes and upwards
    float alpha = 0, beta = 0; // radians: the y axis rises at alpha, the x axis falls at beta
};

// Radians from the degrees of the options, with the conversion factor the view always used.
float CubeRadians(float degrees);

struct CubePoint
{
    double px = 0, py = 0;
    bool operator==(const CubePoint&) const = default;
};

// Box point u (0..X from the edge of column 1), w (0..Y from the edge of row 1), z (0..Z up).
CubePoint CubeProject(const CubeBox& box, double u, double w, double z);

// The picture's width and height in picture units. With both angles at 90 degrees the width
// would be 0 and the scale undefined: it is kept at a small positive minimum.
constexpr double CubeMinimumWidth = 1E-3;
CubePoint CubePictureSize(const CubeBox& box);

// The height range of the whole results file: the floor level R (= vmax), the base B and the top
// T; all values 0 give B 1 and T 0 so the height scale Z / (B + T) stays defined.
struct CubeLevels
{
    float reference = 0, base = 0, top = 0;
};
CubeLevels CubeHeightLevels(float vmin, float vmax);

enum class CubePrimitiveKind { Face, Point, Line };

struct CubePrimitive
{
    CubePrimitiveKind kind = CubePrimitiveKind::Face;
    std::vector<CubePoint> points;
    std::int32_t fill = 0; // faces: fill colour; points and lines: their colour
    std::int32_t outline = 0; // faces only
    int width = 1;
};

// One layer of the block results: values and colours row by row from row 1, column 1 first.
struct CubeLayer
{
    int nx = 0, ny = 0;
    std::vector<float> values;
    std::vector<std::int32_t> colours;
};

struct CubeWell
{
    float x = 0, y = 0; // model coordinates, m
    bool pumping = true;
};

// Where the wells stand: block sizes, model length and width and origin, all in m.
struct CubeGrid
{
    float dx = 1, dy = 1, xx = 1, yy = 1, x0 = 0, y0 = 0;
};

struct CubeOptions
{
    CubeBox box;
    CubeLevels levels;
    CubeStyle style = CubeStyle::Surface;
    float from = -1E30F, to = 1E30F; // value limits, both included
    int c1 = 1, c2 = 1, r1 = 1, r2 = 1; // block limits, both included
    bool grid = true, colour = true, inactive = false, frame = true;
    int lineWidth = 1; // Lines and Points
};

constexpr std::int32_t CubeGrey = 212 + 256 * 208 + 65536 * 200;

// Everything the view paints for one layer, in painting order: the back frame, then the columns
// from c1 up to c2, each with its rows from r2 down to r1 and then its wells, then the front frame.
std::vector<CubePrimitive> CubeScene(const CubeOptions& options, const CubeLayer& layer,
    const std::vector<CubeWell>& wells = {}, const CubeGrid& grid = {});

// The options' box sizes by "Default": the longer side of the model gets the longer side of the
// box.
struct CubeBoxSizes
{
    int x = 100, y = 100;
};
CubeBoxSizes CubeDefaultBox(double length, double width);

// The exit check of a whole-number option box: the leading number of the text with its fraction
// cut off, held within low..high (angles 0..90, box sizes 1..100, width 1..99), as plain text.
std::string CubeWholeInRange(std::string_view text, int low, int high);

// The layer an animation starts from: the slider's, or 0 when the slider stands at the last layer.
int CubeAnimationStart(int slider, int timeCount);

} // namespace quelmora::amodel
