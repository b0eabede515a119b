/*
 * Does the arithmetic behind the companion windows on plain values, block files and grids, with no
 * window involved. Block sizes come from solving for a growth ratio, and class colours from a
 * five-colour ramp. The functions that take a block file and a time layer start from the record
 * number of a cell in that layer; all but the profile read the layer as one run.
 */
#include "gridcompanions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quelmora::radialgrid {

namespace {

// The outer edge of n blocks growing by q from `first`: first (q^n - 1) / (q - 1), in a form
// that stays exact near q = 1 and needs no loop over the blocks.
double OuterEdge(double first, double q, int n)
{
    // The formula below would be 0 / 0 here; with a ratio of 1 all blocks are equal.
    if (q == 1.0)
        return first * n;
    return first * std::expm1(n * std::log(q)) / (q - 1.0);
}

uint32_t Rgb(double red, double green, double blue)
{
    const auto byte = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    // Red goes in the lowest byte, so pure blue, the bottom of the ramp, is 255 * 65536.
    return byte(red) + 256u * byte(green) + 65536u * byte(blue);
}

// Blue, cyan, green, yellow, red along s from 0 to 1.
uint32_t Ramp(double s)
{
    // Four equal stretches between five colours: s = 0.5 gives t = 2, pure green, and s = 0.625
    // gives t = 2.5, halfway from green to yellow.
    const double t = std::clamp(s, 0.0, 1.0) * 4.0;
    if (t <= 1.0)
        return Rgb(0.0, t, 1.0);
    if (t <= 2.0)
        return Rgb(0.0, 1.0, 2.0 - t);
    if (t <= 3.0)
        return Rgb(t - 2.0, 1.0, 0.0);
    return Rgb(1.0, 4.0 - t, 0.0);
}

} // namespace

std::optional<std::vector<float>> GrowingBlocks(float first, float outer, int n)
{
    // Written as a negated comparison so that a NaN size is refused too.
    if (n < 1 || !(first > 0.0f) || !std::isfinite(first) || !std::isfinite(outer))
        return std::nullopt;
    if (n == 1)
        return outer > 0.0f ? std::optional(std::vector<float> { outer }) : std::nullopt;
    if (!(outer > first))
        return std::nullopt;
    // The outer edge grows with the ratio: bisection between a ratio too small and one too
    // large.
    double low = 0.0, high = 2.0;
    // Doubles the upper bound until it reaches far enough. With first 1, outer 13 and n 3, a ratio
    // of 2 reaches only 7 and 4 reaches 21, so the search closes in on 3 and the sizes come out as
    // 1, 3 and 9.
    while (OuterEdge(first, high, n) < outer)
        high *= 2.0;
    // Stops once the bracket is narrow relative to the ratio; the count of 200 bounds the loop in
    // any case.
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double mid = (low + high) / 2.0;
        (OuterEdge(first, mid, n) < outer ? low : high) = mid;
    }
    const double q = (low + high) / 2.0;
    std::vector<float> sizes;
    double size = first;
    for (int i = 0; i < n; ++i) {
        sizes.push_back(static_cast<float>(size));
        size *= q;
    }
    return sizes;
}

std::vector<ValueClass> EqualClasses(float minimum, float maximum, int count)
{
    std::vector<ValueClass> classes;
    if (count < 1)
        return classes;
    if (maximum < minimum)
        std::swap(minimum, maximum);
    const double width = (static_cast<double>(maximum) - minimum) / count;
    for (int i = 0; i < count; ++i) {
        const float from = static_cast<float>(minimum + width * i);
        // The last bound is copied rather than computed, so rounding can't leave the maximum
        // outside every class. From 0 to 10 in 4 classes the bounds are 0, 2.5, 5, 7.5 and 10.
        const float to = i == count - 1 ? maximum : static_cast<float>(minimum + width * (i + 1));
        // A single class is blue; the test also avoids dividing by zero.
        classes.push_back(
            { from, to, Ramp(count == 1 ? 0.0 : static_cast<double>(i) / (count - 1)) });
    }
    return classes;
}

