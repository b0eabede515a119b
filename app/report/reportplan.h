#pragma once

// The report as plain data: the blocks of the document in order, built from the session and
// the analysis files without touching any document library, so that the content is tested
// without writing a file. A thin writer turns the plan into the .odt and .pdf.

#include "core/testdata/session.h"

#include <optional>
#include <string>
#include <vector>

namespace quelmora::report {

enum class Align { Left, Center, Right, Justify };

// A piece of text with its own character format; sizes are in points.
struct Run
{
    std::string Text;
    int Size = 12;
    bool Bold = false;
    bool Italic = false;
    bool Superscript = false;
};

struct Cell
{
    std::string Text;
    bool Bold = false;
    // The cell's rich-text fragment (a parameter description): its file, or "" with
    // MissingName set when nothing is shipped under the name.
    std::string Fragment;
    std::string MissingName;
    // Rows this cell covers downwards; the covered cells stay empty.
    int RowSpan = 1;
};

struct Table
{
    int Rows = 0;
    int Cols = 0;
    std::vector<Cell> Cells; // row-major
    // Share of the page width of each column; empty means equal columns.
    std::vector<double> Widths;

    Table(int rows, int cols);
    Cell& At(int row, int col); // 1-based like the report's cell addressing
    const Cell& At(int row, int col) const;
    void AddRow();
};

struct Block
{
    enum class Kind { Paragraph, Fragment, Picture, Table };
    Kind Type = Kind::Paragraph;
    Align Alignment = Align::Left;
    std::vector<Run> Runs; // Paragraph
    // Fragment and Picture: the file, or "" with MissingName naming what is not there (the
    // writer shows a visible placeholder line instead).
    std::string File;
    std::string MissingName;
    // Fragment: the 1-based paragraph of the file to take, 0 for the whole file.
    int ParagraphNumber = 0;
    // Picture: the share of its natural size.
    double Scale = 1.0;
    std::optional<quelmora::report::Table> Grid;
};

struct ReportPlan
{
    // The two header lines of every page.
    std::string HeaderLine1;
    std::string HeaderLine2;
    std::string Title; // the document's title (the scheme title and pumping kind)
    std::vector<Block> Blocks;
};

// What the report takes from outside the session: the clock, the main data table's heading
// row (column 0 the time, then the shown wells), the composed plot picture and the analysis
// files. An empty picture path puts a placeholder in its place.
struct ReportInputs
{
    std::string Date;
    std::string Time;
    std::vector<std::string> GridHeaders;
    std::string PlotPicture;
    // "calc.tm" present in AppFolder: a result exists.
    bool HasResult = false;
    // The text of "calcparam.tm", nothing when it is missing.
    std::optional<std::string> CalcParamText;
    // The points of the result without a value (ResultGaps, Russian), a paragraph after the
    // parameters; empty when there are none.
    std::string ResultGaps;
};

// A text in both languages.
struct BilingualText
{
    std::string English;
    std::string Russian;
};

// What the plot window holds of a result it drew and the files do not: the wells of the pair
// of a bisecting-line result (0 for the first two shown wells), and the text naming where the
// type curve of a type-curve result ends, empty when it runs to the end of its grid.
struct DrawnResult
{
    int Well1 = 0;
    int Well2 = 0;
    BilingualText TypeCurveCut;
};

// The points of the result without a value for a reason, named with that reason and the
// reflections that serve them. The lines of "calc.tm" pass over such points, so the report and
// the workbook, which read those lines, say so:
// - matching ("Podbor", theoretical curves): the measured points (the used observations of the
//   shown wells): "Points of the calculation have no value: OW-1 at t = 0.75, 1 (Theis-I-I: 5
//   reflections cut ...)";
// - bisecting line ("Bisect"): the times at which the pair has no ratio of theoretical values,
//   whose points the plot and the bisector's window leave out: "Points of the bisecting-line
//   plot have no value at t = ...";
// - type curve ("Type"): where the curve ends: "Points of the type curve from x = ... on have
//   no value (...)".
// Empty for the other methods and where every point has a value.
BilingualText ResultGaps(const Session& session, const DrawnResult& drawn = {});

// What a command that made a document of the result says when it is done: `ready`, and the
// points of the result without a value on the lines after it.
BilingualText ReadyMessage(const BilingualText& ready, const BilingualText& gaps);

// Reads the result flag and "calcparam.tm" from the session's AppFolder into inputs.
void ReadResultFiles(const Session& session, ReportInputs& inputs);

ReportPlan BuildReportPlan(const Session& session, const ReportInputs& inputs);

// The parameter blocks of "calcparam.tm": a "#" line opens a block titled by the rest of the
// line; each other line is "symbol = value unit". Lines before the first "#" are dropped.
struct ParamBlock
{
    std::string Title;
    std::vector<std::string> Lines;
};
std::vector<ParamBlock> ReadCalcParamBlocks(const std::string& text);

// The value of a parameter line after "= ": blanks anywhere are ignored, so "1/" of a unit is
// first read as "l/" to keep it from joining the number ("2.5 1/сут" is 2.5).
float ParamLineValue(const std::string& afterEquals);

} // namespace quelmora::report
