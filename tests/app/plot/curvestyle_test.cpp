// The curve style files: the template's copies for a new test, the rebuild of a file that no
// longer fits, the font fallback, and the readers that take the number lines only.
#include "app/plot/curvestyle.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora::plotstyle;
using quelmora::testing::TempFolder;

namespace {

// The position in this list is the font index the tests expect: 0 for Alpha, 1 for DejaVu Sans, 2
// for Wingdings. Reordering it breaks the expected file lines as well as the index checks.
const std::vector<std::string> Fonts = { "Alpha", "DejaVu Sans", "Wingdings" };
// Font index 5 lies past the end of the three fonts above on purpose, so a copy can only be right
// if the index is looked up again from the name line.
const std::string Template
    = " 1  0  1  12  255  5  20  2  65280  1  4 -2147483643 \r\nWingdings\r\n";

class CurveFiles : public ::testing::Test
{
protected:
    // Opening may also write the file, so the tests check both the returned styles and the bytes
    // left on disk. The template is looked for in one folder and the curve file in another.
    std::vector<CurveStyle> Open(const char* file, int n)
    {
        return OpenCurveStyles(test.path() + file, app.path() + "curve.opn", n, Fonts);
    }
    TempFolder test, app;
};

} // namespace

TEST(CurveStyleLines, NumberLineRoundTripsAndRefusesBadItems)
{
    // The fields not set here keep their defaults, so the expected line below pins those defaults
    // too.
    CurveStyle s;
    s.SymbolColor = -2147483643;
    s.LineColor = 16777215;
    s.SymbolNumber = 222;
    // A number that is not negative has a blank where the sign would stand, which gives two spaces
    // between items but only one before -2147483643.
    EXPECT_EQ(NumberLine(s), " 1  1  0  10 -2147483643  0  222  1  16777215  1  4  0 ");
    EXPECT_EQ(ParseNumberLine(NumberLine(s)), s);
    // Other spacing and commas read alike.
    EXPECT_EQ(ParseNumberLine("1,1,0,10,-2147483643,0,222,1,16777215,1,4,0"), s);

    // In order: an empty line, eleven items instead of twelve, a last item that is no number, 300
    // as the fourth item, symbols 0 and 223 just outside 1..222, and 40000 as the sixth item.
    for (const char* bad : { "", "1 1 0 10 0 0 10 1 0 1 4", "1 1 0 10 0 0 10 1 0 1 4 x",
             "1 1 0 300 0 0 10 1 0 1 4 0", "1 1 0 10 0 0 0 1 0 1 4 0", "1 1 0 10 0 0 223 1 0 1 4 0",
             "1 1 0 10 0 40000 10 1 0 1 4 0" })
        EXPECT_FALSE(ParseNumberLine(bad)) << bad;
    EXPECT_EQ(ParseFontName("   Times New Roman, x"), "Times New Roman");
}

TEST(CurveStyleLines, SymbolThroughTheCyrillicTable)
{
    // The character code is the symbol number plus 33: 10 gives 43, "+", and 222 gives 255, the
    // last letter of the table. The Cyrillic results are two-byte UTF-8.
    EXPECT_EQ(SymbolText(10), "+");
    EXPECT_EQ(SymbolText(1), "\"");
    EXPECT_EQ(SymbolText(192 - 33), "\xD0\x90"); // А
    EXPECT_EQ(SymbolText(222), "\xD1\x8F"); // я
    for (int outside : { 0, 223, -1 })
        EXPECT_EQ(SymbolText(outside), "+") << outside;
}

TEST_F(CurveFiles, NewTestGetsTheTemplateForEveryCurve)
{
    app.Write("curve.opn", Template);
    const auto styles = Open("curve_s.at", 3);
    ASSERT_EQ(styles.size(), 3u);
    const std::string number = " 1  0  1  12  255  2  20  2  65280  1  4 -2147483643 \r\n";
    // The font index follows this machine's list (Wingdings is entry 2).
    EXPECT_EQ(test.Read("curve_s.at"),
        number + number + number + "Wingdings\r\nWingdings\r\nWingdings\r\n");
    EXPECT_EQ(styles[2].FontIndex, 2);
    EXPECT_EQ(styles[2].CircleColor, -2147483643);
}