bool InRange(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

std::optional<uint32_t> ClassColour(const std::vector<ValueClass>& classes, float value)
{
    // Neighbouring classes share a bound, and the earlier one in the list wins: with classes 0 to
    // 2.5 and 2.5 to 5, the value 2.5 takes the colour of the first.
    for (const ValueClass& c : classes)
        if (InRange(value, c.From, c.To))
            return c.Colour;
    return std::nullopt;
}

namespace {

std::vector<BlockRecord> LayerRecords(const BlockFile& file, const RadialGrid& grid, int t)
{
    // Widened before multiplying, so a large grid doesn't overflow a 32-bit product.
    const int64_t cells = static_cast<int64_t>(grid.NR) * grid.NZ;
    return file.ReadRun(CellRecordNumber(grid.NR, grid.NZ, t, 1, 1), cells);
}

} // namespace

ValueSpan SpanOf(const BlockFile& file, const RadialGrid& grid, int t)
{
    const std::vector<BlockRecord> records = LayerRecords(file, grid, t);
    if (records.empty())
        return {};
    ValueSpan span { records.front().Value, records.front().Value };
    for (const BlockRecord& r : records) {
        span.Min = std::min(span.Min, r.Value);
        span.Max = std::max(span.Max, r.Value);
    }
    return span;
}

std::vector<LegendEntry> LegendOf(const BlockFile& file, const RadialGrid& grid, int t)
{
    std::map<uint32_t, LegendEntry> byColour;
    for (const BlockRecord& r : LayerRecords(file, grid, t)) {
        // The high byte is dropped, so records that differ only there fall into one entry.
        const uint32_t colour = r.Colour & 0xFFFFFFu;
        // Adds an entry only for a new colour, starting at 0 cells because the count is raised
        // below for the first cell as well.
        auto [it, added]
            = byColour.try_emplace(colour, LegendEntry { colour, r.Value, r.Value, 0 });
        LegendEntry& e = it->second;
        e.Min = std::min(e.Min, r.Value);
        e.Max = std::max(e.Max, r.Value);
        ++e.Cells;
    }
    std::vector<LegendEntry> entries;
    for (const auto& [colour, e] : byColour)
        entries.push_back(e);
    // The map yields its entries by colour, and a stable sort keeps that order among equal
    // minimums.
    std::stable_sort(entries.begin(), entries.end(),
        [](const LegendEntry& a, const LegendEntry& b) { return a.Min < b.Min; });
    return entries;
}

int64_t RewriteCells(BlockFile& file, const RadialGrid& grid, int t,
    const std::function<std::optional<BlockRecord>(const BlockRecord&)>& change)
{
    std::vector<BlockRecord> records = LayerRecords(file, grid, t);
    int64_t written = 0;
    for (BlockRecord& r : records)
        if (const auto changed = change(r)) {
            r = *changed;
            ++written;
        }
    // When no record was changed the file is not touched.
    if (written > 0)
        file.WriteRun(CellRecordNumber(grid.NR, grid.NZ, t, 1, 1), records);
    return written;
}

std::vector<ProfilePoint> ProfileAlong(const std::vector<Cell>& cells, const Array1D<float>& dx,
    const Array1D<float>& dz, const BlockFile& file, const RadialGrid& grid, int t)
{
    std::vector<ProfilePoint> points;
    double distance = 0.0, lastX = 0.0, lastZ = 0.0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const double x = CellCentre(c.Column, dx), z = CellCentre(c.Layer, dz);
        // The first cell has no predecessor, so its distance stays 0; after that, steps of 3
        // across and 4 down add 5.
        if (i > 0)
            distance += std::hypot(x - lastX, z - lastZ);
        lastX = x;
        lastZ = z;
        const float value
            = file.Read(CellRecordNumber(grid.NR, grid.NZ, t, c.Layer, c.Column)).Value;
        points.push_back({ static_cast<float>(distance), value });
    }
    return points;
}

} // namespace quelmora::radialgrid
