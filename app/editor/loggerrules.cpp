/*
 * Turns a logger's text export or pasted columns into a table of times and readings, thins that
 * table into a series, and works out the axes, labels, clicked rows and box limits for the plots.
 * An export has to pass through DecodeLoggerText before ReadLoggerText, because the header is
 * compared as UTF-8 bytes. Both readers fill a LoggerTable; RescaleTimeColumn rewrites its times,
 * and SelectLoggerPoints converts the rows it keeps with ConvertReading. The axis functions take
 * their ends from the table or the series, and PlotScale maps them to pixels. Nothing is
 * remembered between calls: tables and limits belong to the caller.
 */
#include "loggerrules.h"

#include "app/dialogs/clamps.h"
#include "app/platform/labelstride.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quelmora::logger {

namespace {

// The header a logger export begins with ("Pumping number:").
constexpr std::string_view HeaderStart
    = "\xD0\x9D\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 "
      "\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0\xD1\x87\xD0\xBA\xD0\xB8:";

// The lead byte tells how many continuation bytes must follow, and each of those must have 10 as
// its top bits. One byte out of place makes the whole text count as not UTF-8. Lead bytes 0xC0 and
// 0xC1 are refused because they could only spell ASCII in two bytes.
bool ValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        if (c < 0x80)
            more = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            more = 1;
        else if ((c & 0xF0) == 0xE0)
            more = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // A sequence cut off by the end of the text fails here, which also keeps the loop below
        // from reading past the end.
        if (i + static_cast<size_t>(more) >= s.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// Windows-1251 0x80..0xBF as code points; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> Cp1251High = { 0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026,
    0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C,
    0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5,
    0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457 };

// Writes one to three bytes, enough for code points below 0x10000, which covers Cp1251High and the
// Cyrillic letters. For example 0x041D becomes 0xD0 0x9D.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Days from 1 March of year 0 style civil arithmetic, shifted to 30 December 1899.
long DaysFromCivil(int y, int m, int d)
{
    // The year is taken to begin in March, so that a leap day falls at its end and the month
    // formula below needs no leap case.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The result counts from 1 January 1970, which gives 0. Callers subtract Epoch1899, which is
    // -25569, to count from 30 December 1899.
    return era * 146097 + doe - 719468;
}
const long Epoch1899 = DaysFromCivil(1899, 12, 30);

// Reads exactly n digits and gives -1 at the first character that is not one. The caller must make
// sure that at + n lies within the text.
int Digits(std::string_view s, size_t at, size_t n)
{
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

void LoggerTable::Clear() { *this = LoggerTable {}; }

void LoggerTable::Add(std::string date, std::string time, std::string value, double days)
{
    // The number has to be read before the text is moved away in the next statement.
    const auto tv = static_cast<float>(CellNumber(time));
    AddTimed(std::move(date), std::move(time), tv, std::move(value), days);
}

// The six columns grow together here, which keeps them the same length; TimeOf, ReadingOf and
// SetTime index them by the same row and rely on that.
void LoggerTable::AddTimed(
    std::string date, std::string time, float tv, std::string value, double days)
{
    std::string_view trimmed = value;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    // A cell of blanks and tabs is a missing reading, while a cell with text but no number reads
    // as 0. The view points into value, so this must come before value is moved.
    const float rv = trimmed.empty() ? MissingValue : static_cast<float>(CellNumber(value));
    Date.push_back(std::move(date));
    Time.push_back(std::move(time));
    Value.push_back(std::move(value));
    Days.push_back(days);
    TimeValue.push_back(tv);
    Reading.push_back(rv);
}

// A row outside the table gives 0 instead of failing. SelectLoggerPoints relies on this when it
// asks for the row before Start and Start is 1.
float LoggerTable::TimeOf(int r) const
{
    return r >= 1 && r <= Rows() ? TimeValue[static_cast<size_t>(r - 1)] : 0.0f;
}
float LoggerTable::ReadingOf(int r) const
{
    return r >= 1 && r <= Rows() ? Reading[static_cast<size_t>(r - 1)] : MissingValue;
}
// Changes text and number together so that they can't drift apart. Unlike TimeOf, it doesn't check
// r, which must be 1 to Rows().
void LoggerTable::SetTime(int r, float t)
{
    Time[static_cast<size_t>(r - 1)] = CellText(t);
    TimeValue[static_cast<size_t>(r - 1)] = t;
}

std::string CellText(float value) { return text::GeneralNumberText(value); }

double CellNumber(std::string_view text)
{
    // A comma ends the number: only "." is a decimal separator here.
    const double v = text::TypedNumber(text);
    return std::isfinite(v) ? v : 0.0;
}

int TimeFactorOf(int unitIndex, int current)
{
    switch (unitIndex) {
    case 0:
        return 1;
    case 1:
        return 24;
    case 2:
        return 1440;
    case 3:
        return 86400;
    default:
        return current;
    }
}

std::string DecodeLoggerText(std::string_view bytes)
{
    // Plain ASCII passes this test too and is returned unchanged.
    if (ValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    // Leaves room for two bytes per input byte, since the Cyrillic letters take two; the few signs
    // that take three let the string grow.
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c >= 0xC0)
            AppendUtf8(out, 0x0410 + (c - 0xC0));
        else
            AppendUtf8(out, Cp1251High[c - 0x80]);
    }
    return out;
}

std::optional<double> ParseFixedDateTime(std::string_view s)
{
    if (s.size() != 19 || s[2] != '.' || s[5] != '.' || s[10] != ' ' || s[13] != ':'
        || s[16] != ':')
        return std::nullopt;
    const int d = Digits(s, 0, 2), m = Digits(s, 3, 2), y = Digits(s, 6, 4);
    const int hh = Digits(s, 11, 2), mm = Digits(s, 14, 2), ss = Digits(s, 17, 2);
    // Digits gives -1 for a field that is no number, and the lower bounds here catch that as well
    // as values out of range.
    if (d < 1 || m < 1 || m > 12 || y < 100 || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0
        || ss > 59)
        return std::nullopt;
    // February stands at 29 here, and the test below takes the 29th away in common years:
    // 29.02.2000 passes, 29.02.1900 does not.
    static constexpr int MonthDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > MonthDays[m - 1] || (m == 2 && d == 29 && !leap))
        return std::nullopt;
    // The time of day becomes the fraction: "31.12.1899 06:00:00" gives 1.25.
    return static_cast<double>(DaysFromCivil(y, m, d) - Epoch1899)
        + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

std::string DateTimeText(double days)
{
    // Rounding down rather than towards zero keeps the fraction positive before the epoch: -0.25
    // splits into day -1 and 0.75, giving 29.12.1899 18:00:00.
    const double whole = std::floor(days);
    long seconds = std::lround((days - whole) * 86400.0);
    long z = static_cast<long>(whole) + Epoch1899;
    // Rounding to whole seconds can reach a full day. 1.999999 days gives 86400 seconds, which
    // carries over to 01.01.1900 00:00:00 instead of showing hour 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++z;
    }
    // From here on the steps of DaysFromCivil run backwards: 400-year era, year of the era, day of
    // a year that begins in March, then month and day. January and February belong to the next
    // calendar year, hence the last addition to y.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // The pattern has four places for the year, so a year that doesn't fit gives an empty text.
    if (y < 0 || y > 9999)
        return {};
    // Written digit by digit: a million rows of a logger record go through here.
    std::string out = "00.00.0000 00:00:00";
    auto put = [&out](size_t at, long v, int width) {
        for (int k = width - 1; k >= 0; --k) {
            out[at + static_cast<size_t>(k)] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    };
    put(0, d, 2);
    put(3, m, 2);
    put(6, y, 4);
    put(11, seconds / 3600, 2);
    put(14, (seconds / 60) % 60, 2);
    put(17, seconds % 60, 2);
    return out;
}

LoggerReadResult ReadLoggerText(std::string_view text, int factor, int column,
    const DateParser& localeParser, const std::function<bool(size_t)>& progress)
{
    LoggerReadResult r;
    size_t pos = 0;
    int lineNo = 0;
    bool atEnd = text.empty();
    // The next line without its end (CR LF, LF or CR).
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) {
            atEnd = true;
            return false;
        }
        size_t e = text.find_first_of("\r\n", pos);
        if (e == std::string_view::npos)
            e = text.size();
        line = text.substr(pos, e - pos);
        pos = e;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        // Both tests run in turn, so CR LF is consumed as one line end and doesn't produce an
        // empty line.
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        ++lineNo;
        atEnd = pos >= text.size();
        return true;
    };
    std::string_view header;
    nextLine(header);
    // The header's fields: each ";" ends one, and one separator after it is skipped.
    size_t f = 0;
    while (f < header.size()) {
        const size_t semi = header.find(';', f);
        if (semi == std::string_view::npos)
            break;
        r.HeaderFields.emplace_back(header.substr(f, semi - f));
        // Steps over the semicolon and the separator after it: "A; B;" gives "A" and "B".
        f = semi + 2;
    }
    // Fields were collected before this check, so a refused header has to clear them again. Empty
    // text also ends here, as a bad header rather than as missing data.
    if (header.substr(0, HeaderStart.size()) != HeaderStart || header.empty()
        || header.back() != ';') {
        r.Status = LoggerReadStatus::BadHeader;
        r.HeaderFields.clear();
        r.Line = 1;
        return r;
    }
    if (atEnd) {
        r.Status = LoggerReadStatus::NoData;
        r.Line = 2;
        return r;
    }
    double d1 = 0;
    size_t limit = 0;
    std::string_view line;
    while (nextLine(line)) {
        // The position is already past the current line, so the caller sees progress that includes
        // it. A stop drops all rows read so far, unlike a bad line, which keeps them.
        if (progress && !progress(pos)) {
            r.Status = LoggerReadStatus::Stopped;
            r.Table.Clear();
            r.Line = lineNo;
            return r;
        }
        const bool first = r.Table.Empty();
        auto bad = [&] {
            r.Status = LoggerReadStatus::BadLine;
            r.Line = lineNo;
        };
        // A comma is refused because CellNumber would end the number there and drop the decimals.
        // A blank line is too short and also stops the reading.
        if (line.size() < 19 || line.find(',') != std::string_view::npos) {
            bad();
            break;
        }
        std::optional<double> d = ParseFixedDateTime(line.substr(0, 19));
        if (!d && localeParser)
            d = localeParser(line.substr(0, 19));
        if (!d) {
            bad();
            break;
        }
        // The first data line fixes the zero of the time column and the width within which later
        // lines must have their tabs.
        if (first) {
            d1 = *d;
            limit = line.size();
        }
        const size_t searchEnd = std::min(limit, line.size());
        auto tabBefore = [&](size_t from) {
            if (from >= searchEnd)
                return std::string_view::npos;
            const size_t t = line.substr(0, searchEnd).find('\t', from);
            return t;
        };
        // Skips the 19 characters of the date-time and the separator after them. A line of just 19
        // characters finds no tab and is refused.
        size_t begin = 20;
        size_t end = tabBefore(begin);
        if (end != std::string_view::npos && column == 1) {
            begin = end + 1;
            end = tabBefore(begin);
        }
        // A reading needs its closing tab within the first line's width; without one, its end is
        // unknown.
        if (end == std::string_view::npos) {
            bad();
            break;
        }
        // The difference in days times the units per day: ten minutes after the first line with
        // factor 1440 gives about 10.
        const float t = static_cast<float>((*d - d1) * factor);
        r.Table.AddTimed(
            DateTimeText(*d), CellText(t), t, std::string(line.substr(begin, end - begin)), *d);
    }
    if (r.Status == LoggerReadStatus::Ok && r.Table.Empty()) {
        r.Status = LoggerReadStatus::NoData;
        r.Line = lineNo + 1;
    }
    return r;
}

