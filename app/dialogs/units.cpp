/*
 * Works out the texts of the unit popups and the numbers their conversions give, with no widget
 * involved and no state beyond a constant table of rate units. Display functions take a value in
 * days, metres or m3/d and return finished lines. Conversions come in pairs: one function builds
 * the lines, the other takes the box's text and the id of the chosen line and returns the new
 * text, or nothing to leave the box alone. The ids and flags of a pair must therefore agree.
 */
#include "units.h"

#include "app/dialogs/clamps.h"
#include "core/solutions/funcspec.h"
#include "core/text/numbertext.h"

#include <array>
#include <cmath>

namespace quelmora {

namespace {

using funcspec::Lg;
using platform::PopupLine;
using platform::PopupLines;

const char* Word(bool english, const char* en, const char* ru) { return english ? en : ru; }

// The logarithm lines of the display popups: "lg(t) = 0.1760913", or "-" for a value <= 0.
void AddLogLines(PopupLines& lines, const char* symbol, double value)
{
    const std::string s(symbol);
    if (value > 0) {
        // lg is taken from the value in single precision, ln from the double itself.
        const float v = static_cast<float>(value);
        lines.push_back({ M1_lgt, "lg(" + s + ") = " + ShortText(Lg(v)) });
        lines.push_back({ M1_lnt, "ln(" + s + ") = " + ShortText(std::log(value)) });
    } else {
        lines.push_back({ M1_lgt, "lg(" + s + ") = -" });
        lines.push_back({ M1_lnt, "ln(" + s + ") = -" });
    }
}

PopupLines LengthLines(const char* symbol, double value, bool english)
{
    PopupLines lines;
    // The metre line borrows the id of the days line; nothing is converted by it, as this popup
    // only shows values.
    lines.push_back(
        { M1_d, std::string(symbol) + " = " + ShortText(value) + " " + Word(english, "m", "м") });
    AddLogLines(lines, symbol, value);
    return lines;
}

// factor and multiplier of a row are inverses and must be changed together: for l/s they are 1000
// / 86400 and 86400 / 1000 = 86.4.
struct RateUnit
{
    double factor; // m3/d to this unit
    double multiplier; // this unit to m3/d
    const char* english;
    const char* russian;
};

// m3/d to the unit, computed as the quotients are written (q / 24, q * 1000 / 24 ...).
double ToRateUnit(double q, int index)
{
    // The cases follow the row order of RateUnits. Dividing directly avoids a factor such as 1 /
    // 1440 that is already rounded. For q = 864, case 7 gives 864000 / 86400 = 10 l/s.
    switch (index) {
    case 0:
        return q;
    case 1:
        return q / 24;
    case 2:
        return q / 1440;
    case 3:
        return q / 86400;
    case 4:
        return q * 1000;
    case 5:
        return q * 1000 / 24;
    case 6:
        return q * 1000 / 1440;
    case 7:
        return q * 1000 / 86400;
    }
    return 0.0;
}

// A row's position is its unit index, and the popup ids are that index plus 1, so moving a row
// changes what an index or id means everywhere.
const std::array<RateUnit, 8> RateUnits { {
    { 1.0, 1.0, "m ^ 3 / day", "м ^ 3 / сут" },
    { 1.0 / 24, 24.0, "m ^ 3 / h", "м ^ 3 / ч" },
    { 1.0 / 1440, 1440.0, "m ^ 3 / m", "м ^ 3 / мин" },
    { 1.0 / 86400, 86400.0, "m ^ 3 / s", "м ^ 3 / с" },
    { 1000.0, 0.001, "l / day", "л / сут" },
    { 1000.0 / 24, 0.024, "l / h", "л / ч" },
    { 1000.0 / 1440, 1.44, "l / m", "л / мин" },
    { 1000.0 / 86400, 86.4, "l / s", "л / с" },
} };

// The box's text after a conversion, or nothing when the result cannot be held: a number
// beyond double range typed in the box, or a result beyond single precision.
std::optional<std::string> Converted(double value)
{
    // The second test catches numbers a double still holds: 1E39 is finite there but beyond single
    // precision, whose limit is about 3.4E38. NaN fails the first.
    if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return ShortText(value);
}

PopupLines TimeConversionLines(
    bool english, const char* targetEn, const char* targetRu, bool daysConvert)
{
    // daysConvert must equal the flag given to TimeDivisor for the same popup; otherwise the days
    // line would promise a conversion that is not done, or do one it does not announce.
    const std::string target = std::string("\t") + Word(english, targetEn, targetRu);
    PopupLines lines;
    lines.push_back({ M1_d, Word(english, "Days", "Сутки") + (daysConvert ? target : "") });
    lines.push_back({ M1_h, Word(english, "Hours", "Часы") + target });
    lines.push_back({ M1_min, Word(english, "Minutes", "Минуты") + target });
    lines.push_back({ M1_s, Word(english, "Seconds", "Секунды") + target });
    return lines;
}

// How many of the chosen unit make one target unit. year is the length of the target in days: 1
// for days, 365 for years, so hours to years divide by 24 * 365 = 8760.
std::optional<double> TimeDivisor(int chosen, bool daysConvert, double year)
{
    switch (chosen) {
    case M1_s:
        return 86400 * year;
    case M1_min:
        return 1440 * year;
    case M1_h:
        return 24 * year;
    case M1_d:
        // Days that are already the target give nothing rather than 1, so the typed text stays
        // exactly as it was instead of being written anew.
        if (daysConvert)
            return year;
        break;
    }
    return std::nullopt;
}

} // namespace

int32_t TimeUnitFactor(int timeUnitIndex)
{
    // These indexes run from seconds to days, the reverse of TimeItem, so the two cannot stand in
    // for each other. The 0 for an unknown index must not be divided by.
    switch (timeUnitIndex) {
    case 0:
        return 86400;
    case 1:
        return 1440;
    case 2:
        return 24;
    case 3:
        return 1;
    }
    return 0;
}

double RateUnitFactor(int rateUnitIndex)
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (rateUnitIndex < 0 || rateUnitIndex > 7)
        return 0.0;
    return RateUnits[static_cast<size_t>(rateUnitIndex)].factor;
}

