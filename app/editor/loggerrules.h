#pragma once

// The logger import without Qt: reading a logger's text export and pasted columns into the
// logger table, thinning the rows between Start and Finish, turning readings into drawdown,
// recovery or rate, the axis ranges and grid lines of the three logger plots, the row under a
// click, the checks of the limit boxes, and the mapping of the plot digitizer.

#include "core/testdata/vbarray.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::logger {

// The logger table: rows 1..n (index 0 here holds row 1). Date is empty for pasted data; Time
// and Value are the texts the grid shows; TimeValue and Reading are their numbers, kept beside
// them so that a redraw over a million rows reads no text. Reading is MissingValue for an
// empty value cell.
struct LoggerTable
{
    std::vector<std::string> Date, Time, Value;
    std::vector<double> Days; // the date-time of each row in days (file only)
    std::vector<float> TimeValue, Reading;

    int Rows() const { return static_cast<int>(Time.size()); }
    bool Empty() const { return Time.empty(); }
    void Clear();
    void Add(std::string date, std::string time, std::string value, double days = 0);
    // The same with the time's number known already.
    void AddTimed(
        std::string date, std::string time, float timeValue, std::string value, double days);
    // Row r (1-based) read back as numbers.
    float TimeOf(int r) const;
    float ReadingOf(int r) const;
    void SetTime(int r, float t);
};

// The text of a number in the table and the boxes: seven significant digits, "." always.
std::string CellText(float value);
// The number of a cell or box text: the leading number, "." only, 0 when none.
double CellNumber(std::string_view text);

// Units of the chosen time per day: list index 0 "Day" 1, 1 "Hour" 24, 2 "Minute" 1440,
// 3 "Second" 86400; another index gives `current`.
int TimeFactorOf(int unitIndex, int current);

// A logger export's bytes as UTF-8: text that already is UTF-8 stays, anything else is taken
// as Windows-1251 (the Cyrillic single-byte code page the logger software writes).
std::string DecodeLoggerText(std::string_view bytes);

// "dd.MM.yyyy hh:mm:ss" as days since 30 December 1899 with the time as fraction; nothing when
// the text is not such a date-time.
std::optional<double> ParseFixedDateTime(std::string_view text);
std::string DateTimeText(double days);
// The locale's own short date-time form, tried when the fixed form does not match.
using DateParser = std::function<std::optional<double>(std::string_view)>;

enum class LoggerReadStatus { Ok, BadHeader, BadLine, NoData, Stopped };

struct LoggerReadResult
{
    LoggerReadStatus Status = LoggerReadStatus::Ok;
    std::vector<std::string> HeaderFields; // the lines of T_info
    LoggerTable Table;
    int Line = 0; // line of the file (1 the header) where reading stopped
};

// Reads an export (already decoded): the header "Номер откачки: ...;" and the data lines of a
// 19-character date-time, a separator and tab-ended readings; column 0 "Logger 1", 1 "Logger 2".
// A line that does not fit the first data line's layout stops the reading there with BadLine;
// the rows before it are kept. `progress` gets the bytes read so far, never more than the text's
// length; when it returns false the reading stops with Stopped and an empty table.
LoggerReadResult ReadLoggerText(std::string_view text, int factor, int column,
    const DateParser& localeParser = {}, const std::function<bool(size_t)>& progress = {});

// Pasted columns: "," becomes "."; lines end at CR LF, LF or CR; blank lines are skipped; the
// first field of a line is the time, the second the value. A row at time 0 with no value is put
// first when the first time is not 0.
LoggerTable PasteLoggerColumns(std::string_view text);
// A paste is taken when some time is not 0 and the table has at least three rows.
bool PastedTableAccepted(const LoggerTable& t);

// A time as a cell or box writes it, in a new unit: its text read as a double times the ratio
// new / old factor, then rounded to single precision. Reading the text, not the single the table
// keeps, is what makes 0.6 days 864 minutes and 864 minutes 0.6 days again.
float ScaledTime(std::string_view text, int newFactor, int oldFactor);
// The time column rewritten in a new unit: from the dates for a file, by new / old factor for
// pasted times.
void RescaleTimeColumn(LoggerTable& t, int newFactor, int oldFactor);

// Decimal logarithm rounded to single precision; 0 for x not above 0.
float LgT(float x);

// The kind of data of Op_data.
enum DataKind { Pumping = 0, Recovery = 1, Rate = 2 };

struct SelectionOptions
{
    int Start = 1, Finish = 1, Step = 1;
    bool LogThinning = false;
    float Multiplier = 1.2589f;
    bool Lgt = true;
    bool AutoStart = true;
    float TypedT0 = 0;
    float Level = 0;
    int Kind = Pumping;
    bool Depth = true;
};

// The converted value of a reading.
float ConvertReading(float reading, float level, int kind, bool depth);

