#pragma once

#include <iosfwd>
#include <string>

namespace quelmora::dorv {

// Exit statuses of a run.
inline constexpr int ExitNormal = 0; // tables written
inline constexpr int ExitStopped = 1; // stopped after a message in the output file
inline constexpr int ExitAbnormal = 2; // abnormal end, reported on standard error

// One run in the given folder (ending with "/"): reads the input file found there whatever its
// case, writes the output file. Returns the exit status. An abnormal end is reported on errors
// (standard error when none is given). A harness that feeds many inputs gives a time limit in
// seconds: a run that passes it ends abnormally; 0 sets none.
int RunDorv(const std::string& folder, double timeLimit = 0, std::ostream* errors = nullptr);

// The path of name in folder: the exact name when it exists, else a directory entry that matches
// it case-insensitively, else the exact name.
std::string ResolveInFolder(const std::string& folder, const std::string& name);

} // namespace quelmora::dorv
