// The well-system generator: layouts, box checks, settings file and the wells it writes.
#include "app/arealmodel/wellsystem.h"
#include "core/text/fileerror.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::ModelFixture;

// A line spreads its n wells over the full length, evenly about the centre, and turns clockwise
// from the y axis. Three wells over 100 lie at y = 50, 0 and -50 for angle 0, and at x = 50, 0 and
// -50 for 90 degrees. The order of the points counts too, since results are compared index by
// index.
TEST(WellSystem, Layouts)
{
    using Points = std::vector<std::pair<float, float>>;
    struct Case
    {
        const char* name;
        SysLayout layout;
        float xc, yc;
        // n counts the wells of one row: n = 2 with rows = 2 gives four points, listed row by row.
        int n, rows;
        float angle, length, width;
        Points expected;
    };
    // In the parallelogram the angle leans each row while the rows stay side by side along x: 50 *
    // sin 30 = 25 shifts the row ends and 50 * cos 30 = 43.3 is their height. A one-row rectangle
    // sits on the centre itself, not half a width to the left.
    const Case cases[] = {
        { "line", SysLayout::Line, 500, 500, 2, 1, 0, 100, 50, { { 500, 550 }, { 500, 450 } } },
        { "turned line", SysLayout::Line, 0, 0, 3, 1, 90, 100, 50,
            { { 50, 0 }, { 0, 0 }, { -50, 0 } } },
        { "one-row rectangle", SysLayout::Rectangle, 0, 0, 2, 1, 0, 100, 50,
            { { 0, 50 }, { 0, -50 } } },
        { "rectangle", SysLayout::Rectangle, 0, 0, 2, 2, 0, 100, 50,
            { { -25, 50 }, { -25, -50 }, { 25, 50 }, { 25, -50 } } },
        { "parallelogram", SysLayout::Parallelogram, 0, 0, 2, 2, 30, 100, 50,
            { { -25 + 25, 50 * 0.8660254f }, { -25 - 25, -50 * 0.8660254f },
                { 25 + 25, 50 * 0.8660254f }, { 25 - 25, -50 * 0.8660254f } } },
        { "circle", SysLayout::Circle, 0, 0, 4, 1, 0, 100, 50,
            { { 0, 50 }, { 50, 0 }, { 0, -50 }, { -50, 0 } } },
    };
    for (const Case& c : cases) {
        const Points got
            = MakeWellSystem(c.layout, c.xc, c.yc, c.n, c.rows, c.angle, c.length, c.width);
        // Stops the test on a size mismatch, because the loop below uses positions of got to index
        // expected.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-3) << c.name << " " << i;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-3) << c.name << " " << i;
        }
    }
    EXPECT_TRUE(MakeWellSystem(SysLayout::Line, 0, 0, 1, 1, 0, 100, 0).empty());
}

TEST(WellSystem, BoxChecks)
{
    struct Case
    {
        std::string got, expected;
    };
    // Counts are cut to whole numbers, not rounded, and held between the given minimum and 999; a
    // negative count gives the minimum rather than its absolute value. The centre check takes a
    // lower bound and an extent, so 100 and 2000 allow 100 to 2100.
    const Case cases[] = {
        { SysCountOnLeave("1", 2), "2" },
        { SysCountOnLeave("-7.9", 2), "2" },
        { SysCountOnLeave("12.7", 2), "12" },
        { SysCountOnLeave("5000", 1), "999" },
        { SysCountOnLeave("0", 1), "1" },
        { SysAngleOnLeave("120"), "90" },
        { SysAngleOnLeave("-95"), "-90" },
        { SysAngleOnLeave("12,5"), "12.5" },
        { SysLengthOnLeave("-3"), "0" },
        { SysCentreOnLeave("-5", 100, 2000), "100" },
        { SysCentreOnLeave("5000", 100, 2000), "2100" },
        { SysCentreOnLeave("700", 100, 2000), "700" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(WellSystem, SettingsFileRoundTrip)
{
    SysWellSettings s;
    s.Layout = 3;
    s.Xc = "1000";
    s.Yc = "500.5";
    s.Nw = "4";
    s.Angle = "-30";
    s.Mode = 0;
    const auto back = ReadSysWellFile(SysWellFileText(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Layout, 3);
    EXPECT_EQ(back->Yc, "500.5");
    EXPECT_EQ(back->Nw, "4");
    EXPECT_EQ(back->Angle, "-30");
    // Width was not set above, so this shows that a default also comes through the round trip.
    EXPECT_EQ(back->Width, "50");
    EXPECT_EQ(back->Mode, 0);
    // A text that ends too early gives no settings at all instead of partly filled ones.
    EXPECT_FALSE(ReadSysWellFile(" 1 \r\n 2 3\r\n"));
}

TEST(WellSystem, ReplaceAppendAndTheWellLimit)
{
    ModelFixture f;
    const std::vector<std::pair<float, float>> two { { 1, 2 }, { 3, 4 } };
    auto replaced = GeneratedWells(f.model.path(), two, false);
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->WellCount, 2);
    EXPECT_EQ(replaced->NameWell(2), "ws2");
    EXPECT_EQ(replaced->XWell(2), 3.0f);
    // Everything else from the first well of "well.am" and "well2.am".
    EXPECT_EQ(replaced->ColWell(2), 255);
    EXPECT_EQ(replaced->RateWell(2), 1000.0f);
    EXPECT_EQ(replaced->VarRateWell(2), 0);
    EXPECT_EQ(replaced->LWell2(2), 45.0f);

    // The count of 5 is the fixture's three wells plus two, so the replacing call above left the
    // model's own files as they were. New names carry the final well number, hence "ws4" and not
    // "ws1".
    auto appended = GeneratedWells(f.model.path(), two, true);
    ASSERT_TRUE(appended);
    ASSERT_EQ(appended->WellCount, 5);
    EXPECT_EQ(appended->NameWell(3), "3w");
    EXPECT_EQ(appended->VarRateWell(3), 1);
    EXPECT_EQ(appended->RwWell(3), 0.2f);
    EXPECT_EQ(appended->NameWell(4), "ws4");
    EXPECT_EQ(appended->NameWell(5), "ws5");
    EXPECT_EQ(appended->VarRateWell(5), 0);

    // The limit applies to the resulting total: 32765 new wells pass alone, but with the three
    // existing ones they make 32768 and are refused.
    const std::vector<std::pair<float, float>> many(32765, { 0.0f, 0.0f });
    EXPECT_FALSE(GeneratedWells(f.model.path(), many, true));
    EXPECT_TRUE(GeneratedWells(f.model.path(), many, false));
    // Even a replacing call reads the old well files for the values it copies, so an empty one
    // throws. This step stays last because it spoils the fixture's model for further calls.
    f.model.Write("well2.am", "");
    EXPECT_THROW(GeneratedWells(f.model.path(), two, false), text::FileError);
}
