/*
 * These tests pin down how option flags, the hand-over files and the parameter file are written
 * and read back. Most build a folder pair with TestFolderFixture, save from one Session and then
 * check both the exact bytes on disk and what a load brings back. A session works with two
 * folders: the test folder's own copy wins on loading, and the program folder's copy is the
 * fallback. The parameter tests also cover defaults for absent lines, seven-digit rounding, and
 * saves that must fail without touching the files.
 */
#include "core/testdata/flags.h"
#include "core/testdata/loader.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "tests/support/testfolder.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace quelmora;
using quelmora::testing::TempFolder;
using quelmora::testing::TestFolderFixture;
using quelmora::text::FileError;

TEST(OptionFlags, TestOwnedFlagsFollowTheTest)
{
    TestFolderFixture a;
    a.Write();
    Session s = a.MakeSession();
    LoadTestData(s);
    s.Flags.Isotropic = true;
    ASSERT_TRUE(SaveIsotropFlag(s));
    EXPECT_EQ(a.app.Read("isotrop.at"), "#TRUE#\r\n");
    EXPECT_EQ(a.test.Read("isotrop.at"), "#TRUE#\r\n");

    // Test B has its own copy: its own setting comes back.
    TestFolderFixture b;
    // Set before Write(), so the file lands in b's test folder.
    b.files["isotrop.at"] = "#FALSE#\r\n";
    b.Write();
    // Only the test folder changes. The session keeps a's program folder, which still holds the
    // "#TRUE#" saved above, so the two sources disagree and the result shows which one was read.
    s.Folders.TestFolder = b.test.path();
    LoadTestData(s);
    EXPECT_FALSE(s.Flags.Isotropic);

    // Test C has none: the program folder's setting.
    TestFolderFixture c;
    c.Write();
    s.Folders.TestFolder = c.test.path();
    // The flag is false at this point, left so by test B, so true can only come from the program
    // folder's file.
    LoadTestData(s);
    EXPECT_TRUE(s.Flags.Isotropic);
}

TEST(OptionFlags, ProgramFolderFlagsRoundTrip)
{
    TestFolderFixture f;
    f.Write();
    Session s = f.MakeSession();
    s.Flags.WellSkin = true;
    s.Flags.FractureSkin = false;
    s.Flags.Drainage = true;
    s.Flags.ObservationZone = 2;
    s.Flags.CorrectedDrawdown = true;
    SaveSkinFlags(s);
    SaveDrainageFlag(s);
    SaveObservationZone(s);
    SaveCorrectDdFlag(s);
    // Two flags share this file, one to a line: WellSkin first, then FractureSkin.
    EXPECT_EQ(f.app.Read("skin.at"), "#TRUE#\r\n#FALSE#\r\n");
    EXPECT_EQ(f.app.Read("nlay.at"), " 2 \r\n");
    // The skin flags go to the program folder alone, while the corrected-drawdown flag below is
    // also kept with the test.
    EXPECT_FALSE(f.test.Exists("skin.at"));
    EXPECT_EQ(f.test.Read("correctdd.at"), "#TRUE#\r\n");
    Session fresh = f.MakeSession();
    LoadTestData(fresh);
    // The whole flag set is compared, so a flag that changes between saving and loading fails here
    // even if no line above names it.
    EXPECT_EQ(fresh.Flags, s.Flags);

    f.app.Write("skin.at", "#TRUE#\r\nmaybe\r\n");
    EXPECT_THROW(LoadTestData(fresh), FileError);
}

TEST(OptionFlags, NoTestOpenSkipsTheTestCopy)
{
    TempFolder app;
    Session s;
    s.Folders.AppFolder = app.path();
    s.Flags.Isotropic = true;
    // With no test folder set, writing the program folder's copy alone counts as success.
    EXPECT_TRUE(SaveIsotropFlag(s));
    EXPECT_EQ(app.Read("isotrop.at"), "#TRUE#\r\n");
}

