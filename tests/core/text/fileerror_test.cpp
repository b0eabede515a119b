#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <gtest/gtest.h>
#include <string>

using quelmora::text::FileError;

// A message quotes only the first characters of a bad item: a broken file with an item of
// megabytes must not give a message of megabytes. The cut never splits a character.
TEST(FileError, MessageQuotesAShortPrefixOfTheItem)
{
    struct Case
    {
        std::string item;
        std::string quoted;
    };
    const std::string forty(40, '7');
    std::string cyrillic; // "я" takes 2 bytes: byte 40 is the second of the 14th "я"
    for (int i = 0; i < 30; ++i)
        cyrillic += "яx";
    const Case cases[] = {
        { forty, "(\"" + forty + "\")" },
        { forty + "8", "(\"" + forty + "...\")" },
        { std::string(10 << 20, 'x'), "(\"" + std::string(40, 'x') + "...\")" },
        { cyrillic, "(\"" + cyrillic.substr(0, 39) + "...\")" },
        // Control characters show as their pictures, as NUL bytes of a broken file would.
        { std::string("1\0\t", 3), "(\"1\u2400\u2409\")" },
    };
    for (const auto& c : cases) {
        const FileError e(FileError::Kind::NotANumber, "t.at", 3, c.item);
        for (const std::string& text : { std::string(e.what()), e.Message(false) }) {
            EXPECT_LT(text.size(), 120u);
            EXPECT_TRUE(quelmora::text::IsValidUtf8(text));
            EXPECT_EQ(text.substr(text.size() - c.quoted.size()), c.quoted) << text;
        }
        EXPECT_EQ(e.item(), c.item);
    }

    // The reader's error for a 10 MB item that is not a number.
    quelmora::text::FreeFormatReader r("1, " + std::string(10 << 20, '9') + "x", "t.at");
    r.ReadSingle();
    try {
        r.ReadSingle();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
            "t.at, line 1: a number is expected (\"9999999999999999999999999999999999999999...\")");
    }
}
