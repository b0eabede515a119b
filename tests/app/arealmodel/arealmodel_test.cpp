/*
 * Checks how an areal model is read from its folder of text files, edited in memory and written
 * back. LoadModel gathers the files into an ArealModel, edits such as AddWellAt and DeleteSelWell
 * change that object, and CommitModelFiles applies a list of file changes together or not at all.
 * Most tests build a ModelFixture, whose temporary model, application and resource folders are
 * used for one case, and then compare loaded values or whole folder snapshots. Exact bytes matter
 * here, because the well files must come back unchanged after a load and a save.
 */
#include "app/arealmodel/amodelparams.h"
#include "app/arealmodel/arealmodel.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "modelfixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

using testing::ModelFixture;

// Passes the three folders in the order LoadModel expects: the model, the application settings and
// the shipped resources from which missing settings are seeded.
ArealModel Load(const ModelFixture& f)
{
    return LoadModel(f.model.path(), f.app.path(), f.resources.path());
}

// The expected text fixes the number format as well as the order: lines end in CR LF, a number has
// a blank in front, and a fraction below one has no leading zero, so 0.1 is written " .1".
TEST(ModelFiles, WellFileOfOneWellIsWrittenByteForByteAndReadsBack)
{
    ArealModel m;
    m.WellCount = 0;
    AddWellAt(m, 500, 300); // grows every table to one well
    m.NameWell(1) = "1w";
    m.ZWell(1) = 22.5f;
    m.LWell(1) = 45;
    m.ColWell(1) = 255;
    m.RwWell(1) = 0.1f;
    m.RateWell(1) = 1000;
    m.ZWell2(1) = 22.5f;
    m.LWell2(1) = 45;
    EXPECT_EQ(
        WellFileText(m), " 1 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n 0 \r\n");
    // The second screen of each well goes into a file of its own, one line per well with centre
    // and length.
    EXPECT_EQ(Well2FileText(m), " 22.5  45\r\n");

    ModelFixture f;
    WriteWellFiles(m, f.model.path());
    // Reading starts from an empty model, so every table must be sized from the count in the file.
    ArealModel back;
    ReadWellFiles(back, f.model.path());
    ASSERT_EQ(back.WellCount, 1);
    EXPECT_EQ(back.NameWell(1), "1w");
    EXPECT_EQ(back.XWell, m.XWell);
    EXPECT_EQ(back.YWell, m.YWell);
    EXPECT_EQ(back.ColWell, m.ColWell);
    EXPECT_EQ(back.RwWell, m.RwWell);
    EXPECT_EQ(back.RateWell, m.RateWell);
    EXPECT_EQ(back.ZWell2, m.ZWell2);
    // Comparing the text again covers the fields not compared one by one above, such as the first
    // screen and the flags.
    EXPECT_EQ(WellFileText(back), WellFileText(m));

    // Names that would not read back as they stand are quoted: blanks at either end, a comma, a
    // leading quote. A name that reads back as it stands is written as it stands.
    const std::pair<const char*, const char*> names[] = { { " W 1 ", "\" W 1 \"\r\n" },
        { "a,b", "\"a,b\"\r\n" }, { "\"q", "\"q\"\r\n" }, { "x\"y", "x\"y\r\n" }, { "", "\r\n" } };
    for (const auto& [name, line] : names) {
        m.NameWell(1) = name;
        // The count line is part of the search text, so the name is matched only where it belongs,
        // directly below the count.
        EXPECT_NE(WellFileText(m).find(" 1 \r\n" + std::string(line)), std::string::npos) << name;
        WriteWellFiles(m, f.model.path());
        ReadWellFiles(back, f.model.path());
        // The name with a leading quote is the one exception to the round trip: its line is "q" in
        // quotes, and reading takes both quotes off.
        EXPECT_EQ(back.NameWell(1), std::string(name) == "\"q" ? "q" : name);
    }
}

TEST(ModelFiles, FixtureRoundTripsAndOldWellFileWithoutFlagsLoads)
{
    ModelFixture f;
    ArealModel m = Load(f);
    EXPECT_EQ(WellFileText(m), testing::ModelFiles().at("well.am"));
    EXPECT_EQ(ObsWellFileText(m), testing::ModelFiles().at("obswell.am"));
    EXPECT_EQ(m.VarRateWell(3), 1);
    EXPECT_EQ(m.TransparentWell(2), 1);

    // A well file of an older program has no rate-flag lines.
    std::string old = testing::ModelFiles().at("well.am");
    // The flags are the last lines of the file, so everything from there to the end goes. If the
    // fixture's text ever changed and the search failed, erase would throw instead of leaving the
    // file uncut.
    old.erase(old.find(" 0 \r\n 0 \r\n 1 \r\n"));
    f.model.Write("well.am", old);
    // Well 3 had flag 1 before, so a zero now shows that missing flag lines are read as 0 for each
    // well and not as an error.
    m = Load(f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m.VarRateWell(i), 0);
}