LoggerTable PasteLoggerColumns(std::string_view text)
{
    LoggerTable t;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find_first_of("\r\n", pos);
        if (e == std::string_view::npos)
            e = text.size();
        std::string line(text.substr(pos, e - pos));
        pos = e;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        // Must come before any CellNumber call, which would read "1,5" as 1.
        std::replace(line.begin(), line.end(), ',', '.');
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const size_t tab = line.find('\t');
        // Without a tab the whole line is the time and the value stays empty, which AddTimed
        // stores as a missing reading.
        std::string time = line.substr(0, tab);
        std::string value;
        if (tab != std::string::npos) {
            const size_t tab2 = line.find('\t', tab + 1);
            value = line.substr(
                tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        }
        if (t.Empty() && CellNumber(time) != 0)
            t.Add("", "0", "");
        t.Add("", std::move(time), std::move(value));
    }
    return t;
}

// The row that PasteLoggerColumns puts in at time 0 counts towards the three, so two pasted lines
// are enough when the first time is not 0.
bool PastedTableAccepted(const LoggerTable& t)
{
    return t.Rows() >= 3
        && std::any_of(t.TimeValue.begin(), t.TimeValue.end(), [](float v) { return v != 0; });
}

float ScaledTime(std::string_view text, int newFactor, int oldFactor)
{
    // The cast makes this a floating-point division; with integers, going from minutes to days
    // would give 0. oldFactor must not be 0, which RescaleTimeColumn checks beforehand.
    const double ratio = static_cast<double>(newFactor) / oldFactor;
    return static_cast<float>(CellNumber(text) * ratio);
}

