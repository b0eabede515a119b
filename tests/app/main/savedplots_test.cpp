// Saved plots: the state files byte for byte and back, the snapshot of a test folder, its
// restoring (whole or not at all), and the calculated curves of a saved "calc.tm".
#include "app/main/history.h"
#include "app/main/plotlist.h"
#include "app/main/savedplots.h"
#include "app/main/startup.h"
#include "app/plot/axislayout.h"
#include "app/plot/axisrecord.h"
#include "core/testdata/loader.h"
#include "tests/support/testfolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace quelmora;
using namespace quelmora::savedplots;
using quelmora::testing::TempFolder;
using quelmora::testing::WriteFixTest;

namespace {

namespace fs = std::filesystem;

// The values differ from one another and include a text with a line break, an empty text, an
// alignment and a colour, so a round trip that drops or swaps one of them no longer compares
// equal.
PlotPictureState Picture()
{
    PlotPictureState p;
    p.Axis = { "0", "2", "0.5", "-0.1", "1.6", "0.25" };
    p.Titles[0].Text = "s - lg(t)";
    p.Titles[1].Text = "lg(t)";
    p.Titles[2].Text = "s";
    p.Titles[0].Look.Alignment = 2;
    // The state files end their own lines with CR LF too, so this label shows that a line break
    // inside a text does not end the text.
    p.Labels.push_back({ true, 1500, 300, "T = 10\r\nS = 1E-04", {} });
    p.Labels.push_back({ false, 0, 45, "", {} });
    p.Labels[0].Look.ForeColor = 255;
    return p;
}

// Gives each test a loaded session over two temporary folders: one holds the test's tables and
// header, the other stands for the program folder with its settings. Tests copy the session before
// changing it when they need the loaded state again.
class SavedPlotFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order counts: the test's files and the folder names must be in place before
        // LoadTestData, which gets nothing but the session to find them by.
        WriteFixTest(test);
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Folders.TestName = "fix";
        LoadTestData(s);
        // Only these two settings exist at first, so a save also meets settings files that are
        // absent. Their contents let a later restore be told from a file left as it was.
        app.Write("lang.opn", "0\r\n");
        app.Write("prefer.opn", "saved\r\n");
    }
    // Path of a file in the memory folder of the plot "pump1". MemoryFolder ends its result with a
    // separator, so the name is simply appended; without a name the folder itself results.
    std::string Memory(const std::string& name = {}) const
    {
        return MemoryFolder(test.path(), "pump1") + name;
    }

    TempFolder test, app;
    Session s;
};

} // namespace

