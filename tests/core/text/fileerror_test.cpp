#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using quelmora::text::FileError;

// A message quotes only the first 40 characters of a bad item, in any script: a broken file with
// an item of megabytes must not give a message of megabytes. The cut never splits a character.
// Controls show as symbols: C0 ones as their pictures, as NUL bytes of a broken file would; C1
// ones and the marks that reorder or break the text (a right-to-left override would turn the
// file name and line around) as U+FFFD. Their neighbours pass as they are.
TEST(FileError, MessageQuotesAShortPrefixOfTheItem)
{
    struct Case
    {
        std::string item;
        std::string quoted;
    };
    const std::string forty(40, '7');
    auto times = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const std::string mixed = times("яx", 30); // "я" takes 2 bytes
    const std::string emoji = "\U0001F600"; // 4 bytes
    const Case cases[] = {
        { forty, "(\"" + forty + "\")" },
        { forty + "8", "(\"" + forty + "...\")" },
        { std::string(10 << 20, 'x'), "(\"" + std::string(40, 'x') + "...\")" },
        { times("я", 40), "(\"" + times("я", 40) + "\")" },
        { times("я", 41), "(\"" + times("я", 40) + "...\")" },
        { mixed, "(\"" + times("яx", 20) + "...\")" },
        { times(emoji, 41), "(\"" + times(emoji, 40) + "...\")" },
        { std::string("1\0\t", 3), "(\"1\u2400\u2409\")" },
        { std::string(41, '\0'), "(\"" + times("\u2400", 40) + "...\")" },
        { "a\u0080\u0085\u009F\u00A0\x7F", "(\"a\uFFFD\uFFFD\uFFFD\u00A0\u2421\")" },
        { "\u200D\u200E\u200F\u2010", "(\"\u200D\uFFFD\uFFFD\u2010\")" },
        { "\u2027\u2028\u2029\u202A\u202E\u202F", "(\"\u2027" + times("\uFFFD", 4) + "\u202F\")" },
        { "\u2065\u2066\u2069\u206A", "(\"\u2065\uFFFD\uFFFD\u206A\")" },
        { "\u061B\u061C\u061D", "(\"\u061B\uFFFD\u061D\")" },
        { times("\u202E", 41), "(\"" + times("\uFFFD", 40) + "...\")" },
    };
    for (const auto& c : cases) {
        const FileError e(FileError::Kind::NotANumber, "t.at", 3, c.item);
        for (const std::string& text : { std::string(e.what()), e.Message(false) }) {
            EXPECT_LT(text.size(), 240u);
            EXPECT_TRUE(quelmora::text::IsValidUtf8(text));
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.quoted.size())), c.quoted)
                << text;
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

// A path is shown whole, its controls as their pictures; one longer than any path the system
// opens was built from a file's text (a folder line of a megabyte) and is quoted as an item is.
// So is the table file a count is checked against.
TEST(FileError, MessageShowsAPathNoSystemOpensAsAQuotedItem)
{
    struct Case
    {
        std::string path;
        std::string shown;
    };
    const std::string longest = "/" + std::string(4090, 'a') + "/q.at"; // 4096 bytes
    const Case cases[] = {
        { "/tests/a/q.at", "/tests/a/q.at" },
        { "/tests/\x1B[2J\n/q.at", "/tests/\u241B[2J\u240A/q.at" },
        { longest, longest },
        { longest + "x", "/" + std::string(39, 'a') + "..." },
        { std::string(1 << 20, 'b') + "/q.at", std::string(40, 'b') + "..." },
    };
    for (const auto& c : cases) {
        const FileError missing(FileError::Kind::Missing, c.path, 0);
        EXPECT_EQ(std::string(missing.what()), c.shown + ": file not found");
        EXPECT_EQ(missing.Message(false), c.shown + ": файл не найден");
        EXPECT_EQ(missing.file(), c.path);
        const auto beyond = FileError::CountBeyondFile("pump.oat", 10, 5, c.path);
        EXPECT_EQ(std::string(beyond.what()),
            "pump.oat, line 10: the count exceeds what its table file holds (\"5\"): " + c.shown);
    }
}