void RescaleTimeColumn(LoggerTable& t, int newFactor, int oldFactor)
{
    // A date in row 1 marks a table read from a file. Its times are worked out afresh from Days,
    // so repeated unit changes add no rounding errors, and oldFactor isn't used.
    const bool fromFile = !t.Empty() && !t.Date.front().empty();
    if (fromFile) {
        const double d1 = t.Days.front();
        // Row 1 is the start and stays 0 in any unit.
        for (int r = 2; r <= t.Rows(); ++r)
            t.SetTime(r, static_cast<float>((t.Days[static_cast<size_t>(r - 1)] - d1) * newFactor));
        return;
    }
    if (oldFactor == 0)
        return;
    for (int r = 1; r <= t.Rows(); ++r)
        t.SetTime(r, ScaledTime(t.Time[static_cast<size_t>(r - 1)], newFactor, oldFactor));
}

float LgT(float x) { return x > 0 ? static_cast<float>(std::log10(x)) : 0.0f; }

float ConvertReading(float reading, float level, int kind, bool depth)
{
    if (reading == MissingValue)
        return MissingValue;
    if (kind == Rate)
        return reading;
    // Pumping without depth and recovery with depth take the level from the reading; the other two
    // pairs do the reverse. With level 10 and reading 12, recovery with depth gives 2 and pumping
    // with depth gives -2.
    const bool readingLessLevel = (kind == Pumping) != depth;
    return readingLessLevel ? reading - level : level - reading;
}

