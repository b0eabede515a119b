// The driver run as a program in a temporary program folder, on the files the inverse-solution
// dialog writes: with a stand-in model of known answer, with the real zirk, and with every way a
// run can fail.
#include "core/text/encoding.h"
#include "core/text/numbertext.h"
#include "tests/support/tempfolder.h"
#include "tests/support/ucodefiles.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using quelmora::testing::ShortDecimal;
using quelmora::testing::TempFolder;
using quelmora::testing::UcodeRun;
using namespace std::chrono_literals;

namespace {

struct Result
{
    int status = -1;
    std::string out, err;
    int Lines() const { return static_cast<int>(std::count(err.begin(), err.end(), '\n')); }
};

// Starts the driver in folder as the front end does; output and errors go to files there. With
// memoryKb the driver's address space is limited to that many kilobytes.
pid_t Start(const TempFolder& folder, const std::string& limit = {}, long memoryKb = 0)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QUELMORA_", 0) != 0)
            env.emplace_back(*e);
    if (!limit.empty())
        env.push_back("QUELMORA_FORWARD_LIMIT=" + limit);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = INVDRIVER_EXECUTABLE, in = "ucode_zirk.in", prefix = "ucode_zirk";
    std::string shell = "/bin/sh", dashC = "-c",
                script = "ulimit -v " + std::to_string(memoryKb) + " && exec \"$0\" \"$@\"";
    char* argv[] = { program.data(), in.data(), prefix.data(), nullptr };
    char* limitedArgv[] = { shell.data(), dashC.data(), script.data(), program.data(), in.data(),
        prefix.data(), nullptr };
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, memoryKb > 0 ? shell.c_str() : program.c_str(), &actions, nullptr,
                  memoryKb > 0 ? limitedArgv : argv, envp.data()),
        0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

Result Finish(const TempFolder& folder, pid_t pid)
{
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return Result { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, folder.Read("stdout.txt"),
        folder.Read("stderr.txt") };
}

Result RunDriver(const TempFolder& folder, const std::string& limit = {}, long memoryKb = 0)
{
    return Finish(folder, Start(folder, limit, memoryKb));
}

void WriteFiles(const TempFolder& folder, const UcodeRun& run)
{
    folder.Write("ucode_zirk.in", run.MainInput());
    folder.Write("ucode_zirk.ins", run.InstructionFile());
    folder.Write("zirk.in.tpl", run.TemplateFile());
}

std::vector<double> Values(const std::string& text)
{
    std::vector<double> out;
    for (const auto& line : quelmora::text::SplitLines(text))
        out.push_back(*quelmora::text::ParseDouble(line.substr(line.find_first_not_of(' '))));
    return out;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The stand-in's model y_i = p1 (1 - exp(-t_i / p2)), t_i = i, observed at p1 = 3, p2 = 4.
UcodeRun StandInRun(float p1, float p2, const TempFolder& folder, const std::string& mode = "ok")
{
    constexpr int n = 12;
    folder.Write("standin.cfg", mode + "\n" + std::to_string(n) + "\n");
    UcodeRun run;
    run.command = STANDIN_EXECUTABLE;
    run.rows = { { p1, true }, { p2, true } };
    for (int i = 1; i <= n; ++i)
        run.observations.push_back({ 1, i, static_cast<float>(3 * (1 - std::exp(-i / 4.0))) });
    run.tol = "1E-06";
    run.maxIter = "40";
    return run;
}

bool Gone(pid_t pid)
{
    if (::kill(pid, 0) == -1)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, name, state;
    stat >> skip >> name >> state;
    return state == "Z"; // ended, waiting for its new parent to reap it
}

} // namespace