TEST(SavedPlotState, FilesByteForByte)
{
    // The expected texts fix the number format: a blank stands where a minus would, the zero
    // before the decimal point is dropped, and an unquoted number is followed by a blank.
    TestData t;
    t.ObsCount = 3;
    t.TimeCount = 1;
    t.ObsNames.Redim(3);
    t.ObsNamesShown.Redim(3);
    for (int j = 1; j <= 3; ++j)
        t.ObsNames(j) = "W" + std::to_string(j);
    // Index 2 is left unset, so the middle well has no shown name and gives the 0 between the two
    // 1s.
    t.ObsNamesShown(1) = "W1";
    t.ObsNamesShown(3) = "W3";
    EXPECT_EQ(WellSelectionText(t.ObsNames, t.ObsNamesShown, 3), " 1 \r\n 0 \r\n 1 \r\n");

    t.ObsCount = 2;
    // The first index is the well, the second the time. One time gives one line with a number per
    // well; the two blanks between 1 and 0 are the trailing one of the first number and the sign
    // place of the second.
    t.PointFlags.Redim(2, 1);
    t.PointFlags(1, 1) = 1;
    EXPECT_EQ(PointFlagsText(t), " 1  0 \r\n");

    t.ObsCount = 0;
    t.Thickness = 0.25f;
    t.InitialHead = -2.0f;
    const auto copies = TestCopiesTexts(t);
    ASSERT_EQ(copies[0].first, "cTest.s");
    // The 19 characters are the first two lines with their ends: 8 for the thickness and 11 for
    // the line that starts with the initial head. The minus of -2 takes the place of the blank
    // seen before .25 and 0.
    EXPECT_EQ(copies[0].second.substr(0, 19), "\" .25\"\r\n\"-2\",\" 0\"\r\n");

    // "cLastDd.s": one line per pumping well, by index from the drawdowns at the end of
    // pumping, 0 where that index holds none.
    t.EndDrawdowns.Redim(2);
    t.EndDrawdowns(1) = 0.5f;
    t.EndDrawdowns(2) = 1.25f;
    // With one pump the second drawdown, 1.25, is not written. With three, index 3 lies past the
    // two stored values and its line reads 0.
    for (const auto& [pumps, expected] : std::vector<std::pair<int, std::string>> {
             { 1, "\" .5\"\r\n" }, { 3, "\" .5\"\r\n\" 1.25\"\r\n\" 0\"\r\n" } }) {
        t.PumpCount = pumps;
        // The per-pump arrays follow PumpCount, while EndDrawdowns keeps its two entries; that
        // mismatch is what the two cases exercise.
        t.Rates.Redim(pumps);
        t.ConstHeadDrawdowns.Redim(pumps);
        t.PumpBoundDist.Redim(pumps);
        t.PumpScreenDepth.Redim(pumps);
        t.PumpBoundDist2.Redim(pumps);
        t.PumpScreenLength.Redim(pumps);
        t.WellRadii.Redim(pumps);
        EXPECT_EQ(TestCopiesTexts(t).back(), std::make_pair(std::string("cLastDd.s"), expected))
            << pumps;
    }

    AnalysisSelection a;
    a.SchemeKey = "Theis-I";
    a.BoundaryPosition = "TB";
    a.SchemeVariant = 2;
    // The plot name was not set above, so the third line shows the default of a new selection. The
    // variant is a bare number, while the three texts before it are quoted.
    EXPECT_EQ(SchemeStateText(a), "\"Theis-I\"\r\n\"TB\"\r\n\"s - lg(t)\"\r\n 2 \r\n");
    EXPECT_EQ(AxisStateText({ "1", "2", "3", "4", "5", "6" }),
        "\"1\",\"2\",\"3\"\r\n\"4\",\"5\",\"6\"\r\n");
}

