#include "core/text/freeformat.h"
#include "tests/core/text/allocationwatch.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using quelmora::testing::largestAllocation;
using quelmora::testing::watchAllocations;
using quelmora::text::FileError;
using quelmora::text::FreeFormatReader;

namespace {

FreeFormatReader Reader(std::string text) { return FreeFormatReader(std::move(text), "t.at"); }

// The bytes this process has read from files so far, as the system counts them.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "the system gives no count of the bytes read";
    return 0;
}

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
// The bound counts the bytes of the line as the file holds them, whatever they decode to; a line
// of exactly that length still reads, by every kind of read. A run of blanks is bound alike,
// whether it is skipped or only looked over.
TEST(FreeFormatReader, LinesLongerThanTheLimitAreRefusedWhereTheyStart)
{
    using quelmora::text::MaxLineLength;
    using quelmora::text::ReadTextFile;
    struct Case
    {
        const char* name;
        std::string prefix; // before the long text, on line 2
        std::string (*read)(const std::string& path);
        bool blanks = false; // the long text is a run of blanks, else of letters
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
        { "line", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return r.ReadLine();
            } },
        { "whole file", "", [](const std::string& path) { return ReadTextFile(path); } },
        { "text of the whole file", "",
            [](const std::string& path) {
                FreeFormatReader r(ReadTextFile(path), path);
                r.ReadLine();
                return r.ReadText() + r.ReadLine();
            } },
        { "blanks before a number", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return std::to_string(r.ReadSingle());
            },
            true },
        { "blanks looked over", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return std::to_string(r.AtEnd());
            },
            true },
        { "blanks before a row", "",
            [](const std::string& path) {
                auto r = FreeFormatReader::Open(path);
                r.ReadLine();
                return std::to_string(r.LineOfNextItem());
            },
            true },
    };
    // Letters of one byte in the file, of one byte that decodes to two, and of two bytes.
    const std::pair<const char*, std::string> letters[] = {
        { "ASCII", "x" },
        { "Windows-1251", "\xCF" },
        { "UTF-8", "\xD0\x9F" },
    };
    quelmora::testing::TempFolder folder;
    const std::string path = folder.path() + "t.at";
    for (const auto& c : cases) {
        for (const auto& [encoding, letter] : letters) {
            if (c.blanks && letter != "x")
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + encoding);
            const auto line = [&](size_t bytes) {
                std::string text = c.prefix;
                const std::string fill = c.blanks ? " " : letter;
                while (text.size() + fill.size() <= bytes)
                    text += fill;
                return "1\r\n" + text + std::string(bytes - text.size(), 'x') + "\r\n7";
            };
            // Just at the limit: read whole.
            folder.Write("t.at", line(MaxLineLength));
            EXPECT_NO_THROW(c.read(path));
            // One more byte: refused, naming line 2.
            folder.Write("t.at", line(MaxLineLength + 1));
            try {
                c.read(path);
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                EXPECT_EQ(e.kind(), FileError::Kind::LineTooLong);
                EXPECT_EQ(
                    e.Message(true), path + ", line 2: the line is too long (over 1048576 bytes)");
                EXPECT_EQ(e.Message(false),
                    path + ", строка 2: строка слишком длинная (более 1048576 байт)");
            }
        }
    }
}

