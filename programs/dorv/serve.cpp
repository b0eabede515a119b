#include "serve.h"

#include "run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmora::dorv {

namespace {

// Status of a child that could not enter its folder, as a shell reports a command it could not
// start.
constexpr int NoFolderStatus = 127;

// SIGTERM and SIGCHLD stay blocked in the server and are read from a signal descriptor, polled
// together with the input or while a child runs: a signal can never slip in between a check and
// a blocking call.
class SignalWatch
{
public:
    SignalWatch()
    {
        // A starter may have ignored them; ignored, SIGCHLD would reap the children unseen.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGCHLD, SIG_DFL);
        sigemptyset(&m_watched);
        sigaddset(&m_watched, SIGTERM);
        sigaddset(&m_watched, SIGCHLD);
        ::sigprocmask(SIG_BLOCK, &m_watched, &m_previous);
        m_fd = ::signalfd(-1, &m_watched, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~SignalWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    bool Valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const sigset_t& PreviousMask() const { return m_previous; }

    // Reads the signals that arrived; true when SIGTERM was one of them.
    bool TerminateArrived()
    {
        bool terminate = false;
        signalfd_siginfo info {};
        while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            terminate = terminate || info.ssi_signo == SIGTERM;
        return terminate;
    }

private:
    sigset_t m_watched {};
    sigset_t m_previous {};
    int m_fd = -1;
};

enum class Request { Folder, End, Refused, Terminated };

// The next request line of in without its line end. buffer keeps what was read past the line.
// End at the end of the input with nothing left over; Refused for a line longer than PATH_MAX, a
// line holding a NUL byte or input that ends inside a line; Terminated when SIGTERM arrives first.
Request NextRequest(int in, SignalWatch& signals, std::string& buffer, std::string& line)
{
    for (;;) {
        const size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            if (end > PATH_MAX || buffer.find('\0') < end)
                return Request::Refused;
            line.assign(buffer, 0, end);
            buffer.erase(0, end + 1);
            return Request::Folder;
        }
        if (buffer.size() > PATH_MAX || buffer.find('\0') != std::string::npos)
            return Request::Refused;
        std::array<pollfd, 2> fds { { { in, POLLIN, 0 }, { signals.fd(), POLLIN, 0 } } };
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return Request::Refused;
        }
        if (fds[1].revents != 0 && signals.TerminateArrived())
            return Request::Terminated;
        if (fds[0].revents == 0)
            continue;
        char chunk[512];
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return Request::Refused;
        if (n == 0)
            return buffer.empty() ? Request::End : Request::Refused;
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
[[noreturn]] void RunChild(const std::string& folder, const SignalWatch& signals, pid_t server)
{
    // Nothing may go on writing a run's files for a caller that has gone: the child dies with
    // the server, even when that is killed outright.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != server)
        ::_exit(NoFolderStatus);
    ::close(signals.fd());
    // A normal start has default dispositions and the mask its starter gave.
    ::sigprocmask(SIG_SETMASK, &signals.PreviousMask(), nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)
        ::_exit(NoFolderStatus);
    if (null > 2)
        ::close(null);
    if (::chdir(folder.c_str()) != 0)
        ::_exit(NoFolderStatus);
    ::_exit(RunDorv(""));
}

// Waits for the child, killing it when runLimit has passed (its status then says SIGKILL) or
// when SIGTERM arrives (false: the server ends). The child is reaped in every case.
bool WaitForChild(pid_t pid, SignalWatch& signals, std::chrono::milliseconds runLimit, int& status)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + runLimit;
    bool terminate = false;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd { signals.fd(), POLLIN, 0 };
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (ready > 0 && signals.TerminateArrived()) {
            terminate = true;
            break;
        }
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return !terminate;
}

} // namespace

int ServeRuns(int in, int out, std::chrono::milliseconds runLimit)
{
    SignalWatch signals;
    if (!signals.Valid())
        return ExitAbnormal;
    const pid_t server = ::getpid();
    std::string buffer;
    std::string folder;
    for (;;) {
        switch (NextRequest(in, signals, buffer, folder)) {
        case Request::Folder:
            break;
        case Request::End:
            return ExitNormal;
        case Request::Refused:
        case Request::Terminated:
            return ExitAbnormal;
        }
        if (folder.empty() || folder.front() != '/')
            return ExitAbnormal;
        const pid_t pid = ::fork();
        if (pid == 0)
            RunChild(folder, signals, server);
        if (pid < 0)
            return ExitAbnormal;
        int status = 0;
        if (!WaitForChild(pid, signals, runLimit, status))
            return ExitAbnormal;
        std::string reply;
        if (WIFEXITED(status))
            reply = "x " + std::to_string(WEXITSTATUS(status)) + "\n";
        else if (WIFSIGNALED(status))
            reply = "s " + std::to_string(WTERMSIG(status)) + "\n";
        else
            return ExitAbnormal;
        if (!WriteAll(out, reply))
            return ExitAbnormal;
    }
}

} // namespace quelmora::dorv