TEST_F(SavedPlotFolder, StateFilesRoundTripAndReplayOverTheReopenedTest)
{
    // The changes go into a copy, so s keeps the state as loaded and can play the reopened test
    // several times below.
    Session saved = s;
    TestData& t = saved.Test;
    // An empty shown name marks a well as switched off, for observation and pumping wells alike; a
    // shown time of 0 does the same for a time.
    t.ObsNamesShown(2) = "";
    t.PumpNamesShown(1) = "";
    t.TimesShown(2) = t.Times(2);
    t.TimesShown(3) = 0.0f;
    t.PointFlags(2, 1) = 0;
    t.Thickness = 0.25f;
    t.WedgeAngle = 30.0f;
    t.Distances(1, 2) = 33.5f;
    t.VerticalOffsets(1, 1) = -1.5f;
    t.WellRadii(3) = 0.07f;
    t.EndDrawdowns(1) = 0.8f;
    saved.Analysis.SchemeKey = "Leaky";
    saved.Analysis.PlotName = "lg(s) - lg(t)";
    saved.Analysis.SchemeVariant = 3;
    fs::create_directories(app.path() + "m");
    WriteStateFiles(app.path() + "m/", saved, Picture());

    EXPECT_EQ(ReadPictureState(app.path() + "m/"), Picture());
    // Starts from the unchanged session, so the changed values checked below can only have come
    // from the files.
    Session reopened = s;
    // Reading and applying are separate steps: if ReadTestState throws, ApplyTestState is never
    // entered. The reader is handed the reopened test because the files are checked against its
    // counts.
    ApplyTestState(ReadTestState(app.path() + "m/", reopened.Test), reopened);
    const TestData& r = reopened.Test;
    EXPECT_EQ(r.ObsNamesShown(1), "W1");
    EXPECT_EQ(r.ObsNamesShown(2), "");
    EXPECT_EQ(r.PumpNamesShown(1), "");
    // The shown time comes back as the time itself, 10, the second of the fixture's times 1, 10
    // and 100.
    EXPECT_EQ(r.TimesShown(2), 10.0f);
    EXPECT_EQ(r.TimesShown(3), 0.0f);
    EXPECT_EQ(r.PointFlags(2, 1), 0);
    EXPECT_EQ(r.PointFlags(1, 1), 1);
    EXPECT_EQ(r.Thickness, 0.25f);
    EXPECT_EQ(r.WedgeAngle, 30.0f);
    EXPECT_EQ(r.Distances(1, 2), 33.5f);
    EXPECT_EQ(r.VerticalOffsets(1, 1), -1.5f);
    EXPECT_EQ(r.WellRadii(3), 0.07f);
    EXPECT_EQ(r.EndDrawdowns(1), 0.8f);
    EXPECT_EQ(reopened.Analysis.SchemeKey, "Leaky");
    EXPECT_EQ(reopened.Analysis.PlotName, "lg(s) - lg(t)");
    EXPECT_EQ(reopened.Analysis.SchemeVariant, 3);

    // A "cTest.s" of four lines keeps the reopened wedge angle; "cLastDd.s" may be shorter.
    app.Write("m/cTest.s", "\" 5\"\r\n\" 0\",\" 0\"\r\n\" 0\",\" 0\",\" 0\"\r\n\" 0\"\r\n");
    app.Write("m/cLastDd.s", "\" .5\"\r\n");
    Session again = s;
    // 12 is neither the 30 saved earlier nor one of the zeros in the short file, so finding it
    // again shows that it was left alone.
    again.Test.WedgeAngle = 12.0f;
    ApplyTestState(ReadTestState(app.path() + "m/", again.Test), again);
    EXPECT_EQ(again.Test.Thickness, 5.0f);
    EXPECT_EQ(again.Test.WedgeAngle, 12.0f);
    EXPECT_EQ(again.Test.EndDrawdowns(1), 0.5f);

    // A variant beyond the whole numbers of the scheme is refused, not wrapped.
    app.Write("m/schema.s", "\"Theis\"\r\n\"TB\"\r\n\"s - lg(t)\"\r\n 8.9E+10 \r\n");
    // 8.9E+10 is far above 2147483647, the largest 32-bit int, so a plain conversion could not
    // hold it.
    EXPECT_THROW(ReadTestState(app.path() + "m/", s.Test), text::FileError);
    app.Write("m/schema.s", "\"Theis\"\r\n\"TB\"\r\n\"s - lg(t)\"\r\n 2.5 \r\n");
    // A fraction is accepted and becomes 2, not 3.
    EXPECT_EQ(ReadTestState(app.path() + "m/", s.Test).SchemeVariant, 2);

    // A file shorter than the test's counts is refused, naming it.
    app.Write("m/time.s", " 1 \r\n 1 \r\n");
    // Caught by hand instead of with EXPECT_THROW, because the file named in the exception is
    // checked as well.
    try {
        ReadTestState(app.path() + "m/", s.Test);
        ADD_FAILURE() << "a short time.s was accepted";
    } catch (const text::FileError& e) {
        EXPECT_NE(e.file().find("time.s"), std::string::npos);
    }
}