// Blank lines and line ends before an item, or after the last one, are passed without being kept,
// however many there are, whether they are skipped or looked over first: the reader holds a piece
// of the file, not the run. What was looked over still reads as it stands, and is not read again:
// the whole reading takes about the file's size.
TEST(FreeFormatReader, RunsOfLineEndsArePassedWithoutBeingKept)
{
    struct Case
    {
        const char* name;
        std::string line; // the gap is made of it
    };
    const Case cases[] = {
        { "CR LF", "\r\n" },
        { "LF", "\n" },
        { "CR", "\r" },
        { "blank lines", " \t \r\n" },
    };
    constexpr size_t gapBytes = 8 << 20;
    constexpr size_t piece = 1 << 16;
    quelmora::testing::TempFolder folder;
    const std::string path = folder.path() + "t.at";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t lines = gapBytes / c.line.size();
        std::string gap;
        gap.reserve(gapBytes);
        for (size_t k = 0; k < lines; ++k)
            gap += c.line;
        // 7 on line 1, the gap from line 2 on, a row after it, the gap again at the end.
        folder.Write("t.at", "7\r\n" + gap + "1 2\r\n" + gap);
        const auto fileBytes = static_cast<long long>(2 * gap.size() + 8);
        gap = std::string();
        const int rowLine = 2 + static_cast<int>(lines);
        const long long readBefore = BytesReadSoFar();
        largestAllocation = 0;
        watchAllocations = true;
        {
            auto r = FreeFormatReader::Open(path, piece);
            EXPECT_EQ(r.ReadSingle(), 7.0f);
            EXPECT_FALSE(r.AtEnd());
            EXPECT_EQ(r.LineOfNextItem(), rowLine);
            EXPECT_EQ(r.ReadLine(), c.line.substr(0, c.line.find_first_of("\r\n")));
            EXPECT_EQ(r.LineOfNextItem(), rowLine);
            float row[2] = {};
            r.ReadRow(1, row, 2);
            EXPECT_EQ(row[1], 2.0f);
            EXPECT_TRUE(r.AtEnd());
            EXPECT_EQ(r.LineOfNextItem(), rowLine + 1 + static_cast<int>(lines));
            EXPECT_THROW(r.ReadSingle(), FileError);
        }
        watchAllocations = false;
        EXPECT_LT(largestAllocation.load(), 4 * piece);
        EXPECT_LT(BytesReadSoFar() - readBefore, fileBytes + 4 * static_cast<long long>(piece))
            << "of a file of " << fileBytes << " bytes";
    }
}

// Rows after several gaps, each longer than the piece the file is read in and each looked over
// before the row is read: every row reads whole and is named at its own line, whatever the gaps
// are made of, and so is a bad item after the last gap.
TEST(FreeFormatReader, RowsAfterManyGapsLookedOverFirstKeepTheirLines)
{
    const std::string gaps[] = { "\r\n", "\n", "\r", " \t \r\n", "\n\n \r\n" };
    constexpr size_t piece = 16;
    std::string text = "0\r\n";
    std::vector<int> rowLines;
    int line = 2;
    for (const std::string& g : gaps) {
        std::string gap;
        int lines = 0;
        while (gap.size() <= 5 * piece) {
            gap += g;
            lines += static_cast<int>(std::count(g.begin(), g.end(), '\n'))
                + static_cast<int>(g.find('\n') == std::string::npos);
        }
        text += gap;
        line += lines;
        rowLines.push_back(line);
        const auto n = static_cast<int>(rowLines.size());
        text += std::to_string(n) + " " + std::to_string(10 * n) + "\r\n";
        ++line;
    }
    text += std::string(3 * piece, '\n') + "x\r\n";
    const int badLine = line + 3 * static_cast<int>(piece);
    quelmora::testing::TempFolder folder;
    folder.Write("t.at", text);
    auto r = FreeFormatReader::Open(folder.path() + "t.at", piece);
    EXPECT_EQ(r.ReadSingle(), 0.0f);
    for (size_t k = 0; k < rowLines.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_FALSE(r.AtEnd());
        EXPECT_EQ(r.LineOfNextItem(), rowLines[k]);
        EXPECT_FALSE(r.AtEnd());
        float row[2] = {};
        r.ReadRow(static_cast<int>(k) + 1, row, 2);
        EXPECT_EQ(row[0], static_cast<float>(k + 1));
        EXPECT_EQ(row[1], static_cast<float>(10 * (k + 1)));
    }
    EXPECT_FALSE(r.AtEnd());
    EXPECT_EQ(r.LineOfNextItem(), badLine);
    try {
        r.ReadSingle();
        ADD_FAILURE() << "x read as a number";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::NotANumber);
        EXPECT_EQ(e.line(), badLine);
    }
    EXPECT_TRUE(r.AtEnd());
}
