// The wells dialog's rules: model times, new and deleted wells with their rate files, the
// distance table, the Layer buttons and what Apply commits.
#include "app/arealmodel/wellsdialog.h"
#include "core/text/fileerror.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::ModelFixture;
using quelmora::testing::TempFolder;

namespace {

// All changes are worked out from the edited wells and times before the first file is touched, and
// are then handed over in a single call.
void Commit(const std::string& folder, const WellSet& set, const ModelTimes& times)
{
    CommitModelFiles(folder, ApplyChanges(set, times));
}

} // namespace

TEST(ModelTimes, GenerationAndCountBox)
{
    using Rows = std::vector<std::string>;
    // Rows grow by a constant factor, the (count - 1)th root of duration over first time: (10 /
    // 0.001) ^ (1 / 4) = 10. With two rows the factor is 100 and just the two ends remain.
    EXPECT_EQ(GeometricTimes("0.001", 10, 5), (Rows { "0.001", "0.01", "0.1", "1", "10" }));
    EXPECT_EQ(EqualTimes("10", 4), (Rows { "2.5", "5", "7.5", "10" }));
    // The last row is the duration itself, whatever the steps summed to.
    EXPECT_EQ(EqualTimes("10.5", 4).back(), "10.5");
    // Three steps of 10 / 3 need not add up to exactly 10 in floating point.
    EXPECT_EQ(EqualTimes("10", 3).back(), "10");
    EXPECT_EQ(GeometricTimes("1", 100, 2), (Rows { "1", "100" }));
    // A count that never reached the box's check still gives two rows.
    EXPECT_EQ(EqualTimes("10", 0).size(), 2u);

    // The fraction and the sign are dropped, so 3.7 gives 3 and -5 gives 5. The result is then
    // held between 2 and 9999, and a text that is no number counts as the minimum.
    const std::pair<const char*, const char*> counts[] = { { "3.7", "3" }, { "-5", "5" },
        { "1", "2" }, { "0", "2" }, { "abc", "2" }, { "12", "12" }, { "1E+30", "9999" } };
    for (const auto& [typed, shown] : counts)
        EXPECT_EQ(TimeCountOnLeave(typed), shown) << typed;
}

TEST(ModelTimes, RuntimeFileFallsBackToTheApplicationFolder)
{
    ModelFixture f;
    ModelTimes t;
    t.First = "0.5";
    t.Duration = "10";
    t.Count = "3";
    // The empty last row still counts as a row and is written as 0, so the row count in the file
    // agrees with the lines that follow it.
    t.Rows = { "0.5", "2", "" };
    const std::string text = ModelTimesText(t);
    EXPECT_EQ(text, " .5  10  3 \r\n 3 \r\n .5\r\n 2\r\n 0\r\n");

    // The model's own file comes first. The application folder is asked only once that file is
    // gone, and with neither file present the result is empty.
    const auto own = LoadModelTimes(f.model.path(), f.app.path());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Rows, (std::vector<std::string> { "0.1", "1", "10" }));
    std::filesystem::remove(f.model.path() + "runtime.am");
    EXPECT_FALSE(LoadModelTimes(f.model.path(), f.app.path()));
    f.app.Write("runtime.am", text);
    const auto fallback = LoadModelTimes(f.model.path(), f.app.path());
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->First, "0.5");
    EXPECT_EQ(fallback->Rows, (std::vector<std::string> { "0.5", "2", "0" }));
    // The file announces five million rows and holds one. This has to end in a file error, not in
    // a table filled up to the announced size.
    f.app.Write("runtime.am", " 1  10  2 \r\n 5000000 \r\n 1\r\n");
    EXPECT_THROW(LoadModelTimes(f.model.path(), f.app.path()), text::FileError);
}