struct Selection
{
    Array2D<float> Series; // LoggerSeries: (0, 0) t0, (0, k) and (1, k) time and value
    int Plot1Count = 0; // T_point(0)
    int Kept = 0; // T_point(1)
    int FirstRow = 1; // the first row drawn on plot 1
    std::vector<int> KeptRows;
};

// One pass over the table: the kept rows of the thinning and the series. `plot1` and `plot2`,
// when given, get every drawn point (axis x, reading) of plots 1 and 2.
Selection SelectLoggerPoints(const LoggerTable& t, const SelectionOptions& o,
    const std::function<void(float, float)>& plot1 = {},
    const std::function<void(float, float)>& plot2 = {});

// An axis: its ends and the step of its grid lines.
struct AxisRange
{
    float Min = 0, Max = 1, Step = 0.2f;
};

// A grid-line count as used: the whole part, at least 1.
int GridCount(std::string_view text);
// The time axis from its ends: a reversed pair is closed, equal ends move |Max| / 40 apart.
AxisRange TimeAxis(float lo, float hi, int grid);
// The value axis: equal ends move 10 apart with step 2.
AxisRange ValueAxis(float lo, float hi, int grid);
// The data ends of plots 1 and 2; false when the time ends stay as they were.
bool TimeEndsFromTable(const LoggerTable& t, bool lgt, float& lo, float& hi);
void ValueEndsFromTable(const LoggerTable& t, float& lo, float& hi);
// The axis of plot 3 from the series; values start at 0 except for rates.
AxisRange SeriesTimeAxis(const Array2D<float>& series, bool lgt, int grid);
AxisRange SeriesValueAxis(const Array2D<float>& series, int kind, int grid);
// The positions of the grid lines: Min, Min + Step, ... with the last snapped onto Max; none
// for an axis of zero or no length.
std::vector<float> AxisLines(const AxisRange& a);
// "0.00" for two digits, "0" for none; in exponent form ("1.00e+30") on an axis that reaches
// platform::FixedLabelLimit, where fixed labels would leave the plot no room.
std::string AxisLabel(float value, int digits, const AxisRange& axis);
// A value against the ends lo and hi of an axis as the dialog's boxes hold them: the value itself
// when it lies within, the nearer end when its own box text reads within (the boxes keep seven
// significant digits, so an end written from the extreme point may read back a little inside
// it: that point lies on the frame), nothing when it lies truly beyond.
std::optional<float> OnAxis(float value, float lo, float hi);

// World to pixel and back over a plot area of w x h pixels.
struct PlotScale
{
    float XMin = 0, XMax = 1, YMin = 0, YMax = 1, XScale = 1, YScale = 1;
    static PlotScale Of(const AxisRange& x, const AxisRange& y, int w, int h);
    float Column(float x) const { return (x - XMin) * XScale; }
    float Row(float y) const { return (YMax - y) * YScale; }
    float XAt(float px) const { return px / XScale + XMin; }
    float YAt(float py) const { return YMax - py / YScale; }
};

// The row chosen by a click at pixel column x of plot 1; 0 when the click lies outside the
// points or where the times do not grow.
int RowAtColumn(const LoggerTable& t, const PlotScale& s, bool lgt, bool autoStart, float x);

// The boxes of the limits.
struct LimitRows
{
    int Start = 1, Finish = 1, Level = 1;
};
// An arrow key (37 Left, 39 Right) with a shift state (1 Shift, 2 Ctrl, 4 Alt): which box moved
// (0 Start, 1 Finish, 2 level) or -1.
int ArrowKey(LimitRows& rows, int key, int shift, int lastRow);

// A row box left: the whole part of its number, 1 to the last row, 2 when row 1 is at time 0
// and the box holds 1. "12abc" reads 12.
std::string ClampRowBox(std::string text, bool row1AtZero, int lastRow);
// The level row box: 2 to the last row.
std::string ClampLevelRowBox(std::string text, int lastRow);
// The step box: the whole part of the absolute value, StepBoxLeast..StepBoxMost; text that is no
// number gives StepBoxLeast.
constexpr int StepBoxLeast = 1;
constexpr int StepBoxMost = 1000;
std::string ClampStepBox(std::string text);
// The multiplier box: 1..2; text that is no number gives 1.
std::string ClampMultiplierBox(std::string text);
// A grid-line box left: at least 1.
std::string ClampGridBox(std::string text);

// The plot digitizer's calibration: the picture area (W x H) stands for X1..X2 left to right
// and Y1..Y2 bottom to top.
struct DigitCalibration
{
    double X1 = 0, X2 = 1, Y1 = 0, Y2 = 1, W = 0, H = 0;
    // False when a span or the area is zero: no point can be mapped.
    bool Usable() const;
    double PictureToX(double x) const { return X1 + x / W * (X2 - X1); }
    double PictureToY(double y) const { return Y1 + (H - y) / H * (Y2 - Y1); }
    double XToPicture(double X) const { return (X - X1) / (X2 - X1) * W; }
    double YToPicture(double Y) const { return H - H * (Y - Y1) / (Y2 - Y1); }
};

} // namespace quelmora::logger