TEST(InvdriverProgram, RecoversAKnownModelWithBothMethodsAndRealms)
{
    struct Case
    {
        int senMethod;
        bool native;
        float p1, p2;
    };
    const Case cases[] = {
        { 1, true, 6, 2 },
        { 2, true, 1.5f, 9 },
        { 1, false, 1.5f, 9 },
        { 2, false, 6, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "SenMethod " << c.senMethod << (c.native ? " Native" : " Regression"));
        TempFolder folder;
        UcodeRun run = StandInRun(c.p1, c.p2, folder);
        run.senMethod = c.senMethod;
        run.native = c.native;
        WriteFiles(folder, run);
        const Result r = RunDriver(folder);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The files hold the estimate at the end.
        const auto values = Values(folder.Read("input.atu"));
        ASSERT_EQ(values.size(), 2u);
        EXPECT_NEAR(values[0], 3, 3e-5);
        EXPECT_NEAR(values[1], 4, 4e-5);
        EXPECT_EQ(Values(folder.Read("output.atu")).size(), 12u);
        EXPECT_TRUE(Contains(r.out, "iteration 0  sum of squares"));
        EXPECT_TRUE(Contains(r.out, "iteration 1  sum of squares"));
        const std::string report = folder.Read("ucode_zirk.#uout");
        EXPECT_TRUE(Contains(report, "Converged by TolPar")) << report;
        EXPECT_TRUE(Contains(report, "Final estimates with linear 95 % intervals")) << report;
    }
}

TEST(InvdriverProgram, ARunThatCannotConvergeExitsOneAndStillReports)
{
    TempFolder folder;
    UcodeRun run = StandInRun(6, 2, folder);
    run.maxIter = "1";
    WriteFiles(folder, run);
    const Result r = RunDriver(folder);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Contains(r.out, "not converged"));
    const std::string report = folder.Read("ucode_zirk.#uout");
    EXPECT_TRUE(Contains(report, "Not converged after 1 iterations")) << report;
    EXPECT_TRUE(Contains(report, "linear 95 % intervals")) << report; // Stats_On_Nonconverge
    EXPECT_NE(Values(folder.Read("input.atu")), (std::vector<double> { 6, 2 }));
}

TEST(InvdriverProgram, OptimizeNoIsOneForwardRunAtTheStartValues)
{
    TempFolder folder;
    UcodeRun run = StandInRun(2.5f, 3, folder);
    WriteFiles(folder, run);
    std::string text = run.MainInput();
    text.replace(text.find("Optimize=yes"), 12, "Optimize=no");
    folder.Write("ucode_zirk.in", text);
    const Result r = RunDriver(folder);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Values(folder.Read("input.atu")), (std::vector<double> { 2.5, 3 }));
    EXPECT_TRUE(Contains(folder.Read("ucode_zirk.#uout"), "Forward runs: 1\r\n"));
}

TEST(InvdriverProgram, BadInputStopsBeforeAnyForwardRun)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        const char* says;
    };
    const Case cases[] = {
        { "TolPar", "  TolPar=1E-06", "  TolPar=abc", "ucode_zirk.in, line 12: " },
        { "SenMethod", "  SenMethod= 1 ", "  SenMethod=3", "ucode_zirk.in, line 31: " },
        { "row count", "  NROW= 12 ", "  NROW= 11 ", "NROW=11 but 12 rows" },
        { "perturbation", "  PerturbAmt=0.01", "  PerturbAmt=-1", "PerturbAmt" },
        { "start value", "  P2   2", "  P2   0", "start value of P2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const UcodeRun run = StandInRun(6, 2, folder);
        WriteFiles(folder, run);
        std::string text = run.MainInput();
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        folder.Write("ucode_zirk.in", text);
        folder.Write("ucode_zirk.#uout", "Converged by an older run\r\n");
        const Result r = RunDriver(folder);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(folder.Exists("input.atu"));
        EXPECT_FALSE(folder.Exists("output.atu"));
        // No older report passes for this run's.
        EXPECT_FALSE(folder.Exists("ucode_zirk.#uout"));
    }
    // A template that does not read names its file and line.
    TempFolder folder;
    WriteFiles(folder, StandInRun(6, 2, folder));
    folder.Write("zirk.in.tpl", "jtf !\r\n!P1            !\r\n!P2   \r\n");
    const Result r = RunDriver(folder);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "zirk.in.tpl, line 3: ")) << r.err;
}

