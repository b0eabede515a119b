// The well list operations on every table that follows the wells, and the series files that
// follow them on disk.
#include "app/editor/editorwells.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::editor;
using quelmora::testing::TempFolder;

namespace {

using Texts = std::vector<std::string>;

// P pumping and O observation wells, 2 pumping and 2 recovery rows; every cell names its well:
// "P2" for pumping well 2, "O3" for observation well 3, "P2O3" for the pair.
EditorModel Model(int p, int o)
{
    // The counts go in before AllocateTables, which gets nothing but the model to size the tables
    // from. The name and coordinate arrays are sized here by hand.
    EditorModel m;
    m.EdPumpCount = p;
    m.EdObsCount = o;
    m.EdPumpTimeCount = 2;
    m.EdRecovTimeCount = 2;
    m.EdPumpNames.Redim(p);
    m.EdObsNames.Redim(o);
    AllocateTables(m);
    m.EdPumpX.Redim(p);
    m.EdPumpY.Redim(p);
    m.EdObsX.Redim(o);
    m.EdObsY.Redim(o);
    for (int i = 1; i <= p; ++i) {
        const std::string n = "P" + std::to_string(i);
        for (auto* a : { &m.EdPumpNames, &m.EdRates, &m.EdStartTimes, &m.EdHeldDrawdowns,
                 &m.EdPumpX, &m.EdPumpY })
            (*a)(i) = n;
        for (int r = 1; r <= 2; ++r)
            m.EdRateTable(i, r) = n;
        for (int j = 1; j <= o; ++j) {
            m.EdDistances(i, j) = n + "O" + std::to_string(j);
            m.EdScreenLevels(i, j) = n + "O" + std::to_string(j);
        }
    }
    for (int j = 1; j <= o; ++j) {
        const std::string n = "O" + std::to_string(j);
        for (auto* a : { &m.EdObsNames, &m.EdObsX, &m.EdObsY, &m.EdEndDrawdowns })
            (*a)(j) = n;
        for (int r = 1; r <= 2; ++r) {
            m.EdPumpDrawdowns(j, r) = n;
            m.EdRecovDrawdowns(j, r) = n;
        }
    }
    // These tables hold both kinds of well in one run, the pumping wells first. With p = 2 and o =
    // 3, index 4 is "O2", since 4 - 2 = 2.
    for (int i = 1; i <= p + o; ++i)
        for (auto* a : { &m.EdBoundDist, &m.EdScreenDepth, &m.EdBoundDist2, &m.EdScreenLength,
                 &m.EdRadius, &m.EdAquifer })
            (*a)(i) = i <= p ? "P" + std::to_string(i) : "O" + std::to_string(i - p);
    return m;
}

// Every table of a kind, read at the wells in order: each must show the same well.
Texts Pumps(const EditorModel& m)
{
    // The returned names give the order of the wells, and the checks inside tie the other tables
    // to that order. They are EXPECTs, so one mismatch does not hide the next.
    Texts seen;
    for (int i = 1; i <= m.EdPumpCount; ++i) {
        const std::string& n = m.EdPumpNames(i);
        for (const auto* a : { &m.EdRates, &m.EdStartTimes, &m.EdHeldDrawdowns, &m.EdPumpX,
                 &m.EdPumpY, &m.EdAquifer, &m.EdRadius })
            EXPECT_EQ((*a)(i), n) << i;
        EXPECT_EQ(m.EdRateTable(i, 2), n);
        // A pair's text starts with its pumping well: the first two characters of "P2O3" must be
        // "P2".
        for (int j = 1; j <= m.EdObsCount; ++j)
            EXPECT_EQ(m.EdDistances(i, j).substr(0, n.size()), n);
        seen.push_back(n);
    }
    return seen;
}
Texts Obs(const EditorModel& m)
{
    Texts seen;
    const int p = m.EdPumpCount;
    for (int j = 1; j <= m.EdObsCount; ++j) {
        const std::string& n = m.EdObsNames(j);
        for (const auto* a : { &m.EdObsX, &m.EdObsY, &m.EdEndDrawdowns })
            EXPECT_EQ((*a)(j), n) << j;
        EXPECT_EQ(m.EdPumpDrawdowns(j, 2), n);
        EXPECT_EQ(m.EdRecovDrawdowns(j, 1), n);
        // Observation wells sit behind the pumping wells here, so the offset has to be the present
        // pumping count: once one of four pumping wells is deleted, "O1" stands at 3 + 1 = 4.
        EXPECT_EQ(m.EdScreenDepth(p + j), n);
        for (int i = 1; i <= p; ++i) {
            // Here the tail of the pair is compared: "P2O3" gives "O3". The min keeps the start of
            // substr from wrapping below zero when a cell is shorter than the name, so an empty
            // cell fails the check and does not throw.
            const std::string& d = m.EdScreenLevels(i, j);
            EXPECT_EQ(d.substr(d.size() - std::min(d.size(), n.size())), n);
        }
        seen.push_back(n);
    }
    return seen;
}

TEST(EditorWells, OperationsKeepEveryValueWithItsWell)
{
    EditorModel m = Model(3, 3);
    // The last argument is the direction: well 2 moved by 1 changes places with well 3. The
    // observation wells must stay put although the rows of the pair tables moved.
    MoveWell(m, PumpingWells, 2, 1);
    EXPECT_EQ(Pumps(m), (Texts { "P1", "P3", "P2" }));
    EXPECT_EQ(Obs(m), (Texts { "O1", "O2", "O3" }));
    MoveWell(m, ObservationWells, 1, 1);
    EXPECT_EQ(Obs(m), (Texts { "O2", "O1", "O3" }));
    MoveWell(m, ObservationWells, 3, 1); // no well 4: nothing
    EXPECT_EQ(Obs(m), (Texts { "O2", "O1", "O3" }));

    // A fresh model, so that the deletions start from wells in their first order.
    m = Model(4, 2);
    DeleteWell(m, PumpingWells, 2);
    EXPECT_EQ(Pumps(m), (Texts { "P1", "P3", "P4" }));
    EXPECT_EQ(Obs(m), (Texts { "O1", "O2" }));
    // Three pumping wells and two observation wells remain, so the shared tables must shrink to 3
    // + 2 = 5 entries.
    EXPECT_EQ(m.EdAquifer.Upper(), 5);
    DeleteWell(m, ObservationWells, 1);
    EXPECT_EQ(Obs(m), (Texts { "O2" }));
    // Deleting an observation well takes a column out of the pair tables, whose second index is
    // the observation well.
    EXPECT_EQ(m.EdDistances.Upper2(), 1);
    DeleteWell(m, ObservationWells, 0); // no well selected: nothing
    EXPECT_EQ(m.EdObsCount, 1);
}

TEST(EditorWells, InsertAndNewOpenEmptyWells)
{
    EditorModel m = Model(2, 3);
    // Inserting at 1 pushes the old wells up by one. The new well is named after its position,
    // "1w", and its other cells start empty.
    InsertWell(m, PumpingWells, 1);
    EXPECT_EQ(m.EdPumpCount, 3);
    EXPECT_EQ(m.EdPumpNames(1), "1w");
    EXPECT_EQ(m.EdPumpNames(2), "P1");
    for (const auto* a : { &m.EdRates, &m.EdPumpX, &m.EdAquifer })
        EXPECT_EQ((*a)(1), "");
    EXPECT_EQ(m.EdRateTable(1, 1), "");
    EXPECT_EQ(m.EdDistances(1, 3), "");
    EXPECT_EQ(m.EdDistances(2, 3), "P1O3");
    // With three pumping wells the first observation well moves from index 3 to 4 in the shared
    // table.
    EXPECT_EQ(m.EdAquifer(4), "O1");

    m = Model(2, 3);
    // A position one past the count appends. The new entry lands at 2 + 4 = 6 in the shared table,
    // and "O3" stays at 2 + 3 = 5.
    InsertWell(m, ObservationWells, 4); // New
    EXPECT_EQ(m.EdObsNames(4), "4p");
    EXPECT_EQ(m.EdAquifer.Upper(), 6);
    EXPECT_EQ(m.EdAquifer(6), "");
    EXPECT_EQ(m.EdAquifer(5), "O3");
    EXPECT_EQ(m.EdPumpDrawdowns(4, 2), "");
    EXPECT_EQ(m.EdRecovDrawdowns(4, 2), "");
    EXPECT_EQ(m.EdScreenLevels(2, 4), "");

    m = Model(2, 3);
    // Appending a pumping well still opens a gap in the middle of the shared table: index 3
    // becomes empty, and "O1" to "O3" move from 3..5 to 4..6.
    InsertWell(m, PumpingWells, 3); // New
    EXPECT_EQ(m.EdPumpNames(3), "3w");
    EXPECT_EQ(m.EdAquifer(3), "");
    EXPECT_EQ(m.EdAquifer(4), "O1");
    EXPECT_EQ(m.EdAquifer(6), "O3");

    // The first well of an empty model: there is no neighbour to shift and no pumping well to pair
    // it with.
    m = Model(0, 0);
    InsertWell(m, ObservationWells, 1);
    EXPECT_EQ(m.EdObsNames(1), "1p");
}

// GoogleTest builds a new fixture for each test, so the tests share no folder. Comparing the whole
// listing also catches files left behind, which a look at the expected names would miss.
class SeriesFiles : public ::testing::Test
{
protected:
    // Writes "<n><suffix>" holding "<content>" for each pair.
    void Files(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, content] : files)
            folder.Write(name, content);
    }
    // The folder's files as "name=content", in name order.
    Texts Listing() const
    {
        Texts all;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            all.push_back(e.path().filename().string() + "=" + folder.Read(e.path().filename()));
        // A directory iterator promises no order, so the listing is sorted before it is compared.
        std::sort(all.begin(), all.end());
        return all;
    }
    // Names are appended straight to path() in the tests, so it has to end with a separator.
    TempFolder folder;
    const Texts obs = SeriesSuffixes(ObservationWells);
};

