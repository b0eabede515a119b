// The drainage variants of the water-table aquifer run the real drawdown program DORV-v2: its
// input file and program-information file byte for byte, the reading of its report, and whole
// evaluations compared with the in-process solution where the drainage is instantaneous.
#include "core/exchange/dorvfiles.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/externaldorv.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"
#include "theoryfixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quelmora::schema {
namespace {

using testing::TempFolder;

// The folder of the build's DORV-v2, ending with "/".
std::string DorvFolder()
{
    return std::filesystem::path(DORV_EXECUTABLE).parent_path().string() + "/";
}

// One pumping well (rw = 0.1 m, screen 5 to 15 m) in a water-table aquifer 20 m thick with
// kr = 2 m/d, kz = 0.5 m/d, Ss = 1E-4 1/m, Sy = 0.1; an observation well 20 m away screened from
// 10 to 14 m. Every well pumps 1000 m3/d from time 0. Further wells are those of TheorySession.
Session DrainageSession(int variant, const TempFolder& test, int pumps = 1, int observations = 1)
{
    Session s = testing::TheorySession(pumps, observations);
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Flags.Drainage = true;
    s.Folders.TestFolder = test.path();
    s.Folders.ResourceFolder = DorvFolder();
    TestData& t = s.Test;
    t.Thickness = 20.0f;
    t.Distances(1, 1) = 20.0f;
    t.PumpScreenDepth(1) = 10.0f;
    t.PumpScreenLength(1) = 10.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 2.0f;
    p.VerticalConductivity = 0.5f;
    p.Storativity2 = 1e-4f;
    p.SpecificYield = 0.1f;
    p.CasingRadius = 0.1f;
    return s;
}

// Equal exponents of a thick unsaturated zone drain the water table at once: with ACC = AKK
// large the drainage term is the instantaneous one of the in-process solution.
const char* const InstantDrainage = "\"1E5\",\"1E5\",\"100\",\"10\"\r\n";

TEST(ExternalDorv, InputFileForEachVariant)
{
    TempFolder test;
    TempFolder run;
    Session s = DrainageSession(7, test);
    s.Drainage = { 5, 30, 100, 10 };
    WriteDorvInput(s, 1, 1, 0.5f, run.path());
    const std::string head
        = "\r\nDIMENSIONAL\r\nWATER TABLE\r\n 20  2  .5  .0001  .1\r\n2 0\r\n"
          " 5  30  100  10\r\n1 0\r\n0.0 0 0\r\n2\r\n1.0D-10 1.D-4  30  6  3\r\n";
    EXPECT_EQ(run.Read(dorv::DorvInputFileName),
        head
            + "0 1 0\r\n1.  .1  .1  5  15  0\r\n0 0\r\n1\r\no1 0 0\r\n 20  10  14 0 0 0\r\n1 1\r\n "
              ".5\r\n");

    // A piezometer: its depth alone; with the delayed response its radius and intake length.
    s.Analysis.SchemeVariant = 8;
    s.Flags.PiezometerDelay = true;
    WriteDorvInput(s, 1, 1, 2.5f, run.path());
    EXPECT_EQ(run.Read(dorv::DorvInputFileName),
        head
            + "0 1 0\r\n1.  .1  .1  5  15  0\r\n0 0\r\n1\r\no1 2 1\r\n 20 0 0  12  .05  4\r\n1 "
              "1\r\n 2.5\r\n");

    // The pumping well: 15 lines; skin 0.1 m of 1 m/d: SW = .1 * 2 / (1 * .1) = 2. In an
    // isotropic aquifer the vertical conductivity written is the horizontal one.
    s.Analysis.SchemeVariant = 9;
    s.Flags.WellSkin = true;
    s.Flags.Isotropic = true;
    s.Params.SkinThickness = 0.1f;
    s.Params.SkinConductivity = 1.0f;
    WriteDorvInput(s, 1, 1, 1e-3f, run.path());
    std::string isotropicHead = head;
    isotropicHead.replace(isotropicHead.find("  .5  .0001"), 11, "  2  .0001");
    EXPECT_EQ(run.Read(dorv::DorvInputFileName),
        isotropicHead + "0 1 1\r\n1.  .1  .1  5  15  2\r\n1 1\r\n .001\r\n0\r\n");

    s.Params.SkinConductivity = 0.0f;
    EXPECT_THROW(WriteDorvInput(s, 1, 1, 1.0f, run.path()), quelmora::EvaluationError);

    // A screen depth at the top of the single range: its bottom overflows, and nothing is
    // written rather than "Infinity"; the error names the test's file of screen depths.
    s.Params.SkinConductivity = 1.0f;
    s.Test.PumpScreenDepth(1) = 3.4e38f;
    s.Test.PumpScreenLength(1) = 3.4e38f;
    std::remove((run.path() + dorv::DorvInputFileName).c_str());
    try {
        WriteDorvInput(s, 1, 1, 1.0f, run.path());
        ADD_FAILURE() << "written";
    } catch (const quelmora::text::FileError& e) {
        EXPECT_EQ(e.kind(), quelmora::text::FileError::Kind::OutOfRange);
        EXPECT_NE(e.Message(true).find("disttop.at"), std::string::npos);
        EXPECT_EQ(e.item(), "3.4E+38");
    }
    EXPECT_FALSE(run.Exists(dorv::DorvInputFileName));
}

TEST(ExternalDorv, DrainageParamsFromTheTestOrDefaults)
{
    TempFolder test;
    Session s = DrainageSession(7, test);
    s.Drainage = { 1, 2, 3, 4 };
    LoadDrainageParams(s);
    EXPECT_EQ(s.Drainage.ACC, 5.0);
    EXPECT_EQ(s.Drainage.AKK, 30.0);
    EXPECT_EQ(s.Drainage.AMM, 100.0);
    EXPECT_EQ(s.Drainage.AXMM, 10.0);
    // The dialog's texts, quoted; held in single precision.
    test.Write("DRAINPAR.AT", "\"0.1\",\"2,5\",\"50 m\",\"7\"\r\n");
    LoadDrainageParams(s);
    EXPECT_EQ(s.Drainage.ACC, static_cast<double>(0.1f));
    EXPECT_EQ(s.Drainage.AKK, 2.5);
    EXPECT_EQ(s.Drainage.AMM, 50.0);
    EXPECT_EQ(s.Drainage.AXMM, 7.0);
    test.Write("DRAINPAR.AT", "\"1\",\"2\"\r\n");
    EXPECT_THROW(LoadDrainageParams(s), text::FileError);
}

TEST(ExternalDorv, ReadsTheDrawdownRowOfTheReport)
{
    const std::string notice = "\r\n\r\n             ****   DRAWDOWN NOT CALCULATED   ****\r\n";
    const std::string header = "\r\n                 CALCULATED\r\n      TIME        DRAWDOWN\r\n"
                               "      ----       ----------\r\n";
    struct Case
    {
        const char* name;
        std::string report;
        std::optional<double> drawdown;
    };
    const Case cases[] = {
        { "pumping well", header + "  0.1000D+01     0.2500D+00\r\n", 0.25 },
        { "observation well after the notice", notice + header + "  0.5000D+00     0.1234E-02\r\n",
            1.234e-3 },
        { "zero drawdown", header + "  0.1000D-03     0.0000D+00\r\n", 0.0 },
        { "stopped after the header",
            header + " PROGRAM STOPPED BECAUSE NEWTON-RAPHSON ITERATIONS EXCEED 100\r\n",
            std::nullopt },
        { "message instead of a table", "\r\n   AQUIFER TYPE IS INVALID. PROGRAM STOPPED.\r\n",
            std::nullopt },
        { "header without rows", header, std::nullopt },
        { "not a number", header + "  0.1000D+01            NaN\r\n", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder run;
        run.Write(dorv::DorvOutputFileName, c.report);
        EXPECT_EQ(ReadDorvOutput(run.path()), c.drawdown);
    }
    TempFolder empty;
    EXPECT_EQ(ReadDorvOutput(empty.path()), std::nullopt);
}

TEST(ExternalDorv, ProgramInformationFile)
{
    const PifRecord r = InitPifRecord();
    struct Field
    {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const Field fields[] = {
        { 0x000, { 0, 0, ' ' } },
        { 0x01F, { ' ', 0x80, 0x02, 0, 0, 0 } },
        { 0x062, { 0, 0x10, 0, 0 } },
        { 0x0E4, { 0, 0, 1, 0, 255, 25, 80, 0, 0, 7, 0, 0 } },
        { 0x16F, { 0, 0, 'M' } },
        { 0x180, { 0, 0x87, 0x01, 0, 0, 0x71, 0x01, 'W' } },
        { 0x196,
            { 0, 0x05, 0x02, 0x9D, 0x01, 0x68, 0, 0x80, 0x02, 0, 0, 100, 0, 50, 0, 0xFF, 0xFF, 0, 0,
                0xFF, 0xFF, 0, 0, 0x02, 0x10, 0x02, 0x00, 0x1F, 0 } },
        { 0x1E0, { 0, 1 } },
    };
    for (const auto& f : fields)
        for (size_t k = 0; k < f.bytes.size(); ++k)
            EXPECT_EQ(r[f.offset + k], f.bytes[k]) << std::hex << f.offset + k;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[0x171]), 16),
        std::string("MICROSOFT PIFEX") + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[0x187]), 16),
        std::string("WINDOWS 386 3.0") + '\0');
    EXPECT_EQ(r[PifRecordLength - 1], 1);

    TempFolder run;
    const std::string path63(63, 'p');
    for (const std::string& program : { std::string("/opt/q/DORV-v2"), path63, path63 + "xyz" }) {
        WritePifFile(program, run.path() + DorvPifFile);
        const std::string bytes = run.Read(DorvPifFile);
        ASSERT_EQ(bytes.size(), PifRecordLength);
        const std::string field = bytes.substr(0x24, 63);
        const std::string expected = program.substr(0, 63);
        EXPECT_EQ(field, expected + std::string(63 - expected.size(), '\0'));
        EXPECT_EQ(static_cast<uint8_t>(bytes[0x63]), 0x10);
    }
}