TEST(InvdriverProgram, EveryFailureOfARunExitsTwoWithOneLine)
{
    struct Case
    {
        const char* name;
        const char* mode;
        const char* says;
        void (*prepare)(const TempFolder&, UcodeRun&);
        const char* limit;
    };
    const auto none = [](const TempFolder&, UcodeRun&) {};
    const Case cases[] = {
        { "model exits non-zero", "fail", "ended with exit status 3", none, "" },
        { "no output", "none", "wrote no output.atu", none, "" },
        { "short output", "short", "output.atu ends before the value of h12.1", none, "" },
        { "invalid value", "invalid", "line 2: the model gave no valid value of h2.1", none, "" },
        { "past its limit", "sleep", "ran longer than 0.3 s", none, "0.3" },
        { "program missing", "ok", "cannot be started",
            [](const TempFolder&, UcodeRun& r) { r.command = "/no/such/model"; }, "" },
        { "insensitive parameter", "ignore2", "parameter P2", none, "" },
        { "zirk.opn changed", "touch", "zirk.opn changed",
            [](const TempFolder& f, UcodeRun&) { f.Write("zirk.opn", "/t/\r\npump\r\n"); }, "" },
        { "podbor.at appears", "podbor", "podbor.at changed", none, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        UcodeRun run = StandInRun(6, 2, folder, c.mode);
        c.prepare(folder, run);
        WriteFiles(folder, run);
        const Result r = RunDriver(folder, c.limit);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, std::string("invdriver: ")));
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    }
}

// The model's output file is named as the main input names it, but as a message shows a path:
// control characters by their pictures (a raw escape would act on the console the line goes
// to), and a name longer than any path by its first characters.
TEST(InvdriverProgram, AMissingModelOutputIsNamedAsMessagesShowAPath)
{
    struct Case
    {
        const char* name;
        std::string file; // as ModOutFile gives it
        std::string shown;
    };
    const Case cases[] = {
        { "controls", "out\x1b[2Jput\x7f.atu", "out\u241b[2Jput\u2421.atu" },
        { "longer than any path", std::string(5000, 'o') + ".atu", std::string(40, 'o') + "..." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const UcodeRun run = StandInRun(6, 2, folder);
        WriteFiles(folder, run);
        std::string text = run.MainInput();
        const std::string given = "ModOutFile=output.atu";
        ASSERT_NE(text.find(given), std::string::npos);
        text.replace(text.find(given), given.size(), "ModOutFile=" + c.file);
        folder.Write("ucode_zirk.in", text);
        const Result r = RunDriver(folder);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "the model wrote no " + c.shown + " (forward run 1)")) << r.err;
        EXPECT_FALSE(Contains(r.err, "\x1b")) << r.err;
    }
}