TEST_F(SavedPlotFolder, SnapshotLayoutAndRestoringTheSettings)
{
    // A block of calculated points is a quoted header line, one line per point and a closing "/,
    // /" line.
    app.Write("calc.tm", "\"x_Line\",\"y_Line\"\r\n0,1\r\n2,2\r\n/, /\r\n");
    SavePlotToFolder(s, "pump1", Picture());
    const std::string snap = SnapshotFolder(test.path(), "pump1");
    // The tables lie directly in the snapshot folder. The header lies there too, under the bare
    // test name without ".oat"; the state files and settings go into the memory folder below.
    for (const char* name : { "type.at", "dd_p.at", "q.at", "width.at", "fix" })
        EXPECT_TRUE(fs::exists(snap + name)) << name;
    EXPECT_FALSE(fs::exists(snap + "fix.oat"));
    for (const char* name : { "prefer.opn", "lang.opn", "calc.tm", "axis.s", "schema.s", "well.s",
             "wellc.s", "time.s", "s.s", "cTest.s", "cRate.s", "cDist.s", "cLevel.s", "cWdata.s",
             "cLastDd.s", "title.s", "text.s" })
        EXPECT_TRUE(fs::exists(Memory(name))) << name;
    // Settings the program folder lacks are left out, not a failure.
    EXPECT_FALSE(fs::exists(Memory("afont.opn")));
    EXPECT_FALSE(fs::exists(Memory("calcparam.tm")));
    // Hidden from the file managers, and still writable.
    EXPECT_EQ(test.Read(".hidden"), "pump1_QuelmoraPlot\n");
    // Without the owner's write permission on the folder, its entries could not be replaced by the
    // next save or removed by the deletion at the end.
    EXPECT_TRUE((fs::status(snap).permissions() & fs::perms::owner_write) != fs::perms::none);

    // Saving again without "calc.tm" replaces the snapshot whole.
    fs::remove(app.path() + "calc.tm");
    app.Write("calcparam.tm", "#1: straight-line\r\n");
    SavePlotToFolder(s, "pump1", Picture());
    // A save that merged into the old folder would still show the "calc.tm" of the first save
    // here.
    EXPECT_FALSE(fs::exists(Memory("calc.tm")));
    // The second save must not add the same name to the list again.
    EXPECT_EQ(test.Read(".hidden"), "pump1_QuelmoraPlot\n");

    // Restoring: the tables and header come back, the language never does.
    test.Write("dd_p.at", " 1  9  9\r\n 10  9  9\r\n 100  9  9\r\n");
    test.Write("fix.oat", "changed");
    app.Write("lang.opn", "1\r\n");
    app.Write("prefer.opn", "changed\r\n");
    app.Write("calc.tm", "left from another plot");
    // The returned state is dropped here, since only the files on disk are checked; a caller that
    // wants the selections back applies it to the session after reloading the test.
    LoadPlotFromFolder(s, "pump1");
    EXPECT_EQ(test.Read("dd_p.at"), " 1  .5  .25\r\n 10  1  1E-30\r\n 100  1.5  .75\r\n");
    EXPECT_EQ(test.Read("fix.oat").substr(0, 11), "\"Fixture\"\r\n");
    EXPECT_FALSE(test.Exists("fix")) << "the header comes back under its own name";
    EXPECT_EQ(app.Read("prefer.opn"), "saved\r\n");
    EXPECT_EQ(app.Read("lang.opn"), "1\r\n");
    // False means that the snapshot holds no calculated curves. The "calc.tm" left in the program
    // folder is removed in that case, as otherwise the curves of another plot would be drawn on
    // this one.
    EXPECT_FALSE(RestoreCalcFiles(s, "pump1"));
    EXPECT_FALSE(app.Exists("calc.tm"));
    EXPECT_EQ(app.Read("calcparam.tm"), "#1: straight-line\r\n");

    // Deletion takes the name with its ".sat" extension, as SavedPlotNames lists it, while saving
    // and loading take the bare plot name. The snapshot folder and its line in ".hidden" go
    // together.
    DeleteSavedPlot(test.path(), "pump1.sat");
    EXPECT_FALSE(fs::exists(snap));
    EXPECT_EQ(test.Read(".hidden"), "");
    DeleteSavedPlot(test.path(), "pump1.sat"); // already gone: no failure
}