// Drawdown (m) of the session's curve at lg t through the theoretical value.
float Drawdown(Session& s, float lgT) { return TheoreticalValue(s, 1, lgT); }

// Where the drainage is instantaneous DORV-v2 (de Hoog inversion, drawdowns written with four
// digits) and the in-process solution give the same drawdown in the observation well, the
// piezometer and the pumping well, anisotropic or isotropic. The in-process Stehfest inversion
// with its default 8 terms is good to about 0.5 % over these times (at earlier times it is not:
// at 1E-3 days it gives half the drawdown that 12 terms and DORV-v2 agree on).
TEST(ExternalDorv, MatchesTheInProcessSolutionWhereDrainageIsInstantaneous)
{
    TempFolder test;
    test.Write("drainpar.at", InstantDrainage);
    for (int variant : { 7, 8, 9 }) {
        for (bool isotropic : { false, true }) {
            Session s = DrainageSession(variant, test);
            s.Flags.Isotropic = isotropic;
            Session inProcess = s;
            inProcess.Flags.Drainage = false;
            for (float lgT : { -2.0f, -1.0f, 0.0f, 1.0f }) {
                SCOPED_TRACE(::testing::Message() << variant << " " << isotropic << " " << lgT);
                const float external = Drawdown(s, lgT);
                const float internal = Drawdown(inProcess, lgT);
                ASSERT_GT(internal, 0.0f);
                EXPECT_NEAR(external, internal, 1e-2 * internal);
            }
        }
    }
}

