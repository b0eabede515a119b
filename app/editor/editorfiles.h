#pragma once

#include "editormodel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::editor {

using FileSet = std::vector<std::pair<std::string, std::string>>;

// The editor's own files of the model: the editor header (with the editor's row counts) and
// every ".e" table, items quoted so that every text, the empty one included, reads back as it
// was.
FileSet EditorFiles(EditorModel& m, const Session& s);
// Writes them all or nothing. Throws text::FileError.
void SaveEditorTables(EditorModel& m, const Session& s);

// Why the test's tables cannot be written, in both languages.
struct TableProblem
{
    std::string English;
    std::string Russian;
};

// The test's own tables made from the model: the header, the conditions (only when absent) and
// the tables the test loader reads, times in days, rates in m3/day, an empty cell written as the
// missing value. `removals` gets the optional tables that hold no value.
// Returns the first problem instead when a time row is empty before a filled one, a value stands
// in a row without a time, or a cell that must be a number is not one.
std::optional<TableProblem> TestFiles(
    EditorModel& m, Session& s, FileSet& files, std::vector<std::string>& removals);
// Checks, then writes every table all or nothing. Nothing is written when a problem is returned.
// Throws text::FileError when the folder cannot be written.
std::optional<TableProblem> CreateTestFiles(EditorModel& m, Session& s);

} // namespace quelmora::editor
