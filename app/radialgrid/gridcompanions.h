#pragma once

// The rules of the radial grid's companion windows without Qt: block sizes that grow outward to
// a chosen radius (mesh window), value classes and their colours (classes window), the legend of
// the colours a parameter holds (legend window), the rewriting of the cells of one time layer
// (trace and modify windows) and the profile of values along chosen cells (graph window).

#include "app/radialgrid/gridgeometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quelmora::radialgrid {

// n block sizes from the well axis outward: the first is `first` metres, each next one the same
// multiple of the one before, so that the outer edge of the last lies at `outer` metres. One
// block spans the whole radius. Nothing when no such sizes exist (outer not beyond first, or a
// count or size below the least).
std::optional<std::vector<float>> GrowingBlocks(float first, float outer, int n);

// A class of values from From to To (both included) drawn in Colour (red + 256 green + 65536
// blue).
struct ValueClass
{
    float From = 0.0f, To = 0.0f;
    uint32_t Colour = 0;
    bool operator==(const ValueClass&) const = default;
};
// `count` classes of equal width from minimum to maximum, coloured from blue (lowest) through
// green to red (highest). The last class ends exactly at maximum.
std::vector<ValueClass> EqualClasses(float minimum, float maximum, int count);
// The colour of the first class holding the value; nothing when none does.
std::optional<uint32_t> ClassColour(const std::vector<ValueClass>& classes, float value);
// True when the value lies between the two bounds, given in either order.
bool InRange(float value, float a, float b);

// The smallest and largest value of time layer t.
struct ValueSpan
{
    float Min = 0.0f, Max = 0.0f;
    bool operator==(const ValueSpan&) const = default;
};
ValueSpan SpanOf(const BlockFile& file, const RadialGrid& grid, int t);

// One colour of the legend: the values the cells of that colour hold and how many they are.
struct LegendEntry
{
    uint32_t Colour = 0; // without the high byte
    float Min = 0.0f, Max = 0.0f;
    int64_t Cells = 0;
    bool operator==(const LegendEntry&) const = default;
};
// The colours of time layer t, ordered by their smallest value (then by colour).
std::vector<LegendEntry> LegendOf(const BlockFile& file, const RadialGrid& grid, int t);

// Passes every record of time layer t to `change` and writes back those it returns; the layer is
// read and written whole. The number of records written.
int64_t RewriteCells(BlockFile& file, const RadialGrid& grid, int t,
    const std::function<std::optional<BlockRecord>(const BlockRecord&)>& change);

// The profile along cells: each cell's distance from the first along straight lines between
// the real centres of the cells, with its value in time layer t.
struct ProfilePoint
{
    float Distance = 0.0f, Value = 0.0f;
    bool operator==(const ProfilePoint&) const = default;
};
std::vector<ProfilePoint> ProfileAlong(const std::vector<Cell>& cells, const Array1D<float>& dx,
    const Array1D<float>& dz, const BlockFile& file, const RadialGrid& grid, int t);

} // namespace quelmora::radialgrid