TEST(ModelFiles, ShippedSampleModelOpensAndItsWellFilesWriteBackUnchanged)
{
    const std::string folder = QUELMORA_SOURCE_DIR "/resources/samples/amodel/";
    const std::string defaults = QUELMORA_SOURCE_DIR "/resources/";
    // The application folder is empty and temporary, so the section share has to come from the
    // defaults and is written there, not into the source tree.
    testing::TempFolder app;
    const ArealModel m = LoadModel(folder, app.path(), defaults);
    EXPECT_EQ(m.WellCount, 3);
    EXPECT_EQ(m.ObsWellCount, 4);
    EXPECT_EQ(m.TimeCount, 12);
    EXPECT_EQ(m.HeadAboveTop, 5);
    EXPECT_EQ(m.SectionPercent, 30); // seeded from the shipped default
    // Binary mode keeps the CR LF pairs; a text-mode read could change them on Windows and spoil
    // the byte comparison.
    std::ifstream in(folder + "well.am", std::ios::binary);
    const std::string shipped(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WellFileText(m), shipped);
    // The parameters and the depth a value needs are there, as the parameter dialog writes them.
    const auto read = [&folder](const char* name) {
        std::ifstream in(folder + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string params = read(files::Params);
    // Parsing and writing again must give the same text, which holds only if no value is lost or
    // formatted differently.
    EXPECT_EQ(ParamFileText(ReadParamFile(params)), params);
    const std::string depth = read(files::Depth);
    EXPECT_EQ(DepthFileText(ReadDepthFile(depth)), depth);
}

// The first line, 100 50 20, contradicts the model's 2000 by 1000 by 45 on purpose and must have
// no effect. Only the second line counts: it becomes the initial head, and the part above the top
// follows from it, 50 - 45 = 5, or 0 for a head of 12.
TEST(ModelFiles, LayerFileGivesOnlyTheStaticLevel)
{
    struct Case
    {
        const char* layer;
        float head, aboveTop;
    };
    for (const Case& c : { Case { " 100  50  20 \r\n 12 \r\n", 12, 0 },
             Case { " 100  50  20 \r\n 50 \r\n", 50, 5 } }) {
        SCOPED_TRACE(c.layer);
        ModelFixture f;
        f.model.Write("layer.am", c.layer);
        const ArealModel m = Load(f);
        EXPECT_EQ(m.InitialHead, c.head);
        EXPECT_EQ(m.ModelLength, 2000);
        EXPECT_EQ(m.ModelWidth, 1000);
        EXPECT_EQ(m.ModelThickness, 45);
        EXPECT_EQ(m.LayerThickness(1), 45);
        EXPECT_EQ(m.LayerThickness(2), 0);
        EXPECT_EQ(m.HeadAboveTop, c.aboveTop);
        EXPECT_EQ(m.SectionPercent, 30);
        EXPECT_EQ(m.StepX, 100);
        EXPECT_EQ(m.StepY, 50);
        // The session must receive the static level from the layer file together with the
        // thickness of 45, not the 20 that stands in the file.
        Session s;
        ApplyModelToSession(m, s);
        EXPECT_EQ(s.Test.InitialHead, c.head);
        EXPECT_EQ(s.Test.Thickness, 45);
        EXPECT_EQ(s.Analysis.SchemeKey, "Theis");
        ASSERT_EQ(s.Test.TimeCount, 3);
        EXPECT_EQ(s.Test.Times(3), 10);
    }
}

// "bound.am": one number a line, the ends of the boundary line and the strip width; a file that
// stops short is named with its line and leaves the model's line as it was.
TEST(ModelFiles, BoundaryFileGivesTheLineAndTheStripWidth)
{
    ModelFixture f;
    // A sloping line: each end keeps its own X and Y.
    f.model.Write("bound.am", " 100.5 \r\n 0 \r\n 250.25 \r\n 1000 \r\n 333.3 \r\n");
    ArealModel m;
    // The four coordinates go into the model, in the order X1, Y1, X2, Y2, while the strip width
    // is only handed back as the return value.
    EXPECT_EQ(ReadBoundFile(m, f.model.path()), 333.3f);
    EXPECT_EQ(m.XBound1, 100.5);
    EXPECT_EQ(m.YBound1, 0.0);
    EXPECT_EQ(m.XBound2, 250.25);
    EXPECT_EQ(m.YBound2, 1000.0);

    f.model.Write("bound.am", " 7 \r\n 8 \r\n 9 \r\n");
    try {
        ReadBoundFile(m, f.model.path());
        ADD_FAILURE() << "a short bound.am was read";
    } catch (const text::FileError& e) {
        EXPECT_EQ(e.file(), "bound.am");
    }
    // Still 100.5 and not the 7 of the short file, so the coordinates are stored only once the
    // whole file has been read.
    EXPECT_EQ(m.XBound1, 100.5);
}

// Observation wells are optional: without their files the count is 0, whereas a missing pumping
// well file makes loading fail.
TEST(ModelFiles, NoObservationWellFileGivesNoObservationWells)
{
    ModelFixture f;
    std::filesystem::remove(f.model.path() + "obswell.am");
    std::filesystem::remove(f.model.path() + "obswell2.am");
    EXPECT_EQ(Load(f).ObsWellCount, 0);
}

TEST(ModelFiles, FitScreensToLayerFillsTheLayerAndRewritesBothKinds)
{
    ModelFixture f;
    ArealModel m = Load(f);
    FitScreensToLayer(m, f.model.path());
    // Loading the folder again, rather than looking at the changed model, proves that the screens
    // reached the files. With a layer of 45 the screen is 45 long and centred at 45 / 2 = 22.5.
    const ArealModel back = Load(f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.LWell(i), 45);
        EXPECT_EQ(back.ZWell(i), 22.5f);
    }
    EXPECT_EQ(back.LObsWell(1), 45);
    EXPECT_EQ(back.ZObsWell(1), 22.5f);
    EXPECT_EQ(back.RateWell(3), 750); // everything else kept
}

TEST(ModelFiles, ABrokenFolderIsRefusedNamingFileAndLineAndStaysUnchanged)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* content; // nullptr: the file is removed
        int line;
    };
    const Case cases[] = {
        { "no layer file", "layer.am", nullptr, 0 },
        { "no well file", "well.am", nullptr, 0 },
        { "no second well file", "well2.am", nullptr, 0 },
        { "no time file", "runtime.am", nullptr, 0 },
        { "short layer file", "layer.am", " 2000  1000  45 \r\n", 2 },
        { "no pumping well", "well.am", " 0 \r\n", 1 },
        { "short well record", "well.am", " 1 \r\n1w\r\n 500  300\r\n", 4 },
        { "count beyond the file", "well.am", " 3000 \r\n1w\r\n", 1 },
        { "short second well file", "well2.am", " 22.5  45\r\n 22.5\r\n", 3 },
        { "short time file", "runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n", 4 },
        { "word for a number", "runtime.am", " .1  10  3 \r\n three \r\n", 2 },
        { "negative observation count", "obswell.am", "-1 \r\n", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        if (c.content)
            f.model.Write(c.file, c.content);
        else
            std::filesystem::remove(f.model.path() + c.file);
        // Taken after the damage is done, so the comparison at the end shows only what the failed
        // load changed, which must be nothing.
        const auto before = f.Snapshot();
        try {
            Load(f);
            ADD_FAILURE() << "loaded";
        } catch (const text::FileError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.Message(true).find(c.file), std::string::npos);
            EXPECT_NE(e.Message(false).find(c.file), std::string::npos);
        }
        EXPECT_EQ(f.Snapshot(), before);
    }
}

