// The regional flow of the protection-zone frame: heads along the flow line, the angle box, the
// variant switch, the settings file and the joined zone files.
#include "app/arealmodel/regionalflow.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

constexpr double Pi = 3.14159265358979;

TEST(RegionalFlow, HeadFallsByTheGradientAlongTheFlowWhateverTheEndsAreCalled)
{
    // A 2000 m x 1000 m model in full view: centre (1000, 500), H0 = 50.
    const double g = 1e-3;
    for (const double angle : { 0.0, 45.0, 180.0, 181.0, 300.0 }) {
        const FlowLine f = PrepareRegionalFlow(50, g, angle, 2000, 1000, 0, 0);
        const double a = angle * Pi / 180;
        for (const auto& [x, y] :
            { std::pair { 1000.0, 500.0 }, { 0.0, 0.0 }, { 1700.0, 900.0 } }) {
            // The centre lies half way: H0 + 2 G L, less G per metre along the flow.
            const double along = (x - 1000) * std::cos(a) + (y - 500) * std::sin(a);
            EXPECT_NEAR(RegionalHeadAt(f, x, y), 50 + 4 - g * along, 1e-9) << angle << " " << x;
        }
    }
    // 180 and 181 name the ends the other way round.
    const FlowLine at180 = PrepareRegionalFlow(50, g, 180, 2000, 1000, 0, 0);
    const FlowLine at181 = PrepareRegionalFlow(50, g, 181, 2000, 1000, 0, 0);
    EXPECT_NEAR(at180.X1, 5000, 1e-9);
    EXPECT_EQ(at180.Head1, 58);
    EXPECT_LT(at181.X1, 0);
    EXPECT_EQ(at181.Head1, 50);
    // Angle 0: a point before end 1 is higher than end 1; after a zoom the line passes through
    // the corner of the view plus half the model.
    const FlowLine east = PrepareRegionalFlow(50, g, 0, 2000, 1000, 200, 100);
    EXPECT_EQ(east.Y1, 600);
    EXPECT_EQ(east.Y2, 600);
    EXPECT_GT(RegionalHeadAt(east, east.X1 - 100, 0), east.Head1);
    // Gradient 0: the static level everywhere.
    const FlowLine flat = PrepareRegionalFlow(50, 0, 30, 2000, 1000, 0, 0);
    for (const double x : { 0.0, 1000.0, 2000.0 })
        EXPECT_EQ(RegionalHeadAt(flat, x, 300), 50);
    // A point projected onto end 1 by rounding takes end 1's head, never a NaN.
    const FlowLine slope = PrepareRegionalFlow(50, g, 30, 2000, 1000, 0, 0);
    EXPECT_NEAR(RegionalHeadAt(slope, slope.X1, slope.Y1), slope.Head1, 1e-9);
}

TEST(RegionalFlow, BoxesAndTheVariantSwitch)
{
    for (const auto& [typed, kept] :
        { std::pair { "-5", "0" }, { "400", "360" }, { "45", "45" }, { "360", "360" } })
        EXPECT_EQ(ClampAngleText(typed), kept);
    // A box's value (its leading number) above 10000 becomes "10000"; 10000 itself and texts
    // that are no number stay.
    for (const auto& [typed, kept] : { std::pair { "12000", "10000" }, { "10000.5", "10000" },
             { "2e4", "10000" }, { "20000 m", "10000" }, { "10000", "10000" }, { "9999", "9999" },
             { "-20000", "-20000" }, { "abc", "abc" }, { "", "" } })
        EXPECT_EQ(LimitText10000(typed), kept) << typed;

    const struct
    {
        const char* key;
        int16_t before, open, after;
    } cases[] = {
        { "Theis", 0, -1, 0 },
        { "Theis", 5, 5, 5 },
        { "Theis-I", 3, -1, 0 },
        { "Theis-II-II", 0, 1, 0 },
        { "Leaky", 0, -1, 0 },
        { "Leaky", 5, -2, 5 },
        { "Leaky", 2, 2, 2 },
        { "River", 1, -1, 0 },
        { "Unconf", 3, 3, 3 },
    };
    for (const auto& c : cases) {
        AnalysisSelection a;
        a.SchemeKey = c.key;
        a.SchemeVariant = c.before;
        SetRegionalFlowVariant(a);
        EXPECT_EQ(a.SchemeVariant, c.open) << c.key << " " << c.before;
        ResetRegionalFlowVariant(a);
        EXPECT_EQ(a.SchemeVariant, c.after) << c.key << " " << c.before;
    }
}

