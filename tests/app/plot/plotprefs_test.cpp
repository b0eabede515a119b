#include "app/plot/plotprefs.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora;
using namespace quelmora::plotstyle;

TEST(PlotPreferences, DefaultFilesByteForByte)
{
    const PlotPreferences p;
    EXPECT_EQ(WritePreferFile(p),
        "-2147483643 \r\n"
        " 4  16711680 \r\n"
        " 4  0 \r\n"
        " 4  16711680 \r\n"
        " 4  0 \r\n"
        " 1  255 \r\n"
        " 1  0 \r\n"
        " 1  0 \r\n"
        " 1 \r\n"
        " 0 \r\n"
        " 14 20\r\n");
    EXPECT_EQ(WriteInfoFile(p), " 1 \r\n");
    EXPECT_EQ(WriteDelPointFile(p), " 1 \r\n 5  12632256 \r\n");
}

TEST(PlotPreferences, FilesReadBack)
{
    PlotPreferences p;
    p.BackColor = 255;
    p.Width[FrameLine] = 3;
    p.Color[GridLine] = 65280;
    p.AxisTitle = false;
    p.AxisClassic = true;
    p.PlotHeight = 12.5f;
    p.PlotWidth = 0.75f;
    p.Info = false;
    p.DelPointShow = false;
    p.DelPointWidth = 9;
    p.DelPointColor = -2147483643;
    PlotPreferences back;
    ReadPreferFile(back, WritePreferFile(p));
    ReadInfoFile(back, WriteInfoFile(p));
    ReadDelPointFile(back, WriteDelPointFile(p));
    EXPECT_EQ(back, p);
    // Readers take any blanks between the numbers.
    ReadDelPointFile(back, "2\r\n  7     255\r\n");
    EXPECT_TRUE(back.DelPointShow);
    EXPECT_EQ(back.DelPointWidth, 7);
    EXPECT_EQ(back.DelPointColor, 255);
}

// A short or broken file gives the defaults for what it lacks, never what the record held.
TEST(PlotPreferences, ShortOrBrokenFilesGiveDefaults)
{
    PlotPreferences p;
    p.Width.fill(9);
    p.PlotHeight = 50;
    p.AxisTitle = false;
    ReadPreferFile(p, "255 \r\n 2  7 \r\n x");
    EXPECT_EQ(p.BackColor, 255);
    EXPECT_EQ(p.Width[TypeCurveLine], 2);
    EXPECT_EQ(p.Color[TypeCurveLine], 7);
    EXPECT_EQ(p.Width[MatchCrossLine], 4);
    EXPECT_EQ(p.PlotHeight, 14.0f);
    EXPECT_TRUE(p.AxisTitle);

    ReadPreferFile(p, "");
    EXPECT_EQ(p, PlotPreferences {});
    p.DelPointWidth = 2;
    ReadDelPointFile(p, " 0 \r\n 300 ");
    EXPECT_FALSE(p.DelPointShow);
    EXPECT_EQ(p.DelPointWidth, 5); // beyond a byte
    p.Info = false;
    ReadInfoFile(p, "");
    EXPECT_TRUE(p.Info);
}

TEST(PlotPreferences, TextFontsRoundTripAndShortFile)
{
    TextFonts fonts = DefaultTextFonts("Sans");
    for (FontSettings& f : fonts)
        f.Size = 10; // sizes come back whole
    fonts[TitleYFont].Name = "Serif";
    fonts[TitleYFont].Size = 14;
    fonts[TitleYFont].Italic = true;
    fonts[TitleXFont].Color = 255;
    const std::string text = WriteTextFonts(fonts);
    EXPECT_EQ(ReadTextFonts(text, DefaultTextFonts("Mono")), fonts);

    // Only the first record reads: the other three keep the design fonts.
    const TextFonts defaults = DefaultTextFonts("Mono");
    const TextFonts partly = ReadTextFonts(text.substr(0, text.find("\"Sans\"", 2)), defaults);
    EXPECT_EQ(partly[CaptionFont], fonts[CaptionFont]);
    EXPECT_EQ(partly[TextTemplateFont], defaults[TextTemplateFont]);
    EXPECT_EQ(partly[TitleYFont], defaults[TitleYFont]);
    EXPECT_EQ(ReadTextFonts("garbage", defaults), defaults);

    // A name that is not UTF-8 (Windows-1251 "Арial") or holds a quote reads as the saved file
    // will hold it, and that reads back the same; the other names keep their letters.
    TextFonts odd = fonts;
    odd[CaptionFont].Name = "\xC0rial";
    odd[TitleXFont].Name = "Шрифт \"1\"";
    const TextFonts read = ReadTextFonts(WriteTextFonts(odd), defaults);
    EXPECT_EQ(read[CaptionFont].Name, "Аrial");
    EXPECT_EQ(read[TitleXFont].Name, "Шрифт 1");
    EXPECT_EQ(read[TitleYFont].Name, "Serif");
    EXPECT_EQ(ReadTextFonts(WriteTextFonts(read), defaults), read);
}
