#pragma once

namespace quelmora::dorv {

// Serves runs for a caller that computes many points: reads run folders, one absolute path per
// line, from the descriptor in and runs each in a child process of its own, forked from this
// already loaded program. The child changes into the folder, has standard input, output and
// error on /dev/null and does exactly what a normal start in that folder does. After each run
// one line goes to the descriptor out: "x N" when the child exited with status N (127: it could
// not enter the folder), "s N" when signal N ended it. Returns 0 at the end of the input, 2 when
// a line cannot be served (too long, no child could be made) or out cannot be written.
int ServeRuns(int in, int out);

} // namespace quelmora::dorv
