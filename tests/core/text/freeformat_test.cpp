#include "core/text/freeformat.h"
#include "tests/core/text/allocationwatch.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <utility>

using quelmora::testing::largestAllocation;
using quelmora::testing::watchAllocations;
using quelmora::text::FileError;
using quelmora::text::FreeFormatReader;

namespace {

FreeFormatReader Reader(std::string text) { return FreeFormatReader(std::move(text), "t.at"); }

} // namespace

TEST(FreeFormatReader, NumbersEndAtCommaBlankOrLineEnd)
{
    struct Case
    {
        const char* text;
        std::vector<float> expected;
    };
    const Case cases[] = {
        { "1, 2,3\r\n4", { 1, 2, 3, 4 } },
        { "1 2   3\n4", { 1, 2, 3, 4 } },
        { "  1 ,  2\r3\r\n\r\n4  ", { 1, 2, 3, 4 } },
        { "1,,3", { 1, 0, 3 } }, // an empty item between commas is 0
        { "1.5D+02 -2.5e-1 .5 +7", { 150.0f, -0.25f, 0.5f, 7 } },
        { "\"12.5\",3", { 12.5f, 3 } },
    };
    for (const auto& c : cases) {
        auto r = Reader(c.text);
        for (float v : c.expected)
            EXPECT_EQ(r.ReadSingle(), v) << c.text;
        EXPECT_TRUE(r.AtEnd()) << c.text;
    }
}

TEST(FreeFormatReader, MissingValueIsExactlyTheSingleNearest1Em30)
{
    auto r = Reader("1E-30 1e-30");
    EXPECT_EQ(r.ReadSingle(), 1e-30f);
    EXPECT_EQ(r.ReadDouble(), 1e-30);
}

TEST(FreeFormatReader, TextItems)
{
    auto r = Reader("Title of test\r\n\"Theis\"\r\n2\r\n\"PW, 1\" ,  bare name  \r\n\r\nlast");
    EXPECT_EQ(r.ReadText(), "Title of test");
    EXPECT_EQ(r.ReadText(), "Theis");
    EXPECT_EQ(r.ReadInteger(), 2);
    EXPECT_EQ(r.ReadText(), "PW, 1");
    EXPECT_EQ(r.ReadText(), "bare name");
    EXPECT_EQ(r.ReadText(), ""); // an empty line
    EXPECT_EQ(r.ReadText(), "last");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadText(), FileError);
}

TEST(FreeFormatReader, BooleansIntegersBytes)
{
    auto r = Reader("#TRUE#\r\n#FALSE#\r\n2.5 3.5 -32768 255");
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInteger(), 2); // halves to the even neighbour
    EXPECT_EQ(r.ReadInteger(), 4);
    EXPECT_EQ(r.ReadInteger(), -32768);
    EXPECT_EQ(r.ReadByte(), 255);
}

// A byte item beyond 0..255 is refused, not wrapped; a number where a flag is expected reads as
// true unless it is zero.
TEST(FreeFormatReader, ByteRangeAndNumbersAsFlags)
{
    for (const char* text : { "256", "-1", "65536" }) {
        auto r = Reader(text);
        try {
            r.ReadByte();
            ADD_FAILURE() << "no error for " << text;
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::OutOfRange) << text;
        }
    }
    EXPECT_EQ(Reader("0").ReadByte(), 0);
    const std::pair<const char*, bool> flags[] = {
        { "1", true },
        { "-1", true },
        { "0.5", true },
        { "0", false },
        { "0.0", false },
        { "0E+5", false },
    };
    for (const auto& [text, flag] : flags)
        EXPECT_EQ(Reader(text).ReadBoolean(), flag) << text;
}

TEST(FreeFormatReader, AtEndIgnoresTrailingBlankLines)
{
    auto r = Reader("1\r\n\r\n   \r\n");
    EXPECT_FALSE(r.AtEnd());
    r.ReadSingle();
    EXPECT_TRUE(r.AtEnd());
}

