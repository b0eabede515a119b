// Wells taken from another model, from a pumping test and from a text file; the rate-step files.
#include "app/arealmodel/ratesteps.h"
#include "app/arealmodel/wellimport.h"
#include "core/text/fileerror.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::ModelFixture;
using quelmora::testing::TempFolder;

namespace {

// A layer file: header, then five records of (thickness, colour, kind).
std::string Layers(const char* records)
{
    // The header and the closing 0 are fixed, so a caller passes five complete records and fills
    // unused places with "0 0 0".
    return std::string(" 2000  1000  45 \r\n 50 \r\n 16777215 \r\n") + records + " 0 \r\n";
}

// A pumping test of two pumping wells and one observation well, times 0.5 and 2 days.
struct TestFolderFixture
{
    TempFolder test;
    TestFolderFixture()
    {
        // The observation wells follow the pumping wells under a count of their own. "P 2" has a
        // blank in its name, so a reader that split the names at blanks would lose the records
        // after it.
        test.Write("pump.oat",
            "\"Test\"\r\n\"Theis\"\r\n 2 \r\n\"P1\"\r\n\"P 2\"\r\n 1 \r\n"
            "\"O1\"\r\n 2  0  0 \r\nTB\r\n");
        test.Write("q.at", " 100  0 \r\n 250  0 \r\n");
        test.Write("dd_p.at", " .5  .1 \r\n 2  .3 \r\n");
        // Radii and coordinates run over the pumping wells first and then the observation well.
        // The third entry, .05 here and (50, 60) in the next file, therefore belongs to O1.
        test.Write("radius.at", " .1 \r\n .15 \r\n .05 \r\n");
        test.Write("wellcoord.e", "\"10\",\"20\"\r\n\"30\",\"40\"\r\n\"50\",\"60\"\r\n");
    }
};

} // namespace

TEST(WellImport, TextFileRecordsEndAtTheFirstThatDoesNotRead)
{
    // Blanks, commas and runs of blanks all separate the numbers, and an empty line between
    // records is passed over. The name is the rest of the line, so "my well" keeps its inner
    // blank.
    const auto obs
        = ReadWellText("10 20 first\r\n\r\n30,40,second\r\n 50   60   my well\r\n", false);
    ASSERT_EQ(obs.size(), 3u);
    EXPECT_EQ(obs[0].Name, "first");
    EXPECT_EQ(obs[1].Name, "second");
    EXPECT_EQ(obs[2].Name, "my well");
    EXPECT_EQ(obs[2].X, 50.0);
    // The second record has "x" where the rate belongs. Reading stops there, so the third record
    // is not taken although it is well formed.
    const auto pump = ReadWellText("1 2 300 \"W 1\"\r\n3 4 x broken\r\n5 6 7 late\r\n", true);
    ASSERT_EQ(pump.size(), 1u);
    EXPECT_EQ(pump[0].Q, 300.0);
    EXPECT_EQ(pump[0].Name, "W 1");
    EXPECT_TRUE(ReadWellText("name only\r\n", false).empty());
}

TEST(WellImport, TextWellsTakeTheirDepthsAndLook)
{
    ModelFixture f;
    ArealModel w;
    ReadWellFiles(w, f.model.path());
    const auto obs = ReadWellText("10 20 a\r\n30 40 b\r\n", false);
    AppendTextWells(w, obs, false, 0);
    ASSERT_EQ(w.ObsWellCount, 2);
    // The text gives no depths, so an added observation well takes over those of pumping well 1.
    EXPECT_EQ(w.ZObsWell2(2), w.ZWell2(1));
    EXPECT_EQ(w.ColObsWell(2), 0);
    AppendTextWells(w, ReadWellText("1 2 777 c\r\n", true), true, 2);
    // The model starts with three pumping wells and the import adds to them, so the new one is
    // number 4 and the first three keep their numbers.
    EXPECT_EQ(w.WellCount, 4);
    EXPECT_EQ(w.NameWell(4), "c");
    EXPECT_EQ(w.RateWell(4), 777.0f);
    EXPECT_EQ(w.ColWell(4), 65280);
}

