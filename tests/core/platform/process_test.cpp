#include "core/platform/process.h"
#include "tests/support/tempfolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace quelmora::platform;
using quelmora::testing::TempFolder;
using Outcome = ProcessResult::Outcome;
using namespace std::chrono_literals;

namespace {

ProcessRequest Shell(const std::string& script, const std::string& folder = {})
{
    ProcessRequest r;
    r.program = "/bin/sh";
    r.arguments = { "-c", script };
    r.folder = folder;
    r.timeLimit = 20s;
    return r;
}

double CpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

} // namespace

TEST(Process, ReportsHowTheRunEnded)
{
    struct Case
    {
        const char* name;
        ProcessRequest request;
        Outcome outcome;
        int exitStatus;
        int signal;
        int error;
    };
    ProcessRequest missing;
    missing.program = "/no/such/program";
    ProcessRequest noFolder = Shell("exit 0", "/no/such/folder/");
    const Case cases[] = {
        { "exit 0", Shell("exit 0"), Outcome::Exited, 0, 0, 0 },
        { "exit 3", Shell("exit 3"), Outcome::Exited, 3, 0, 0 },
        { "crash", Shell("kill -SEGV $$"), Outcome::Signalled, -1, SIGSEGV, 0 },
        { "missing program", missing, Outcome::StartFailed, -1, 0, ENOENT },
        { "missing folder", noFolder, Outcome::StartFailed, -1, 0, ENOENT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunProcess(c.request);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.exitStatus, c.exitStatus);
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.Succeeded(), c.outcome == Outcome::Exited && c.exitStatus == 0);
    }
}

