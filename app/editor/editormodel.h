#pragma once

#include "core/testdata/session.h"
#include "core/testdata/vbarray.h"
#include "core/text/fileerror.h"

#include <string>
#include <vector>

namespace quelmora::editor {

// Unit index of a time row: the column in which the time was given.
enum TimeUnit { UnitDays = 1, UnitHours = 2, UnitMinutes = 3, UnitSeconds = 4 };

// The scalar data of the "Test" tab, held as the texts of its boxes.
struct TestTexts
{
    std::string PumpName; // T_PumpName, title of the test
    std::string Width; // T_width, m
    std::string Thick; // T_thick, m
    std::string Thick2; // T_thick2, m
    std::string ThickAquitard; // T_thick_aquitard, m
    std::string ThickAquitard2; // T_thick_aquitard2, m
    std::string Head; // T_head, m
    std::string Notr = "20"; // T_notr, number of reflections
    std::string Angle = " "; // Cmb_nAngle, degrees; " " for none
    std::string Tmax; // T_tmax, duration of pumping, days
    std::string Slope = "0"; // T_slope
    bool operator==(const TestTexts&) const = default;
};

// The editor's private copy of one test. Every cell is text: an empty text is a missing value,
// numbers use "." as decimal separator. Arrays run from 0 and their data from 1. Time tables
// are (row, column): column 0 holds the unit index ("1" days .. "4" seconds), columns 1..4 the
// time in days, hours, minutes and seconds.
struct EditorModel
{
    int EdPumpCount = 0;
    int EdObsCount = 0;
    int EdPumpTimeCount = 0;
    int EdRecovTimeCount = 0;
    int EdSeriesCount = 0;

    Array1D<std::string> EdPumpNames;
    Array1D<std::string> EdObsNames;
    Array2D<std::string> EdPumpTimes; // (row, column 0..4)
    Array2D<std::string> EdRecovTimes; // (row, column 0..4)
    Array2D<std::string> EdPumpDrawdowns; // (observation well, row), m
    Array2D<std::string> EdRecovDrawdowns; // (observation well, row)
    Array1D<std::string> EdRates; // in EdRateUnit
    Array1D<std::string> EdStartTimes; // days
    Array1D<std::string> EdHeldDrawdowns; // m
    Array2D<std::string> EdRateTable; // (pumping well, row), in EdRateUnit
    Array2D<std::string> EdDistances; // (pumping well, observation well), m
    Array2D<std::string> EdScreenLevels; // (pumping well, observation well), m
    // Well data by one well number: pumping wells 1..P, then observation wells P+1..P+O.
    Array1D<std::string> EdBoundDist;
    Array1D<std::string> EdScreenDepth;
    Array1D<std::string> EdBoundDist2;
    Array1D<std::string> EdScreenLength;
    Array1D<std::string> EdRadius;
    Array1D<std::string> EdAquifer;
    Array1D<std::string> EdEndDrawdowns; // m
    Array2D<std::string> EdSeriesTimes; // (row, column 0..4)
    Array1D<std::string> EdSeriesValues;
    Array1D<std::string> EdPumpX, EdPumpY, EdObsX, EdObsY;

    int EdRateUnit = 1; // 1 m3/day, 2 m3/hour, 3 m3/min, 4 m3/s, 5 l/day, 6 l/hour, 7 l/min, 8 l/s
    std::string EdScheme;
    std::string EdSeriesFile;
    int ShownTable = -1;
    int FilledPumpRows = 0;
    int FilledRecovRows = 0;
    TestTexts Texts;
};

// Test folder and name of the edited test.
std::string EditorHeaderName(const Session& s); // TestName + ".eat"
std::string EditorPath(const Session& s, const std::string& name);

// Reads the editor header (made as a copy of the test header ".oat" when absent) into the model
// and sizes every table. A header cut short before its count line, a negative count or counts
// whose tables could not be held throw text::FileError naming the file and the line; the model
// is then left as it was. Sets RateStepColumns (to the pumping-period rows) and BoundaryPosition.
void EditorFile(EditorModel& m, Session& s);

// Sizes every table from the four counts with all cells empty; names, coordinates and the
// per-well series are not touched.
void AllocateTables(EditorModel& m);

// Writes a default editor header (one pumping well 1w, one observation well 1p, 10 rows in each
// period, scheme "Theis", position "TB") and a default "type.at", and sizes the tables.
void CreateNewTestFile(EditorModel& m, Session& s);

// Rows before the first row whose day cell is empty (blanks removed); all rows when none is.
int FilledRows(const Array2D<std::string>& times, int count);

// The editor's header text in the layout of the test header, with the given row counts.
std::string HeaderText(EditorModel& m, int pumpRows, int recovRows, const Session& s);

// Writes TestName + ".oat" from the model: the filled rows are announced, RateStepColumns
// becomes the filled pumping rows, an empty scheme becomes "Theis".
void WriteTestHeader(EditorModel& m, Session& s);

// The numeric value of a cell's text: its leading number ("" and text that is no number: 0).
double CellValue(const std::string& cell);
// The text of a number as the editor keeps it: "." as decimal separator, no leading blank, and
// the shortest digits that read back as the same single-precision value.
std::string CellNumberText(float value);

} // namespace quelmora::editor