TEST_F(SavedPlotFolder, IncompleteSnapshotChangesNothing)
{
    SavePlotToFolder(s, "pump1", Picture());
    test.Write("dd_p.at", " 1  9  9\r\n 10  9  9\r\n 100  9  9\r\n");
    app.Write("prefer.opn", "changed\r\n");
    // The three cases are a state file of the test, a file of the picture state and the header, so
    // a gap in any of these groups must stop the restore.
    for (const char* broken : { "s.s", "text.s", "fix" }) {
        SCOPED_TRACE(broken);
        // Each round saves anew, because the round before deleted a file. Otherwise two files
        // would be missing and the error might name the earlier one.
        SavePlotToFolder(s, "pump1", Picture());
        // The header lies in the snapshot folder itself, the other two in its memory folder.
        const std::string path = std::string(broken) == "fix"
            ? SnapshotFolder(test.path(), "pump1") + broken
            : Memory(broken);
        fs::remove(path);
        try {
            LoadPlotFromFolder(s, "pump1");
            ADD_FAILURE() << "restored without " << broken;
        } catch (const text::FileError& e) {
            // The error must name the missing file, not just report that the restore failed.
            EXPECT_NE(e.file().find(broken), std::string::npos) << e.file();
        }
        EXPECT_EQ(test.Read("dd_p.at"), " 1  9  9\r\n 10  9  9\r\n 100  9  9\r\n");
        EXPECT_EQ(app.Read("prefer.opn"), "changed\r\n");
        for (const auto& e : fs::directory_iterator(test.path()))
            EXPECT_EQ(e.path().string().find(".check"), std::string::npos)
                << "no staging folder left behind";
    }
}

TEST_F(SavedPlotFolder, FailedSaveKeepsTheEarlierSnapshot)
{
    SavePlotToFolder(s, "pump1", Picture());
    Session broken = s;
    // The session's data are still valid; only the header file cannot be found under this name, so
    // the save fails while copying files.
    broken.Folders.TestName = "absent"; // no header to copy
    EXPECT_THROW(SavePlotToFolder(broken, "pump1", Picture()), text::FileError);
    EXPECT_TRUE(fs::exists(Memory("s.s")));
    // The ".new" folder would be what remains of a half-finished save; after the failure it must
    // be gone while the earlier snapshot stays.
    EXPECT_FALSE(fs::exists(test.path() + "pump1_QuelmoraPlot.new"));
    // Plots are listed by their ".sat" files, not by snapshot folders, so the existing snapshot of
    // "pump1" does not count.
    EXPECT_EQ(SavedPlotNames(test.path()).size(), 0u);
    test.Write("b.sat", "");
    test.Write("a.SAT", "");
    // The extension matches in either case, and the names come back sorted although "b.sat" was
    // written first.
    EXPECT_EQ(SavedPlotNames(test.path()), (std::vector<std::string> { "a.SAT", "b.sat" }));
}