// The default unsaturated zone (ACC 5 < AKK 30: Bessel functions of real order) delays the
// drainage: the drawdown exceeds the instantaneous one, and the two meet at late time.
TEST(ExternalDorv, DelayedDrainageOfTheUnsaturatedZone)
{
    TempFolder instant;
    instant.Write("drainpar.at", InstantDrainage);
    TempFolder delayed;
    Session a = DrainageSession(7, instant);
    Session b = DrainageSession(7, delayed);
    const float early = Drawdown(b, -1.0f);
    EXPECT_GT(early, 1.01f * Drawdown(a, -1.0f));
    EXPECT_NEAR(Drawdown(b, 3.0f), Drawdown(a, 3.0f), 0.02f * Drawdown(a, 3.0f));
    EXPECT_EQ(b.Drainage.ACC, 5.0);
}

// A run that gives no drawdown makes the point invalid and never reuses an earlier value.
TEST(ExternalDorv, NoDrawdownWithoutAGoodRun)
{
    TempFolder test;
    TempFolder programs;
    // A stand-in that writes a report with a good row but ends abnormally, one that ends normally
    // without a report, one that stops with a message, one that crashes.
    const std::string row = "printf '\\r\\n      TIME        DRAWDOWN\\r\\n      ----\\r\\n"
                            "  0.1000D+01     0.2500D+00\\r\\n' > OUT.W; ";
    struct Case
    {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        { "abnormal end", row + "exit 2" },
        { "no report", "exit 0" },
        { "stopped with a message", row + "exit 1" },
        { "crash", row + "kill -SEGV $$" },
        { "not executable", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s = DrainageSession(9, test);
        // First a good run through the real program.
        float lgT = 0.0f;
        const float good = TheoreticalValue(s, 1, lgT);
        ASSERT_GT(good, 0.0f);
        ASSERT_NE(good, InvalidPoint);
        programs.Write(dorv::DorvProgramName, "#!/bin/sh\n" + c.script + "\n");
        const std::string program = programs.path() + dorv::DorvProgramName;
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        if (c.script.empty())
            std::filesystem::permissions(program, std::filesystem::perms::owner_read);
        s.Folders.ResourceFolder = programs.path();
        EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
        s.Eval.EvalResult = 7.5;
        s.Eval.EvalPumpWell = 1;
        EXPECT_FALSE(SchemeSolution(s, 1, 1.0f));
        EXPECT_EQ(s.Eval.EvalResult, 7.5);
    }
    // No program at all, and an input the program refuses (the screen below the aquifer).
    Session s = DrainageSession(7, test);
    s.Folders.ResourceFolder = test.path();
    float lgT = 0.0f;
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
    s = DrainageSession(7, test);
    s.Test.PumpScreenDepth(1) = 18.0f;
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
    // A short "drainpar.at".
    test.Write("drainpar.at", "\"1\"\r\n");
    s = DrainageSession(7, test);
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
}

// The reason noted for the first point without a value: the file error's text, or the
// evaluation error's prefixed with "evaluation: ".
std::string FirstFailureText(const Session& s)
{
    if (!s.Eval.FirstFailure)
        return "none";
    try {
        std::rethrow_exception(s.Eval.FirstFailure);
    } catch (const text::FileError& e) {
        return e.what();
    } catch (const EvaluationError& e) {
        return std::string("evaluation: ") + e.what();
    }
}

// A parameter beyond any value box passes the program's checks and stops its computation: the
// point's reason names the line of "param.at" that holds it; a value changed since the file was
// written cannot be traced there, and the program's own reason stays.
TEST(ExternalDorv, AParameterBeyondTheBoxesIsNamedInParamAt)
{
    TempFolder test;
    test.Write("drainpar.at", InstantDrainage);
    Session s = DrainageSession(7, test);
    s.Params.Storativity2 = 3.4e38f;
    test.Write("param.at", ParamFileText(s.Params));
    float lgT = 0.0f;
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
    EXPECT_EQ(FirstFailureText(s),
        text::FileError(text::FileError::Kind::OutOfRange, test.path() + "param.at", 2, "3.4E+38")
            .what());

    s.Params.Storativity2 = 1e-4f;
    test.Write("param.at", ParamFileText(s.Params));
    s.Params.Storativity2 = 3.4e38f;
    s.Eval.FirstFailure = nullptr;
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
    EXPECT_EQ(FirstFailureText(s),
        "evaluation: DORV-v2: PROGRAM STOPPED BECAUSE A COMPUTED VALUE IS NOT FINITE");
}

// A distance the program refuses in a test of several wells is named at its own item of
// "distwell.at", one row of observation wells per pumping well: two pumping and three
// observation wells, one item a line, the distance from pumping well 2 to observation well 1 at
// fault (item 4).
TEST(ExternalDorv, ARefusedDistanceIsNamedAtItsOwnPair)
{
    TempFolder test;
    test.Write("drainpar.at", InstantDrainage);
    test.Write("distwell.at", "20\r\n30\r\n40\r\n0\r\n50\r\n60\r\n");
    Session s = DrainageSession(7, test, 2, 3);
    s.Test.PumpScreenDepth(2) = 10.0f;
    s.Test.PumpScreenLength(2) = 10.0f;
    s.Test.Distances(2, 1) = 0.0f;
    float lgT = 0.0f;
    EXPECT_EQ(TheoreticalValue(s, 1, lgT), InvalidPoint);
    EXPECT_EQ(FirstFailureText(s),
        text::FileError(text::FileError::Kind::OutOfRange, test.path() + "distwell.at", 4, "0")
            .what());
}

// Each run has a folder of its own: concurrent evaluations never read each other's report.
TEST(ExternalDorv, ConcurrentRunsStayApart)
{
    TempFolder test;
    // The runs' folders go to a temporary folder of this test alone.
    TempFolder temporary;
    const char* const previous = std::getenv("TMPDIR");
    const std::string saved = previous ? previous : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    const float times[] = { -2.0f, -1.0f, 0.0f, 1.0f };
    std::vector<float> alone;
    for (float lgT : times) {
        Session s = DrainageSession(7, test);
        alone.push_back(Drawdown(s, lgT));
    }
    std::vector<float> together(std::size(times));
    std::vector<std::thread> threads;
    for (size_t k = 0; k < std::size(times); ++k)
        threads.emplace_back([&, k] {
            Session s = DrainageSession(7, test);
            for (int repeat = 0; repeat < 3; ++repeat)
                together[k] = Drawdown(s, times[k]);
        });
    for (auto& t : threads)
        t.join();
    // Nothing is left behind in the temporary folder.
    const auto left = std::distance(std::filesystem::directory_iterator(temporary.path()),
        std::filesystem::directory_iterator());
    if (previous)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(together, alone);
    EXPECT_EQ(left, 0);
}

// A thread's runs go to one DORV-v2 that serves them. A stand-in that records each serving
// start, then serves as the real program does or misbehaves, and runs as it when started plainly.
struct ServedValues
{
    std::vector<float> values;
    std::vector<pid_t> servers; // the serving starts
};
ServedValues ServedRuns(const std::string& serving, int runs)
{
    TempFolder programs;
    TempFolder test;
    programs.Write(dorv::DorvProgramName,
        "#!/bin/sh\nif [ \"$1\" = --serve ]; then echo $$ >> '" + programs.path() + "servers.txt'; "
            + serving + "; fi\nexec '" + DORV_EXECUTABLE + "' \"$@\"\n");
    std::filesystem::permissions(
        programs.path() + dorv::DorvProgramName, std::filesystem::perms::owner_all);
    ServedValues result;
    // A thread of its own: its server ends with it.
    std::thread([&] {
        Session s = DrainageSession(7, test);
        s.Folders.ResourceFolder = programs.path();
        for (int k = 0; k < runs; ++k)
            result.values.push_back(Drawdown(s, -1.0f + 0.5f * static_cast<float>(k)));
    }).join();
    std::istringstream in(programs.Read("servers.txt"));
    for (pid_t pid = 0; in >> pid;)
        result.servers.push_back(pid);
    return result;
}

TEST(ExternalDorv, OneServerPerThreadEndingWithIt)
{
    constexpr int Runs = 5;
    const ServedValues served = ServedRuns(":", Runs);
    ASSERT_EQ(served.servers.size(), 1u);
    EXPECT_EQ(::kill(served.servers[0], 0), -1);
    EXPECT_EQ(errno, ESRCH);
    // The same values as plain starts of the program (a server that ends at once gives way to
    // them).
    const ServedValues plain = ServedRuns("exit 0", Runs);
    ASSERT_EQ(plain.values.size(), static_cast<size_t>(Runs));
    for (float v : plain.values)
        EXPECT_GT(v, 0.0f);
    EXPECT_EQ(served.values, plain.values);
}

// A server that dies or answers out of step is ended and the run starts the program plainly; a
// few such servers in a row and the thread starts no more of them.
TEST(ExternalDorv, AServerThatFailsGivesWayToPlainStarts)
{
    constexpr int Runs = 5;
    const ServedValues plain = ServedRuns("exit 0", Runs);
    EXPECT_EQ(plain.servers.size(), 3u);
    struct Case
    {
        const char* name;
        const char* serving;
    };
    const Case cases[] = {
        { "nonsense", "read line; echo nonsense; exec sleep 30" },
        { "a status out of range", "read line; echo x 256; exec sleep 30" },
        { "an empty answer", "read line; echo; exec sleep 30" },
        { "dies in the run", "read line; exit 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ServedValues served = ServedRuns(c.serving, Runs);
        EXPECT_EQ(served.values, plain.values);
        EXPECT_EQ(served.servers.size(), 3u);
        for (pid_t pid : served.servers) {
            EXPECT_EQ(::kill(pid, 0), -1) << pid;
            EXPECT_EQ(errno, ESRCH);
        }
    }
}

// Run folders carry their process id: those of processes that no longer exist (killed during a
// run) are removed; a living process's folder and anything else of the temporary folder stay.
TEST(ExternalDorv, FoldersOfDeadProcessesAreRemoved)
{
    TempFolder base;
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadFolder = "quelmora-dorv-" + std::to_string(dead) + "-a1B2c3";
    const std::string ownFolder = "quelmora-dorv-" + std::to_string(::getpid()) + "-x9Y8z7";
    const char* const others[] = { "quelmora-dorv-Q1w2E3", "quelmora-dorv-12x-abcdef", "other" };
    auto make = [&base](const std::string& name) {
        std::filesystem::create_directory(base.path() + name);
        base.Write(name + "/INP.W", "x");
    };
    make(deadFolder);
    make(ownFolder);
    for (const char* name : others)
        make(name);
    RemoveDeadRunFolders(base.path());
    EXPECT_FALSE(base.Exists(deadFolder));
    EXPECT_TRUE(base.Exists(ownFolder));
    for (const char* name : others)
        EXPECT_TRUE(base.Exists(name)) << name;
}

} // namespace
} // namespace quelmora::schema