TEST(HandOverFiles, CurrentTestRefAndObservationFlags)
{
    TestFolderFixture f;
    f.files["type.at"] = "1 0 0 0";
    f.Write();
    Session s = f.MakeSession();
    LoadTestData(s);
    WriteCurrentTestRef(s);
    // Two lines: the test folder's path, then the test's name.
    EXPECT_EQ(f.app.Read("zirk.opn"), f.test.path() + "\r\npump\r\n");
    FolderSet back;
    back.AppFolder = f.app.path();
    ReadCurrentTestRef(back);
    EXPECT_EQ(back.TestFolder, f.test.path());
    EXPECT_EQ(back.TestName, "pump");

    // Only the second well selected; its second point switched off; the third has a name
    // that would not survive bare.
    s.Test.ObsNamesShown(1) = "";
    s.Test.PointFlags(2, 2) = 0;
    s.Test.ObsNamesShown(3) = " OW, 3";
    WriteObservationFlags(s);
    // Each well takes two lines, its quoted name and then one flag per time. The quotes keep the
    // leading blank and the comma of " OW, 3" part of the name.
    EXPECT_EQ(f.test.Read("observ.at"),
        "\"\"\r\n 1  1  1 \r\n\"OW-2\"\r\n 1  0  1 \r\n\" OW, 3\"\r\n 1  1  1 \r\n");
    Session other = f.MakeSession();
    LoadTestData(other);
    ReadObservationFlags(other);
    EXPECT_EQ(other.Test.ObsNamesShown, s.Test.ObsNamesShown);
    EXPECT_EQ(other.Test.PointFlags, s.Test.PointFlags);

    // Bare names, as older files have them, read too.
    f.test.Write("observ.at", "\r\n 1  1  1 \r\nOW-2\r\n 1  0  1 \r\nOW-3\r\n 0  1  1 \r\n");
    ReadObservationFlags(other);
    // The blank first line is well 1's name, not a line to skip. Skipping it would shift each
    // later name and flag row.
    EXPECT_EQ(other.Test.ObsNamesShown(1), "");
    EXPECT_EQ(other.Test.ObsNamesShown(2), "OW-2");
    EXPECT_EQ(other.Test.PointFlags(3, 1), 0);

    // Only 1 marks a used point: any other flag is not used.
    f.test.Write("observ.at", "\r\n 1  2  1 \r\nOW-2\r\n 1  0  255 \r\nOW-3\r\n 0  1  1 \r\n");
    ReadObservationFlags(other);
    EXPECT_EQ(other.Test.PointFlags(1, 2), 0);
    EXPECT_EQ(other.Test.PointFlags(2, 3), 0);
    // The 1 beside the refused 2 still counts: flags are judged one by one, not by row.
    EXPECT_EQ(other.Test.PointFlags(1, 3), 1);
}

