#pragma once

#include "editormodel.h"

#include <vector>

namespace quelmora::editor {

// Files the editor keeps in the test folder besides the test's own tables.
namespace efiles {
inline constexpr const char* Width = "width.e";
inline constexpr const char* PumpTimes = "time.e";
inline constexpr const char* RecovTimes = "time_r.e";
inline constexpr const char* ConstRates = "crate.e";
inline constexpr const char* HeldDrawdowns = "crate2.e";
inline constexpr const char* VarRates = "vrate.e";
inline constexpr const char* PumpDrawdowns = "dd_p.e";
inline constexpr const char* RecovDrawdowns = "dd_r.e";
inline constexpr const char* Distances = "distwell.e";
inline constexpr const char* Coordinates = "wellcoord.e";
inline constexpr const char* ScreenLevels = "dz.e";
inline constexpr const char* WellData = "welldata.e";
inline constexpr const char* LastDrawdowns = "recov.e";
// Aquifer numbers under an older name, read when "aquifer.at" is absent.
inline constexpr const char* OldAquiferNumbers = "aqu.at";
} // namespace efiles

// Problems met while the tables were read: a file that ends before the items its counts ask for
// (the rest of its table stays empty), an item of a test table that is not a number. One entry
// per file; reading goes on with the next table.
using Warnings = std::vector<text::FileError>;

// Each reader prefers the editor's own file (".e", cells kept as text) and falls back on the
// test's table (".at", numbers turned into text); with neither the table stays empty. A fallback
// of length 0 counts as absent.
void LoadSchema(EditorModel& m, Session& s, Warnings& w);
void LoadConstRates(EditorModel& m, const Session& s, Warnings& w);
void LoadVarRates(EditorModel& m, const Session& s, Warnings& w);
void LoadDistances(EditorModel& m, const Session& s, Warnings& w);
void LoadScreenLevels(EditorModel& m, const Session& s, Warnings& w);
void LoadWellData(EditorModel& m, const Session& s, Warnings& w);
void LoadLastDrawdowns(EditorModel& m, const Session& s, Warnings& w);
// Every table: the scheme, the times of pumping and of recovery, the constant and variable
// rates, the readings of pumping and of recovery, then the others above in their order. A
// period's times and readings come from one reading of its table.
void LoadAllTables(EditorModel& m, Session& s, Warnings& w);

// A time in days as the five cells of a time row: unit "1", then days, hours, minutes and
// seconds, each product rounded to single precision before the next.
void SetTimeRow(Array2D<std::string>& times, int row, float days);

} // namespace quelmora::editor
