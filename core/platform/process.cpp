#include "process.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quelmora::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor that becomes readable when the process ends (Linux 5.3 and later); -1 where the
// kernel or a sandbox does not offer it.
int OpenProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Milliseconds left until the deadline, rounded up so that a wait never ends early.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// Blocks until the process has ended (it is not reaped here) or the deadline has passed; true
// when it has ended.
bool WaitWithDescriptor(int pidfd, Clock::time_point deadline)
{
    for (;;) {
        pollfd p { pidfd, POLLIN, 0 };
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0) {
            if (Clock::now() >= deadline)
                return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// The same without process descriptors: a helper thread blocks in waitid without reaping (so
// the process id cannot be reused before the caller has decided whether to end it).
bool WaitWithThread(pid_t pid, Clock::time_point deadline, std::thread& waiter, bool& endedFlag,
    std::mutex& mutex, std::condition_variable& ended)
{
    waiter = std::thread([pid, &endedFlag, &mutex, &ended] {
        siginfo_t info {};
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == -1
            && errno == EINTR) { }
        const std::lock_guard lock(mutex);
        endedFlag = true;
        ended.notify_all();
    });
    std::unique_lock lock(mutex);
    return ended.wait_until(lock, deadline, [&endedFlag] { return endedFlag; });
}

int Reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

// posix_spawn's settings, released at the end of the scope whatever happens.
class SpawnSettings
{
public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// The caller may block or ignore signals (SIGPIPE, SIGCHLD); the program starts clean. flags:
// further spawn flags the caller's attributes need. Returns posix_spawn's first failure, 0 when
// none.
int StartWithCleanSignals(posix_spawnattr_t* attributes, short flags)
{
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    int rc = posix_spawnattr_setsigmask(attributes, &none);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(attributes, &all);
    if (rc == 0)
        rc = posix_spawnattr_setflags(
            attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    return rc;
}

// The argument vector of a program: its path, then its arguments, then a null pointer.
class ArgumentVector
{
public:
    ArgumentVector(const std::string& program, const std::vector<std::string>& arguments)
    {
        m_texts.reserve(arguments.size() + 1);
        m_texts.push_back(program);
        m_texts.insert(m_texts.end(), arguments.begin(), arguments.end());
        for (auto& t : m_texts)
            m_argv.push_back(t.data());
        m_argv.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    char* const* data() { return m_argv.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_argv;
};

// Blocks until the process pid (a child not yet reaped) has ended or the deadline has passed;
// true when it has ended. One that has not is killed (SIGKILL to killTarget: the process, or
// its group) before this returns, so no waiting thread outlives the call.
bool WaitOrKill(pid_t pid, pid_t killTarget, Clock::time_point deadline)
{
    bool endedInTime = false;
    const int pidfd = OpenProcessDescriptor(pid);
    std::thread waiter;
    bool endedFlag = false;
    std::mutex mutex;
    std::condition_variable ended;
    if (pidfd >= 0) {
        endedInTime = WaitWithDescriptor(pidfd, deadline);
        ::close(pidfd);
    } else {
        try {
            endedInTime = WaitWithThread(pid, deadline, waiter, endedFlag, mutex, ended);
        } catch (const std::system_error&) {
            endedInTime = false; // no thread to wait with: end the process rather than leave it
        }
    }
    // Not reaped yet, so pid still names our child.
    if (!endedInTime)
        ::kill(killTarget, SIGKILL);
    if (waiter.joinable())
        waiter.join();
    return endedInTime;
}

} // namespace

ProcessResult RunProcess(const ProcessRequest& request)
{
    ProcessResult result;
    SpawnSettings settings;
    // Each step runs only while every earlier one succeeded; rc keeps the first failure.
    int rc = 0;
    auto step = [&rc](int stepResult) {
        if (rc == 0)
            rc = stepResult;
    };
    posix_spawn_file_actions_t* actions = &settings.m_actions;
    if (request.quiet) {
        step(posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0));
        step(posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0));
        step(posix_spawn_file_actions_adddup2(
            actions, request.errorDescriptor >= 0 ? request.errorDescriptor : 1, 2));
    }
    // Descriptors the caller has open (files, sockets, lock files) stay with the caller.
    step(posix_spawn_file_actions_addclosefrom_np(actions, 3));
    if (!request.folder.empty())
        step(posix_spawn_file_actions_addchdir_np(actions, request.folder.c_str()));
    short flags = 0;
    if (request.ownProcessGroup) {
        step(posix_spawnattr_setpgroup(&settings.m_attributes, 0));
        flags = POSIX_SPAWN_SETPGROUP;
    }
    step(StartWithCleanSignals(&settings.m_attributes, flags));
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    ArgumentVector argv(request.program, request.arguments);

    if (request.stop.stop_requested()) {
        result.outcome = ProcessResult::Outcome::Stopped;
        return result;
    }
    const Clock::time_point deadline = Clock::now() + request.timeLimit;
    pid_t pid = 0;
    rc = posix_spawn(&pid, request.program.c_str(), &settings.m_actions, &settings.m_attributes,
        argv.data(), environ);
    if (rc != 0) {
        result.error = rc;
        return result;
    }

    // The group id equals the program's process id while the program is not reaped.
    const pid_t target = request.ownProcessGroup ? -pid : pid;
    bool endedInTime = false;
    {
        // The process is not reaped while the callback can run, so pid still names our child;
        // its end wakes the wait below.
        const std::stop_callback stopRun(request.stop, [target] { ::kill(target, SIGKILL); });
        endedInTime = WaitOrKill(pid, target, deadline);
    }
    const int status = Reap(pid);
    if (request.stop.stop_requested()) {
        result.outcome = ProcessResult::Outcome::Stopped;
    } else if (!endedInTime) {
        result.outcome = ProcessResult::Outcome::TimedOut;
    } else if (status != -1 && WIFEXITED(status)) {
        result.outcome = ProcessResult::Outcome::Exited;
        result.exitStatus = WEXITSTATUS(status);
    } else if (status != -1 && WIFSIGNALED(status)) {
        result.outcome = ProcessResult::Outcome::Signalled;
        result.signal = WTERMSIG(status);
    } else {
        // The status was lost (SIGCHLD ignored by the caller): the run counts as failed.
        result.outcome = ProcessResult::Outcome::Signalled;
    }
    return result;
}

bool LineServer::Start(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& folder)
{
    End();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    SpawnSettings settings;
    int rc = 0;
    auto step = [&rc](int stepResult) {
        if (rc == 0)
            rc = stepResult;
    };
    posix_spawn_file_actions_t* actions = &settings.m_actions;
    step(posix_spawn_file_actions_adddup2(actions, ends[1], 0));
    step(posix_spawn_file_actions_adddup2(actions, ends[1], 1));
    step(posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0));
    step(posix_spawn_file_actions_addclosefrom_np(actions, 3));
    step(posix_spawn_file_actions_addchdir_np(actions, folder.c_str()));
    // The caller's process group (no group flag): whoever ends the caller with its group ends
    // the server too.
    step(StartWithCleanSignals(&settings.m_attributes, 0));
    ArgumentVector argv(program, arguments);
    pid_t pid = 0;
    if (rc == 0)
        rc = posix_spawn(&pid, program.c_str(), &settings.m_actions, &settings.m_attributes,
            argv.data(), environ);
    ::close(ends[1]);
    if (rc != 0) {
        ::close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_socket = ends[0];
    return true;
}

LineServer::Outcome LineServer::Ask(const std::string& request, std::chrono::milliseconds timeLimit,
    const std::stop_token& stop, std::string& reply)
{
    // An answer is a short line; anything longer is not one.
    constexpr size_t LongestReply = 256;
    reply.clear();
    if (m_pid <= 0)
        return Outcome::Failed;
    if (stop.stop_requested())
        return Outcome::Stopped; // nothing sent: the server stays
    // Anything the server wrote since its last answer (a second line, its end) puts it out of
    // step with the requests.
    pollfd pending { m_socket, POLLIN, 0 };
    if (::poll(&pending, 1, 0) > 0) {
        End();
        return Outcome::Failed;
    }
    const Clock::time_point deadline = Clock::now() + timeLimit;
    const std::string line = request + "\n";
    for (size_t sent = 0; sent < line.size();) {
        const ssize_t n = ::send(m_socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            End();
            return Outcome::Failed;
        }
        sent += static_cast<size_t>(n);
    }
    // A stop requested from another thread wakes the wait through this counter.
    struct Wake
    {
        int fd = ::eventfd(0, EFD_CLOEXEC);
        ~Wake()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } wake;
    if (wake.fd < 0) {
        End();
        return Outcome::Failed;
    }
    Outcome outcome = Outcome::Failed;
    {
        const std::stop_callback onStop(stop, [fd = wake.fd] {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
        });
        for (;;) {
            pollfd p[2] = { { m_socket, POLLIN, 0 }, { wake.fd, POLLIN, 0 } };
            const int n = ::poll(p, 2, MillisecondsLeft(deadline));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            if (p[1].revents != 0) {
                outcome = Outcome::Stopped;
                break;
            }
            if (n == 0) {
                if (Clock::now() < deadline)
                    continue;
                outcome = Outcome::TimedOut;
                break;
            }
            char chunk[LongestReply];
            const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                break; // the server has died
            reply.append(chunk, static_cast<size_t>(got));
            const size_t end = reply.find('\n');
            if (end == std::string::npos) {
                if (reply.size() > LongestReply)
                    break;
                continue;
            }
            if (end + 1 == reply.size()) {
                reply.pop_back();
                return Outcome::Answered;
            }
            break; // more than one line: out of step with the requests
        }
    }
    reply.clear();
    End();
    return outcome;
}

void LineServer::End()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    if (m_pid <= 0)
        return;
    const pid_t pid = m_pid;
    m_pid = 0;
    // Not reaped yet, so pid still names our server.
    ::kill(pid, SIGTERM);
    WaitOrKill(pid, pid, Clock::now() + std::chrono::seconds(1));
    Reap(pid);
}

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> parts;
    std::string current;
    bool inPart = false;
    bool quoted = false;
    for (const char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            inPart = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inPart)
                parts.push_back(std::move(current));
            current.clear();
            inPart = false;
        } else {
            current += c;
            inPart = true;
        }
    }
    if (inPart)
        parts.push_back(std::move(current));
    return parts;
}

bool ShellAndWait(const std::string& programPath, const std::string& parameters,
    const std::string& folder, std::chrono::milliseconds timeLimit)
{
    ProcessRequest request;
    request.program = programPath;
    request.arguments = SplitParameters(parameters);
    request.folder = folder;
    request.timeLimit = timeLimit;
    return RunProcess(request).outcome == ProcessResult::Outcome::Exited;
}

} // namespace quelmora::platform
