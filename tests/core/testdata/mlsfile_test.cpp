/*
 * Checks how three search settings pass to and from the text file "mls.at" in a folder. The tests
 * compare either the exact bytes written or the values and errors that come from reading a given
 * text.
 */
#include "core/testdata/mlsfile.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::testing::TempFolder;

TEST(AutoSearchSettingsFile, MissingGivesDefaultsAndWritesThemOnOneLine)
{
    TempFolder folder;
    // The folder holds no "mls.at" yet, so the values must come from the reader's own defaults.
    const AutoSearchSettings read = ReadAutoSearchSettings(folder.path());
    EXPECT_EQ(read.StartValue, 10000.0f);
    EXPECT_EQ(read.StepValue, 10000.0f);
    EXPECT_EQ(read.StepDivisor, 10.0f);
    WriteAutoSearchSettings(folder.path(), read);
    EXPECT_EQ(folder.Read("mls.at"), "10000,10000,10\r\n");
}

// Each single is written to its seven significant digits and read back as them.
TEST(AutoSearchSettingsFile, RoundTripKeepsSevenDigitsOfEverySingle)
{
    TempFolder folder;
    // Two of these carry more digits than the file keeps: 1.2345678e25 is written as 1.234568E+25
    // and 1.0000001 as 1, so reading gives back the rounded values.
    const AutoSearchSettings values { 0.1f, 1.2345678e25f, 1.0000001f };
    WriteAutoSearchSettings(folder.path(), values);
    EXPECT_EQ(folder.Read("mls.at"), ".1,1.234568E+25,1\r\n");
    const AutoSearchSettings read = ReadAutoSearchSettings(folder.path());
    EXPECT_EQ(read.StartValue, 0.1f);
    EXPECT_EQ(read.StepValue, 1.234568e25f);
    EXPECT_EQ(read.StepDivisor, 1.0f);
}

TEST(AutoSearchSettingsFile, BlankSeparatedNumbersAreRead)
{
    TempFolder folder;
    folder.Write("mls.at", "500 20\n3\n");
    const AutoSearchSettings read = ReadAutoSearchSettings(folder.path());
    EXPECT_EQ(read.StartValue, 500.0f);
    EXPECT_EQ(read.StepValue, 20.0f);
    EXPECT_EQ(read.StepDivisor, 3.0f);
}

TEST(AutoSearchSettingsFile, MalformedFileNamesFileAndLine)
{
    const struct
    {
        const char* content;
        int line;
    } cases[] = { { "10000,abc,10\r\n", 1 }, { "10000,\r\n10000\r\n", 3 }, { "", 1 } };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("mls.at", c.content);
        try {
            ReadAutoSearchSettings(folder.path());
            // Reached only if nothing was thrown; without it, a reader that accepts the bad text
            // would pass.
            ADD_FAILURE() << c.content;
        } catch (const text::FileError& e) {
            EXPECT_EQ(e.file(), folder.path() + "mls.at") << c.content;
            EXPECT_EQ(e.line(), c.line) << c.content;
        }
    }
}