TEST(ModelFiles, MissingSectionShareIsSeededFromTheShippedDefaults)
{
    ModelFixture f;
    std::filesystem::remove(f.app.path() + "scale.am");
    std::filesystem::create_directories(f.resources.path() + "defaults");
    f.resources.Write("defaults/scale.am", "25\r\n");
    EXPECT_EQ(Load(f).SectionPercent, 25);
    // The default is not just used for this load but copied into the application folder, where the
    // next load finds it.
    EXPECT_EQ(f.app.Read("scale.am"), "25\r\n");
}

// An entry with text replaces a file and one with nullopt deletes it. The third entry points into
// a folder that does not exist, so it fails, and the two valid entries before it must not take
// effect either.
TEST(ModelFiles, CommitThatCannotWriteLeavesEveryOldFile)
{
    ModelFixture f;
    const auto before = f.Snapshot();
    const std::vector<FileChange> changes
        = { { "well.am", "new" }, { "obswell.am", std::nullopt }, { "nofolder/x.am", "new" } };
    try {
        CommitModelFiles(f.model.path(), changes);
        ADD_FAILURE() << "no error";
    } catch (const text::FileError& e) {
        // The message names the model file, not the temporary written beside it.
        EXPECT_EQ(e.file(), f.model.path() + "nofolder/x.am");
        EXPECT_EQ(e.Message(true).find(".new"), std::string::npos) << e.Message(true);
    }
    EXPECT_EQ(f.Snapshot(), before); // no temporary left either

    // The same two changes without the failing one go through, which shows that the first commit
    // was stopped by the third entry alone.
    CommitModelFiles(f.model.path(), { { "well.am", "new" }, { "obswell.am", std::nullopt } });
    auto after = before;
    after["well.am"] = "new";
    after.erase("obswell.am");
    EXPECT_EQ(f.Snapshot(), after);
}

