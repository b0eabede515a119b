#pragma once

// Names of the files exchanged between the analytical core and the drawdown program DORV-v2.
// Both sides use these constants, so the two spellings can never drift apart on a
// case-sensitive file system. Everything lives in the folder the program runs in.
namespace quelmora::dorv {

// The program itself (found in the folder of the running executable).
inline constexpr const char* DorvProgramName = "DORV-v2";
// Input of one run, written whole by the caller before every start.
inline constexpr const char* DorvInputFileName = "INP.W";
// Drawdown tables and messages of the run; truncated by the program as soon as the input opens.
inline constexpr const char* DorvOutputFileName = "OUT.W";

// Started with this one argument the program serves many runs from one loaded image: run folders
// in on standard input, one status line per run out on standard output (programs/dorv/serve.h).
inline constexpr const char* DorvServeArgument = "--serve";

} // namespace quelmora::dorv