Selection SelectLoggerPoints(const LoggerTable& t, const SelectionOptions& o,
    const std::function<void(float, float)>& plot1, const std::function<void(float, float)>& plot2)
{
    Selection s;
    const int step = std::max(o.Step, 1);
    const int n = t.Rows();
    // The automatic start is the time of the row just before Start. It is stored beside the times
    // and not subtracted here; SeriesTimeAxis does that.
    const float t0 = o.AutoStart ? t.TimeOf(o.Start - 1) : o.TypedT0;
    std::vector<float> times, values;
    float ref = 0;
    s.FirstRow = 1;
    // Time 0 has no logarithm, so a first row at 0 is left out on a logarithmic axis.
    if (o.Lgt && n >= 1 && t.TimeOf(1) == 0)
        s.FirstRow = 2;
    // Counts rows, including those with a missing reading, which are not drawn.
    s.Plot1Count = n - (s.FirstRow - 1);
    for (int i = s.FirstRow; i <= n; ++i) {
        const float raw = t.TimeValue[static_cast<size_t>(i - 1)];
        const float x = o.Lgt ? LgT(raw) : raw;
        const float y = t.Reading[static_cast<size_t>(i - 1)];
        if (y != MissingValue && plot1)
            plot1(x, y);
        if (i < o.Start || i > o.Finish)
            continue;
        bool keep = false;
        if (!o.LogThinning) {
            // Counts from Start, so that row is kept: Start 5 with step 3 keeps rows 5, 8 and 11.
            keep = (i - o.Start) % step == 0;
        } else if (i == o.Start) {
            keep = true;
            ref = x;
        } else if (o.Lgt) {
            // x and ref are logarithms here, so both are raised back to times before the ratio is
            // taken. With multiplier 2, the times 1, 1.5, 2.5, 4 and 6 keep 1, 2.5 and 6.
            const auto ratio = static_cast<float>(std::pow(10.0, x) / std::pow(10.0, ref));
            keep = ratio >= o.Multiplier;
            if (keep)
                ref = x;
        } else if (ref <= 0) {
            // No ratio can be formed from a reference at 0. The row becomes the new reference
            // without being kept: times 0, 1 and 3 with multiplier 2 keep 0 and 3.
            ref = x;
        } else {
            keep = static_cast<float>(x / ref) >= o.Multiplier;
            if (keep)
                ref = x;
        }
        if (!keep)
            continue;
        if (y != MissingValue && plot2)
            plot2(x, y);
        // The series holds plain times even when the plot uses logarithms. A missing reading stays
        // in it as MissingValue and counts as kept.
        times.push_back(o.Lgt ? raw : x);
        values.push_back(ConvertReading(y, o.Level, o.Kind, o.Depth));
        s.KeptRows.push_back(i);
    }
    s.Kept = static_cast<int>(times.size());
    // Column 0 holds the start time and the points begin at column 1, so a series without points
    // still carries t0.
    s.Series.Redim(1, s.Kept);
    s.Series(0, 0) = t0;
    for (int k = 1; k <= s.Kept; ++k) {
        s.Series(0, k) = times[static_cast<size_t>(k - 1)];
        s.Series(1, k) = values[static_cast<size_t>(k - 1)];
    }
    return s;
}