TEST_F(CurveFiles, FileThatNoLongerFitsIsRebuilt)
{
    app.Write("curve.opn", Template);
    // The two records carry different symbols, 30 and 31, and neither is the template's 20, so a
    // symbol tells which source a style came from.
    const std::string own
        = " 1  1  1  9  0  1  30  3  0  1  4  0 \r\n 0  1  0  9  0  1  31  3  0  1  4  0 \r\n"
          "DejaVu Sans\r\nDejaVu Sans\r\n";
    struct Case
    {
        const char* what;
        std::string content;
        bool kept;
    };
    // The damaged contents replace only the first number line: the substr keeps the second record
    // and both fonts.
    for (const Case& c :
        { Case { "fits", own, true }, Case { "extra empty line", own + "\r\n", false },
            Case { "a number that does not read",
                " 1  1  1  9  0  1  30  3  zz  1  4  0 \r\n" + own.substr(own.find('\n') + 1),
                false },
            Case { "symbol 0",
                " 1  1  1  9  0  1  0  3  0  1  4  0 \r\n" + own.substr(own.find('\n') + 1),
                false } }) {
        test.Write("curve_s.at", c.content);
        const auto styles = Open("curve_s.at", 2);
        ASSERT_EQ(styles.size(), 2u) << c.what;
        // The second curve is checked although the damage is in the first record: one bad record
        // costs the whole file, so 31 becomes 20 as well.
        EXPECT_EQ(styles[1].SymbolNumber, c.kept ? 31 : 20) << c.what;
        const std::string number = " 1  0  1  12  255  2  20  2  65280  1  4 -2147483643 \r\n";
        EXPECT_EQ(
            test.Read("curve_s.at"), c.kept ? own : number + number + "Wingdings\r\nWingdings\r\n")
            << c.what;
    }
}

TEST_F(CurveFiles, MissingFontAndMissingTemplateFallBack)
{
    // No template at all: the built-in style with the first font and "+".
    auto styles = Open("curve_s.at", 1);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].FontName, "Alpha");
    EXPECT_EQ(styles[0].SymbolNumber, 10);

    // A font this machine lacks: first font and "+", written back; the other curve keeps its own.
    test.Write("curve_s.at",
        " 1  1  0  9  0  7  30  3  0  1  4  0 \r\n 1  1  0  9  0  0  31  3  0  1  4  0 \r\n"
        "Missing Font\r\nDejaVu Sans\r\n");
    // The second record stores index 0 but names DejaVu Sans. The name wins, so its index becomes
    // 1 and its symbol 31 stays.
    styles = Open("curve_s.at", 2);
    EXPECT_EQ(styles[0].FontIndex, 0);
    EXPECT_EQ(styles[0].SymbolNumber, 10);
    EXPECT_EQ(styles[1].FontIndex, 1);
    EXPECT_EQ(styles[1].SymbolNumber, 31);
    EXPECT_EQ(test.Read("curve_s.at"),
        " 1  1  0  9  0  0  10  3  0  1  4  0 \r\n 1  1  0  9  0  1  31  3  0  1  4  0 \r\n"
        "Alpha\r\nDejaVu Sans\r\n");

    // A malformed template gives the built-in style too; no curves: an empty file.
    app.Write("curve.opn", "1 2 3\r\nAlpha\r\n");
    EXPECT_EQ(Open("curve_q.at", 1)[0], FallbackStyle(Fonts));
    EXPECT_TRUE(Open("curve_x.at", 0).empty());
    EXPECT_EQ(test.Read("curve_x.at"), "");
}

TEST_F(CurveFiles, RateAndDrawdownFilesStayApart)
{
    app.Write("curve.opn", Template);
    Open("curve_s.at", 3);
    Open("curve_q.at", 2);
    const std::string s = test.Read("curve_s.at");
    // Symbols 40 and 41 occur in neither the template nor the drawdown file, so reading the wrong
    // file would show at once.
    test.Write("curve_q.at",
        " 0  1  0  9  0  0  40  3  0  1  4  0 \r\n 0  1  0  9  0  0  41  3  0  1  4  0 \r\n"
        "Alpha\r\nAlpha\r\n");
    EXPECT_EQ(Open("curve_q.at", 2)[1].SymbolNumber, 41);
    EXPECT_EQ(Open("curve_s.at", 3)[0].SymbolNumber, 20);
    EXPECT_EQ(test.Read("curve_s.at"), s);
    EXPECT_EQ(Open("curve_q.at", 2)[0].SymbolNumber, 40);
}

TEST_F(CurveFiles, NumberReadersFillWhatIsMissing)
{
    // There are no font lines here, so this reader has to take the font index from the number line
    // itself, unlike the opening of a full file, which goes by name.
    test.Write("curve_s.at",
        " 0  1  0  9  0  2  40  3  0  1  4  0 \r\n 0  1  0  9  0  9  41  3  0  1  4  0 \r\n");
    const auto styles = ReadCurveNumbers(test.path() + "curve_s.at", 3, Fonts);
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].SymbolNumber, 40);
    EXPECT_EQ(styles[0].FontIndex, 2);
    // Font index outside the list: first font and "+"; a missing record: the fallback.
    EXPECT_EQ(styles[1].FontIndex, 0);
    EXPECT_EQ(styles[1].SymbolNumber, 10);
    // Only the font and the symbol are replaced when the index is out of range; the rest of the
    // record, such as this width, is kept.
    EXPECT_EQ(styles[1].LineWidth, 3);
    EXPECT_EQ(styles[2], FallbackStyle(Fonts));
    // A file that does not exist still gives one style per curve asked for.
    EXPECT_EQ(ReadCurveNumbers(test.path() + "none.at", 2, Fonts).size(), 2u);
}