TEST(SavedCalcCurves, BlocksTakeTheStyleOfTheirHeader)
{
    Array1D<std::string> obs(2);
    obs(1) = "W1";
    obs(2) = "W2";
    // One entry per observation well in the order of obs; an empty entry is a well without a style
    // of its own.
    const std::vector<std::optional<CurveStyle>> wells { CurveStyle { 3, 255 }, std::nullopt };
    const CurveStyle line { 2, 0xFF00 }, type { 4, 0xFF0000 };
    const auto read
        = [&](const std::string& text) { return ReadCalcCurves(text, obs, wells, line, type); };

    // A bisect block only names the method and yields no curve, although it holds two points.
    const CalcCurves bisect = read("\"X_bisect\",\"Y_bisect\"\r\n0,0\r\n1,1\r\n/, /\r\n");
    EXPECT_EQ(bisect.MethodName, "Bisect");
    EXPECT_TRUE(bisect.Blocks.empty());

    // Six blocks, one for each way a header can pick a style. The third has no points and still
    // counts as a block.
    const CalcCurves c = read("\"Xcalc_W1\",\"Ycalc_W1\"\r\n0,1\r\n1,2\r\n/, /\r\n"
                              "\"Xcalc_W9\",\"Ycalc_W9\"\r\n0,1\r\n/, /\r\n"
                              "\"Xcalc\",\"Ycalc\"\r\n/, /\r\n"
                              "\"x_Type\",\"y_Type\"\r\n5,6\r\n/, /\r\n"
                              "\"x_other\",\"y_other\"\r\n7,8\r\n/, /\r\n"
                              "\"x_HLin\",\"y_HLin\"\r\n0,1\r\n/, /\r\n");
    ASSERT_EQ(c.Blocks.size(), 6u);
    // In block order: W1 takes its own style; W9 is not among the wells and gets width 1, colour
    // 0; a header without a well gets width 0; "x_Type" and the unknown "x_other" both take the
    // type-curve style; "x_HLin" takes the line style.
    const std::pair<int, int32_t> styles[]
        = { { 3, 255 }, { 1, 0 }, { 0, 0 }, { 4, 0xFF0000 }, { 4, 0xFF0000 }, { 2, 0xFF00 } };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c.Blocks[i].Style.Width, styles[i].first) << i;
        EXPECT_EQ(c.Blocks[i].Style.Color, styles[i].second) << i;
    }
    EXPECT_EQ(c.Blocks[0].Points, (std::vector<std::pair<float, float>> { { 0, 1 }, { 1, 2 } }));
    // The header says "HLin" but the method is named "HLine"; the blocks ahead of it do not stand
    // in the way.
    EXPECT_EQ(c.MethodName, "HLine");
    EXPECT_EQ(read("\"x_Line\",\"y_Line\"\r\n1,2\r\n/, /\r\n").MethodName, "Line");
    // Empty text is no error: it gives curves without a method name.
    EXPECT_FALSE(read("").MethodName);
    // A point that is not a number is refused, not skipped.
    EXPECT_THROW(read("\"x_Line\",\"y_Line\"\r\nq,2\r\n/, /\r\n"), text::FileError);
}