TEST_F(SeriesFiles, InsertDeleteAndExchangeKeepSeriesWithTheirWells)
{
    Files({ { "1.e", "a" }, { "2.e", "b" }, { "3.e", "c" }, { "2r.e", "rb" } });
    // The last number is the well count after the insertion. Well 3 has to move to 4 before well 2
    // moves to 3, or "c" would be overwritten. An empty result means that no file failed.
    EXPECT_TRUE(InsertSeriesFiles(folder.path(), obs, 2, 4).empty());
    EXPECT_EQ(Listing(), (Texts { "1.e=a", "3.e=b", "3r.e=rb", "4.e=c" }));

    // For a deletion the last number is the count that remains: both files of well 3 go, and well
    // 4 becomes 3.
    EXPECT_TRUE(DeleteSeriesFiles(folder.path(), obs, 3, 3).empty());
    EXPECT_EQ(Listing(), (Texts { "1.e=a", "3.e=c" }));

    // Well 2 has no file here, so the exchange is a plain move that must leave nothing under 3.
    EXPECT_TRUE(SwapSeriesFiles(folder.path(), obs, 3, -1).empty());
    EXPECT_EQ(Listing(), (Texts { "1.e=a", "2.e=c" }));
    // A file named "0" belongs to no well and must survive the exchange, so it cannot serve as the
    // scratch name. Well 2 also has a recovery file without a partner in well 1.
    Files({ { "0", "user's own" }, { "2r.e", "r2" } });
    EXPECT_TRUE(SwapSeriesFiles(folder.path(), obs, 1, 1).empty());
    EXPECT_EQ(Listing(), (Texts { "0=user's own", "1.e=c", "1r.e=r2", "2.e=a" }));
}