TEST(RegionalFlow, SettingsFile)
{
    const SanZona none = ReadSanZona(std::nullopt);
    EXPECT_EQ(none.ZoneII, "400");
    EXPECT_EQ(none.Accuracy, 1);
    EXPECT_EQ(none.StepPerc, "1");
    EXPECT_EQ(none.AngleSearch, "5");
    EXPECT_EQ(none.Gradient, "1e-3");

    SanZona z;
    z.Gradient = "0.002";
    z.Angle = "45";
    z.ZoneII = "200";
    AccuracyPreset(z, 3); // "Manually" keeps the step and the angle
    z.StepPerc = "0.3";
    EXPECT_EQ(z.AngleSearch, "10");
    const std::string text = SanZonaText(z);
    EXPECT_EQ(text, "0.002 45\r\n0.1 0.1\r\n25 200\r\n 3 \r\n0.3 10\r\n");
    const SanZona back = ReadSanZona(text);
    EXPECT_EQ(back.Accuracy, 3);
    EXPECT_EQ(back.StepPerc, "0.3");
    EXPECT_EQ(back.AngleSearch, "10");
    EXPECT_EQ(back.Angle, "45");
    EXPECT_EQ(back.ZoneII, "200");
    EXPECT_EQ(ReadSanZona(std::string("-1 45 .1 .1 25 100 0 9 9")).Gradient, "0");
    EXPECT_EQ(ReadSanZona(std::string("-1 45 .1 .1 25 100 0 9 9")).StepPerc, "9");
    EXPECT_THROW(ReadSanZona(std::string("1 2 3")), std::exception);
    // An accuracy beyond any integer is refused with its line, not converted.
    try {
        ReadSanZona(std::string("1 45\r\n.1 .1\r\n25 100\r\n2.2E15\r\n9 9\r\n"));
        ADD_FAILURE() << "read";
    } catch (const quelmora::text::FileError& e) {
        EXPECT_EQ(e.kind(), quelmora::text::FileError::Kind::OutOfRange);
        EXPECT_EQ(e.line(), 4);
    }
}

TEST(RegionalFlow, JoinedZoneFiles)
{
    const struct
    {
        int pumps;
        float rate;
        std::vector<std::pair<std::string, std::string>> parts;
        const char* before;
        const char* joined;
    } cases[] = {
        { 2, 100, {}, "old", "" }, // rewritten, no part: empty
        { 1, 100, {}, "old", "old" }, // extended, no part: unchanged
        { 2, 100, { { "_1", "a b\r\n" }, { "_2", "c d\r\n" } }, "old", "a b\r\n \r\nc d\r\n \r\n" },
        { 1, 100, { { "_1", "e\r\n" } }, "old\r\n", "old\r\ne\r\n \r\n" },
        { 2, -5, { { "_2", "x" } }, "", "x\r\n \r\n" }, // a part shorter than a line break
    };
    for (const auto& c : cases) {
        testing::TempFolder folder;
        folder.Write("ZoneIII-2", c.before);
        for (const auto& [suffix, text] : c.parts)
            folder.Write(std::string("ZoneIII-2") + suffix, text);
        JoinZoneFiles(folder.path(), c.pumps, c.rate, 0);
        EXPECT_EQ(folder.Read("ZoneIII-2"), c.joined) << c.pumps << " " << c.before;
        EXPECT_EQ(folder.Read("ZoneII-2"), "");
    }
}

} // namespace
} // namespace quelmora::amodel
