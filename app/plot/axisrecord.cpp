/*
 * Keeps the state of the axis dialog as text and numbers: it stores and restores the cancel
 * record, checks typed boxes, computes the Auto results and converts limits between logarithm and
 * real value. Numbers mostly pass through box text, BoxValue reading the leading number and
 * BoxText writing a value back, so a result carries the rounding of what the box shows. The
 * logarithmic-axis functions go by the start or end of the plot name. The cancel record has no
 * labels: WriteAxisCancel and ReadAxisCancel must keep the same order of items.
 */
#include "axisrecord.h"

#include "app/dialogs/clamps.h"
#include "core/solutions/funcspec.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace quelmora::plot {

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a name shorter
// than the tail.
bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A number of the file: a blank or minus before the digits, one blank after. A negative number
// right after digits (a system colour after the width) gets its blank too, or the two would read
// as one item.
void Item(std::string& out, long value)
{
    // After a line end the last character is no digit, so a negative number opens its line with
    // the minus alone.
    if (value >= 0 || (!out.empty() && std::isdigit(static_cast<unsigned char>(out.back()))))
        out += ' ';
    out += std::to_string(value);
    out += ' ';
}

std::string WholeText(double value) { return std::to_string(static_cast<long>(value)); }

// The interval count of the Auto functions, rounded to nearest and held in 1..99: "2.5" gives 3,
// "0" gives 1 and "250" gives 99. The lower bound keeps the division in AutoInterval away from
// zero, the upper one limits the loops of AutoMaximum and AutoMinimum.
int Count(std::string_view text)
{
    const long n = std::lround(BoxValue(text));
    return n < 1 ? 1 : static_cast<int>(std::min(n, 99L));
}

} // namespace

float AxisRecord::PlotHeightCm() const
{
    return PlotHeightText.empty() ? 12.0f : static_cast<float>(BoxValue(PlotHeightText));
}

float AxisRecord::PlotWidthCm() const
{
    return PlotWidthText.empty() ? 17.0f : static_cast<float>(BoxValue(PlotWidthText));
}

double BoxValue(std::string_view text) { return text::LeadingNumber(text); }

std::string BoxText(float value) { return CommaToDot(text::GeneralNumberText(value)); }

bool IsLogAxisX(std::string_view plotName)
{
    return EndsWith(plotName, "lg(r)") || EndsWith(plotName, "lg(t)");
}

bool IsLogAxisY(std::string_view plotName) { return plotName.substr(0, 5) == "lg(s)"; }

std::string WriteAxisCancel(const AxisRecord& r)
{
    std::string out;
    auto end = [&out] { out += "\r\n"; };
    out += r.NdX;
    end();
    // The record holds whole digit counts, so the cast cuts a fraction: 2.7 is stored as 2.
    out += WholeText(r.DigitX);
    Item(out, r.FixedNotationX ? 1 : 0);
    end();
    Item(out, r.GridX);
    Item(out, r.FixX);
    end();
    out += r.NdY;
    end();
    out += WholeText(r.DigitY);
    Item(out, r.FixedNotationY ? 1 : 0);
    end();
    Item(out, r.GridY);
    Item(out, r.FixY);
    end();
    Item(out, r.ZeroAxes);
    out += ' ';
    out += std::to_string(r.ZeroWidth);
    Item(out, r.ZeroColor);
    end();
    // A size not yet known is written as the size the plot takes without one, so that the
    // items after it keep their places.
    out += r.PlotHeightText.empty() ? BoxText(r.PlotHeightCm()) : r.PlotHeightText;
    out += ' ';
    out += r.PlotWidthText.empty() ? BoxText(r.PlotWidthCm()) : r.PlotWidthText;
    end();
    Item(out, r.Frame);
    Item(out, r.AxisTitle);
    Item(out, r.AxisClassic);
    Item(out, r.InterLines);
    end();
    Item(out, r.BackColor);
    end();
    return out;
}