TEST(FreeFormatReader, ErrorsNameFileAndLine)
{
    struct Case
    {
        const char* text;
        int reads; // numbers read successfully before the failure
        FileError::Kind kind;
        int line;
    };
    const Case cases[] = {
        { "1 2\r\n3", 3, FileError::Kind::PastEnd, 2 },
        { "1\r\n2\r\nabc", 2, FileError::Kind::NotANumber, 3 },
        { "1\n1.2.3", 1, FileError::Kind::NotANumber, 2 },
        { "40000", 0, FileError::Kind::OutOfRange, 1 },
    };
    for (const auto& c : cases) {
        auto r = Reader(c.text);
        for (int i = 0; i < c.reads; ++i)
            r.ReadInteger();
        try {
            r.ReadInteger();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.text;
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.file(), "t.at");
            EXPECT_NE(std::string(e.what()).find("t.at"), std::string::npos);
            EXPECT_NE(e.Message(false).find("строка"), std::string::npos);
        }
    }
}

TEST(FreeFormatReader, BadBooleanIsAnError)
{
    auto r = Reader("yes");
    EXPECT_THROW(r.ReadBoolean(), FileError);
}

TEST(FreeFormatReader, ReadLineStripsAnyLineEnd)
{
    auto r = Reader("C:\\tests\\a\\\r\nname\rnext\n");
    EXPECT_EQ(r.ReadLine(), "C:\\tests\\a\\");
    EXPECT_EQ(r.ReadLine(), "name");
    EXPECT_EQ(r.ReadLine(), "next");
    EXPECT_TRUE(r.AtEnd());
}

TEST(FreeFormatReader, MissingFileIsReportedAsMissing)
{
    try {
        FreeFormatReader::Open("/nonexistent/folder/file.at");
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Missing);
    }
}

TEST(FreeFormatReader, ShortRowsNameTheRowAndItsItems)
{
    auto r = Reader("1 2 3\r\n\r\n  4,5\r\n");
    float row[3] = {};
    r.ReadRow(1, row, 3);
    EXPECT_EQ(row[2], 3.0f);
    try {
        r.ReadRow(2, row, 3);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::ShortRow);
        EXPECT_EQ(e.line(), 3); // where the row starts, not past the end
        EXPECT_EQ(
            e.Message(true), "t.at, line 3: the row is short (row 2 holds 2 items, 3 expected)");
    }
    auto cr = Reader("1\r\r  2");
    cr.ReadSingle();
    EXPECT_EQ(cr.LineOfNextItem(), 3);
}

// An opened file is read a piece at a time. Whatever the piece, the items, their lines, the
// encoding (decided on the whole file, even when the first byte that is not ASCII comes late)
// and the end-of-file mark read as from the whole text.
TEST(FreeFormatReader, FileReadInPiecesReadsAsTheWholeText)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string title; // the first text item, decoded
        std::string last; // the last line
    };
    const std::string numbers = "1.5, 2\r\n\r\n 3 ,\"4\"\r\n#TRUE#\r\n";
    const Case cases[] = {
        { "UTF-8 with a mark",
            "\xEF\xBB\xBF\"Title, \xD1\x8F\"\r\n" + numbers + "last \xD1\x8F\r\n", "Title, я",
            "last я" },
        { "Windows-1251 late", "\"Title\"\r\n" + numbers + "\xCF\xD0\x1A\r\n1 2 3", "Title", "ПР" },
        // Valid UTF-8 up to the last byte, which is not: the whole file is Windows-1251.
        { "Windows-1251 at the end", "\"\xD1\x8F\"\r\n" + numbers + "x\xFF", "СЏ", "xя" },
    };
    quelmora::testing::TempFolder folder;
    for (const auto& c : cases) {
        folder.Write("t.at", c.bytes);
        for (size_t piece : { 4, 5, 7, 16, 1 << 20 }) {
            SCOPED_TRACE(std::string(c.name) + ", piece " + std::to_string(piece));
            auto r = FreeFormatReader::Open(folder.path() + "t.at", piece);
            EXPECT_EQ(r.ReadText(), c.title);
            EXPECT_EQ(r.ReadSingle(), 1.5f);
            EXPECT_EQ(r.ReadSingle(), 2.0f);
            EXPECT_EQ(r.LineOfNextItem(), 4);
            EXPECT_EQ(r.ReadSingle(), 3.0f);
            EXPECT_EQ(r.ReadInteger(), 4);
            EXPECT_TRUE(r.ReadBoolean());
            EXPECT_FALSE(r.AtEnd());
            EXPECT_EQ(r.ReadLine(), c.last);
            EXPECT_TRUE(r.AtEnd());
        }
    }
}