TEST(WellImport, OtherModelsWellsKeepOrLoseTheirScreensByLayers)
{
    ModelFixture f;
    TempFolder other;
    for (const char* name : { "well.am", "well2.am" })
        other.Write(name, f.model.Read(name));
    other.Write("2.amr", " 1 \r\n 9  9\r\n");
    struct Case
    {
        const char *ours, *theirs, *ourLayers, *theirLayers;
        bool alike;
    };
    const char* one = " 45  0  1 \r\n 0  0  0 \r\n 0  0  0 \r\n 0  0  0 \r\n 0  0  0 \r\n";
    const char* two = " 10  0  0 \r\n 20  0  1 \r\n 0  0  0 \r\n 0  0  0 \r\n 0  0  0 \r\n";
    // In the first two rows both numbers of the .atm texts differ and the models still count as
    // alike, while 2 against 1 in first place parts them even over equal layers. The last row has
    // equal .atm texts and differs in its layers alone.
    const Case cases[] = {
        { " 0  1", " 1  0", one, one, true },
        { " 1  0", " 0  1", one, one, true },
        { " 1  1", " 1  1", one, one, true },
        { "", "", one, one, true },
        { " 2  1", " 1  1", one, one, false },
        { " 1  1", " 1  1", one, two, false },
    };
    for (const Case& c : cases) {
        // The call is given the name of the open model only; the other folder's .atm file has a
        // different name that is not passed.
        f.model.Write("model.atm", c.ours);
        other.Write("other.atm", c.theirs);
        f.model.Write("layer.am", Layers(c.ourLayers));
        other.Write("layer.am", Layers(c.theirLayers));
        EXPECT_EQ(SameLayerStructure(other.path(), f.model.path(), "model"), c.alike)
            << c.ours << " / " << c.theirs;
    }
    // Layers differ: screens in the middle of the open model's aquifer layer (the second here).
    f.model.Write("layer.am", Layers(two));
    // Both .atm files still hold the last row's equal texts, so the layers alone make the models
    // differ. The open model's aquifer is the 20 m layer under 10 m of cover: its middle lies at
    // 10 + 20 / 2 = 20 and a screen through all of it is 20 long.
    other.Write("layer.am", Layers(one));
    const PumpingImport in = ReadPumpingWellsFrom(other.path(), f.model.path(), "model");
    ASSERT_EQ(in.Wells.WellCount, 3);
    EXPECT_EQ(in.Wells.ZWell(3), 20.0f);
    EXPECT_EQ(in.Wells.LWell2(3), 20.0f);
    // Rates is indexed by well number from 1. Well 2 brings the text of its "2.amr" along
    // unchanged, and a well without such a file has an empty entry.
    EXPECT_FALSE(in.Rates[1]);
    EXPECT_EQ(in.Rates[2], " 1 \r\n 9  9\r\n");
    // A broken "well2.am" stops the load, naming the file.
    other.Write("well2.am", " 1  2\r\n");
    try {
        ReadPumpingWellsFrom(other.path(), f.model.path(), "model");
        FAIL();
    } catch (const text::FileError& e) {
        EXPECT_EQ(e.file(), "well2.am");
    }
    // This folder never had observation well files. That gives an empty result, not an exception,
    // even with "well2.am" still broken.
    EXPECT_FALSE(ReadObsWellsFrom(other.path(), f.model.path(), "model"));
}

TEST(WellImport, PumpingTestWithAndWithoutRateSteps)
{
    ModelFixture f;
    TestFolderFixture t;
    TestImport in = ImportWellsFromTest(t.test.path(), f.model.path());
    // This refers into the import result, so it shows the new wells once that result is assigned
    // again. The checks after the later imports go through the result itself.
    const ArealModel& w = in.Wells;
    ASSERT_EQ(w.WellCount, 2);
    ASSERT_EQ(w.ObsWellCount, 1);
    EXPECT_EQ(w.NameWell(2), "P 2");
    EXPECT_EQ(w.RateWell(2), 250.0f);
    EXPECT_EQ(w.RwWell(2), 0.15f);
    EXPECT_EQ(w.XWell(2), 30.0f);
    EXPECT_EQ(w.YObsWell(1), 60.0f);
    EXPECT_EQ(w.TransparentWell(1), 1);
    EXPECT_EQ(w.ColWell(1), 0);
    EXPECT_EQ(w.ColObsWell(1), 0);
    EXPECT_EQ(w.VarRateWell(1), 0);
    // The files of the pumping test hold no depths. The expected middle, 22.5, is half the length
    // of 45 expected for the observation well below.
    EXPECT_EQ(w.ZWell(1), 22.5f);
    EXPECT_EQ(w.LObsWell2(1), 45.0f);
    ASSERT_TRUE(in.Times);
    // The times are the first column of "dd_p.at", rewritten as box text: " .5" becomes "0.5".
    EXPECT_EQ(*in.Times, (std::vector<std::string> { "0.5", "2" }));
    EXPECT_FALSE(in.Rates[1] || in.Rates[2]);

    // Each well has a count followed by its lines of rate and end time, in the order of the wells.
    // The import cuts this into one rate file text per well, here two steps for well 1 and one for
    // well 2.
    t.test.Write("dqstep.at", " 2 \r\n 100  1 \r\n 50  3 \r\n 1 \r\n 250  3 \r\n");
    in = ImportWellsFromTest(t.test.path(), f.model.path());
    EXPECT_EQ(in.Wells.VarRateWell(1), 1);
    EXPECT_EQ(in.Wells.VarRateWell(2), 1);
    EXPECT_EQ(in.Rates[1], " 2 \r\n 100  1\r\n 50  3\r\n");
    EXPECT_EQ(in.Rates[2], " 1 \r\n 250  3\r\n");
    // An empty steps file means constant rates; no "dd_p.at" leaves the times alone.
    t.test.Write("dqstep.at", "\r\n");
    std::filesystem::remove(t.test.path() + "dd_p.at");
    in = ImportWellsFromTest(t.test.path(), f.model.path());
    EXPECT_EQ(in.Wells.VarRateWell(1), 0);
    EXPECT_FALSE(in.Times);
}

