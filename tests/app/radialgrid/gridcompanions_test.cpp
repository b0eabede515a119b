// The rules of the radial grid's companion windows without Qt: block sizes growing to an outer
// radius, classes and their colours, the legend of a layer's colours, the rewriting of one time
// layer and the profile along cells.

#include "app/radialgrid/gridcompanions.h"
#include "tests/app/radialgrid/gridfixture.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace quelmora;
using namespace quelmora::radialgrid;
using quelmora::testing::MakeGrid;
using quelmora::testing::TempFolder;

namespace {

constexpr uint32_t Blue = 16711680, Red = 255, Green = 65280;

} // namespace

TEST(GridCompanions, GrowingBlocksReachTheOuterRadius)
{
    struct Case
    {
        const char* Name;
        float First, Outer;
        int N;
    };
    for (const Case& c : { Case { "growing", 0.1f, 300.0f, 20 }, Case { "even", 2.0f, 10.0f, 5 },
             Case { "shrinking", 4.0f, 6.0f, 3 } }) {
        const auto sizes = GrowingBlocks(c.First, c.Outer, c.N);
        ASSERT_TRUE(sizes) << c.Name;
        ASSERT_EQ(sizes->size(), static_cast<size_t>(c.N)) << c.Name;
        EXPECT_EQ(sizes->front(), c.First) << c.Name;
        const float outer = std::accumulate(sizes->begin(), sizes->end(), 0.0f);
        EXPECT_NEAR(outer, c.Outer, c.Outer * 1e-5) << c.Name;
        const double q = (*sizes)[1] / (*sizes)[0];
        for (size_t i = 2; i < sizes->size(); ++i)
            EXPECT_NEAR((*sizes)[i] / (*sizes)[i - 1], q, q * 1e-5) << c.Name << " " << i;
    }
    EXPECT_EQ(GrowingBlocks(0.5f, 7.0f, 1), (std::vector<float> { 7.0f }));
    // No sizes reach an outer edge inside the first block, nor start from nothing.
    EXPECT_FALSE(GrowingBlocks(1.0f, 1.0f, 3));
    EXPECT_FALSE(GrowingBlocks(0.0f, 5.0f, 3));
    EXPECT_FALSE(GrowingBlocks(1.0f, 5.0f, 0));
}

TEST(GridCompanions, EqualClassesRunFromBlueToRed)
{
    const std::vector<ValueClass> classes = EqualClasses(10.0f, 0.0f, 5);
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_EQ(classes.front(), (ValueClass { 0.0f, 2.0f, Blue }));
    EXPECT_EQ(classes[2].Colour, Green);
    EXPECT_EQ(classes.back(), (ValueClass { 8.0f, 10.0f, Red }));
    // A value on the edge of two classes goes to the first; outside every class, none.
    EXPECT_EQ(ClassColour(classes, 2.0f), Blue);
    EXPECT_EQ(ClassColour(classes, 10.0f), Red);
    EXPECT_FALSE(ClassColour(classes, -0.5f));
    EXPECT_FALSE(ClassColour(classes, 10.5f));
    EXPECT_EQ(EqualClasses(3.0f, 3.0f, 1), (std::vector<ValueClass> { { 3.0f, 3.0f, Blue } }));
    EXPECT_TRUE(InRange(2.0f, 5.0f, 1.0f));
    EXPECT_FALSE(InRange(0.5f, 5.0f, 1.0f));
}

TEST(GridCompanions, LegendRewriteAndProfileOverOneTimeLayer)
{
    TempFolder folder;
    // Three columns, two layers, two time layers; time layer 1 holds other values.
    const RadialGrid g = MakeGrid({ 3, 1, 4 }, { 2, 2 });
    amodel::WriteBlockFile(folder.path() + "v.bi",
        { { 5, Red }, { 1, Blue }, { 2, Blue | 0x01000000u }, { 7, Red }, { 0.5f, Green },
            { 5, Red }, { 100, Red }, { 100, Red }, { 100, Red }, { 100, Red }, { 100, Red },
            { 100, Red } });
    BlockFile f;
    f.Open(folder.path() + "v.bi");

    // The colours by their smallest value; the high byte of a colour does not count.
    EXPECT_EQ(LegendOf(f, g, 0),
        (std::vector<LegendEntry> {
            { Green, 0.5f, 0.5f, 1 }, { Blue, 1, 2, 2 }, { Red, 5, 7, 3 } }));
    EXPECT_EQ(SpanOf(f, g, 0), (ValueSpan { 0.5f, 7 }));
    EXPECT_EQ(SpanOf(f, g, 1), (ValueSpan { 100, 100 }));

    // Rewriting time layer 0 leaves time layer 1 alone.
    const int64_t written = RewriteCells(f, g, 0, [](const BlockRecord& r) {
        return r.Value >= 5 ? std::optional(BlockRecord { -r.Value, Green }) : std::nullopt;
    });
    EXPECT_EQ(written, 3);
    EXPECT_EQ(f.Read(1), (BlockRecord { -5, Green }));
    EXPECT_EQ(f.Read(2), (BlockRecord { 1, Blue }));
    EXPECT_EQ(f.Read(4), (BlockRecord { -7, Green }));
    EXPECT_EQ(f.Read(7), (BlockRecord { 100, Red }));
    EXPECT_EQ(RewriteCells(f, g, 0, [](const BlockRecord&) { return std::nullopt; }), 0);

    // From the centre of column 1 in layer 1 (1.5, 1) to column 3 in layer 1 (6, 1), then up
    // to column 3 in layer 2 (6, 3).
    const auto profile = ProfileAlong({ { 1, 1 }, { 3, 1 }, { 3, 2 } }, g.dx, g.dz, f, g, 0);
    EXPECT_EQ(
        profile, (std::vector<ProfilePoint> { { 0.0f, -5.0f }, { 4.5f, 2.0f }, { 6.5f, -5.0f } }));
    EXPECT_EQ(ProfileAlong({ { 2, 2 } }, g.dx, g.dz, f, g, 1),
        (std::vector<ProfilePoint> { { 0.0f, 100.0f } }));
}

TEST(GridCompanions, ProfileRunsBetweenTheRealCentresOfColumnsAndLayers)
{
    TempFolder folder;
    // Columns 3, 1 and 4 m wide (centres at 1.5, 3.5 and 6 m); layers 2 and 10 m thick (centres
    // at 1 and 7 m), so a layer's centre differs from what the column widths would give.
    const RadialGrid g = MakeGrid({ 3, 1, 4 }, { 2, 10 });
    amodel::WriteBlockFile(folder.path() + "v.bi",
        { { 1, Red }, { 2, Red }, { 3, Red }, { 4, Red }, { 5, Red }, { 6, Red } });
    BlockFile f;
    f.Open(folder.path() + "v.bi");

    // Column 1 of layer 1 (1.5, 1) slanting to column 3 of layer 2 (6, 7): 4.5 across and 6 up,
    // 7.5 m; then down to column 3 of layer 1 (6, 1), 6 m more; then to column 2 of layer 1
    // (3.5, 1), 2.5 m more.
    EXPECT_EQ(ProfileAlong({ { 1, 1 }, { 3, 2 }, { 3, 1 }, { 2, 1 } }, g.dx, g.dz, f, g, 0),
        (std::vector<ProfilePoint> {
            { 0.0f, 1.0f }, { 7.5f, 6.0f }, { 13.5f, 3.0f }, { 16.0f, 2.0f } }));
}
