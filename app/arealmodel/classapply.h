#pragma once

// The classed post map over the open block results file: the value range of the layers worked
// on, the class colours written into their colour slots, and the pit colour on top.

#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/classmap.h"

#include <vector>

namespace quelmora::amodel {

// Layers first..last of nx by ny blocks; every record counts, inactive blocks (1E-30) too.
struct ClassRange
{
    float min = 1E37F, max = -1E37F;
};
ClassRange ClassValueRange(
    const BlockFile& file, int nx, int ny, int first, int last, bool head, float initialHead);

// Writes the class colours (white for inactive blocks) into layers first..last; a block no class
// takes keeps its colour.
void ApplyClassColours(BlockFile& file, int nx, int ny, int first, int last,
    const std::vector<ValueClass>& classes, bool head, float initialHead);

// Writes `colour` into the blocks `blocks` (record numbers within a layer, from PitBlocks) of
// layers first..last, over class colours and the white of inactive blocks alike.
void MarkPitBlocks(BlockFile& file, int nx, int ny, int first, int last,
    const std::vector<int>& blocks, std::uint32_t colour);

} // namespace quelmora::amodel
