#pragma once

#include <chrono>

namespace quelmora::dorv {

// A served run still going after this is killed; a run takes some milliseconds.
inline constexpr std::chrono::seconds DefaultServedRunLimit { 60 };

// Serves runs for a caller that computes many points: reads run folders, one absolute path per
// line, from the descriptor in and runs each in a child process of its own, forked from this
// already loaded program. The child changes into the folder, has standard input, output and
// error on /dev/null and does exactly what a normal start in that folder does; it is killed when
// the server dies. After each run one line goes to the descriptor out: "x N" when the child
// exited with status N (127: it could not enter the folder), "s N" when signal N ended it (9 when
// it was killed for passing runLimit). Returns 0 at the end of the input, 2 when a line cannot be
// served (relative, longer than PATH_MAX, holding a NUL byte, no child could be made), when out
// cannot be written or when SIGTERM ends the server (the run in progress is killed and reaped
// first).
int ServeRuns(int in, int out, std::chrono::milliseconds runLimit = DefaultServedRunLimit);

} // namespace quelmora::dorv
