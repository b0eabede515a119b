/*
 * Checks decoding of file bytes to UTF-8, the rejection of malformed UTF-8, and line splitting.
 */
#include "core/text/encoding.h"

#include <gtest/gtest.h>

using namespace quelmora::text;

TEST(Encoding, Utf8StaysAndWindows1251IsConverted)
{
    // The leading byte order mark is dropped.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFskv-1"), "skv-1");
    EXPECT_EQ(DecodeText("Скв"), "Скв");
    // "Скв-1 Ёё№" in Windows-1251
    EXPECT_EQ(DecodeText("\xD1\xEA\xE2-1 \xA8\xB8\xB9"), "Скв-1 Ёё№");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")); // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xD0")); // cut short
    EXPECT_TRUE(IsValidUtf8("плоский"));
}

TEST(Encoding, SplitLinesAcceptsEveryLineEnd)
{
    const std::vector<std::string> expected { "a", "b", "", "c" };
    // Here "\n\r" is two line ends, not one, which yields the empty third line.
    EXPECT_EQ(SplitLines("a\r\nb\n\rc"), expected);
    // The final line end adds no empty element.
    EXPECT_EQ(SplitLines("a\rb\r\n\r\nc\r\n"), expected);
    EXPECT_TRUE(SplitLines("").empty());
}
