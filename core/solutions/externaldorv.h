#pragma once

// The water-table solutions with drainage of the unsaturated zone are not computed in process:
// every point runs the drawdown program DORV-v2 once. This is the one entry through which the
// scheme dispatcher asks for such a point, with the pieces of that run: the drainage parameters
// of the test, the program's input file, the program-information file and the reading of the
// drawdown from the program's report.

#include "core/testdata/session.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quelmora::schema {

// Unsaturated-zone parameters of a test, in its folder; absent: the defaults of DrainageParams.
inline constexpr const char* DrainageParamsFile = "drainpar.at";
// Program-information file written beside the input of every run.
inline constexpr const char* DorvPifFile = "DORV-v2.pif";
// A run of DORV-v2 takes some milliseconds; one still going after this is ended and the point
// has no value.
inline constexpr std::chrono::milliseconds DorvTimeLimit { 10000 };

// Dimensionless drawdown of pumping well i at observation well o at the time t (days) by one run
// of DORV-v2 ("Unconf" variants 7, 8 and 9 with Drainage set), stored in Eval.EvalResult before
// the caller divides it by the thickness: 4 pi T m s for the drawdown s of a unit rate. Returns
// false, leaving EvalResult as it was, when the run gives no value (no program, a failed start,
// an abnormal end or a stop with a message, a timeout, a report without a well-formed drawdown
// row, an unreadable "drainpar.at", a stop requested through Eval.Stop, which also ends a run in
// progress).
//
// Every call works in a private temporary folder that is removed afterwards, so a report of an
// earlier run can never be taken for this one and runs of Quelmora and zirk never meet. The
// program is DORV-v2 in Folders.ResourceFolder (the folder of the running executable when that
// is empty); tests point ResourceFolder at the build's program folder.
//
// Starting the program costs several times what a run of it does, so each thread keeps one
// DORV-v2 started with the serve argument, from its first run to its end: the run folder goes to
// it and each run is a child of that loaded program, with the same files and exit status as a
// start of its own. A time limit or a stop ends that server (a fresh one serves the next run); a
// server that dies or answers out of step is ended and the run starts the program itself, in a
// fresh folder; after three such servers in a row the thread starts the program for every run.
bool ExternalDorvDrawdown(Session& session, int i, int o, float t);

// Removes the run folders under `base` (the temporary folder) that processes left behind when
// they were killed during a run: those whose name carries the id of a process that no longer
// exists. Done once per process before its first run.
void RemoveDeadRunFolders(const std::string& base);

// Fills session.Drainage from the test folder's "drainpar.at" (four items, each text converted
// by the leading-number rule and held in single precision), or sets the defaults 5, 30, 100, 10
// when the test has none. Throws text::FileError when the file is short or unreadable.
void LoadDrainageParams(Session& session);

// Writes the input file of one run of DORV-v2 into folder (ending with "/"): dimensional
// water-table input with unsaturated-zone drainage, de Hoog inversion, unit rate from pumping
// well i and the one time t (days) for observation well j (variants 7 and 8) or for the pumping
// well itself (variant 9). Throws EvaluationError when the skin factor is not a number,
// text::FileError when the file cannot be written. The folder is a run's private one: the file
// is written plainly, not through a temporary file flushed to the disk.
void WriteDorvInput(const Session& session, int i, int j, float t, const std::string& folder);

// The drawdown of the first table with a "TIME        DRAWDOWN" header in the report in folder:
// the row two records after the header, its drawdown from the 15th character on. Nothing when
// the report is missing, has no such header, or the row is not a time and a finite drawdown.
std::optional<double> ReadDorvOutput(const std::string& folder);

// The 545-byte program-information record (little-endian fields, the layout of the standard
// program-information format with its 386-enhanced section).
inline constexpr size_t PifRecordLength = 545;
using PifRecord = std::array<uint8_t, PifRecordLength>;
// Every field set, the program path 63 NUL bytes.
PifRecord InitPifRecord();
// The record for programPath (cut to 63 characters, NUL-padded).
PifRecord PifRecordFor(const std::string& programPath);
// Writes the record for programPath to filePath, replacing it whole. Throws text::FileError when
// it cannot be written.
void WritePifFile(const std::string& programPath, const std::string& filePath);

} // namespace quelmora::schema