TEST(ParamFile, OptionalLinesTakeTheirDefaults)
{
    TempFolder dir;
    struct Case
    {
        const char* text;
        float k2, s2, rc, kskin, mskin, extra, sskin;
    };
    // The first twelve values are required. Without the fourth line the second aquitard repeats
    // the first one's 11 and 12; the other absent values take fixed defaults. The last case has no
    // line ends at all, so values are found by their order, not by their line.
    const Case cases[] = {
        { "1 2 3 4 5 6\r\n7 8 9 10\r\n11 12\r\n", 11, 12, 0.1f, 1, 0.1f, 1, 1e-4f },
        { "1 2 3 4 5 6\r\n7 8 9 10\r\n11 12\r\n13 14\r\n", 13, 14, 0.1f, 1, 0.1f, 1, 1e-4f },
        { "1 2 3 4 5 6\r\n7 8 9 10\r\n11 12\r\n13 14\r\n.2 .3 .4\r\n", 13, 14, .2f, .3f, .4f, 1,
            1e-4f },
        { "1 2 3 4 5 6\r\n7 8 9 10\r\n11 12\r\n13 14\r\n.2 .3 .4\r\n45\r\n", 13, 14, .2f, .3f, .4f,
            45, 1e-4f },
        { "1,2,3,4,5,6,7,8,9,10,11,12,13,14,.2,.3,.4,45,2E-05", 13, 14, .2f, .3f, .4f, 45, 2e-5f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("param.at", c.text);
        // A new object for each case, so no value of the case before can pass for a default.
        AquiferParams p;
        ReadParamFile(dir.path(), p);
        EXPECT_EQ(p.Transmissivity, 1.0f);
        EXPECT_EQ(p.LeakageFactor, 6.0f);
        EXPECT_EQ(p.LeakageFactor2, 10.0f);
        EXPECT_EQ(p.AquitardStorage, 12.0f);
        EXPECT_EQ(p.Aquitard2Conductivity, c.k2);
        EXPECT_EQ(p.Aquitard2Storage, c.s2);
        EXPECT_EQ(p.CasingRadius, c.rc);
        EXPECT_EQ(p.SkinConductivity, c.kskin);
        EXPECT_EQ(p.SkinThickness, c.mskin);
        EXPECT_EQ(p.ExtraParam, c.extra);
        EXPECT_EQ(p.SkinStorage, c.sskin);
    }
    // Short or malformed: an error, and the parameters stay.
    for (const char* bad : { "1 2 3 4 5 6\r\n7 8 9 10\r\n11\r\n", "1 2 3 x 5 6 7 8 9 10 11 12" }) {
        dir.Write("param.at", bad);
        // The first text is one value short of twelve. The second has three good numbers before
        // its x, so nothing may be stored until the whole file has been read.
        AquiferParams p = DefaultAquiferParams();
        EXPECT_THROW(ReadParamFile(dir.path(), p), FileError) << bad;
        EXPECT_EQ(p, DefaultAquiferParams());
    }
}

// Every value is written to seven significant digits: read back, it is within half a unit of the
// seventh digit, and saved again it gives the same file.
TEST(ParamFile, CanonicalFormAndSevenDigitRoundTrip)
{
    AquiferParams p;
    p.Transmissivity = 0.5f;
    p.VerticalConductivity = -2.0f;
    p.Diffusivity = 1e-30f;
    // A value that is not negative has a blank where the minus would stand, and a fraction drops
    // its leading zero. The fourth value was never set and comes out as 0.
    EXPECT_EQ(ParamFileText(p).substr(0, 16), " .5 -2  1E-30  0");

    TempFolder app;
    Session s;
    s.Folders.AppFolder = app.path();
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(2024);
    std::uniform_int_distribution<uint32_t> bits;
    // Draws bit patterns rather than values, so the floats spread over the whole range of
    // exponents, tiny ones included. Patterns that are infinite or NaN are drawn again.
    auto randomFloat = [&] {
        for (;;) {
            const uint32_t b = bits(random);
            float v;
            std::memcpy(&v, &b, sizeof v);
            if (std::isfinite(v))
                return v;
        }
    };
    // Lists the parameters in file order as pointers into the given object, valid only while it
    // lives. A parameter missing from this list would stay unchecked.
    const auto values = [](AquiferParams& p) {
        return std::array { &p.Transmissivity, &p.VerticalConductivity, &p.Diffusivity,
            &p.Storativity, &p.SpecificYield, &p.LeakageFactor, &p.Transmissivity2, &p.Diffusivity2,
            &p.Storativity2, &p.LeakageFactor2, &p.AquitardConductivity, &p.AquitardStorage,
            &p.Aquitard2Conductivity, &p.Aquitard2Storage, &p.CasingRadius, &p.SkinConductivity,
            &p.SkinThickness, &p.ExtraParam, &p.SkinStorage };
    };
    for (int round = 0; round < 200; ++round) {
        AquiferParams q;
        for (float* m : values(q))
            *m = randomFloat();
        s.Params = q;
        SaveParams(s);
        AquiferParams back;
        ReadParamFile(app.path(), back);
        ASSERT_EQ(ParamFileText(back), ParamFileText(q));
        const auto written = values(q);
        const auto read = values(back);
        // Half a unit of the seventh digit is at most 5e-7 of the value, reached near 1.000000.
        // Rounding to the nearest float adds about 6e-8, which gives some 5.6e-7, just under the
        // limit.
        for (size_t i = 0; i < written.size(); ++i)
            ASSERT_LE(std::fabs(static_cast<double>(*read[i]) - *written[i]),
                6e-7 * std::fabs(*written[i]))
                << ParamFileText(q);
    }
}

TEST(ParamFile, TestWithoutParamsTakesItsCasingRadiusAndGetsAFile)
{
    TestFolderFixture f;
    f.files["radius.at"] = ".15 .1 .05 .05 .05";
    f.Write();
    Session s = f.MakeSession();
    LoadParamsAtStart(s); // seeds the missing program-folder file with the defaults
    EXPECT_EQ(s.Params, DefaultAquiferParams());
    // Must come before LoadParamsForData, which takes the casing radius from the loaded test: .15,
    // the first value in "radius.at".
    LoadTestData(s);
    LoadParamsForData(s);
    AquiferParams expected = DefaultAquiferParams();
    expected.CasingRadius = 0.15f;
    EXPECT_EQ(s.Params, expected);
    // Both copies were written: the program folder's defaults have been replaced by the set with
    // the new radius.
    EXPECT_EQ(f.app.Read("param.at"), f.test.Read("param.at"));
    EXPECT_EQ(f.app.Read("param.at"), ParamFileText(expected));

    // A test with its own file gets it back.
    f.test.Write("param.at", "9 2 3 4 5 6\r\n7 8 9 10\r\n11 12\r\n");
    LoadParamsForData(s);
    EXPECT_EQ(s.Params.Transmissivity, 9.0f);
}

TEST(ParamFile, NonFiniteValuesAreRefusedAndTheSavedFilesStay)
{
    struct Case
    {
        // Names the field to spoil, so one loop can serve different parameters.
        float AquiferParams::*member;
        float value;
        int line;
        const char* item;
    };
    const Case cases[] = {
        { &AquiferParams::Storativity, std::numeric_limits<float>::infinity(), 1, "Infinity" },
        { &AquiferParams::Aquitard2Storage, -std::numeric_limits<float>::infinity(), 4,
            "-Infinity" },
        { &AquiferParams::SkinStorage, std::numeric_limits<float>::quiet_NaN(), 7, "NaN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TestFolderFixture f;
        f.Write();
        Session s = f.MakeSession();
        s.Params = DefaultAquiferParams();
        // A good save first, so that both folders hold a file the refused save could damage.
        ASSERT_TRUE(SaveParams(s));
        const std::string saved = f.app.Read("param.at");
        s.Params.*c.member = c.value;
        try {
            SaveParams(s);
            ADD_FAILURE() << "saved";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::NotFinite);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.item(), c.item);
            EXPECT_NE(e.Message(true).find("param.at, line"), std::string::npos);
        }
        // For NaN the bad value is the very last one, so a save that wrote as it went would
        // already have replaced six lines.
        EXPECT_EQ(f.app.Read("param.at"), saved);
        EXPECT_EQ(f.test.Read("param.at"), saved);
        AquiferParams back;
        ReadParamFile(f.app.path(), back); // still opens
    }
}