TEST(InvdriverProgram, AnOverlongLineOrEndlessFileIsRefusedWithinBoundedMemory)
{
    // 10 MB of one-letter words would be millions of strings once split (nearly 300 MB), and so
    // would millions of empty lines; the driver runs with 128 MB of address space.
    const std::string words = [] {
        std::string s;
        for (int i = 0; i < 5'000'000; ++i)
            s += "a ";
        return s;
    }();
    struct Case
    {
        const char* name;
        const char* mode;
        void (*prepare)(const TempFolder&, const std::string& words);
        const char* says;
    };
    const Case cases[] = {
        { "main input", "ok",
            [](const TempFolder& f, const std::string& w) {
                f.Write("ucode_zirk.in", "BEGIN Options KEYWORDS\r\n" + w + "\r\nEND Options\r\n");
            },
            "ucode_zirk.in, line 2: the line is longer than 65536 characters" },
        { "template", "ok",
            [](const TempFolder& f, const std::string&) {
                std::string fields; // 10 MB of fields, each a piece of the template once read
                for (int i = 0; i < 2'500'000; ++i)
                    fields += "!P1!";
                f.Write("zirk.in.tpl", "jtf !\r\n!P2  !\r\n" + fields + "\r\n");
            },
            "zirk.in.tpl, line 3: the line is longer than" },
        { "instruction file", "ok",
            [](const TempFolder& f, const std::string& w) {
                f.Write("ucode_zirk.ins", "jif @\r" + w + "\r");
            },
            "ucode_zirk.ins, line 2: the line is longer than" },
        { "eight million empty lines", "ok",
            [](const TempFolder& f, const std::string&) {
                f.Write("ucode_zirk.ins", "jif @\r\n" + std::string(8'000'000, '\n'));
            },
            "ucode_zirk.ins, line 1000001: the file has more than 1000000 lines" },
        { "the model's output of eight million empty lines", "blank", nullptr,
            "output.atu, line 1: no value of h1.1" },
        { "a guarded file beyond the bound", "ok",
            [](const TempFolder& f, const std::string&) {
                f.Write("zirk.opn", "");
                std::filesystem::resize_file(f.path() + "zirk.opn", 17 << 20);
            },
            "zirk.opn is larger than 16 MiB" },
        { "a guarded file linked to a device", "ok",
            [](const TempFolder& f, const std::string&) {
                std::filesystem::create_symlink("/dev/zero", f.path() + "zirk.opn");
            },
            "zirk.opn: not a regular file" },
        { "the model's output linked to a device", "endless", nullptr,
            "output.atu: not a regular file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFiles(folder, StandInRun(6, 2, folder, c.mode));
        if (c.prepare)
            c.prepare(folder, words);
        const Result r = RunDriver(folder, {}, 128 * 1024);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    }
}

TEST(InvdriverProgram, OneRunPerFolder)
{
    TempFolder folder;
    WriteFiles(folder, StandInRun(6, 2, folder));
    const int fd = ::open((folder.path() + "invdriver.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Result r = RunDriver(folder);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "another inverse run is working in")) << r.err;
    EXPECT_FALSE(folder.Exists("input.atu"));
    ::close(fd); // the other run has ended: this one may start
    r = RunDriver(folder);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(InvdriverProgram, EndingTheDriverEndsItsModelAndTheModelsHelpers)
{
    TempFolder folder;
    WriteFiles(folder, StandInRun(6, 2, folder, "hang"));
    const pid_t driver = Start(folder);
    for (int k = 0; k < 1000 && folder.Read("pids.txt").find('\n') == std::string::npos; ++k)
        std::this_thread::sleep_for(10ms);
    std::istringstream pids(folder.Read("pids.txt"));
    pid_t model = 0, helper = 0;
    pids >> model >> helper;
    ASSERT_GT(model, 0);
    ASSERT_GT(helper, 0);
    ::kill(driver, SIGTERM);
    const Result r = Finish(folder, driver);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.Lines(), 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "stopped")) << r.err;
    for (const pid_t pid : { model, helper }) {
        bool gone = false;
        for (int k = 0; k < 300 && !gone; ++k) {
            gone = Gone(pid);
            if (!gone)
                std::this_thread::sleep_for(10ms);
        }
        EXPECT_TRUE(gone) << pid;
    }
}

TEST(InvdriverProgram, TheScriptStartsTheDriverInTheProgramFolder)
{
    // The script lies beside the programs; the front end starts it with /bin/sh in the program
    // folder, so it finds the driver beside itself.
    const std::string script = RESOURCE_FOLDER "ucode2005.bat";
    std::ifstream in(script);
    ASSERT_TRUE(in.good());
    TempFolder bin, folder;
    std::filesystem::copy_file(script, bin.path() + "ucode2005.bat");
    std::filesystem::create_symlink(INVDRIVER_EXECUTABLE, bin.path() + "invdriver");
    WriteFiles(folder, StandInRun(6, 2, folder));
    const std::string command
        = "cd '" + folder.path() + "' && /bin/sh '" + bin.path() + "ucode2005.bat' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(Contains(folder.Read("ucode_zirk.#uout"), "Converged"));
}

namespace {

// A test of one pumping well (Q = 100 m3/d) and `wells` observation wells at `distances`, named
// `name` in the file `stem`.oat, of the scheme and variant zirk is to compute, with every drawdown
// at `times` (days) used as an observation.
void WriteWellTest(const TempFolder& app, const TempFolder& test, const std::string& stem,
    const std::string& name, const std::string& scheme, int variant,
    const std::vector<float>& times, const std::string& distances, int wells = 2)
{
    const int count = static_cast<int>(times.size());
    test.Write("type.at", "0 0 0 0");
    std::string oat = "\"" + name + "\"\r\n\"" + scheme + "\"\r\n1\r\n\"PW\"\r\n"
        + std::to_string(wells) + "\r\n";
    std::string dd, flags, boundaries = "100";
    for (int w = 1; w <= wells; ++w) {
        oat += "\"OW-" + std::to_string(w) + "\"\r\n";
        boundaries += " 100";
    }
    test.Write(stem + ".oat", oat + std::to_string(count) + ",0,0\r\n");
    for (float t : times) {
        dd += ShortDecimal(t);
        for (int w = 1; w <= wells; ++w)
            dd += " 0";
        dd += "\r\n";
    }
    test.Write("dd_p.at", dd);
    test.Write("q.at", "100 0\r\n");
    test.Write("distwell.at", distances + "\r\n");
    test.Write("distbnd.at", boundaries + "\r\n");
    for (int w = 1; w <= wells; ++w) {
        flags += "\"OW-" + std::to_string(w) + "\"\r\n";
        for (int t = 0; t < count; ++t)
            flags += " 1 ";
        flags += "\r\n";
    }
    test.Write("observ.at", flags);
    app.Write("zirk.opn", test.path() + "\r\n" + stem + "\r\n");
    app.Write("podbor.at", " " + std::to_string(variant) + " ,\"" + scheme + "\"\r\n\r\n");
}

// A "Theis" test of one pumping well (Q = 100 m3/d) and two observation wells at 10 and 20 m,
// ten times from 1E-05 to 1E-02 days, with drawdowns that zirk itself computes for T = 200 m2/d
// and a = 2E6 m2/d: the observations hold no noise beyond their seven digits.
struct TheisFixture
{
    TempFolder app, test;
    std::vector<quelmora::testing::UcodeObservation> observations;

    TheisFixture()
    {
        constexpr int times = 10;
        std::vector<float> at;
        for (int t = 0; t < times; ++t)
            at.push_back(static_cast<float>(1E-05 * std::pow(10.0, t / 3.0)));
        WriteWellTest(app, test, "driver", "Driver test", "Theis", 0, at, "10 20");
        // The observations: one zirk run at the true values.
        app.Write("input.atu", " 200\r\n 2000000\r\n");
        const std::string command
            = "cd '" + app.path() + "' && QUELMORA_HOME='" + app.path() + "' '" ZIRK_EXECUTABLE "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const auto simulated = Values(app.Read("output.atu"));
        EXPECT_EQ(simulated.size(), 2u * times);
        for (int w = 1, k = 0; w <= 2; ++w)
            for (int t = 1; t <= times; ++t, ++k)
                observations.push_back(
                    { w, t, static_cast<float>(simulated[static_cast<size_t>(k)]) });
        std::remove((app.path() + "input.atu").c_str());
        std::remove((app.path() + "output.atu").c_str());
    }
};

} // namespace

TEST(InvdriverProgram, RecoversTheisParametersThroughZirk)
{
    struct Case
    {
        const char* name;
        std::vector<quelmora::testing::UcodeRow> rows;
    };
    const Case cases[] = {
        { "T and a estimated", { { 50, true }, { 5E5f, true } } },
        { "T fixed", { { 200, false }, { 2E7f, true } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheisFixture f;
        UcodeRun run;
        run.rows = c.rows;
        run.observations = f.observations;
        run.tol = "1E-6";
        run.maxIter = "20";
        WriteFiles(f.app, run);
        const Result r = RunDriver(f.app);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        // The last "input.atu" holds the estimate in row order, the fixed row as written.
        const std::string input = f.app.Read("input.atu");
        const auto values = Values(input);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_NEAR(values[0], 200, 200 * 1E-4);
        EXPECT_NEAR(values[1], 2E6, 2E6 * 1E-4);
        if (!c.rows[0].estimated) {
            EXPECT_EQ(input.substr(0, 6), " 200\r\n");
        }
        EXPECT_TRUE(Contains(f.app.Read("ucode_zirk.#uout"), "Converged by"));
    }
}

namespace {

struct CurvePoint
{
    int well;
    float time;
    float s;
};
constexpr CurvePoint AquitardStorageCurve[] = {
#include "aquitard_storage_curve.inc"
};
constexpr CurvePoint TwoAquiferCurve[] = {
#include "two_aquifer_curve.inc"
};
struct IndexedPoint
{
    int well;
    int time;
    float s;
};
constexpr IndexedPoint ConstantHeadCurve[] = {
#include "constant_head_curve.inc"
};

// A two-well "LeakyCapasity" test of the given variant, pumped at 100 m3/d, whose 13 drawdowns
// per well are `curve`, written for zirk with every observation used; the observations for the
// driver go into `run`.
void WriteCurveTest(const TempFolder& app, const TempFolder& test, int variant,
    const CurvePoint (&curve)[26], UcodeRun& run)
{
    constexpr int times = 13;
    std::vector<float> at;
    for (int k = 0; k < 2 * times; ++k) {
        const CurvePoint& p = curve[k];
        if (p.well == 1)
            at.push_back(p.time);
        run.observations.push_back({ p.well, k % times + 1, p.s });
    }
    WriteWellTest(app, test, "fit", "Fit test", "LeakyCapasity", variant, at, "20 60");
}

} // namespace

// A "LeakyCapasity" test (variant 0: one aquitard with storage under a constant head) whose
// drawdowns come from the Laplace inversion of that solution, not from zirk: T, S, B and S' come
// back from starts well off them.
TEST(InvdriverProgram, RecoversAquitardStorageParametersFromAnIndependentCurve)
{
    TempFolder app, test;
    UcodeRun run;
    WriteCurveTest(app, test, 0, AquitardStorageCurve, run);
    run.rows = { { 60, true }, { 3E-4f, true }, { 120, true }, { 3E-3f, true } };
    run.tol = "1E-6";
    run.maxIter = "30";
    WriteFiles(app, run);
    const Result r = RunDriver(app);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto values = Values(app.Read("input.atu"));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 100, 100 * 1E-4);
    EXPECT_NEAR(values[1], 1E-4, 1E-4 * 1E-4);
    EXPECT_NEAR(values[2], 200, 200 * 1E-4);
    EXPECT_NEAR(values[3], 1E-3, 1E-3 * 1E-4);
    EXPECT_TRUE(Contains(app.Read("ucode_zirk.#uout"), "Converged by"));
}

// A "LeakyCapasity" test (variant 1: the pumped one of two aquifers joined by an aquitard with
// storage) whose drawdowns, over six decades of time, come from the Laplace inversion of the two
// aquifers' system: T, S, B, B2 and S' come back from starts well off them. S2 is held at its
// value: the drawdowns of the pumped aquifer tell it only weakly, and a fit of it from well off
// wanders towards no storage at all.
TEST(InvdriverProgram, RecoversTwoAquiferParametersFromAnIndependentCurve)
{
    TempFolder app, test;
    UcodeRun run;
    WriteCurveTest(app, test, 1, TwoAquiferCurve, run);
    run.rows = { { 60, true }, { 3E-4f, true }, { 120, true }, { 2E-4f, false }, { 250, true },
        { 3E-3f, true } };
    run.tol = "1E-6";
    run.maxIter = "30";
    WriteFiles(app, run);
    const Result r = RunDriver(app);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto values = Values(app.Read("input.atu"));
    ASSERT_EQ(values.size(), 6u);
    const double expected[] = { 100, 1E-4, 200, 2E-4, 150, 1E-3 };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(values[i], expected[i], expected[i] * 1E-4) << i;
    EXPECT_TRUE(Contains(app.Read("ucode_zirk.#uout"), "Converged by"));
}

// A well of radius 0.1 m held at a drawdown of 3 m ("Constant head" variant 0), observed at 1, 5
// and 20 m at 52 times from 1E-4 to 10 days, with the drawdowns of the Laplace inversion of that
// solution for a = 250000 m2/d, not from zirk: a comes back from 40 % above it, within its
// interval. (With the kernel's part near 0 missed by its quadrature, every value stood
// 3 ln(r / rw) / 707 m too high and the fit came to rest 12 % low, its interval far from a.)
TEST(InvdriverProgram, RecoversTheDiffusivityOfAConstantHeadTestFromAnIndependentCurve)
{
    TempFolder app, test;
    std::vector<float> times;
    for (int k = 0; k < 52; ++k)
        times.push_back(static_cast<float>(std::pow(10.0, -4.0 + 0.1 * k)));
    WriteWellTest(app, test, "fit", "Fit test", "Constant head", 0, times, "1 5 20", 3);
    test.Write("q2.at", "3\r\n");
    test.Write("radius.at", ".1 .1 .1 .1\r\n");
    UcodeRun run;
    for (const IndexedPoint& p : ConstantHeadCurve)
        run.observations.push_back({ p.well, p.time, p.s });
    run.rows = { { 350000, true } };
    run.tol = "1E-6";
    run.maxIter = "30";
    WriteFiles(app, run);
    const Result r = RunDriver(app);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto values = Values(app.Read("input.atu"));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 250000, 250000 * 1E-4);
    // "  P1  estimate  lower  upper  standard deviation"
    const std::string out = app.Read("ucode_zirk.#uout");
    ASSERT_TRUE(Contains(out, "Converged by")) << out;
    const size_t row = out.find("\n  P1  ", out.find("Final estimates with linear 95 % intervals"));
    ASSERT_NE(row, std::string::npos) << out;
    std::istringstream fields(out.substr(row + 7));
    double estimate = 0, lower = 0, upper = 0;
    fields >> estimate >> lower >> upper;
    EXPECT_LE(lower, 250000) << out;
    EXPECT_GE(upper, 250000) << out;
}

// A zirk run that fails, or leaves an observation without a value, ends the inverse run with
// one line that passes on zirk's own reason: the file it cannot read, or the points of a strip
// the test's 5 reflections cut (a strip 1000 m wide, every well 500 m from a constant-head side,
// a = 1.5E6 m2/day: the images left out count from about half a day on) with the count that
// serves them.
TEST(InvdriverProgram, AZirkRunThatFailsEndsTheInverseRunWithItsReason)
{
    const struct
    {
        const char* name;
        std::vector<float> times; // of a strip; none for the Theis fixture without "observ.at"
        std::vector<const char*> says;
    } cases[] = {
        { "observations unknown", {},
            { "ended with exit status 1 (forward run 1): zirk: ", "observ.at" } },
        { "every point cut", { 2.0f, 5.0f },
            { "ended with exit status 1 (forward run 1): zirk: 0 \"Theis-I-I\": no point has a "
              "value: Theis-I-I: 5 reflections cut the image sum short at this time; ",
                " are needed (the number of reflections of the test, \"width.at\"" } },
        { "late points cut", { 0.01f, 0.1f, 2.0f },
            { "line 3: the model gave no valid value of h3.1 (-1E+30) (forward run 1): zirk: 0 "
              "\"Theis-I-I\": 2 of 6 points have no value (OW-1 at t = 2; OW-2 at t = 2): "
              "Theis-I-I: 5 reflections cut the image sum short at this time; ",
                " are needed (the number of reflections of the test, \"width.at\"" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder app, test;
        std::vector<quelmora::testing::UcodeObservation> observations;
        if (c.times.empty()) {
            TheisFixture f;
            observations = f.observations;
            app.Write("zirk.opn", f.app.Read("zirk.opn"));
            app.Write("podbor.at", f.app.Read("podbor.at"));
            for (const char* file :
                { "type.at", "driver.oat", "dd_p.at", "q.at", "distwell.at", "distbnd.at" })
                test.Write(file, f.test.Read(file));
            app.Write("zirk.opn", test.path() + "\r\ndriver\r\n");
        } else {
            WriteWellTest(app, test, "strip", "Strip test", "Theis-I-I", 0, c.times, "10 100");
            test.Write("distbnd.at", "500 500 500\r\n");
            test.Write("width.at", "1000 10 5\r\n");
            for (int w = 1; w <= 2; ++w)
                for (int t = 1; t <= static_cast<int>(c.times.size()); ++t)
                    observations.push_back({ w, t, 0.1f });
        }
        UcodeRun run;
        run.rows = { { 200, true }, { 1.5E6f, true } };
        run.observations = observations;
        WriteFiles(app, run);
        const Result r = RunDriver(app);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.Lines(), 1) << r.err;
        for (const char* said : c.says)
            EXPECT_TRUE(Contains(r.err, said)) << r.err;
        EXPECT_TRUE(Contains(app.Read("ucode_zirk.#uout"), "Run ended: ")) << r.err;
    }
}

namespace {

struct SlugSkinReference
{
    float ks;
    float skinStorage;
    float t;
    double value;
};
#include "tests/core/solutions/slug_skin_reference.inc"

// A slug test in a well of radius and casing radius 0.1 m in an aquifer 10 m thick, with its head
// ratios (H0 = 1) taken from the two-zone solution for the skin with conductivity ks and
// storativity 1E-3 (T = 10 m2/d, S = 1E-3, skin 0.1 m thick).
struct SlugSkinFixture
{
    TempFolder app, test;
    std::vector<quelmora::testing::UcodeObservation> observations;

    explicit SlugSkinFixture(float ks)
    {
        std::string dd;
        for (const SlugSkinReference& row : SlugSkinTable)
            if (row.ks == ks && row.skinStorage == 1e-3f) {
                dd += ShortDecimal(row.t) + " 0\r\n";
                observations.push_back({ 1, static_cast<int>(observations.size()) + 1,
                    static_cast<float>(row.value) });
            }
        const int times = static_cast<int>(observations.size());
        test.Write("type.at", "0 0 0 1");
        test.Write("slug.oat",
            "\"Slug test\"\r\n\"Slug test\"\r\n1\r\n\"PW\"\r\n1\r\n\"OW\"\r\n0,"
                + std::to_string(times) + ",0\r\n");
        test.Write("dd_r.at", dd);
        test.Write("recov.at", " 0  1\r\n");
        test.Write("q.at", "1 0\r\n");
        test.Write("distwell.at", ".1\r\n");
        test.Write("distbnd.at", "100 100\r\n");
        test.Write("radius.at", ".1 .1\r\n");
        test.Write("width.at", "0 10 20\r\n");
        std::string flags = "\"OW\"\r\n";
        for (int t = 0; t < times; ++t)
            flags += " 1 ";
        test.Write("observ.at", flags + "\r\n");
        app.Write("zirk.opn", test.path() + "\r\nslug\r\n");
        app.Write("podbor.at", " 2 ,\"Slug test\"\r\n\r\n");
    }
};

} // namespace

// The automatic fit of a slug test with a skin comes back to the transmissivity and the skin's
// conductivity of the solution that made the curve, from starts well off both.
TEST(InvdriverProgram, RecoversSlugTestWithSkinThroughZirk)
{
    struct Case
    {
        float ks, startT, startKs;
    };
    for (const Case& c : { Case { 0.2f, 5, 0.4f }, Case { 5, 15, 2.5f } }) {
        SCOPED_TRACE(c.ks);
        SlugSkinFixture f(c.ks);
        ASSERT_EQ(f.observations.size(), 8u);
        UcodeRun run;
        run.rows = { { c.startT, true }, { 1e-3f, false }, { .1f, false }, { c.startKs, true },
            { 1e-3f, false }, { .1f, false } };
        run.observations = f.observations;
        run.tol = "1E-6";
        run.maxIter = "30";
        WriteFiles(f.app, run);
        const Result r = RunDriver(f.app);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        const auto values = Values(f.app.Read("input.atu"));
        ASSERT_EQ(values.size(), 6u);
        EXPECT_NEAR(values[0], 10, 10 * 1E-4);
        EXPECT_NEAR(values[3], c.ks, c.ks * 1E-4);
        EXPECT_TRUE(Contains(f.app.Read("ucode_zirk.#uout"), "Converged by"));
    }
}
