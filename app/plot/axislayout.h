#pragma once

// The axes of the main plot as data: frame and grid lines on the plot area, ticks and tick
// labels in the axis pictures, for linear axes, the classic logarithmic axes of lg values, the
// well axis of "s - well" and the antilogarithm labels of a linear lg axis. A drawing layer
// paints the lines and labels in order; nothing here draws.
//
// Pictures: PictG the plot area; PictX below it (X ticks and labels); PictX0 left of PictX (the
// label of the tick at Xmin); PictY left of the plot area (Y ticks and labels); PictY0 above
// PictY (the label of the tick at Ymax). Coordinates are pixels of the receiving picture. Labels
// are printed in the receiving picture's font: X labels in the fore colour of PictX0, Y labels
// in that of PictY0.

#include "app/platform/labelstride.h"
#include "plotframe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora::plot {

enum class AxisPicture : uint8_t { PictG, PictX, PictX0, PictY, PictY0 };

// Where a line takes its colour: the axis pen, the grid pen, or the label colour of the X or Y
// axis (the colour an axis picture is left with after its last label).
enum class PenColor : uint8_t { Axis, Grid, XLabel, YLabel };

struct AxisLine
{
    AxisPicture Picture = AxisPicture::PictG;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    PenColor Color = PenColor::Axis;
    int Width = 1;
    bool Dotted = false;
};

struct AxisLabel
{
    AxisPicture Picture = AxisPicture::PictX;
    std::string Text;
    double Left = 0; // pixels of the receiving picture
    double Top = 0;
};

struct AxisLayout
{
    std::vector<AxisPicture> Cleared; // pictures to clear first (the relabellings)
    std::vector<AxisLine> Lines;
    std::vector<AxisLabel> Labels;
    bool RedrawYTitle = false; // the vertical Y title is printed again afterwards
};

// The live settings of the axis dialog and the pens.
struct AxisSettings
{
    bool Frame = true; // "Show frame"
    bool GridX = false; // "Show grid lines" of X
    bool GridY = false; // "Show grid lines" of Y
    bool InterLines = false; // "intermediate lines"
    bool AxisTitle = false; // "Show axis title"
    double DigitX = 1; // "Decimal digits"
    double DigitY = 1;
    bool ExpX = false; // "Exponential"
    bool ExpY = false;
    int AxisWidth = 1; // frame lines and ticks, pixels
    int GridWidth = 1; // grid lines
    std::string IntervalsX = "10"; // "Number of intervals", which Auto-Interval divides by
    std::string IntervalsY = "10";
};

// Scale sizes of the five pictures, pixels.
struct AxisPictureSizes
{
    double GWidth = 0, GHeight = 0;
    double XWidth = 0, XHeight = 0;
    double X0Width = 0, X0Height = 0;
    double YWidth = 0, YHeight = 0;
    double Y0Width = 0, Y0Height = 0;
};

struct TextExtent
{
    double Width = 0;
    double Height = 0;
};
// Size of a text in the font of the picture that receives it.
using TextMeasure = std::function<TextExtent(AxisPicture, std::string_view)>;

// Which axis a plot kind gets when "Logarithmic scale" is set: the classic logarithmic X axis on
// the kinds plotted over lg t or lg r, the logarithmic Y axis on those plotted as lg s.
bool UseLogAxisX(std::string_view plotName, bool axisClassic);
bool UseLogAxisY(std::string_view plotName, bool axisClassic);

// A linear tick label: "0" or "0." followed by digits zeros, with "e+00" appended when
// exponential ("1.500e+03"); "." as decimal separator whatever the locale.
std::string LinearLabelText(float v, double digits, bool exponential);
// The decimals the tick labels of a linear axis are drawn with: the stored "Decimal digits"
// (`digits`), or, where two neighbouring labels would read alike with them ("0.00 0.00" for
// 0.0005 .. 0.0044), the fewest more decimals that tell every two neighbours apart. The stored
// setting itself is not changed. Ticks as DrawAxisX and DrawAxisY place them; when no count up to
// MostLabelDigits parts them, the stored digits stay.
inline constexpr int MostLabelDigits = 15;
double LabelDigits(float min, float max, float step, double digits, bool exponential);
// The same for ticks placed by their own walk (the small plots' grid lines).
double LabelDigits(const std::vector<float>& ticks, double digits, bool exponential);

// The interval a linear axis is drawn with: the stored one (`step`), or, where that would leave
// fewer than two labelled ticks on the range (a zoom keeps the interval of the wider plot), the
// one Auto-Interval gives with `intervals` ("Number of intervals"). The stored setting itself is
// not changed.
float DrawnInterval(float min, float max, float step, std::string_view intervals);
// The label pattern of a decade value v ("0.000000" below 0.00001 ... "0" from 1 on); the label
// is text::PatternText(v, LogLabelFormat(v)).
std::string LogLabelFormat(float v);

// Which labels of a row of tick labels to print (app/platform/labelstride.h).
using platform::KeptLabels;

// On every X axis neighbouring tick labels keep at least the width of a blank between them
// (PictX0's label counting as lying left of PictX), and on every Y axis a pixel above and below
// (PictY0's label counting as lying above PictY): where they would not, only every second (third,
// ...) tick from the first one and the tick at the far end keep their labels (KeptLabels).
//
// Ticks every DrawnInterval from Xmin (from Ymin), the last one snapped onto the end of the range
// when it lies within a ninth of an interval of it; their labels have LabelDigits decimals. An
// interval that is not positive, or that would give more than 1000 ticks, is replaced by a tenth of
// the range. Labels are exponential where the settings say so or where the range reaches
// platform::FixedLabelLimit. With "Show frame" the frame lines stand at both ends of the range,
// whether or not a tick falls on its far end. A Y label that would begin above PictY is left out.
AxisLayout DrawAxisX(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);
AxisLayout DrawAxisY(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);
// Decades from the first whole lg at or above the minimum (not below 1E-7), with the intermediate
// ticks 0.2 v ... v of each decade. A decade label of the X axis that would begin left of PictX
// is left out.
AxisLayout DrawLogAxisX(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);
AxisLayout DrawLogAxisY(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);
// "s - well": one tick per shown well at 1, 2, ... labelled with its name.
AxisLayout DrawWellAxisX(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure,
    const std::vector<std::string>& shownWellNames);
// The labels of a linear lg axis replaced by the antilogarithms 10^x, at the ticks of DrawAxisX
// (DrawAxisY).
AxisLayout RelabelLogX(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);
AxisLayout RelabelLogY(const PlotFrame& frame, const AxisSettings& settings,
    const AxisPictureSizes& sizes, const TextMeasure& measure);

} // namespace quelmora::plot
