// The classed post map over a block results file: the range, the class colours, the pit blocks.
#include "app/arealmodel/classapply.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

// 2 x 2 blocks, layers 0..2; layer t holds t + 1, t + 5, t + 9 and an inactive block, colour 7.
std::vector<BlockRecord> ThreeLayers()
{
    std::vector<BlockRecord> records;
    for (int t = 0; t < 3; ++t)
        for (float v : { 1.0F, 5.0F, 9.0F, 1E-30F })
            records.push_back({ v + (v == 1E-30F ? 0.0F : static_cast<float>(t)), 7 });
    return records;
}

std::vector<std::uint32_t> ColoursOf(const std::string& path)
{
    std::vector<std::uint32_t> colours;
    for (const BlockRecord& r : ReadBlockFile(path))
        colours.push_back(r.Colour);
    return colours;
}

TEST(ClassApply, RangeColoursAndPitOverLayers)
{
    testing::TempFolder folder;
    const std::string path = folder.path() + "dd1.bin";
    const std::vector<ValueClass> classes { { 0, 3, 1 }, { 3, 6, 2 }, { 6, 10, 3 } };
    constexpr std::uint32_t W = ClassWhite;
    struct Case
    {
        int first, last;
        bool head;
        float min, max;
        std::vector<std::uint32_t> colours;
    };
    const Case cases[] = {
        // All layers, layer 0 and the inactive blocks included in the range; 10 is the last class's
        // upper bound, 11 lies beyond every class.
        { 0, 2, false, 1E-30F, 11, { 1, 2, 3, W, 1, 3, 3, W, 2, 3, 7, W } },
        // The shown layer alone.
        { 1, 1, false, 1E-30F, 10, { 7, 7, 7, 7, 1, 3, 3, W, 7, 7, 7, 7 } },
        // Head 12 - v: 10, 6, 2 in layer 1.
        { 1, 1, true, 2, 12, { 7, 7, 7, 7, 3, 3, 1, W, 7, 7, 7, 7 } },
    };
    for (const Case& c : cases) {
        WriteBlockFile(path, ThreeLayers());
        BlockFile file;
        file.Open(path);
        const ClassRange range = ClassValueRange(file, 2, 2, c.first, c.last, c.head, 12);
        EXPECT_FLOAT_EQ(range.min, c.min) << c.first << " " << c.head;
        EXPECT_FLOAT_EQ(range.max, c.max) << c.first << " " << c.head;
        ApplyClassColours(file, 2, 2, c.first, c.last, classes, c.head, 12);
        file.Close();
        EXPECT_EQ(ColoursOf(path), c.colours) << c.first << " " << c.head;
    }

    // The pit colour goes over class colours and white alike, in the layers worked on only.
    WriteBlockFile(path, ThreeLayers());
    BlockFile file;
    file.Open(path);
    MarkPitBlocks(file, 2, 2, 1, 2, { 0, 3, 9 }, 5);
    file.Close();
    EXPECT_EQ(ColoursOf(path), (std::vector<std::uint32_t> { 7, 7, 7, 7, 5, 7, 7, 5, 5, 7, 7, 5 }));
}

} // namespace
} // namespace quelmora::amodel