TEST(WellSet, NewWellsCopyTheCurrentOne)
{
    ModelFixture f;
    WellSet set = LoadWellSet(f.model.path());
    // The second argument is the number of the well to copy from. The name is not copied but made
    // from the new number, here "4w".
    NewPumpingWell(set, 2, 1000, 500);
    const ArealModel& w = set.Wells;
    ASSERT_EQ(w.WellCount, 4);
    EXPECT_EQ(w.NameWell(4), "4w");
    EXPECT_EQ(w.XWell(4), 1000.0f);
    EXPECT_EQ(w.ColWell(4), 65280);
    EXPECT_EQ(w.TransparentWell(4), 1);
    EXPECT_EQ(w.RateWell(4), 500.0f);
    // Rates has an unused entry 0 so that it can be indexed by well number; four wells need five
    // entries.
    ASSERT_EQ(set.Rates.size(), 5u);

    ArealModel obs;
    obs.WellCount = 1;
    obs.ZWell.Redim(1);
    obs.LWell.Redim(1);
    obs.ZWell2.Redim(1);
    obs.LWell2.Redim(1);
    obs.ZWell2(1) = 7;
    obs.LWell2(1) = 3;
    // With no observation well to copy (0), the first one takes its depth 7 and length 3 from
    // pumping well 1. Its depth is then changed to 9, so the 9 found in the second well shows that
    // it was copied from the first observation well, while the 3 has been handed on through both.
    NewObsWell(obs, 0, 5, 6);
    obs.ColObsWell(1) = 255;
    obs.ZObsWell2(1) = 9;
    NewObsWell(obs, 1, 7, 8);
    EXPECT_EQ(obs.NameObsWell(2), "2p");
    EXPECT_EQ(obs.ColObsWell(2), 255);
    EXPECT_EQ(obs.ZObsWell2(2), 9.0f);
    EXPECT_EQ(obs.LObsWell2(2), 3.0f);
}

TEST(WellSet, DeletingAMiddleWellShiftsItsFieldsAndRateFilesOnApply)
{
    ModelFixture f;
    // Well 2 has no rate file, so after its deletion the text of "3.amr" has to move to "2.amr"
    // and the old name has to disappear. A file left behind would belong to whichever well became
    // number 3 later.
    f.model.Write("1.amr", " 1 \r\n 100  1\r\n");
    f.model.Write("3.amr", " 1 \r\n 300  3\r\n");
    f.model.Write("well2.am", " 1  2\r\n 3  4\r\n 5  6\r\n");
    WellSet set = LoadWellSet(f.model.path());
    const ModelTimes times = *LoadModelTimes(f.model.path(), f.app.path());
    DeletePumpingWell(set, 2);
    ASSERT_EQ(set.Wells.WellCount, 2);
    // Every field array has to close the gap together. If one were missed, the former third well
    // would carry a value of the deleted one, such as the 3 and 4 from the second line of
    // "well2.am".
    EXPECT_EQ(set.Wells.NameWell(2), "3w");
    EXPECT_EQ(set.Wells.RwWell(2), 0.2f);
    EXPECT_EQ(set.Wells.VarRateWell(2), 1);
    EXPECT_EQ(set.Wells.ZWell2(2), 5.0f);
    EXPECT_EQ(set.Wells.LWell2(2), 6.0f);
    // Nothing changes before Apply.
    EXPECT_TRUE(f.model.Exists("3.amr"));
    Commit(f.model.path(), set, times);
    MarkApplied(set);
    EXPECT_EQ(f.model.Read("1.amr"), " 1 \r\n 100  1\r\n");
    EXPECT_EQ(f.model.Read("2.amr"), " 1 \r\n 300  3\r\n");
    EXPECT_FALSE(f.model.Exists("3.amr"));
    EXPECT_EQ(f.model.Read("well2.am"), " 1  2\r\n 5  6\r\n");
    // The last well cannot go.
    DeletePumpingWell(set, 1);
    // The first of these calls leaves only the former third well; the second finds one well and
    // does nothing.
    DeletePumpingWell(set, 1);
    EXPECT_EQ(set.Wells.WellCount, 1);
    EXPECT_EQ(set.Wells.NameWell(1), "3w");
}

TEST(WellSet, ApplyRemovesTheObservationFilesWhenNoneIsLeft)
{
    ModelFixture f;
    WellSet set = LoadWellSet(f.model.path());
    DeleteObsWell(set.Wells, 1);
    EXPECT_EQ(set.Wells.ObsWellCount, 0);
    Commit(f.model.path(), set, *LoadModelTimes(f.model.path(), f.app.path()));
    EXPECT_FALSE(f.model.Exists("obswell.am"));
    EXPECT_FALSE(f.model.Exists("obswell2.am"));
    // Applying again with no observation file is no fault.
    Commit(f.model.path(), set, *LoadModelTimes(f.model.path(), f.app.path()));
}

TEST(WellSet, UnchangedApplyRewritesTheFilesAsTheyWere)
{
    ModelFixture f;
    // Reading and writing must be exact inverses down to blanks and number format, or an Apply
    // without edits would alter the model's files.
    const auto before = f.Snapshot();
    WellSet set = LoadWellSet(f.model.path());
    Commit(f.model.path(), set, *LoadModelTimes(f.model.path(), f.app.path()));
    EXPECT_EQ(f.Snapshot(), before);
}