void ReadAxisCancel(AxisRecord& record, const std::string& text)
{
    const AxisRecord defaults;
    // The copy carries through what the file does not hold, such as the limit boxes, the markers
    // and the bisector pen.
    AxisRecord r = record;
    // Start every stored item from its default: what the file lacks stays so.
    r.NdX = defaults.NdX;
    r.DigitX = defaults.DigitX;
    r.FixedNotationX = defaults.FixedNotationX;
    r.GridX = defaults.GridX;
    r.FixX = defaults.FixX;
    r.NdY = defaults.NdY;
    r.DigitY = defaults.DigitY;
    r.FixedNotationY = defaults.FixedNotationY;
    r.GridY = defaults.GridY;
    r.FixY = defaults.FixY;
    r.ZeroAxes = defaults.ZeroAxes;
    r.ZeroWidth = defaults.ZeroWidth;
    r.ZeroColor = defaults.ZeroColor;
    r.Frame = defaults.Frame;
    r.AxisTitle = defaults.AxisTitle;
    r.AxisClassic = defaults.AxisClassic;
    r.InterLines = defaults.InterLines;
    r.BackColor = defaults.BackColor;
    // Items are stored one by one as they are read, so an error in the middle keeps those before
    // it and leaves the later ones as set above.
    try {
        text::FreeFormatReader in(text, "axis.del");
        auto state = [&in] { return in.ReadInteger() != 0; };
        r.NdX = CheckIntervalCount(std::to_string(in.ReadInteger()));
        r.DigitX = in.ReadInteger();
        // Just the value 1 means fixed notation here, while the check boxes read through state()
        // take any nonzero number as set.
        r.FixedNotationX = in.ReadInteger() == 1;
        r.GridX = state();
        r.FixX = state();
        r.NdY = CheckIntervalCount(std::to_string(in.ReadInteger()));
        r.DigitY = in.ReadInteger();
        r.FixedNotationY = in.ReadInteger() == 1;
        r.GridY = state();
        r.FixY = state();
        r.ZeroAxes = state();
        r.ZeroWidth = std::stoi(CheckWidth(std::to_string(in.ReadInteger())));
        r.ZeroColor = in.ReadLong();
        // Both sizes are read before either is stored, so a file that breaks off between them
        // changes neither.
        const float h = in.ReadSingle();
        const float w = in.ReadSingle();
        r.PlotHeightText = CheckPlotSize(BoxText(h));
        r.PlotWidthText = CheckPlotSize(BoxText(w));
        r.Frame = state();
        r.AxisTitle = state();
        r.AxisClassic = state();
        r.InterLines = state();
        r.BackColor = in.ReadLong();
    } catch (const text::FileError&) {
        // The rest keeps its defaults.
    }
    record = r;
}

// Limits an axis to 100 intervals. With limits 0 and 50 an interval of 0.1 would give 500, so it
// becomes 50 / 100 = 0.5. The test d > 0 guards the division, and a range that is not positive
// leaves the interval as clamped.
std::string CheckInterval(std::string_view min, std::string_view max, std::string interval)
{
    interval = ClampTextPositive(std::move(interval));
    const double range = BoxValue(max) - BoxValue(min);
    const double d = BoxValue(interval);
    if (d > 0 && range / d > 100)
        interval = text::GeneralNumberText(range / 100);
    return CommaToDot(interval);
}

std::string CheckIntervalCount(std::string_view text)
{
    // The cap of 1e9 keeps the later cast inside a 32-bit long; "-3.7" gives "3".
    const double v = std::trunc(std::fabs(BoxValue(text)));
    return v < 1 ? "1" : WholeText(std::min(v, 1e9));
}

std::string CheckDigits(std::string text)
{
    // A text within the limits comes back as typed, not reformatted: "2.5" stays "2.5".
    const double v = BoxValue(text);
    if (v == 0)
        return "1";
    return v > MaxLabelDigits ? std::to_string(MaxLabelDigits) : text;
}

std::string CheckWidth(std::string text) { return BoxValue(text) <= 0 ? "1" : text; }

std::string CheckPlotSize(std::string_view text)
{
    // The sign is dropped before the limits apply: "-12" gives 12, "0" gives 1 and "250" gives
    // 100.
    double v = std::fabs(BoxValue(text));
    if (v > MaxPlotSize)
        v = MaxPlotSize;
    else if (v < MinPlotSize)
        v = MinPlotSize;
    return CommaToDot(text::GeneralNumberText(v));
}