TEST(WellImport, MissingOrBrokenTestFilesAreNamed)
{
    ModelFixture f;
    // A null text removes the file and any other text replaces it. One radius for three wells, a
    // test without wells and a step list one line short of its count must all be refused under the
    // file's own name.
    const std::pair<const char*, const char*> cases[] = {
        { "q.at", nullptr },
        { "radius.at", " .1 \r\n" },
        { "wellcoord.e", nullptr },
        { "pump.oat", "\"Test\"\r\n\"Theis\"\r\n 0 \r\n 0 \r\n 0 \r\n" },
        { "dqstep.at", " 2 \r\n 100  1 \r\n" },
    };
    for (const auto& [name, content] : cases) {
        // A new folder for each row keeps one row's damage from being reported in the next.
        TestFolderFixture t;
        if (content)
            t.test.Write(name, content);
        else
            std::filesystem::remove(t.test.path() + name);
        try {
            ImportWellsFromTest(t.test.path(), f.model.path());
            ADD_FAILURE() << name;
        } catch (const text::FileError& e) {
            EXPECT_EQ(e.file(), name);
        }
    }
    TempFolder empty;
    EXPECT_THROW(ImportWellsFromTest(empty.path(), f.model.path()), text::FileError);
}

TEST(RateSteps, FilesTablesAndAsciiPairs)
{
    // A step holds the rate first and its end time second, as the rate file does. The ASCII pairs
    // below come the other way round, so "0.5 100" is the rate 100 until 0.5.
    const std::vector<RateStep> two { { 100, 0.5 }, { 50, 2 } };
    EXPECT_EQ(RateFileText(two), " 2 \r\n 100  .5\r\n 50  2\r\n");
    // A positive number is written with a blank in the place of the sign, which a negative one
    // fills with its minus.
    EXPECT_EQ(RateFileText({ { 0.00001, 1 }, { -20, 3 } }), " 2 \r\n 1E-05  1\r\n-20  3\r\n");
    EXPECT_EQ(ReadAsciiRatePairs("0.5 100\r\n2 50\r\n").size(), 2u);
    EXPECT_EQ(RateFileText(ReadAsciiRatePairs("0.5 100\r\n2 50\r\n")), RateFileText(two));
    EXPECT_EQ(ReadAsciiRatePairs("0.5 100\r\n2 x\r\n3 4\r\n").size(), 1u);
    EXPECT_TRUE(ReadAsciiRatePairs("text\r\n").empty());

    struct Case
    {
        const char* file;
        size_t steps;
    };
    // The count in the file is only an upper limit: a list that ends early or breaks off inside a
    // pair keeps the complete steps before that point. The last row's count does not fit 32 bits
    // and still yields its one step.
    const Case files[] = { { " 2 \r\n 100  .5\r\n 50  2\r\n", 2 }, { " 3 \r\n 100  .5\r\n", 1 },
        { " 2 \r\n 100  .5\r\n 50\r\n", 1 }, { " 2 \r\n 100  x\r\n", 0 }, { "", 0 }, { "x", 0 },
        { " 99999999999 \r\n 1 2\r\n", 1 } };
    for (const Case& c : files)
        EXPECT_EQ(ReadRateFile(c.file).size(), c.steps) << c.file;

    // The rows are box texts, end time first. The third has no rate and closes the list, so the
    // complete fourth row is left out.
    const auto steps
        = LeadingCompleteSteps({ { "1", "100" }, { "2", "50" }, { "3", "" }, { "4", "10" } });
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].Rate, 50.0);
    EXPECT_EQ(steps[1].End, 2.0);
    EXPECT_TRUE(LeadingCompleteSteps({ { "", "100" } }).empty());
}
