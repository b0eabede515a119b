#include "serve.h"

#include "run.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmora::dorv {

namespace {

// Status of a child that could not enter its folder, as a shell reports a command it could not
// start.
constexpr int NoFolderStatus = 127;

// The child of the run in progress (0 between runs) and whether the caller asked the server to
// end. SIGTERM ends the run in progress and then the server, so that the child is reaped here
// and not left to whichever process adopts orphans.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_ending = 0;

void OnTerminate(int)
{
    g_ending = 1;
    if (g_child > 0)
        ::kill(static_cast<pid_t>(g_child), SIGKILL);
}

// The next line of in without its line end; false at the end of the input, on a read error and
// for a line longer than PATH_MAX (buffer then keeps it, so the caller can tell). buffer keeps
// what was read past the line.
bool ReadLine(int in, std::string& buffer, std::string& line)
{
    for (;;) {
        const size_t end = buffer.find('\n');
        if (end > PATH_MAX && buffer.size() > PATH_MAX)
            return false;
        if (end != std::string::npos) {
            line.assign(buffer, 0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        if (buffer.size() > PATH_MAX)
            return false;
        char chunk[512];
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR && !g_ending)
            continue;
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool WriteAll(int out, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// In the child: the run as a normal start does it, then the end of the process.
[[noreturn]] void RunChild(const std::string& folder, const sigset_t& mask)
{
    // A normal start has default dispositions and an empty mask.
    ::signal(SIGTERM, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)
        ::_exit(NoFolderStatus);
    if (null > 2)
        ::close(null);
    if (::chdir(folder.c_str()) != 0)
        ::_exit(NoFolderStatus);
    ::_exit(RunDorv(""));
}

} // namespace

int ServeRuns(int in, int out)
{
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    sigset_t terminate;
    sigset_t previous;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    std::string buffer;
    std::string folder;
    while (!g_ending && ReadLine(in, buffer, folder)) {
        if (folder.empty() || folder.front() != '/')
            return ExitAbnormal;
        // SIGTERM waits until the child's id is known, so that it always ends the child.
        ::sigprocmask(SIG_BLOCK, &terminate, &previous);
        const pid_t pid = ::fork();
        if (pid == 0)
            RunChild(folder, previous);
        g_child = pid > 0 ? pid : 0;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        if (pid < 0)
            return ExitAbnormal;
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) { }
        g_child = 0;
        if (g_ending)
            return ExitAbnormal;
        std::string reply;
        if (ended == pid && WIFEXITED(status))
            reply = "x " + std::to_string(WEXITSTATUS(status)) + "\n";
        else if (ended == pid && WIFSIGNALED(status))
            reply = "s " + std::to_string(WTERMSIG(status)) + "\n";
        else
            return ExitAbnormal;
        if (!WriteAll(out, reply))
            return ExitAbnormal;
    }
    return buffer.empty() ? ExitNormal : ExitAbnormal;
}

} // namespace quelmora::dorv
