// The solver catalogue: list sizes per key, names in both languages, variant numbers that survive
// withdrawn entries, and the names written into saved-plot descriptions.
#include "app/analysis/solvers.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::matching;

TEST(Solvers, CountsPerKey)
{
    struct Case
    {
        const char* Key;
        const char* Position;
        size_t Count;
        const char* First;
    };
    // Keys are compared letter by letter, so "unconf" finds nothing where "Unconf" has 13 entries.
    // The position can matter as well: "Line-II-II" has 8 solvers with "TB" and none with "LR" or
    // an empty position. A key without solvers yields an empty list, not an error.
    const Case cases[] = {
        { "Theis", "TB", 6, "Function of Theis" },
        { "Theis-I-I", "TB", 3, "Function of Theis" },
        { "Theis-II-II", "", 3, "Function of Theis" },
        { "Theis-I-II", "TB", 2, "Function of Theis" },
        { "Theis-I", "TB", 0, "" },
        { "Theis-I^II", "TB", 0, "" },
        { "Line", "TB", 3, "Drawdown in piezometer (short equation)" },
        { "Line-II-II", "TB", 8, "Drawdown in piezometer" },
        { "Line-II-II", "LR", 0, "" },
        { "Line-II-II", "", 0, "" },
        { "Line-II-II-(I-II)", "TB", 4, "Hantush: Drawdown in piezometer" },
        { "Line-I", "TB", 0, "" },
        { "Point", "TB", 0, "" },
        { "Point-II", "TB", 0, "" },
        { "Unconf", "TB", 13, "Neuman: drawdown in observation well (average)" },
        { "Unconf-I", "TB", 7, "Neuman: drawdown in observation well (average)" },
        { "Leaky", "TB", 4, "Function of Hantush" },
        { "Leaky-I-I", "TB", 2, "Function of Hantush" },
        { "Leaky-I-II", "TB", 2, "Function of Hantush" },
        { "Leaky-I", "TB", 0, "" },
        { "LeakyLine", "TB", 0, "" },
        { "LeakyUnconst", "TB", 4, "Drawdown in aquifer #1 (aquifer with pumping well)" },
        { "LeakyCapasity", "TB", 10, "Drawdown in aquifer #1 (head in aquifer #2 is constant)" },
        { "TwoUnconf", "TB", 3, "Mironenko, Serdukov (1968)" },
        { "HeteroLine", "TB", 6, "Drawdown in zona #1 (Maksimov)" },
        { "Multilayers", "TB", 6,
            "Semipervious layers are under- and overlying two other aquifers with constant heads" },
        { "Multilayers2", "TB", 5,
            "Semipervious layers are under- and overlying two other aquifers with constant heads" },
        { "Fracture", "TB", 7, "Slab-shaped blocks (Moench)" },
        { "Slope", "TB", 3, "Wedge-shaped aquifer" },
        { "Constant head", "TB", 7, "A(u, beta) function for confined aquifer" },
        { "Slug test", "TB", 3, "Solution of Cooper" },
        { "River", "TB", 4, "Solution of Shestakov" },
        { "HorWell", "TB", 5, "Confined aquifer" },
        { "unconf", "TB", 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Position);
        const auto list = SolverList(c.Key, c.Position);
        // A wrong size ends the whole test, so later cases are not run; it also protects the
        // access to list[0] below.
        ASSERT_EQ(list.size(), c.Count);
        for (size_t i = 0; i < list.size(); ++i) {
            // In the full list the variant number equals the index. This no longer holds once
            // OfferedSolvers leaves entries out.
            EXPECT_EQ(list[i].Variant, static_cast<int>(i));
            EXPECT_FALSE(list[i].Russian.empty());
        }
        if (c.Count > 0) {
            EXPECT_EQ(list[0].English, c.First);
        }
    }
}

TEST(Solvers, NamesInBothLanguages)
{
    const auto slug = SolverList("Slug test", "TB");
    // The flag selects the language: false gives the Russian name, true the English one.
    EXPECT_EQ(slug[0].Name(false), "Решение Cooper");
    EXPECT_EQ(slug[1].Name(false), "Решение Picking");
    EXPECT_EQ(slug[2].Name(false), "Решение с учетом скина");
    // Two variants of one text stay two variants.
    EXPECT_EQ(SolverName("LeakyCapasity", "TB", 7, true), "The same: simplify for big times");
    EXPECT_EQ(SolverName("LeakyCapasity", "TB", 9, true), "The same: simplify for big times");
    EXPECT_EQ(SolverName("Leaky", "TB", 3, true), "Horizontal anisotropic aquifer");
    // With no entries there is nothing to fall back on, so the name is empty.
    EXPECT_EQ(SolverName("Point", "TB", 0, true), "");
    // A variant beyond the list names entry 0.
    EXPECT_EQ(SolverName("Theis", "TB", 40, false), "Функция влияния скважины (Тейс)");
}

TEST(Solvers, WithdrawnEntriesKeepVariantNumbers)
{
    // The full list has variants 0 to 12. This plot kind leaves out two of them, so the last entry
    // moves to position 10 but keeps variant 12. Code that stores a choice must therefore store
    // the variant, not the position in the list.
    const auto ratio = OfferedSolvers("Unconf", "TB", PlotKind::S1OverS2_LgT);
    ASSERT_EQ(ratio.size(), 11u);
    EXPECT_EQ(ratio[10].Variant, 12);
    EXPECT_EQ(ratio[10].English, "Moench-Prickett: confined-unconfined aquifer");
    EXPECT_EQ(PositionOfVariant(ratio, 12), 10);
    // Variant 11 is among those left out here, and it gives position 0 just as the unknown 99
    // does. A result of 0 thus means either the first entry or not found.
    EXPECT_EQ(PositionOfVariant(ratio, 11), 0);
    EXPECT_EQ(PositionOfVariant(ratio, 99), 0);
    EXPECT_EQ(OfferedSolvers("Unconf", "TB", PlotKind::S1MinusS2_LgT).size(), 11u);
    EXPECT_EQ(OfferedSolvers("Unconf", "TB", PlotKind::S_LgT).size(), 13u);
    // The shorter list of this key loses nothing, even for the ratio plot.
    EXPECT_EQ(OfferedSolvers("Unconf-I", "TB", PlotKind::S1OverS2_LgT).size(), 7u);
}

// The answer depends on key, position and variant together. Variant 9 counts under "Unconf" with
// its 13 entries but not under "Unconf-I", which has 7, and variant 7 of "Line-II-II" counts with
// "TB" but not with "LR", where the list is empty.
TEST(Solvers, SingleWellSolvers)
{
    EXPECT_TRUE(IsSingleWellSolver("Theis", "TB", 2));
    EXPECT_TRUE(IsSingleWellSolver("Theis", "", 4));
    EXPECT_FALSE(IsSingleWellSolver("Theis", "TB", 3));
    EXPECT_TRUE(IsSingleWellSolver("Leaky", "TB", 2));
    EXPECT_TRUE(IsSingleWellSolver("Unconf", "TB", 9));
    EXPECT_FALSE(IsSingleWellSolver("Unconf-I", "TB", 9));
    EXPECT_TRUE(IsSingleWellSolver("Line-II-II", "TB", 7));
    EXPECT_FALSE(IsSingleWellSolver("Line-II-II", "LR", 7));
}