// A number item runs to its separator, but one of thousands of characters is no number: the
// reading stops there, so a file of gigabytes without a separator fails at once.
TEST(FreeFormatReader, OverlongNumberItemIsRefusedWhereItStarts)
{
    quelmora::testing::TempFolder folder;
    folder.Write("t.at", "1\r\n2 " + std::string(100000, '\0'));
    auto r = FreeFormatReader::Open(folder.path() + "t.at", 64);
    r.ReadSingle();
    r.ReadSingle();
    try {
        r.ReadSingle();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::NotANumber);
        EXPECT_EQ(e.line(), 2);
        EXPECT_LE(e.item().size(), 64u);
    }
}

// Tables of a few hundred bytes are opened over and over (every load, every forward run): the
// piece a file is read in follows the file's size instead of taking a megabyte each time, for an
// encoding told at once or only after a second look at the file alike. (The streams' own buffers
// are a few kilobytes.)
TEST(FreeFormatReader, OpeningASmallFileTakesMemoryByItsSize)
{
    const std::pair<const char*, std::string> cases[] = {
        { "ASCII", " 100  0\r\n 200  .01\r\n" },
        { "UTF-8", " 100  0\r\n 200  .01\r\n\"\xD1\x8F\"\r\n" },
        { "Windows-1251", " 100  0\r\n 200  .01\r\n\"\xFF\"\r\n" },
    };
    quelmora::testing::TempFolder folder;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder.Write("q.at", bytes);
        const std::string path = folder.path() + "q.at";
        largestAllocation = 0;
        watchAllocations = true;
        float sum = 0;
        {
            auto r = FreeFormatReader::Open(path);
            for (int k = 0; k < 4; ++k)
                sum += r.ReadSingle();
            if (!r.AtEnd())
                r.ReadText();
        }
        watchAllocations = false;
        EXPECT_EQ(sum, 300.01f);
        EXPECT_LT(largestAllocation.load(), 64u * 1024);
    }
}

// A text item or a line runs to its line end, but none is longer than MaxLineLength: a file of
// gigabytes without a line end is refused at the line it starts on instead of being read whole.
// A line of exactly that length still reads, by every kind of read.
TEST(FreeFormatReader, LinesLongerThanTheLimitAreRefusedWhereTheyStart)
{
    using quelmora::text::MaxLineLength;
    struct Case
    {
        const char* name;
        std::string prefix; // before the long text, on line 2
        std::string (*read)(const std::string& path);
    };
    const auto readText = [](const std::string& path) {
        auto r = FreeFormatReader::Open(path);
        r.ReadLine();
        return r.ReadText();
    };
    const Case cases[] = {
        { "bare text", "", readText },
        { "quoted text", "\"", readText },
        { "text after its closing quote", "\"a\"", readText },
        { "blanks before a number", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return std::to_string(r.ReadSingle());
            } },
        { "line", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return r.ReadLine();
            } },
        { "whole file", "",
            [](const std::string& path) { return quelmora::text::ReadTextFile(path); } },
    };
    quelmora::testing::TempFolder folder;
    const std::string path = folder.path() + "t.at";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool blanks = std::string(c.name) == "blanks before a number";
        const char fill = blanks ? ' ' : 'x';
        // Just at the limit: read whole.
        folder.Write("t.at",
            "1\r\n" + c.prefix + std::string(MaxLineLength - c.prefix.size(), fill) + "\r\n7");
        EXPECT_NO_THROW(c.read(path));
        // One more byte: refused, naming line 2.
        folder.Write("t.at",
            "1\r\n" + c.prefix + std::string(MaxLineLength + 1 - c.prefix.size(), fill) + "\r\n7");
        try {
            c.read(path);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::LineTooLong);
            EXPECT_EQ(
                e.Message(true), path + ", line 2: the line is too long (over 1048576 bytes)");
            EXPECT_EQ(
                e.Message(false), path + ", строка 2: строка слишком длинная (более 1048576 байт)");
        }
    }
}