// Only the position and the name are new, the name being the well's number followed by "w".
// Screen, colour, radius, rate and rate flag come from the last well, here well 3.
TEST(PlaneEdits, AddedWellsCopyTheirPredecessor)
{
    ModelFixture f;
    ArealModel m = Load(f);
    AddWellAt(m, 1200, 800);
    ASSERT_EQ(m.WellCount, 4);
    EXPECT_EQ(m.NameWell(4), "4w");
    EXPECT_EQ(m.XWell(4), 1200);
    EXPECT_EQ(m.YWell(4), 800);
    EXPECT_EQ(m.ZWell(4), 20);
    EXPECT_EQ(m.LWell(4), 30);
    EXPECT_EQ(m.ColWell(4), 16711680);
    EXPECT_EQ(m.RwWell(4), 0.2f);
    EXPECT_EQ(m.RateWell(4), 750);
    EXPECT_EQ(m.VarRateWell(4), 1);

    // The first observation well takes the screen of pumping well 1 and black.
    ArealModel n = m;
    // Emptying the copy leaves the fixture's own observation well in m, so the same call can be
    // checked both for a first and for a second well.
    n.ObsWellCount = 0;
    AddObsWellAt(n, 10, 20);
    EXPECT_EQ(n.NameObsWell(1), "1p");
    EXPECT_EQ(n.ZObsWell(1), 22.5f);
    EXPECT_EQ(n.ColObsWell(1), 0);
    AddObsWellAt(m, 10, 20);
    EXPECT_EQ(m.NameObsWell(2), "2p");
    EXPECT_EQ(m.ZObsWell2(2), 22.5f);
}

// Rate files are named after the well's number, so deleting a well renumbers the files behind it.
// With well 2 gone, "3.amr" becomes "2.amr"; if well 3 had no file, "2.amr" must vanish, or the
// old rates would pass to the well that moved up.
TEST(PlaneEdits, DeletingAPumpingWellMovesTheRateFilesOfTheLaterWells)
{
    struct Case
    {
        int sel;
        std::map<std::string, std::string> before, after; // the ".amr" files
    };
    const Case cases[] = {
        { 2, { { "2.amr", "rates 2" }, { "3.amr", "rates 3" } }, { { "2.amr", "rates 3" } } },
        { 2, { { "3.amr", "rates 3" } }, { { "2.amr", "rates 3" } } },
        { 2, { { "2.amr", "rates 2" } }, {} },
        { 3, { { "1.amr", "rates 1" }, { "3.amr", "rates 3" } }, { { "1.amr", "rates 1" } } },
        { 1, { { "3.amr", "rates 3" } }, { { "2.amr", "rates 3" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sel);
        ModelFixture f;
        for (const auto& [name, content] : c.before)
            f.model.Write(name, content);
        ArealModel m = Load(f);
        m.SelWell = static_cast<int16_t>(c.sel);
        // The rate files are read before the deletion, while numbers and files still match.
        // DeleteSelWell changes the model in memory and returns the file changes, and nothing on
        // disk moves until the commit.
        CommitModelFiles(f.model.path(), DeleteSelWell(m, ReadRateFiles(m, f.model.path())));
        std::map<std::string, std::string> amr;
        for (const auto& [name, content] : f.Snapshot())
            if (name.ends_with(".amr"))
                amr[name] = content;
        EXPECT_EQ(amr, c.after);
        const ArealModel back = Load(f);
        ASSERT_EQ(back.WellCount, 2);
        // Names stay with their wells while the numbers shift: after deleting well 1, the first
        // well is "2w".
        EXPECT_EQ(back.NameWell(c.sel == 3 ? 2 : c.sel),
            c.sel == 3       ? "2w"
                : c.sel == 1 ? "2w"
                             : "3w");
    }
    // The only pumping well stays.
    ModelFixture f;
    ArealModel m = Load(f);
    m.WellCount = 1;
    m.SelWell = 1;
    // An empty list of changes means there is nothing to commit, and the model keeps its well.
    EXPECT_TRUE(DeleteSelWell(m, {}).empty());
    EXPECT_EQ(m.WellCount, 1);
}

} // namespace
} // namespace quelmora::amodel