TEST(WellSet, ReadOnlyFileStopsApplyAndLeavesEveryFile)
{
    ModelFixture f;
    f.model.Write("2.amr", " 1 \r\n 5  1\r\n");
    WellSet set = LoadWellSet(f.model.path());
    // Deleting well 1 renumbers the rate file, and the new observation well changes further files.
    // The commit therefore has other work besides "well2.am" that it could leave half done.
    DeletePumpingWell(set, 1);
    NewObsWell(set.Wells, 1, 1, 1);
    // On POSIX systems a rename over a file needs write access to the folder, not to the file, so
    // replacing by rename would not be stopped by these permissions alone.
    std::filesystem::permissions(f.model.path() + "well2.am",
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read
            | std::filesystem::perms::others_read);
    const auto before = f.Snapshot();
    try {
        Commit(f.model.path(), set, *LoadModelTimes(f.model.path(), f.app.path()));
        FAIL() << "a read-only file was replaced";
    } catch (const text::FileError& e) {
        EXPECT_NE(e.file().find("well2.am"), std::string::npos);
        EXPECT_EQ(e.kind(), text::FileError::Kind::Unwritable);
    }
    // The comparison covers the whole folder, so a file already written, renamed or removed before
    // the refusal would show up here.
    EXPECT_EQ(f.Snapshot(), before);
}

TEST(WellSet, DistancesAndTheBoundaryLine)
{
    ModelFixture f;
    WellSet set = LoadWellSet(f.model.path());
    const ArealModel& w = set.Wells;
    // The distance from a well to its own centre comes out as 0.10, not 0.
    EXPECT_EQ(DistanceText(WellDistance(w, 1, w.XWell(1), w.YWell(1))), "0.10");
    EXPECT_EQ(DistanceText(WellDistance(w, 1, 800, 700)), "500.00");
    ArealModel m;
    m.XBound1 = 0;
    m.YBound1 = 0;
    m.XBound2 = 0;
    m.YBound2 = 10;
    // Both boundary points have x = 0, so a slope taken as dy / dx would divide by zero. The
    // second line is y = x, whose distance from (10, 0) is 10 / sqrt(2) = sqrt(50).
    EXPECT_DOUBLE_EQ(DistPointLine(m, 3, 4), 3.0);
    m.XBound2 = 10;
    m.YBound2 = 10;
    EXPECT_NEAR(DistPointLine(m, 10, 0), std::sqrt(50.0), 1e-12);
}

TEST(WellSet, LayerButtonsBySchemeKey)
{
    // The layers are 10, 30 and 20 thick, 60 together, and the second is marked as the aquifer by
    // its last number.
    const std::string layers = " 100  50  60 \r\n 40 \r\n 16777215 \r\n 10  1  0 \r\n"
                               " 30  2  1 \r\n 20  3  0 \r\n 0  0  0 \r\n 0  0  0 \r\n 0 \r\n";
    struct Case
    {
        const char* key;
        bool obs;
        std::optional<std::pair<float, float>> screen;
    };
    // Each pair is the middle and the length of the screen. The full thickness gives 60 / 2 = 30
    // and 60; the unconfined case fills the lower 40, so its middle is 60 - 40 / 2 = 40. The leaky
    // line takes the third layer, 10 + 30 + 20 / 2 = 50, and the observation well the aquifer, 10
    // + 30 / 2 = 25.
    const Case cases[] = {
        { "Line-II-II", false, std::pair { 30.0f, 60.0f } },
        { "Unconf", false, std::pair { 40.0f, 40.0f } },
        // The leaky line's screen is the number after five text fields (whole lines here).
        { "LeakyLine", false, std::pair { 50.0f, 20.0f } },
        { "LeakyCapasity", true, std::pair { 25.0f, 30.0f } },
        { "LeakyCapasity", false, std::nullopt },
        { "Theis", true, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerScreen(c.key, c.obs, 60, 40, layers), c.screen) << c.key;
    // Pumping and observation wells are asked about separately, because a scheme can offer depths
    // for one kind and not for the other.
    EXPECT_TRUE(PumpDepthScheme("LeakyLine"));
    EXPECT_FALSE(PumpDepthScheme("Multilayers2"));
    EXPECT_TRUE(ObsDepthScheme("Multilayers2"));
    EXPECT_FALSE(ObsDepthScheme("Theis"));
}