TEST(Process, RunsInTheGivenFolderWithoutAConsole)
{
    TempFolder dir;
    // A descriptor of the caller's that would be inherited across exec.
    const int fd = ::open((dir.path() + "caller.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 3);
    // Standard input is empty (a read does not wait for a console), output goes nowhere.
    const ProcessResult r = RunProcess(Shell("pwd > where.txt; cat > input.txt; echo noise; "
                                             "echo noise >&2; ls /proc/$$/fd > fds.txt",
        dir.path()));
    ::close(fd);
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(dir.Read("where.txt"), dir.path().substr(0, dir.path().size() - 1) + "\n");
    EXPECT_EQ(dir.Read("input.txt"), "");
    // Only the standard descriptors (and the one the listing itself opens) reach the program.
    EXPECT_EQ(dir.Read("fds.txt").find(std::to_string(fd) + "\n"), std::string::npos)
        << dir.Read("fds.txt");
}

TEST(Process, ARunBeyondItsTimeLimitIsEndedWithoutBusyWaiting)
{
    TempFolder dir;
    ProcessRequest request = Shell("echo $$ > pid.txt; exec sleep 30", dir.path());
    request.timeLimit = 500ms;
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = RunProcess(request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double cpu = CpuSeconds() - cpuBefore;
    EXPECT_EQ(r.outcome, Outcome::TimedOut);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_GE(elapsed, 500ms);
    EXPECT_LT(elapsed, 10s);
    // The wait blocks in the kernel: the caller spends almost no processor time meanwhile.
    EXPECT_LT(cpu, 0.1);
    // The program is gone (ended and reaped), not left running.
    const pid_t pid = std::stoi(dir.Read("pid.txt"));
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(Process, AStopEndsTheRunOrKeepsItFromStarting)
{
    TempFolder dir;
    std::stop_source source;
    ProcessRequest request = Shell("echo $$ > pid.txt; exec sleep 30", dir.path());
    request.stop = source.get_token();
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(300ms);
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = RunProcess(request);
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    const pid_t pid = std::stoi(dir.Read("pid.txt"));
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    // Already stopped: the program never starts.
    request = Shell("echo started > started.txt", dir.path());
    request.stop = source.get_token();
    EXPECT_EQ(RunProcess(request).outcome, Outcome::Stopped);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "started.txt"));
}

TEST(Process, AForcedEndOfAProgramWithItsOwnGroupEndsItsHelpersToo)
{
    // A process that has ended may wait for its new parent to reap it: it counts as gone.
    auto gone = [](pid_t pid) {
        if (::kill(pid, 0) == -1)
            return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string skip, name, state;
        stat >> skip >> name >> state;
        return state == "Z";
    };
    for (const bool stop : { false, true }) {
        SCOPED_TRACE(stop ? "stopped" : "timed out");
        TempFolder dir;
        std::stop_source source;
        ProcessRequest request
            = Shell("sleep 30 & echo $! > helper.txt; echo $$ > pid.txt; wait", dir.path());
        request.ownProcessGroup = true;
        request.timeLimit = stop ? 20s : 500ms;
        request.stop = source.get_token();
        std::jthread stopper([&source, stop] {
            std::this_thread::sleep_for(300ms);
            if (stop)
                source.request_stop();
        });
        const ProcessResult r = RunProcess(request);
        EXPECT_EQ(r.outcome, stop ? Outcome::Stopped : Outcome::TimedOut);
        for (const char* file : { "pid.txt", "helper.txt" }) {
            const pid_t pid = std::stoi(dir.Read(file));
            bool ended = false;
            for (int k = 0; k < 200 && !ended; ++k) {
                ended = gone(pid);
                if (!ended)
                    std::this_thread::sleep_for(10ms);
            }
            EXPECT_TRUE(ended) << file;
        }
    }
}

TEST(Process, ShellAndWaitSplitsItsParameters)
{
    EXPECT_EQ(SplitParameters(""), std::vector<std::string> {});
    EXPECT_EQ(SplitParameters("  a  \"b c\" d\"e f\" \"\""),
        (std::vector<std::string> { "a", "b c", "de f", "" }));
    TempFolder dir;
    EXPECT_TRUE(ShellAndWait("/bin/sh", "-c \"echo x > out.txt; exit 2\"", dir.path()));
    EXPECT_EQ(dir.Read("out.txt"), "x\n");
    EXPECT_FALSE(ShellAndWait("/no/such/program", "", ""));
    // The shell becomes the sleep, so that the end forced at the limit leaves nothing running.
    EXPECT_FALSE(ShellAndWait("/bin/sh", "-c \"exec sleep 30\"", "", 200ms));
}

namespace {

// A server of shell commands: script reads its requests from standard input.
bool StartShellServer(LineServer& server, const std::string& script, const std::string& folder)
{
    return server.Start("/bin/sh", { "-c", script }, folder);
}

// Gone: ended and reaped, or a zombie waiting for the process that adopted it.
bool Gone(pid_t pid)
{
    for (int k = 0; k < 200; ++k) {
        if (::kill(pid, 0) == -1)
            return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string skip, name, state;
        stat >> skip >> name >> state;
        if (state == "Z")
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
        std::filesystem::directory_iterator()));
}

} // namespace

TEST(LineServer, AnswersRequestsInTurnInItsFolderWithNothingOfTheCaller)
{
    TempFolder dir;
    const size_t descriptorsBefore = OpenDescriptors();
    // A descriptor of the caller's that would be inherited across exec.
    const int fd = ::open((dir.path() + "caller.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 3);
    LineServer server;
    ASSERT_TRUE(StartShellServer(server,
        "echo $$ > pid.txt; ls /proc/$$/fd > fds.txt; pwd > where.txt; "
        "while read line; do echo \"got $line\"; done",
        dir.path()));
    ::close(fd);
    EXPECT_TRUE(server.Running());
    std::string reply;
    for (const char* request : { "one", "two words", "" }) {
        ASSERT_EQ(server.Ask(request, 20s, {}, reply), LineServer::Outcome::Answered) << request;
        EXPECT_EQ(reply, std::string("got ") + request);
    }
    EXPECT_EQ(dir.Read("where.txt"), dir.path().substr(0, dir.path().size() - 1) + "\n");
    // Ending the caller with its process group ends the server too.
    EXPECT_EQ(::getpgid(std::stoi(dir.Read("pid.txt"))), ::getpgrp());
    // The standard descriptors (and the one the listing itself opens) only.
    EXPECT_EQ(dir.Read("fds.txt").find(std::to_string(fd) + "\n"), std::string::npos)
        << dir.Read("fds.txt");
    server.End();
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(Gone(std::stoi(dir.Read("pid.txt"))));
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_EQ(server.Ask("again", 20s, {}, reply), LineServer::Outcome::Failed);
}

// Every way a request can go wrong ends the server, reaps it and leaves no descriptor behind;
// writing to a server that has died raises no SIGPIPE in the caller (this test would die of it).
TEST(LineServer, AServerThatFailsIsEndedAndReaped)
{
    struct Case
    {
        const char* name;
        const char* script;
        std::chrono::milliseconds timeLimit;
        LineServer::Outcome outcome;
    };
    const Case cases[] = {
        { "silent", "echo $$ > pid.txt; exec sleep 30", 300ms, LineServer::Outcome::TimedOut },
        { "dies", "echo $$ > pid.txt; read line; exit 3", 20s, LineServer::Outcome::Failed },
        { "dead before the request", "echo $$ > pid.txt; exec true", 20s,
            LineServer::Outcome::Failed },
        { "two lines", "echo $$ > pid.txt; read line; echo a; echo b; : > done.txt; exec sleep 30",
            20s, LineServer::Outcome::Failed },
        { "no line end", "echo $$ > pid.txt; read line; printf abc; exec sleep 30", 500ms,
            LineServer::Outcome::TimedOut },
        { "a long line", "echo $$ > pid.txt; read line; printf %05000d 0; exec sleep 30", 20s,
            LineServer::Outcome::Failed },
        // A server that does not end on SIGTERM is killed.
        { "ignores SIGTERM", "trap '' TERM; echo $$ > pid.txt; exec sleep 30", 300ms,
            LineServer::Outcome::TimedOut },
    };
    const size_t descriptorsBefore = OpenDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        LineServer server;
        ASSERT_TRUE(StartShellServer(server, c.script, dir.path()));
        if (std::string_view(c.name) == "dead before the request") {
            while (!dir.Exists("pid.txt"))
                std::this_thread::sleep_for(5ms);
            std::this_thread::sleep_for(100ms);
        }
        std::string reply = "old";
        const auto start = std::chrono::steady_clock::now();
        // A second line may come apart from the first: it is then found at the next request.
        LineServer::Outcome outcome = server.Ask("request", c.timeLimit, {}, reply);
        if (outcome == LineServer::Outcome::Answered) {
            for (int k = 0; k < 500 && !dir.Exists("done.txt"); ++k)
                std::this_thread::sleep_for(10ms);
            outcome = server.Ask("request", c.timeLimit, {}, reply);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_EQ(reply, "");
        EXPECT_FALSE(server.Running());
        for (int k = 0; k < 200 && dir.Read("pid.txt").empty(); ++k)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(Gone(std::stoi(dir.Read("pid.txt"))));
    }
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
}

TEST(LineServer, AStopEndsTheWaitOrSendsNothing)
{
    TempFolder dir;
    LineServer server;
    ASSERT_TRUE(StartShellServer(server,
        "echo $$ > pid.txt; while read line; do echo \"$line\" >> seen.txt; done", dir.path()));
    // Already stopped: nothing is sent and the server stays.
    std::stop_source stopped;
    stopped.request_stop();
    std::string reply;
    EXPECT_EQ(server.Ask("first", 20s, stopped.get_token(), reply), LineServer::Outcome::Stopped);
    EXPECT_TRUE(server.Running());
    // A stop from another thread during the wait.
    std::stop_source source;
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(300ms);
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Ask("second", 20s, source.get_token(), reply), LineServer::Outcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(dir.Read("seen.txt"), "second\n");
    EXPECT_TRUE(Gone(std::stoi(dir.Read("pid.txt"))));
}
