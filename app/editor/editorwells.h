#pragma once

// The well list operations of the "Test" tab on the editor's tables, and the series files that
// follow the wells on disk. A well is its position (1-based) in its kind's list; every table that
// holds something per well is rearranged so that each value stays with its well.

#include "editormodel.h"

#include <string>
#include <vector>

namespace quelmora::editor {

enum WellKind { PumpingWells = 0, ObservationWells = 1 };

// The name the editor gives a new well at a position: "3w" (pumping), "12p" (observation).
std::string NewWellName(int kind, int position);

// Exchanges well k with well k + d (d = +1 or -1). Nothing when either is not a well.
void MoveWell(EditorModel& m, int kind, int k, int d);
// A new, empty well at position k (1..count + 1), named by k; the wells from k on move up one.
// Position count + 1 is "New".
void InsertWell(EditorModel& m, int kind, int k);
// Removes well k. Nothing when k is not a well.
void DeleteWell(EditorModel& m, int kind, int k);

// The six well-data columns (pumping wells first, then observation wells), after the count of a
// kind has changed: an empty entry opens at `position`, or the entry at `position` goes.
void InsertWellDataRow(EditorModel& m, int position);
void DeleteWellDataRow(EditorModel& m, int position);

// ---- Series files in the test folder (folder ends with its separator)

// The suffixes of the series files that follow a kind of well: ".e" and "r.e" for observation
// wells, "dQ.e" for pumping wells.
std::vector<std::string> SeriesSuffixes(int kind);

// Each returns the names of the files it could not copy, rename or delete (the tables have
// already changed by then; the rest of the files are still handled).
// Moves the series files of position a to a + 1; when a = k the files of k are removed.
std::vector<std::string> ShiftSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int a, int k);
// Well k was inserted; count is the new number of wells.
std::vector<std::string> InsertSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int count);
// Well k was deleted; count is the new number of wells.
std::vector<std::string> DeleteSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int count);
// Wells k and k + d exchanged places. The exchange goes through a temporary file whose name no
// file of the folder bears, and which does not outlast it.
std::vector<std::string> SwapSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int d);

} // namespace quelmora::editor