int GridCount(std::string_view text)
{
    const double v = CellNumber(text);
    if (!(v >= 1))
        return 1;
    // The limit of 1000 is applied before the cast, because a large double would not fit an int.
    return v > 1000 ? 1000 : static_cast<int>(v);
}

AxisRange TimeAxis(float lo, float hi, int grid)
{
    AxisRange a { lo, hi, 0 };
    if (a.Min > a.Max)
        a.Min = a.Max;
    // Covers a reversed pair too, just made equal: 5 and 2 become 2 and 2, then 1.95 and 2.05. If
    // both ends are 0 the axis keeps no length, and AxisLines returns no lines.
    if (a.Min == a.Max) {
        const float d = std::fabs(a.Max) / 40;
        a.Min -= d;
        a.Max += d;
    }
    a.Step = std::fabs(a.Max - a.Min) / static_cast<float>(std::max(grid, 1));
    return a;
}

AxisRange ValueAxis(float lo, float hi, int grid)
{
    AxisRange a { lo, hi, 0 };
    if (a.Min > a.Max)
        a.Min = a.Max;
    if (a.Min != a.Max) {
        a.Step = std::fabs(a.Max - a.Min) / static_cast<float>(std::max(grid, 1));
    } else {
        // With equal ends the step is fixed and grid has no effect: 0 and 0 give -10 to 10 in
        // steps of 2.
        a.Step = 2;
        a.Min -= 10;
        a.Max += 10;
    }
    return a;
}

// The ends come from the first and last rows, not from a search for extremes, so they fit the data
// when the times are in order. On false, lo and hi are left untouched.
bool TimeEndsFromTable(const LoggerTable& t, bool lgt, float& lo, float& hi)
{
    if (t.Empty())
        return false;
    if (!lgt) {
        lo = t.TimeValue.front();
        hi = t.TimeValue.back();
        return true;
    }
    int first = 1;
    while (first <= t.Rows() && t.TimeOf(first) == 0)
        ++first;
    // If every time is 0, first has run past the table; TimeOf then gives 0 and the next test
    // refuses it.
    const float a = t.TimeOf(first), b = t.TimeValue.back();
    if (first > t.Rows() || !(a > 0) || !(b > 0))
        return false;
    lo = LgT(a);
    hi = LgT(b);
    return true;
}