// The lines of a description file, without their line ends.
std::vector<std::string> DescriptionLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(text::ReadTextFile(file.string()));
    for (std::string line; std::getline(in, line);) {
        // std::getline removes only the LF, so the CR of a CR LF pair is cut here; with it the
        // whole-line comparisons below would fail. A final line end adds no empty entry, which
        // matters because the number of lines is checked.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Returns what follows the first ": ", so "Plot: s - lg(t)" gives "s - lg(t)". A line without that
// separator gives an empty text.
std::string AfterColon(const std::string& line)
{
    const size_t at = line.find(": ");
    return at == std::string::npos ? std::string() : line.substr(at + 2);
}

// The sample tests shipped beside the programs: every sample folder the start-up hides is
// shipped, has its description beside it and restores over a copy of its test: the reopened
// test has the treatment, plot kind and wells the description names, the plot choice offers and
// selects that kind, and the calculated curves come back with the method the description names.
TEST(ShippedSamplePlots, EachRestoresAndIsHidden)
{
    const fs::path resources(QUELMORA_RESOURCES);
    // Shared by all samples: it collects the folder names for the hiding step at the end and
    // receives the calculated curves of each plot in turn.
    TempFolder app;
    std::vector<std::string> shipped;
    for (const auto& sample : fs::directory_iterator(resources)) {
        if (!sample.is_directory() || sample.path().filename().string().rfind("sample", 0) != 0)
            continue;
        // The header is searched in a pass of its own, because directory iteration has no fixed
        // order and the snapshots below need the name.
        std::string testName;
        for (const auto& entry : fs::directory_iterator(sample.path()))
            if (entry.path().extension() == ".oat")
                testName = entry.path().stem().string();
        for (const auto& entry : fs::directory_iterator(sample.path())) {
            const std::string name = entry.path().filename().string();
            const std::string suffix = SnapshotSuffix;
            // The length test comes first: it keeps the subtraction below from wrapping around,
            // and it drops a folder named by the suffix alone, which would leave an empty plot
            // name.
            if (!entry.is_directory() || name.size() <= suffix.size()
                || name.substr(name.size() - suffix.size()) != suffix)
                continue;
            const std::string relative = sample.path().filename().string() + "/" + name;
            shipped.push_back(relative);
            // Empty folders of the same names stand in for an installed program folder, so that
            // HideSamplePlotFolders has something to work on later.
            fs::create_directories(app.path() + relative);
            const std::string base = name.substr(0, name.size() - suffix.size());
            SCOPED_TRACE(relative);
            ASSERT_FALSE(testName.empty());
            EXPECT_NE(std::find(SamplePlotFolders().begin(), SamplePlotFolders().end(), relative),
                SamplePlotFolders().end());
            const fs::path description = sample.path() / (base + DescriptionExtension);
            ASSERT_TRUE(fs::exists(description));
            const std::vector<std::string> lines = DescriptionLines(description);
            ASSERT_GE(lines.size(), 5u);
            // The English descriptions are those of the "_e" plots.
            const bool english = base.size() > 2 && base.substr(base.size() - 2) == "_e";
            EXPECT_EQ(lines[3].rfind(english ? "Plot: " : "График: ", 0), 0u);

            TempFolder test;
            // Restoring overwrites tables and the header, so it runs on a copy and the shipped
            // sample stays unchanged.
            fs::copy(sample.path(), test.path(), fs::copy_options::recursive);
            Session s;
            s.Folders.AppFolder = app.path();
            s.Folders.TestFolder = test.path();
            s.Folders.TestName = testName;
            LoadTestData(s);
            SavedTestState state;
            ASSERT_NO_THROW(state = LoadPlotFromFolder(s, base));
            // The restore has just rewritten the files on disk, so the test is loaded a second
            // time. The state is applied after that, since it has to lie over the freshly loaded
            // data.
            LoadTestData(s);
            ApplyTestState(state, s);
            EXPECT_EQ(history::TreatmentText(s.Test.Treatment, english), lines[2]);
            EXPECT_EQ(s.Analysis.PlotName, AfterColon(lines[3]));
            std::string wells;
            for (int j = 1; j <= s.Test.ObsCount; ++j)
                if (s.Test.ObsNamesShown(j) == s.Test.ObsNames(j))
                    wells += (wells.empty() ? "" : ", ") + s.Test.ObsNames(j);
            EXPECT_EQ(wells, AfterColon(lines[4]));
            const PlotList offered
                = BuildPlotList(PlotListInputsFrom(s, fs::exists(test.path() + "dq.at")), 15);
            // A negative selection must stop the test here: converted to size_t below, it would
            // index far outside the options.
            ASSERT_GE(offered.Selected, 0);
            EXPECT_TRUE(offered.Options[static_cast<size_t>(offered.Selected)].Enabled);
            EXPECT_NO_THROW(ReadPictureState(MemoryFolder(test.path(), base)));

            // A method line is written exactly when the plot was saved with calculated curves.
            const bool calculated = RestoreCalcFiles(s, base);
            EXPECT_EQ(calculated, lines.size() >= 6);
            if (!calculated)
                continue;
            // The styles are left empty, because only the method and the number of points are
            // checked.
            const CalcCurves curves
                = ReadCalcCurves(text::ReadTextFile(app.path() + "calc.tm"), s.Test.ObsNames,
                    std::vector<std::optional<CurveStyle>>(static_cast<size_t>(s.Test.ObsCount)),
                    {}, {});
            ASSERT_TRUE(curves.MethodName);
            std::string words;
            history::MethodWords(*curves.MethodName, english, words);
            EXPECT_EQ(lines[5], (english ? "Method: " : "Способ обработки: ") + words);
            ASSERT_FALSE(curves.Blocks.empty());
            for (const CalcBlock& block : curves.Blocks)
                EXPECT_GE(block.Points.size(), 2u);
            EXPECT_TRUE(fs::exists(app.path() + "calcparam.tm"));
        }
    }
    // The other direction of the check made inside the loop: together they show that the hidden
    // list and the shipped folders name the same set.
    for (const std::string& relative : SamplePlotFolders())
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), relative), shipped.end())
            << relative << " is not shipped";
    HideSamplePlotFolders(app.path());
    for (const std::string& relative : shipped) {
        // The path splits at its first slash: the part before it is the sample folder that holds
        // the ".hidden" file, the rest is the line expected in it.
        const std::string folder = relative.substr(0, relative.find('/'));
        EXPECT_NE(app.Read(folder + "/.hidden").find(relative.substr(folder.size() + 1) + "\n"),
            std::string::npos)
            << relative;
    }
}

