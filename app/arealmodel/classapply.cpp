/*
 * Works layer by layer on a results file: one function scans the values for their range, the other
 * two read a layer, change colour slots and write the whole layer back. Pit marking has to run
 * after class colouring, which would otherwise overwrite the pit blocks that a class takes.
 */
#include "app/arealmodel/classapply.h"

#include <algorithm>

namespace quelmora::amodel {

namespace {

// Record numbers start at 1 and layers at 0: with 10 by 5 blocks, layer 2 starts at record 101.
// The product is formed in 64 bits.
int64_t LayerStart(int nx, int ny, int layer)
{
    return static_cast<int64_t>(nx) * (static_cast<int64_t>(layer) * ny) + 1;
}

bool Usable(int nx, int ny, int first, int last)
{
    return nx > 0 && ny > 0 && first >= 0 && first <= last;
}

} // namespace

ClassRange ClassValueRange(
    const BlockFile& file, int nx, int ny, int first, int last, bool head, float initialHead)
{
    ClassRange range;
    // An unusable request returns the inverted start range, with min above max.
    if (!Usable(nx, ny, first, last))
        return range;
    const int64_t count = static_cast<int64_t>(nx) * ny;
    for (int t = first; t <= last; ++t)
        for (const BlockRecord& record : file.ReadRun(LayerStart(nx, ny, t), count)) {
            const float v = head ? initialHead - record.Value : record.Value;
            range.max = std::max(range.max, v);
            range.min = std::min(range.min, v);
        }
    return range;
}

void ApplyClassColours(BlockFile& file, int nx, int ny, int first, int last,
    const std::vector<ValueClass>& classes, bool head, float initialHead)
{
    if (!Usable(nx, ny, first, last))
        return;
    const int64_t count = static_cast<int64_t>(nx) * ny;
    for (int t = first; t <= last; ++t) {
        auto records = file.ReadRun(LayerStart(nx, ny, t), count);
        for (BlockRecord& record : records)
            if (const auto colour = ClassColour(classes, record.Value, head, initialHead))
                record.Colour = static_cast<std::uint32_t>(*colour);
        file.WriteRun(LayerStart(nx, ny, t), records);
    }
}

void MarkPitBlocks(BlockFile& file, int nx, int ny, int first, int last,
    const std::vector<int>& blocks, std::uint32_t colour)
{
    if (!Usable(nx, ny, first, last) || blocks.empty())
        return;
    const int64_t count = static_cast<int64_t>(nx) * ny;
    for (int t = first; t <= last; ++t) {
        auto records = file.ReadRun(LayerStart(nx, ny, t), count);
        for (int block : blocks)
            if (block >= 0 && block < count)
                records[static_cast<size_t>(block)].Colour = colour;
        file.WriteRun(LayerStart(nx, ny, t), records);
    }
}

} // namespace quelmora::amodel