TEST_F(SeriesFiles, StaleTargetsGoAndRatesFollowPumpingWells)
{
    // Three wells after the insertion means two before it, so "3.e" belongs to none. Well 2 has no
    // file to replace it, and still it must go.
    Files({ { "1.e", "a" }, { "3.e", "stale" } });
    InsertSeriesFiles(folder.path(), obs, 1, 3);
    EXPECT_EQ(Listing(), (Texts { "2.e=a" }));

    const Texts rates = SeriesSuffixes(PumpingWells);
    // The "dQ.e" files follow the pumping wells. "2.e" carries an observation suffix, so deleting
    // pumping well 2 leaves it alone.
    Files({ { "1dQ.e", "q1" }, { "2dQ.e", "q2" }, { "3dQ.e", "q3" } });
    DeleteSeriesFiles(folder.path(), rates, 2, 2);
    EXPECT_EQ(Listing(), (Texts { "1dQ.e=q1", "2.e=a", "2dQ.e=q3" }));
}

TEST_F(SeriesFiles, AFileThatCannotMoveIsNamedAndKept)
{
    // A folder in the way of a rename: the move fails whoever runs it.
    std::filesystem::create_directory(folder.path() + "1.e");
    // The file inside keeps the folder from being removed as an empty one. The result names the
    // file that could not move, "2.e", not the obstacle.
    folder.Write("1.e/x", "");
    Files({ { "2.e", "b" } });
    EXPECT_EQ(DeleteSeriesFiles(folder.path(), obs, 1, 1), (Texts { "2.e" }));
    EXPECT_EQ(folder.Read("2.e"), "b");
}

TEST_F(SeriesFiles, FailuresAreNamed)
{
    // Root may write to a folder without write permission, so the deletion would succeed and the
    // test would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    Files({ { "1.e", "a" }, { "2.e", "b" } });
    // Removing or renaming a file needs write permission on its folder, not on the file.
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    // Well 1 cannot be deleted and well 2 cannot take its place, so both files are named.
    const Texts failed = DeleteSeriesFiles(folder.path(), obs, 1, 1);
    // Write permission comes back before the checks, as the folder could not be emptied without
    // it.
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(failed, (Texts { "1.e", "2.e" }));
    EXPECT_EQ(Listing(), (Texts { "1.e=a", "2.e=b" }));
}

} // namespace