namespace {

// The labels of a linear axis of the plot area, every tick from its minimum to its maximum, as
// the plot window prints them with the saved limits and the restored "Decimal digits".
std::vector<std::string> TickLabels(bool xAxis, const AxisTexts& axis, const plot::AxisRecord& r)
{
    const auto value = [](const std::string& t) { return static_cast<float>(plot::BoxValue(t)); };
    plot::PlotFrame frame;
    frame.Xmin = value(axis.MinX);
    frame.Xmax = value(axis.MaxX);
    frame.dX = value(axis.dX);
    frame.Ymin = value(axis.MinY);
    frame.Ymax = value(axis.MaxY);
    frame.dY = value(axis.dY);
    plot::AxisSettings settings;
    settings.DigitX = r.DigitX;
    settings.DigitY = r.DigitY;
    // The record stores fixed notation and the settings store exponent notation, so the flag is
    // inverted.
    settings.ExpX = !r.FixedNotationX;
    settings.ExpY = !r.FixedNotationY;
    // Pictures wide enough that every label of X is printed.
    const plot::AxisPictureSizes sizes { 1e6, 1e6, 1e6, 50, 50, 50, 100, 1e6, 100, 50 };
    // Picture units per axis unit. Minimum and maximum must differ, or there is no finite scale.
    frame.kx = sizes.GWidth / (frame.Xmax - frame.Xmin);
    frame.ky = sizes.GHeight / (frame.Ymax - frame.Ymin);
    // Stands in for a font: each character is one unit wide, so the layout does not depend on
    // installed fonts.
    const auto measure = [](plot::AxisPicture, std::string_view text) {
        return plot::TextExtent { static_cast<double>(text.size()), 10 };
    };
    const plot::AxisLayout layout = xAxis ? plot::DrawAxisX(frame, settings, sizes, measure)
                                          : plot::DrawAxisY(frame, settings, sizes, measure);
    std::vector<std::string> labels;
    for (const plot::AxisLabel& label : layout.Labels)
        labels.push_back(label.Text);
    return labels;
}

} // namespace

// Each shipped plot brings back the decimals its axes need: no two neighbouring tick labels read
// alike (0.001 .. 0.008 at two decimals would all read "0.00").
TEST(ShippedSamplePlots, NeighbouringTickLabelsDiffer)
{
    const fs::path resources(QUELMORA_RESOURCES);
    // Counted so that an emptied list of samples cannot pass by never entering the loop.
    size_t plots = 0;
    for (const std::string& relative : SamplePlotFolders()) {
        SCOPED_TRACE(relative);
        // Read straight from the resources, without a copy, because nothing is restored or written
        // here.
        const std::string memory = (resources / relative / MemoryFolderName).string() + "/";
        const AxisTexts axis = ReadPictureState(memory).Axis;
        plot::AxisRecord record; // without "axis.del" the plot keeps the settings it has
        if (fs::exists(memory + "axis.del"))
            plot::ReadAxisCancel(record, text::ReadTextFile(memory + "axis.del"));
        for (bool xAxis : { true, false }) {
            const std::vector<std::string> labels = TickLabels(xAxis, axis, record);
            std::string shown;
            for (const std::string& label : labels)
                shown += label + " ";
            // With fewer than two labels the comparison of neighbours below would pass without
            // comparing anything.
            ASSERT_GE(labels.size(), 2u) << shown;
            // adjacent_find returns the end when no two neighbours are equal; equal labels further
            // apart would not be noticed.
            EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end())
                << (xAxis ? "X: " : "Y: ") << shown;
        }
        ++plots;
    }
    EXPECT_GE(plots, 8u);
}
