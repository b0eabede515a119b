#include "app/dialogs/appearance.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quelmora;

TEST(Appearance, FontRecord)
{
    FontSettings arial { "Arial", 10, true, false, false, false, 255 };
    std::string out;
    WriteFontSettings(arial, out);
    EXPECT_EQ(out, "\"Arial\"\r\n10\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n255\r\n");

    FontSettings small { "Times New Roman", 8.25f, false, true, true, true, 16711680 };
    std::string both;
    WriteFontSettings(small, both);
    EXPECT_NE(both.find("\r\n8.25\r\n"), std::string::npos);
    WriteFontSettings(arial, both);
    text::FreeFormatReader in(both, "font.at");
    FontSettings back = ReadFontSettings(in);
    EXPECT_EQ(back.Size, 8.0f); // the size returns as a whole number
    back.Size = small.Size;
    EXPECT_EQ(back, small);
    EXPECT_EQ(ReadFontSettings(in), arial);
    EXPECT_THROW(ReadFontSettings(in), text::FileError);
}

// A font size read is one the next save can write and read back: sizes up to the largest single
// value (3.4028235E38, which as a double lies just above it) are kept, larger ones refused, so
// they and the records after them keep their defaults.
TEST(Appearance, FontSizeBeyondTheSingleRangeIsRefused)
{
    const struct
    {
        const char* Size;
        bool Reads;
    } cases[] = { { "3.4E38", true }, { "3.4028235E38", true }, { "-3.4E38", true },
        { "3.5E38", false }, { "-3.5E38", false }, { "1E48", false }, { "1472147483D43", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        const std::string record = "\"Sans\"\r\n" + std::string(c.Size)
            + "\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n";
        text::FreeFormatReader in(record, "tfont.opn");
        if (!c.Reads) {
            try {
                ReadFontSettings(in);
                ADD_FAILURE() << "read";
            } catch (const text::FileError& e) {
                EXPECT_EQ(e.kind(), text::FileError::Kind::OutOfRange);
                EXPECT_EQ(e.line(), 2);
            }
            continue;
        }
        const FontSettings font = ReadFontSettings(in);
        EXPECT_TRUE(std::isfinite(font.Size));
        // What is written reads back and is written again alike.
        std::string out, again;
        WriteFontSettings(font, out);
        text::FreeFormatReader back(out, "tfont.opn");
        WriteFontSettings(ReadFontSettings(back), again);
        EXPECT_EQ(again, out);
    }
}

TEST(Appearance, LabelRecord)
{
    LabelSettings label { 1, 1, "Arial", 8.25f, true, false, true, false, 255, 2, 204, 16777215 };
    std::string out;
    WriteLabelSettings(label, out);
    EXPECT_EQ(out,
        "1\r\n1\r\n\"Arial\"\r\n\" 8.25\"\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n255\r\n2\r\n"
        "204\r\n16777215\r\n");
    text::FreeFormatReader in(out, "label.at");
    EXPECT_EQ(ReadLabelSettings(in), label); // the size comes back unrounded
}

TEST(Appearance, ColourTexts)
{
    EXPECT_EQ(ColorHexText(255), "0000FF");
    EXPECT_EQ(ColorHexText(0), "000000");
    EXPECT_EQ(ColorHexText(0x123456), "123456");
    EXPECT_EQ(ColorHexText(-2147483640), "80000008");
    EXPECT_EQ(HexTextValue("FF"), 255);
    EXPECT_EQ(HexTextValue("0A"), 10);
    struct Case
    {
        int32_t color, red, green, blue;
    };
    const Case cases[] = {
        { 255, 255, 0, 0 },
        { 16711680, 0, 0, 255 },
        { 65280, 0, 255, 0 },
        { 128 + 256 * 64 + 65536 * 32, 128, 64, 32 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RedOfColor(c.color), c.red) << c.color;
        EXPECT_EQ(GreenOfColor(c.color), c.green) << c.color;
        EXPECT_EQ(BlueOfColor(c.color), c.blue) << c.color;
    }
}
