#pragma once

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmora::testing {

// Runs `work` in a child process whose address space may grow by `room` bytes beyond what it uses
// now, so work that takes memory by the size of a file or a header fails with bad_alloc there;
// `cpuSeconds` (when not 0) ends a child that computes longer. Returns what `work` returned,
// "no limit" where the limits cannot be set, "bad_alloc" when the memory ran out, or how the
// child ended when it said nothing.
inline std::string ResultInLimitedChild(
    rlim_t room, const std::function<std::string()>& work, rlim_t cpuSeconds = 0)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        std::string result;
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit
            = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
        const rlimit rl { limit, limit };
        const rlimit cpu { cpuSeconds, cpuSeconds };
        if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0
            || (cpuSeconds > 0 && setrlimit(RLIMIT_CPU, &cpu) != 0)) {
            result = "no limit";
        } else {
            try {
                result = work();
            } catch (const std::bad_alloc&) {
                result = "bad_alloc";
            }
        }
        if (write(ends[1], result.data(), result.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result.empty() ? "child ended with status " + std::to_string(status) : result;
}

} // namespace quelmora::testing