std::string RateUnitCaption(int rateUnitIndex, bool english)
{
    if (rateUnitIndex < 0 || rateUnitIndex > 7)
        return {};
    const auto& u = RateUnits[static_cast<size_t>(rateUnitIndex)];
    return english ? u.english : u.russian;
}

PopupLines TimeUnitsPopupLines(double days, bool english)
{
    PopupLines lines;
    // For 1.5 days the lines show 36 hours, 2160 minutes and 129600 seconds.
    lines.push_back({ M1_d, "t = " + ShortText(days) + " " + Word(english, "days", "сут") });
    lines.push_back({ M1_h, "t = " + ShortText(days * 24) + " " + Word(english, "hours", "ч") });
    lines.push_back(
        { M1_min, "t = " + ShortText(days * 1440) + " " + Word(english, "minutes", "мин") });
    lines.push_back(
        { M1_s, "t = " + ShortText(days * 86400) + " " + Word(english, "seconds", "с") });
    AddLogLines(lines, "t", days);
    return lines;
}

PopupLines DistanceUnitsPopupLines(double metres, bool english)
{
    return LengthLines("r", metres, english);
}

PopupLines DrawdownUnitsPopupLines(double metres, bool english)
{
    return LengthLines("s", metres, english);
}

PopupLines RateUnitsPopupLines(double m3PerDay, bool english)
{
    PopupLines lines;
    for (int i = 0; i < 8; ++i)
        lines.push_back({ i + 1,
            "Q = " + ShortText(ToRateUnit(m3PerDay, i)) + " " + RateUnitCaption(i, english) });
    return lines;
}

PopupLines TimeToDaysPopupLines(bool english)
{
    return TimeConversionLines(english, "-->   Days", "-->   Сутки", false);
}

std::optional<std::string> TimeToDaysResult(std::string_view boxText, int chosen)
{
    const auto divisor = TimeDivisor(chosen, false, 1.0);
    if (boxText.empty() || !divisor)
        return std::nullopt;
    // A typed number that is not finite, or a quotient too large, is turned away by Converted. 36
    // with the hours line gives 36 / 24 = 1.5.
    return Converted(text::TypedNumber(boxText) / *divisor);
}

PopupLines TimeToYearsPopupLines(bool english)
{
    return TimeConversionLines(english, "-->   Year", "-->   Год", true);
}

std::optional<std::string> TimeToYearsResult(std::string_view boxText, int chosen)
{
    // Years of 365 days.
    const auto divisor = TimeDivisor(chosen, true, 365.0);
    if (boxText.empty() || !divisor)
        return std::nullopt;
    // 730 with the days line gives 730 / 365 = 2 years.
    return Converted(text::TypedNumber(boxText) / *divisor);
}

PopupLines LgTimePopupLines(bool english)
{
    return TimeConversionLines(english, "-->   lg(Days)", "-->   lg(Сутки)", true);
}

std::optional<std::string> LgTimeResult(std::string_view boxText, int chosen)
{
    // Opens for an empty box too, whose value is 0 and whose logarithm is then 0.
    const auto divisor = TimeDivisor(chosen, true, 1.0);
    if (!divisor)
        return std::nullopt;
    const double days = text::TypedNumber(boxText) / *divisor;
    // The range is tested on the days, before the logarithm, because Lg is given them in single
    // precision. 240 hours are 10 days, so the box gets 1.
    if (!std::isfinite(days) || !std::isfinite(static_cast<float>(days)))
        return std::nullopt;
    return ShortText(Lg(static_cast<float>(days)));
}

PopupLines RateToDayPopupLines(bool english)
{
    PopupLines lines;
    // The first line has no arrow because m3/day is the target itself; RateToDayResult gives
    // nothing for its id 1.
    lines.push_back({ 1, RateUnitCaption(0, english) });
    const std::string target
        = std::string("\t") + Word(english, "--->   m ^ 3 / day", "--->   м ^ 3 / сут");
    for (int i = 1; i < 8; ++i)
        lines.push_back({ i + 1, RateUnitCaption(i, english) + target });
    return lines;
}

std::optional<std::string> RateToDayResult(std::string_view boxText, int chosen)
{
    // Ids 2 to 8 are the lines that convert, and the test also keeps chosen - 1 inside the table.
    // 2 l/s has id 8, so row 7 gives 2 * 86.4 = 172.8 m3/d.
    if (boxText.empty() || chosen < 2 || chosen > 8)
        return std::nullopt;
    return Converted(
        text::TypedNumber(boxText) * RateUnits[static_cast<size_t>(chosen - 1)].multiplier);
}

} // namespace quelmora
