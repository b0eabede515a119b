/*
 * Checks the reading and rewriting of the numerical-parameter file as plain text, and the labels
 * shown for its items. A section is a name line followed by two lines of five quoted items, the
 * current values and then the defaults. Reading picks one of the two lines, and writing replaces
 * the current one and returns the whole text, so most checks read back what was written. The last
 * test holds the shipped file against the defaults built into SolverOptions.
 */
#include "app/main/solveoptions.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace quelmora;

namespace {
const std::string File = "; numerical parameters\r\n"
                         "DORV2\r\n"
                         "\"1e-6\",\"1e-10\",\"1e-15\",\"2000\",\"6\"\r\n"
                         "\"1e-6\",\"1e-10\",\"1e-15\",\"3000\",\"8\"\r\n"
                         "WHI\r\n"
                         "\"0\",\"-1e30\",\"100\",\"20\",\"8\"\r\n"
                         "\"0\",\"-1e30\",\"100\",\"30\",\"8\"\r\n";
}

TEST(SolveOptions, SectionsReadAndRewritten)
{
    // The last argument picks the line: false for the current values, true for the defaults.
    EXPECT_EQ(ReadSolveSection(File, "DORV2", false),
        (SolveValues { "1e-6", "1e-10", "1e-15", "2000", "6" }));
    EXPECT_EQ(
        ReadSolveSection(File, "WHI", true), (SolveValues { "0", "-1e30", "100", "30", "8" }));
    EXPECT_FALSE(ReadSolveSection(File, "DORV", false)); // names compare whole
    // Two items instead of five, or no line after the name, give no value rather than a partly
    // filled set.
    EXPECT_FALSE(ReadSolveSection("X\r\n\"1\",\"2\"\r\n", "X", false));
    EXPECT_FALSE(ReadSolveSection("X\r\n", "X", false));

    // The defaults become the current values; every other line stays.
    const auto defaults = *ReadSolveSection(File, "WHI", true);
    const std::string written = WriteSolveSection(File, "WHI", defaults);
    EXPECT_EQ(ReadSolveSection(written, "WHI", false), defaults);
    EXPECT_EQ(ReadSolveSection(written, "WHI", true), defaults);
    EXPECT_EQ(ReadSolveSection(written, "DORV2", false), ReadSolveSection(File, "DORV2", false));
    EXPECT_EQ(written.substr(0, 22), "; numerical parameters");
    // The size stays only because "20" gives way to "30", which is just as long.
    EXPECT_EQ(written.size(), File.size());
    // An unknown section is not added; the text comes back as it was.
    EXPECT_EQ(WriteSolveSection(File, "none", defaults), File);
    // LF files come back with CR LF.
    EXPECT_EQ(WriteSolveSection("A\nB\n", "none", defaults), "A\r\nB\r\n");
}

TEST(SolveOptions, Labels)
{
    std::array<bool, 10> empty {};
    auto l = SolveLabels("DORV2", true, empty);
    EXPECT_EQ(l[0], "RERRH (1e-6)");
    EXPECT_EQ(l[4], "NS (4, 6, 8)");
    EXPECT_EQ(l[6], "Upper limit of integration");
    // An item without a name of its own is numbered from 1, so index 5 reads "Solve 6".
    EXPECT_EQ(l[5], "Solve 6");
    l = SolveLabels("DORV3", false, empty);
    EXPECT_EQ(l[0], "Solve 1");
    EXPECT_EQ(l[1], "RERRNR (1e-9 -- 1e-10)");
    EXPECT_EQ(l[7], "Количество отрезков разбиения");
    l = SolveLabels("A(u,b)", false, empty);
    EXPECT_EQ(l[5], "Верхний предел интегрирования (начало)");
    EXPECT_EQ(l[9], "Количество отрезков разбиения (начало)");
    // A flag blanks the label at its own index and leaves the others alone.
    empty[1] = true;
    l = SolveLabels("WHI", true, empty);
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[4], "NS (8)");
    EXPECT_EQ(l[2], "Number of subintervals");
}

TEST(SolveOptions, ItemsThatCannotBeQuotedLoseTheirQuotes)
{
    // The inner quote is dropped, so 1"2 reads back as 12, while the comma stays because it lies
    // within quotes.
    const std::string written = WriteSolveSection(File, "DORV2", { "1\"2", "a,b", "x", "y", "z" });
    EXPECT_EQ(
        ReadSolveSection(written, "DORV2", false), (SolveValues { "12", "a,b", "x", "y", "z" }));
}

// The shipped settings give the Laplace-domain solutions their own defaults.
TEST(SolveOptions, ShippedDefaultsMatchTheSolverDefaults)
{
    std::ifstream in(
        std::string(QUELMORA_SOURCE_DIR) + "/resources/defaults/solve.opn", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto current = ReadSolveSection(file, "DORV3", false);
    ASSERT_TRUE(current);
    EXPECT_EQ(ReadSolveSection(file, "DORV3", true), current);
    const SolverOptions defaults;
    // Compared as numbers, so a different spelling of the same value still matches.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(text::LeadingNumber((*current)[i]), defaults.Values[i]) << i;
}
