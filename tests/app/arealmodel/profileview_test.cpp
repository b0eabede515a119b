// The vertical profile: layers, level depths, the depth range and the wells on the chain.
#include "app/arealmodel/profileview.h"
#include "core/text/fileerror.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

TEST(ProfileLayers, ListEndsAtZeroThickness)
{
    struct Case
    {
        const char* text;
        std::vector<float> thicknesses;
    };
    const Case cases[] = {
        { "100 80 30\n25\n 16777215\n10 255 1\n20 65280 2\n0 0 0\n5 1 1\n", { 10, 20 } },
        { "100 80 30 25 1 1 1 1 2 2 1 3 3 1 4 4 1 5 5 1 6 6 1\n", { 1, 2, 3, 4, 5 } },
        { "100 80 30 25 1 0\n", {} },
    };
    for (const Case& c : cases) {
        const ProfileLayers read = ReadProfileLayers(c.text, "layer.am");
        EXPECT_FLOAT_EQ(read.thickness, 30);
        EXPECT_FLOAT_EQ(read.initialHead, 25);
        std::vector<float> thicknesses;
        for (const ProfileLayer& layer : read.layers)
            thicknesses.push_back(layer.thickness);
        EXPECT_EQ(thicknesses, c.thicknesses) << c.text;
    }
    EXPECT_EQ(ReadProfileLayers(cases[0].text, "layer.am").layers.at(1).colour, 65280);
    EXPECT_THROW(ReadProfileLayers("100 80 30 25", "layer.am"), text::FileError);
}

// Only x and y of each well are taken; the lines after its numbers are passed over whole.
TEST(ProfileWells, WellAndObservationWellFiles)
{
    struct Case
    {
        const char* text;
        int skipped;
        std::vector<float> xy;
    };
    const Case cases[] = {
        { " 2 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
          "2w\r\n 700  500  22.5  45\r\n 1  65280 \r\n .1  500\r\n 0 \r\n 1 \r\n",
            2, { 500, 300, 700, 500 } },
        { " 2 \r\n1p\r\n 600  350  22.5  45\r\n 0 \r\n2p\r\n 1 2 3 4\r\n 5 \r\n", 1,
            { 600, 350, 1, 2 } },
        { " 0 \r\n", 2, {} },
    };
    for (const Case& c : cases) {
        std::vector<float> xy;
        for (const ProfileWellPoint& w : ReadProfileWells(c.text, "well.am", c.skipped)) {
            xy.push_back(w.x);
            xy.push_back(w.y);
        }
        EXPECT_EQ(xy, c.xy) << c.text;
    }
    // A count the file cannot hold, a negative count and a file ending inside a well.
    for (const char* bad : { " 30000 \r\n1w\r\n 1 2 3 4\r\n", " -1 \r\n", " 1 \r\n1w\r\n 1 2\r\n" })
        EXPECT_THROW(ReadProfileWells(bad, "well.am", 2), text::FileError) << bad;
}

TEST(ProfileLevels, DepthRangeAndBoundaries)
{
    struct Case
    {
        float thickness, head, top;
        std::vector<float> boundaries;
    };
    // Layers 10 and 20 m thick.
    const Case cases[] = {
        { 30, 25, -6, { 0, 10, 30 } },
        { 30, 30, -6, { 10, 30 } }, // Ho equal to T: no line at the model top
        { 30, 40, -18, { 0, 10, 30 } }, // Ho above T: T - 1.2 Ho
    };
    for (const Case& c : cases) {
        const ProfileRange range = ProfileDepthRange(c.thickness, c.head);
        EXPECT_FLOAT_EQ(range.top, c.top) << c.head;
        EXPECT_FLOAT_EQ(range.bottom, c.thickness) << c.head;
        ProfileLayers layers { c.thickness, c.head, 0, { { 10, 1 }, { 20, 2 } } };
        EXPECT_EQ(ProfileBoundaries(layers), c.boundaries) << c.head;
    }
    // Depth T - (Ho - s): no drawdown lies at the static level.
    const float depths[][4]
        = { { 30, 25, 0, 5 }, { 30, 25, 2.5F, 7.5F }, { 30, 40, 0, -10 }, { 30, 25, -1, 4 } };
    for (const auto& d : depths)
        EXPECT_FLOAT_EQ(ProfileLevelDepth(d[0], d[1], d[2]), d[3]) << d[1] << " " << d[2];
}

TEST(ProfileWells, PlaceOnTheChain)
{
    // Blocks 10 x 20 m; the chain runs along row 2, then turns up column 3, and visits (1, 2)
    // twice.
    const std::vector<ProfileBlock> chain { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 3, 3 }, { 1, 2 } };
    struct Case
    {
        float x, y;
        ProfileProjection projection;
        int row;
        float offset;
        bool projected;
    };
    const Case cases[] = {
        { 12, 25, ProfileProjection::None, 2, 3, false },
        { 2, 30, ProfileProjection::None, 1, 3, false }, // the first of the block's two visits
        { 10, 30, ProfileProjection::None, 1, -5, false }, // on the border of two blocks
        { 25, 45, ProfileProjection::None, 4, 0, false },
        { 15, 90, ProfileProjection::None, 0, 0, false },
        { 15, 90, ProfileProjection::X, 2, 0, true },
        { 45, 50, ProfileProjection::Y, 4, 0, true },
        { 45, 52, ProfileProjection::X, 0, 0, false },
    };
    for (const Case& c : cases) {
        const ProfileWellPlace place = LocateWellOnProfile(chain, 10, 20, c.x, c.y, c.projection);
        EXPECT_EQ(place.row, c.row) << c.x << " " << c.y;
        EXPECT_FLOAT_EQ(place.offset, c.offset) << c.x << " " << c.y;
        EXPECT_EQ(place.projected, c.projected) << c.x << " " << c.y;
    }
}

} // namespace
} // namespace quelmora::amodel
