#pragma once

// The live axis settings of the main plot: what the axis dialog's controls show, read by the plot
// window, the plot choice, the fits and the type curves. The dialog is a view of this record;
// everything here is plain text and numbers so that it is checked without a window.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora::plot {

// The system's window colour (0x80000005), the default back colour of the plot pictures.
inline constexpr int32_t SystemWindowColor = -2147483643;

// The bisecting-line dialog's first pen: width 2, black.
inline constexpr int DefaultBisectorWidth = 2;
inline constexpr int32_t DefaultBisectorColor = 0;

struct AxisRecord
{
    // Limit and interval boxes, "." as decimal separator; on a logarithmic axis in logarithms.
    std::string MinX, MaxX, DX, MinY, MaxY, DY;
    // Real-value boxes of a logarithmic axis: 10 ^ limit.
    std::string MinXcl, MaxXcl, MinYcl, MaxYcl;
    std::string NdX = "10"; // intervals the Auto buttons use
    std::string NdY = "10";
    bool FixedNotationX = true; // "Fixed" rather than "Exponential"
    bool FixedNotationY = true;
    double DigitX = 2; // decimal digits of the labels
    double DigitY = 2;
    bool GridX = true;
    bool GridY = true;
    bool FixX = false; // "Fix axis"
    bool FixY = false;
    // The markers beside "Fix axis" ("T_fixX", "T_fixY"): the plot choice writes "1" when the
    // axis quantity stays the same; an axis is kept only when checked and marked.
    std::string FixXMarker;
    std::string FixYMarker;
    bool ZeroAxes = false; // "Show" of the lines for the 0-axes
    int ZeroWidth = 2;
    int32_t ZeroColor = 0;
    int32_t BackColor = SystemWindowColor;
    // "Size of plot, cm": texts of the size boxes; empty until preferences or the window fill them.
    std::string PlotHeightText, PlotWidthText;
    bool Frame = true;
    bool AxisTitle = false; // "Show axis title"
    bool AxisClassic = false; // "Logarithmic scale"
    bool InterLines = false; // "intermediate lines"
    std::string TenPr = "0"; // "1": the next automatic ranges are refined
    // The bisector of the pair plots, kept by the bisecting-line dialog; a plot that the dialog
    // has not set yet draws it with the dialog's own first pen.
    int BisectorWidth = DefaultBisectorWidth;
    int32_t BisectorColor = DefaultBisectorColor;

    float PlotHeightCm() const;
    float PlotWidthCm() const;
};

// The value of a box: the number its text begins with, 0 when none.
double BoxValue(std::string_view text);
// A single-precision value as a box shows it: no leading blank, "." as separator.
std::string BoxText(float value);

bool IsLogAxisX(std::string_view plotName); // ends with "lg(r)" or "lg(t)"
bool IsLogAxisY(std::string_view plotName); // begins with "lg(s)"

// "axis.del": the cancel point of the axis dialog, ten lines.
std::string WriteAxisCancel(const AxisRecord& record);
// Takes the twenty items back into `record`. A missing, short or malformed file gives the
// defaults for every item it lacks, so the record is never half from an old state.
void ReadAxisCancel(AxisRecord& record, const std::string& text);

// The checks of the boxes when they are left.
std::string CheckInterval(std::string_view min, std::string_view max, std::string interval);
std::string CheckIntervalCount(std::string_view text); // whole part of |v|, at least 1
// The decimal digits of an axis's labels: exactly 0 gives "1", more than the arrows reach
// (MaxLabelDigits) gives that most.
constexpr int MaxLabelDigits = 7;
std::string CheckDigits(std::string text);
std::string CheckWidth(std::string text); // 0 or less gives "1"
// The plot's height and width, cm: what a size box holds on leaving.
constexpr int MinPlotSize = 1;
constexpr int MaxPlotSize = 100;
// The arrows beside the size boxes stop one below what a typed size may reach.
constexpr int MaxSteppedPlotSize = 99;
std::string CheckPlotSize(std::string_view text); // |v| limited to MinPlotSize..MaxPlotSize
// The same for the size boxes of the plot preferences, whose number ends where a character
// does not belong to it: "12,5" reads 12.
std::string CheckPreferredPlotSize(std::string_view text);

// The Auto buttons of one axis: the interval from the range; the maximum (minimum) by n
// single-precision additions (subtractions) of the interval, each through the box text.
std::string AutoInterval(std::string_view min, std::string_view max, std::string_view count);
std::string AutoMaximum(std::string_view min, std::string_view interval, std::string_view count);
std::string AutoMinimum(std::string_view max, std::string_view interval, std::string_view count);

// Real value of a logarithmic limit; nothing for a limit of 37 or more.
bool LgToClassic(std::string_view limit, std::string& classic);
// The logarithm of a real value for the limit box.
std::string ClassicToLg(std::string_view classic);
// The real-value boxes from the limit boxes of the logarithmic axes of `plotName`.
void RefreshClassicValues(AxisRecord& record, std::string_view plotName);

// Axis titles between logarithm and real-value form ("lg(t)" <-> "t, day").
void SetLogScaleTitles(std::string& titleX, std::string& titleY, bool classic,
    std::string_view plotName, bool english);

// 10 ^ value of a limit box for a unit popup; nothing when the text is no number or the power
// is beyond the double range.
bool PowerOfTen(std::string_view text, double& value);

} // namespace quelmora::plot