// A missing reading counts as 0, so one empty cell stretches the range to include 0. An empty
// table leaves lo above hi, a reversed pair that ValueAxis closes.
void ValueEndsFromTable(const LoggerTable& t, float& lo, float& hi)
{
    hi = -1e30f;
    lo = 1e30f;
    for (const float r : t.Reading) {
        const float v = r == MissingValue ? 0.0f : r;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
}

AxisRange SeriesTimeAxis(const Array2D<float>& series, bool lgt, int grid)
{
    const int n = series.Upper2();
    float lo = 0, hi = 0;
    if (n >= 1) {
        // Times are measured from t0 before the logarithm: with t0 10, times 11 to 110 become 1 to
        // 100, and 0 to 2 on a logarithmic axis.
        lo = series(0, 1) - series(0, 0);
        hi = series(0, n) - series(0, 0);
        if (lgt) {
            lo = LgT(lo);
            hi = LgT(hi);
        }
    }
    return TimeAxis(lo, hi, grid);
}

AxisRange SeriesValueAxis(const Array2D<float>& series, int kind, int grid)
{
    float lo = 1e30f, hi = -1e30f;
    for (int k = 1; k <= series.Upper2(); ++k) {
        lo = std::min(lo, series(1, k));
        hi = std::max(hi, series(1, k));
    }
    // Positive values of 3 to 8 give an axis from 0 to 8, while a rate keeps 3 to 8. A negative
    // lowest value stays as it is.
    if (lo > 0 && kind != Rate)
        lo = 0;
    return ValueAxis(lo, hi, grid);
}

std::optional<float> OnAxis(float value, float lo, float hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    if (value >= lo && value <= hi)
        return value;
    // NaN fails both comparisons above, so it is turned away here along with the infinities.
    if (!std::isfinite(value))
        return std::nullopt;
    const float end = value < lo ? lo : hi;
    // Seven significant digits read back within a millionth of the value: a value farther out
    // needs no text, which keeps a redraw of many rows beyond a typed range quick.
    if (std::fabs(value - end) > 1e-6f * std::fabs(value))
        return std::nullopt;
    // Reads the value as a box would show it: 1234.5678 becomes "1234.568", so against a lower end
    // of 1234.568 it counts as lying on that end.
    const auto shown = static_cast<float>(CellNumber(CellText(value)));
    if (shown >= lo && shown <= hi)
        return end;
    return std::nullopt;
}

std::vector<float> AxisLines(const AxisRange& a)
{
    std::vector<float> lines;
    // Written as negated comparisons so that NaN is refused as well.
    if (!(a.Step > 0) || !(a.Max > a.Min) || !std::isfinite(a.Max - a.Min))
        return lines;
    // A line within a ninth of a step of Max is moved onto it, which absorbs the rounding of
    // repeated additions. The limit of 10000 lines ends the loop even when the step is too small
    // to change x.
    const float tol = a.Step / 9;
    // Counted, not accumulated past the end: the last line falls on Max whatever the rounding.
    for (float x = a.Min; x <= a.Max + tol && lines.size() < 10000; x += a.Step) {
        if (std::fabs(x - a.Max) < tol)
            x = a.Max;
        lines.push_back(x);
        if (x == a.Max)
            break;
    }
    return lines;
}

std::string AxisLabel(float value, int digits, const AxisRange& axis)
{
    const int d = std::clamp(digits, 0, 15);
    // The choice depends on the axis and not on the value, so labels along one axis share a form.
    if (platform::LabelsNeedExponent(axis.Min, axis.Max))
        return text::PatternText(
            value, (d > 0 ? "0." + std::string(static_cast<size_t>(d), '0') : "0") + "e+00");
    return text::FixedText(value, d);
}

PlotScale PlotScale::Of(const AxisRange& x, const AxisRange& y, int w, int h)
{
    PlotScale s;
    s.XMin = x.Min;
    s.XMax = x.Max;
    s.YMin = y.Min;
    s.YMax = y.Max;
    // Uses w - 1 so that Max falls on the last pixel: 0 to 10 over 101 pixels puts 10 at column
    // 100. An axis without length gets scale 0, and XAt and YAt must not be used then because they
    // divide by it.
    s.XScale = x.Max != x.Min ? static_cast<float>(w - 1) / (x.Max - x.Min) : 0.0f;
    s.YScale = y.Max != y.Min ? static_cast<float>(h - 1) / (y.Max - y.Min) : 0.0f;
    return s;
}

int RowAtColumn(const LoggerTable& t, const PlotScale& s, bool lgt, bool autoStart, float x)
{
    auto col = [&](int r) {
        const float v = t.TimeOf(r);
        return s.Column(lgt ? LgT(v) : v);
    };
    for (int i = 2; i <= t.Rows(); ++i) {
        const float a = col(i - 1), b = col(i);
        // The left column belongs to the interval and the right one does not, so rows with equal
        // or falling times never match and a click exactly on the last point gives 0.
        if (a <= x && x < b) {
            // With autoStart the nearer row wins, and a tie goes to the right one. Between columns
            // 10 and 20 a click at 13 picks the left row; without autoStart it picks the right
            // one.
            if (autoStart
                && static_cast<float>(std::fabs(x - b)) > static_cast<float>(std::fabs(x - a)))
                return i - 1;
            return i;
        }
    }
    return 0;
}

// Changes the matching row in place, by one per call. Combined shift states, and moves that would
// break a limit, change nothing and return -1.
int ArrowKey(LimitRows& rows, int key, int shift, int lastRow)
{
    const bool left = key == 37, right = key == 39;
    if (!left && !right)
        return -1;
    switch (shift) {
    case 1:
        if (left && rows.Level > 2) {
            --rows.Level;
            return 2;
        }
        if (right && rows.Level < lastRow) {
            ++rows.Level;
            return 2;
        }
        return -1;
    case 2:
        if (left && rows.Start > 2) {
            --rows.Start;
            return 0;
        }
        // Start stays at least one row before Finish: with Finish 10 it can move from 8 to 9 but
        // no further. The left move of Finish below uses the same test.
        if (right && rows.Finish - 1 > rows.Start) {
            ++rows.Start;
            return 0;
        }
        return -1;
    case 4:
        if (left && rows.Finish - 1 > rows.Start) {
            --rows.Finish;
            return 1;
        }
        if (right && rows.Finish < lastRow) {
            ++rows.Finish;
            return 1;
        }
        return -1;
    default:
        return -1;
    }
}

namespace {
long WholeOf(const std::string& text)
{
    const double v = CellNumber(ClampTextPositive(text));
    // Capped before the cast, since a long may have just 32 bits.
    return v >= 1e9 ? 1000000000L : static_cast<long>(std::trunc(v));
}
} // namespace

std::string ClampRowBox(std::string text, bool row1AtZero, int lastRow)
{
    long v = WholeOf(text);
    if (v < 1)
        v = 1;
    // The step to row 2 comes before the check against the last row, so a table with a single row
    // still gives 1.
    if (row1AtZero && v == 1)
        v = 2;
    if (v > lastRow)
        v = std::max(lastRow, 1);
    return std::to_string(v);
}

std::string ClampLevelRowBox(std::string text, int lastRow)
{
    long v = WholeOf(text);
    if (v < 2)
        v = 2;
    // The last row wins over the minimum of 2, and the result never falls below 1 even for an
    // empty table.
    if (v > lastRow)
        v = std::max(lastRow, 1);
    return std::to_string(v);
}

std::string ClampStepBox(std::string text)
{
    // The sign is dropped, so "-5" gives 5. A value between 0 and 1 gives the least step.
    const double v = std::fabs(CellNumber(text));
    if (!(v >= StepBoxLeast))
        return std::to_string(StepBoxLeast);
    if (v > StepBoxMost)
        return std::to_string(StepBoxMost);
    return std::to_string(static_cast<long>(v));
}

std::string ClampMultiplierBox(std::string text)
{
    const std::string c = ClampTextPositive(std::move(text));
    const double v = CellNumber(c);
    if (!(v >= 1))
        return "1";
    if (v > 2)
        return "2";
    // Within the range the clamped text itself is returned, not one rebuilt from the number.
    return c;
}

std::string ClampGridBox(std::string text) { return std::to_string(GridCount(text)); }

// The mapping methods divide by these spans, so this must hold before they are called. Reversed
// spans are allowed; only equal ends are refused.
bool DigitCalibration::Usable() const { return W > 0 && H > 0 && X1 != X2 && Y1 != Y2; }

} // namespace quelmora::logger
