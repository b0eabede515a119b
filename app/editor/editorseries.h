#pragma once

#include "editorreaders.h"

#include <string>

namespace quelmora::editor {

// Kinds of a well's own series, by the item of the kind chooser.
enum SeriesKind { SeriesDrawdown = 0, SeriesRecovery = 1, SeriesRate = 2 };

// The series file of a well: its position in the list (1-based; 0 when no well is chosen)
// followed by ".e", "r.e" or "dQ.e". The name follows the position, not the well's name.
std::string SeriesFileName(int kind, int wellPosition);

// Reads m.EdSeriesFile into the series tables: one row per six items (unit index, days, hours,
// minutes, seconds, value) to the end of the file. A series without a file offers ten empty rows.
void LoadWellSeries(EditorModel& m, const Session& s, Warnings& w);

// The series tables as their file holds them: one line per row, six quoted items.
std::string SeriesText(const EditorModel& m);
// Writes the series tables to m.EdSeriesFile, replacing it whole.
void WriteWellSeries(const EditorModel& m, const Session& s);

} // namespace quelmora::editor