std::string CheckPreferredPlotSize(std::string_view text)
{
    const double v = std::fabs(text::TypedNumber(text));
    return CommaToDot(text::GeneralNumberText(
        v > MaxPlotSize ? MaxPlotSize : (v < MinPlotSize ? MinPlotSize : v)));
}

std::string AutoInterval(std::string_view min, std::string_view max, std::string_view count)
{
    // The absolute value makes the order of the limits irrelevant: 0 and 5 with count 10 give 0.5
    // either way round.
    const double range = std::fabs(BoxValue(max) - BoxValue(min));
    return BoxText(static_cast<float>(range / Count(count)));
}

std::string AutoMaximum(std::string_view min, std::string_view interval, std::string_view count)
{
    std::string max(min);
    const int n = Count(count);
    // Each sum is rounded to single and to box text before the next, so the last digit can differ
    // from min + n * interval. From 0 with interval 0.5 and count 10 the result is 5.
    for (int i = 0; i < n; ++i)
        max = BoxText(static_cast<float>(BoxValue(max) + BoxValue(interval)));
    return max;
}

std::string AutoMinimum(std::string_view max, std::string_view interval, std::string_view count)
{
    std::string min(max);
    const int n = Count(count);
    for (int i = 0; i < n; ++i)
        min = BoxText(static_cast<float>(BoxValue(min) - BoxValue(interval)));
    return min;
}

bool LgToClassic(std::string_view limit, std::string& classic)
{
    const double v = BoxValue(limit);
    // Single precision ends near 3.4E+38, so powers from 1E+37 on are refused and `classic` keeps
    // its old text. A limit of 2 gives "100".
    if (v >= 37)
        return false;
    classic = BoxText(static_cast<float>(std::pow(10.0, v)));
    return true;
}

std::string ClassicToLg(std::string_view classic)
{
    return BoxText(funcspec::Lg(static_cast<float>(BoxValue(classic))));
}

void RefreshClassicValues(AxisRecord& r, std::string_view plotName)
{
    if (IsLogAxisX(plotName)) {
        r.MinX = ClampTextSigned(r.MinX);
        r.MaxX = ClampTextSigned(r.MaxX);
        // The result is ignored on purpose of the flow: a limit of 37 or more leaves its
        // real-value box unchanged.
        LgToClassic(r.MinX, r.MinXcl);
        LgToClassic(r.MaxX, r.MaxXcl);
    }
    if (IsLogAxisY(plotName)) {
        r.MinY = ClampTextSigned(r.MinY);
        r.MaxY = ClampTextSigned(r.MaxY);
        LgToClassic(r.MinY, r.MinYcl);
        LgToClassic(r.MaxY, r.MaxYcl);
    }
}

void SetLogScaleTitles(
    std::string& titleX, std::string& titleY, bool classic, std::string_view plotName, bool english)
{
    const std::string length = english ? "m" : "м";
    const std::string time = english ? "day" : "сут";
    const std::string s = "s, " + length;
    const std::string r = "r, " + length;
    const std::string t = "t, " + time;
    // A title is replaced just when it equals the standard text exactly, so one worded by the user
    // stays.
    if (classic) {
        if (titleY == "lg(s)")
            titleY = s;
        if (titleX == "lg(r)")
            titleX = r;
        else if (titleX == "lg(t)")
            titleX = t;
        return;
    }
    // The way back also asks the plot name, because "s, m" may equally be the title of a linear
    // axis.
    if (titleY == s && IsLogAxisY(plotName))
        titleY = "lg(s)";
    if (titleX == r && EndsWith(plotName, "lg(r)"))
        titleX = "lg(r)";
    else if (titleX == t && EndsWith(plotName, "lg(t)"))
        titleX = "lg(t)";
}

bool PowerOfTen(std::string_view text, double& value)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const auto v = text::ParseDouble(text.substr(first, text.find_last_not_of(' ') + 1 - first));
    if (!v)
        return false;
    const double p = std::pow(10.0, *v);
    // An exponent such as 400 overflows to infinity and is refused, with `value` untouched; -400
    // underflows to 0, which is finite and accepted.
    if (!std::isfinite(p))
        return false;
    value = p;
    return true;
}

} // namespace quelmora::plot
