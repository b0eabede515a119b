// The logger import's rules: the export and paste readers, thinning, conversion, plot ranges,
// clicks and keys on the plots, the limit boxes, and the digitizer's mapping.
#include "app/editor/loggerrules.h"
#include "core/testdata/session.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::logger;

namespace {

// "Номер откачки:" in UTF-8 and in Windows-1251.
const std::string HeadUtf8 = "\xD0\x9D\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 "
                             "\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0\xD1\x87\xD0\xBA\xD0\xB8:";
const std::string Head1251 = "\xCD\xEE\xEC\xE5\xF0 \xEE\xF2\xEA\xE0\xF7\xEA\xE8:";

std::string Export(const std::string& head, const std::vector<std::string>& lines)
{
    std::string s = head + " 7; Well 2;\r\n";
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Day and month are both 12, so the date reads the same in either order. A tab also closes the
// last reading.
std::string DataLine(const std::string& time, const std::string& r1, const std::string& r2)
{
    return "12.12.2026 " + time + "\t" + r1 + "\t" + r2 + "\t";
}

// The dates stay empty, so these rows behave like pasted ones, with nothing but their time texts
// to go by. Row r of the rules is times[r - 1].
LoggerTable Times(const std::vector<float>& times, float reading = 1)
{
    LoggerTable t;
    for (const float v : times)
        t.Add("", CellText(v), CellText(reading));
    return t;
}

} // namespace

TEST(LoggerExport, ElapsedTimesPerUnitWithDecimalPoint)
{
    const std::string text = Export(
        HeadUtf8, { DataLine("10:00:00", "1.5", "2.7"), DataLine("10:15:00", "1.6", "2.8") });
    // The factor is the number of time units in a day: a quarter of an hour is 15 at 1440 and 0.25
    // at 24. Times count from the first line, which therefore reads "0".
    struct Case
    {
        int factor;
        const char* second;
    };
    for (const Case c : { Case { 1440, "15" }, Case { 24, "0.25" } }) {
        const LoggerReadResult r = ReadLoggerText(text, c.factor, 0);
        ASSERT_EQ(r.Status, LoggerReadStatus::Ok);
        ASSERT_EQ(r.Table.Rows(), 2);
        EXPECT_EQ(r.Table.Time[0], "0");
        EXPECT_EQ(r.Table.Time[1], c.second);
        EXPECT_EQ(r.Table.Date[1], "12.12.2026 10:15:00");
    }
}

TEST(LoggerExport, HeaderFieldsReadingColumnsAndEncodings)
{
    const std::vector<std::string> lines = { DataLine("10:00:00", "1.5", "2.7") };
    // Decoding comes first, so that both encodings reach the reader as the same text and can be
    // compared field by field.
    const LoggerReadResult utf8 = ReadLoggerText(DecodeLoggerText(Export(HeadUtf8, lines)), 1, 0);
    const LoggerReadResult cp = ReadLoggerText(DecodeLoggerText(Export(Head1251, lines)), 1, 0);
    ASSERT_EQ(utf8.Status, LoggerReadStatus::Ok);
    ASSERT_EQ(cp.Status, LoggerReadStatus::Ok);
    // The fields are cut at the semicolons and trimmed. The closing semicolon adds no empty third
    // field.
    EXPECT_EQ(utf8.HeaderFields, (std::vector<std::string> { HeadUtf8 + " 7", "Well 2" }));
    EXPECT_EQ(cp.HeaderFields, utf8.HeaderFields);
    EXPECT_EQ(cp.Table.Value, utf8.Table.Value);
    EXPECT_EQ(utf8.Table.Value[0], "1.5");
    // The last argument picks the reading column, counted from 0, so 1 takes "2.7".
    EXPECT_EQ(ReadLoggerText(Export(HeadUtf8, lines), 1, 1).Table.Value[0], "2.7");
}

TEST(LoggerExport, RefusedHeadersAndBadLinesKeepWhatWasRead)
{
    const std::string good = DataLine("10:00:00", "1.5", "2.7");
    // Two ways to spoil the header: the closing semicolon is absent here, and the first field
    // starts with another text in the next check.
    EXPECT_EQ(ReadLoggerText(HeadUtf8 + " 7; Well 2\r\n" + good, 1, 0).Status,
        LoggerReadStatus::BadHeader);
    EXPECT_EQ(ReadLoggerText("Pump: 7;\r\n" + good, 1, 0).Status, LoggerReadStatus::BadHeader);
    // The callback's false ends the reading, and the result is an empty table, unlike a bad line,
    // which keeps the rows before it.
    const LoggerReadResult stopped
        = ReadLoggerText(Export(HeadUtf8, { good, good }), 1, 0, {}, [](size_t) { return false; });
    EXPECT_EQ(stopped.Status, LoggerReadStatus::Stopped);
    EXPECT_TRUE(stopped.Table.Empty());
    const LoggerReadResult none = ReadLoggerText(Export(HeadUtf8, {}), 1, 0);
    EXPECT_EQ(none.Status, LoggerReadStatus::NoData);
    EXPECT_TRUE(none.Table.Empty());

    // Six good lines, then a line that does not fit: line 8 of the file.
    const std::vector<std::string> bad = { "", "12.12.2026 10:07", "xx.12.2026 10:07:00\t1\t2\t",
        "12.12.2026 10:07:00\t1,5\t2\t", "12.12.2026 10:07:00\t1.5 2.7 3.1 4.4 5.5" };
    // Each entry breaks the format in its own way: no text, no seconds, a day that is no number, a
    // decimal comma, and readings parted by spaces. The comma is refused here, though pasted
    // columns accept it.
    for (const std::string& b : bad) {
        std::vector<std::string> lines;
        for (int m = 0; m < 6; ++m)
            lines.push_back(DataLine("10:0" + std::to_string(m) + ":00", "1.5", "2.7"));
        lines.push_back(b);
        lines.push_back(DataLine("10:09:00", "1.5", "2.7"));
        // Keeps the largest position reported, which must not pass the end of the text.
        size_t last = 0;
        const std::string text = Export(HeadUtf8, lines);
        const LoggerReadResult r = ReadLoggerText(text, 1440, 0, {}, [&](size_t p) {
            last = std::max(last, p);
            return true;
        });
        EXPECT_EQ(r.Status, LoggerReadStatus::BadLine) << b;
        EXPECT_EQ(r.Line, 8) << b;
        EXPECT_EQ(r.Table.Rows(), 6) << b;
        EXPECT_LE(last, text.size());
    }
}

TEST(LoggerExport, LocaleDateFormIsTheFallback)
{
    // Stands in for the locale's date form. It returns days, and the difference is what counts:
    // 1000.5 - 1000 is half a day, or 12 at 24 units a day.
    const DateParser isoLike = [](std::string_view s) -> std::optional<double> {
        if (s == "2026-12-12 10:00:00")
            return 1000.0;
        if (s == "2026-12-12 12:00:00")
            return 1000.5;
        return std::nullopt;
    };
    const LoggerReadResult r = ReadLoggerText(
        Export(HeadUtf8, { "2026-12-12 10:00:00\t1\t", "2026-12-12 12:00:00\t2\t" }), 24, 0,
        isoLike);
    ASSERT_EQ(r.Table.Rows(), 2);
    EXPECT_EQ(r.Table.Time[1], "12");
}

TEST(LoggerPaste, RowsSplitAndValidated)
{
    // Three rows with three kinds of line end become four: the first time is 0.5, so a row at time
    // 0 with an empty reading is put in front. The decimal comma becomes a point.
    const LoggerTable t = PasteLoggerColumns("0,5\t10\r\n1\t11\n2\t12\r");
    ASSERT_EQ(t.Rows(), 4);
    EXPECT_EQ(t.Time, (std::vector<std::string> { "0", "0.5", "1", "2" }));
    EXPECT_EQ(t.Value, (std::vector<std::string> { "", "10", "11", "12" }));
    EXPECT_TRUE(PastedTableAccepted(t));

    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Times that never leave 0 are refused, and so are two rows starting at 0. Two rows starting
    // at 1 pass, as the zero row put in front makes them three.
    for (const Case c : { Case { "0\t1\r\n0\t2\r\n0\t3", false }, Case { "0\t1\r\n5\t2", false },
             Case { "1\t1\r\n5\t2", true }, Case { "", false } })
        EXPECT_EQ(PastedTableAccepted(PasteLoggerColumns(c.text)), c.accepted) << c.text;
}

TEST(LoggerTime, UnitChangeRescalesDatesOrFactors)
{
    LoggerTable pasted = Times({ 0, 0.5f, 1 });
    // The new factor comes before the old one: from 1 to 24 units a day, 0.5 becomes 12.
    RescaleTimeColumn(pasted, 24, 1);
    EXPECT_EQ(pasted.Time, (std::vector<std::string> { "0", "12", "24" }));
    RescaleTimeColumn(pasted, 1, 24);
    EXPECT_EQ(pasted.Time[1], "0.5");

    // These rows carry dates, 12 hours apart. Read with factor 1 the second time is half a day,
    // and in hours it must be 12.
    LoggerReadResult file = ReadLoggerText(
        Export(HeadUtf8, { DataLine("00:00:00", "1", "2"), DataLine("12:00:00", "1", "2") }), 1, 0);
    RescaleTimeColumn(file.Table, 24, 1);
    EXPECT_EQ(file.Table.Time[1], "12");
}

// Pasted times change unit as their texts read, not as the singles the table keeps: 0.6 days are
// 864 minutes (not 864.0001), and going back gives the days as they were pasted.
TEST(LoggerTime, PastedTimesChangeUnitAndBackWithTheirDigits)
{
    LoggerTable pasted;
    for (const char* day : { "0", "0.6", "0.65", "1.1", "2.3" })
        pasted.Add("", day, "1");
    // A copy of the texts as pasted, which the steps back to days must restore digit for digit.
    const std::vector<std::string> days = pasted.Time;
    struct Step
    {
        int from, to;
        std::vector<std::string> times;
    };
    // The steps run in order on one table, so an error in one carries into the next. For example
    // 0.65 days are 936 minutes, then 936 x 60 = 56160 seconds.
    const Step steps[] = {
        { 1, 1440, { "0", "864", "936", "1584", "3312" } },
        { 1440, 86400, { "0", "51840", "56160", "95040", "198720" } },
        { 86400, 1, days },
        { 1, 86400, { "0", "51840", "56160", "95040", "198720" } },
        { 86400, 1440, { "0", "864", "936", "1584", "3312" } },
        { 1440, 1, days },
    };
    for (const Step& s : steps) {
        RescaleTimeColumn(pasted, s.to, s.from);
        EXPECT_EQ(pasted.Time, s.times) << s.from << " to " << s.to;
        // The number behind each row must agree with its new text too. Rows count from 1, the
        // vector from 0.
        for (int r = 1; r <= pasted.Rows(); ++r)
            EXPECT_EQ(pasted.TimeOf(r),
                static_cast<float>(CellNumber(s.times[static_cast<size_t>(r - 1)])));
    }
}

TEST(LoggerSelection, LinearAndLogarithmicThinning)
{
    std::vector<float> ten;
    // Twelve rows with times 0 to 11, so row r holds time r - 1.
    for (int i = 0; i < 12; ++i)
        ten.push_back(static_cast<float>(i));
    struct Case
    {
        std::vector<float> times;
        SelectionOptions o;
        std::vector<int> kept;
        int plot1;
    };
    SelectionOptions step1;
    step1.Start = 2;
    step1.Finish = 10;
    step1.Lgt = false;
    // From row 2 in steps of 3: rows 2, 5 and 8 are kept, and 11 lies past the finish row 10.
    SelectionOptions step3 = step1;
    step3.Step = 3;
    // With multiplier 2 the kept times are 0, 2, 4 and 8. Time 3 falls short of 2 x 2 and time 9
    // short of 2 x 8, so their rows are dropped.
    SelectionOptions logPlain;
    logPlain.Start = 1;
    logPlain.Finish = 7;
    logPlain.LogThinning = true;
    logPlain.Multiplier = 2;
    logPlain.Lgt = false;
    // The kept times are 1, 3, 10 and 30: 5 is less than twice 3, so row 4 is dropped.
    SelectionOptions logLg = logPlain;
    logLg.Start = 2;
    logLg.Finish = 6;
    logLg.Lgt = true;
    // Time 0 has no logarithm, so row 1 cannot be kept even when it is the start row.
    SelectionOptions lgFromRow1 = logLg;
    lgFromRow1.Start = 1;
    const std::vector<Case> cases = {
        { ten, step1, { 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 12 },
        { ten, step3, { 2, 5, 8 }, 12 },
        { { 0, 1, 2, 3, 4, 8, 9 }, logPlain, { 1, 3, 5, 6 }, 7 },
        { { 0, 1, 3, 5, 10, 30 }, logLg, { 2, 3, 5, 6 }, 5 },
        { { 0, 1, 3, 5, 10, 30 }, lgFromRow1, { 3, 5, 6 }, 5 },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Selection s = SelectLoggerPoints(Times(cases[i].times), cases[i].o);
        EXPECT_EQ(s.KeptRows, cases[i].kept) << "case " << i;
        EXPECT_EQ(s.Kept, static_cast<int>(cases[i].kept.size())) << "case " << i;
        // The first plot's count covers the whole table, not just the rows between the limits: 12
        // for limits 2 and 10. On a logarithmic axis time 0 drops out, which leaves 5 of 6.
        EXPECT_EQ(s.Plot1Count, cases[i].plot1) << "case " << i;
    }
}

TEST(LoggerSelection, ConversionStartTimeAndMissingReadings)
{
    struct Case
    {
        float reading, level;
        int kind;
        bool depth;
        float value;
    };
    // Pumping gives level minus reading, 12.5 - 11 = 1.5, and recovery gives reading minus level,
    // 10.8 - 10 = 0.8. Without the depth flag the sign turns. A rate ignores level and flag, and a
    // missing reading stays missing.
    for (const Case c : { Case { 11.0f, 12.5f, Pumping, true, 1.5f },
             Case { 11.0f, 12.5f, Pumping, false, -1.5f }, Case { 10.8f, 10, Recovery, true, 0.8f },
             Case { 10.8f, 10, Recovery, false, -0.8f }, Case { 10.8f, 10, Rate, true, 10.8f },
             Case { MissingValue, 10, Pumping, true, MissingValue } })
        EXPECT_NEAR(ConvertReading(c.reading, c.level, c.kind, c.depth), c.value, 1e-5f);

    LoggerTable t = Times({ 0, 1, 2, 3, 4, 5 });
    // Row 7 has a time but a blank reading.
    t.Add("", "6", " ");
    SelectionOptions o;
    o.Lgt = false;
    o.Start = 5;
    o.Finish = 7;
    int drawn2 = 0;
    // Rows 5 to 7 are all kept, but the blank one is not drawn, hence 3 kept and 2 drawn. In the
    // series it holds MissingValue.
    const Selection s = SelectLoggerPoints(t, o, {}, [&](float, float) { ++drawn2; });
    EXPECT_EQ(s.Series(0, 0), 3.0f); // the time of row 4
    EXPECT_EQ(s.Kept, 3);
    EXPECT_EQ(drawn2, 2);
    EXPECT_EQ(s.Series(1, 3), MissingValue);
    // Row 1 has no row before it to give a start time, so the series starts at 0.
    o.Start = 1;
    EXPECT_EQ(SelectLoggerPoints(t, o).Series(0, 0), 0.0f);
}

TEST(LoggerPlots, RangesAndGridLines)
{
    // Five intervals of 99.99 / 5 = 19.998 make six lines. The last must equal the end exactly,
    // where adding up steps in single precision could miss it.
    const AxisRange x = TimeAxis(0, 99.99f, 5);
    EXPECT_FLOAT_EQ(x.Step, 19.998f);
    const std::vector<float> lines = AxisLines(x);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.back(), 99.99f);

    float lo = 0, hi = 0;
    // All readings are 5, which would give an axis of no height, so it is opened by 10 each way,
    // to -5 and 15.
    ValueEndsFromTable(Times({ 1, 2, 3 }, 5), lo, hi);
    const AxisRange y = ValueAxis(lo, hi, 5);
    EXPECT_EQ(y.Min, -5);
    EXPECT_EQ(y.Max, 15);
    EXPECT_EQ(y.Step, 2);

    // Equal time ends are moved apart by 0.1 each way, but two ends at 0 give no grid lines at
    // all.
    const AxisRange typed = TimeAxis(4, 4, 5);
    EXPECT_FLOAT_EQ(typed.Min, 3.9f);
    EXPECT_FLOAT_EQ(typed.Max, 4.1f);

    EXPECT_TRUE(AxisLines(TimeAxis(0, 0, 5)).empty());
    EXPECT_EQ(GridCount("0"), 1);
    EXPECT_EQ(ClampGridBox("0"), "1");

    // On the logarithmic scale the ends are lg 0.1 = -1 and lg 1000 = 3. The zero time has no
    // logarithm and is passed over.
    ASSERT_TRUE(TimeEndsFromTable(Times({ 0, 0.1f, 1, 1000 }), true, lo, hi));
    EXPECT_FLOAT_EQ(lo, -1);
    EXPECT_FLOAT_EQ(hi, 3);
}

// A value against axis ends read from the boxes: a value whose own box text reads on an end is
// put on that end (the box keeps seven digits of the extreme point it was written from); only
// what lies truly beyond is refused.
TEST(LoggerPlots, ValuesOnTheAxisEndsAsTheBoxesHoldThem)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A value taken onto an end comes back as the end itself, not as it was. The limit lies in the
    // seventh digit: -3.1583624 is accepted at -3.158362, and -3.158363 is not. The ends may stand
    // in reverse order, and a NaN is refused.
    const struct
    {
        float value;
        const char *lo, *hi;
        std::optional<float> on;
    } cases[] = {
        { -3.1583624f, "-3.158362", "-0.6826913", -3.158362f },
        { 1.2345674f, "1", "1.234567", 1.234567f },
        { -3.158363f, "-3.158362", "-0.6826913", std::nullopt },
        { 1.234568f, "1", "1.234567", std::nullopt },
        { -4, "-3.158362", "-0.6826913", std::nullopt },
        { -2, "-3.158362", "-0.6826913", -2.0f },
        { 5, "10", "0", 5.0f },
        { nan, "0", "1", std::nullopt },
    };
    for (const auto& c : cases) {
        // The ends pass through the box text and single precision, as the comparison depends on
        // both roundings.
        const auto lo = static_cast<float>(CellNumber(c.lo));
        const auto hi = static_cast<float>(CellNumber(c.hi));
        EXPECT_EQ(OnAxis(c.value, lo, hi), c.on) << c.value << " in " << c.lo << " .. " << c.hi;
    }
}

TEST(LoggerPlots, SeriesAxisStartsAtZeroExceptForRates)
{
    Array2D<float> s;
    // Row 0 holds the times and row 1 the values. Column 0 is the start, and its value is left
    // unset, so the axis must be made from columns 1 and up.
    s.Redim(1, 2);
    s(0, 0) = 0;
    s(0, 1) = 1;
    s(0, 2) = 2;
    s(1, 1) = 0.2f;
    s(1, 2) = 1.4f;
    EXPECT_EQ(SeriesValueAxis(s, Pumping, 5).Min, 0);
    // For values of 20 and 30 a rate axis starts at 20, while a pumping axis still starts at 0.
    s(1, 1) = 20;
    s(1, 2) = 30;
    EXPECT_EQ(SeriesValueAxis(s, Rate, 5).Min, 20);
    EXPECT_EQ(SeriesValueAxis(s, Pumping, 5).Min, 0);
    // A single rate has no spread, so the axis opens by 10 each way: 0.5 gives -9.5 and 10.5.
    Array2D<float> one;
    one.Redim(1, 1);
    one(1, 1) = 0.5f;
    const AxisRange r = SeriesValueAxis(one, Rate, 5);
    EXPECT_FLOAT_EQ(r.Min, -9.5f);
    EXPECT_FLOAT_EQ(r.Max, 10.5f);
}

TEST(LoggerPlots, ClickChoosesRowAndKeysKeepOrder)
{
    // Times 0..9 over 10 pixels a unit: row r at column 10 (r - 1).
    const LoggerTable t = Times({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    PlotScale s;
    s.XMin = 0;
    s.XScale = 10;
    struct Case
    {
        float x;
        bool autoStart;
        int row;
    };
    // Column 40 is time 4, row 5. Without autoStart the row after the click is taken, so 40 gives
    // 6, and 90, on the last row, gives 0 for none. With autoStart it is the nearest row, where
    // 4.4 goes to row 5 and the half at 4.5 goes up to row 6.
    for (const Case c :
        { Case { 40, false, 6 }, Case { 40, true, 5 }, Case { 44, true, 5 }, Case { 45, true, 6 },
            Case { 90, false, 0 }, Case { 89.5f, false, 10 }, Case { -1, false, 0 } })
        EXPECT_EQ(RowAtColumn(t, s, false, c.autoStart, c.x), c.row) << c.x << " " << c.autoStart;

    struct Key
    {
        LimitRows before;
        int key, shift;
        int moved;
        LimitRows after;
    };
    // Shift 1 moves the level row, 2 the start and 4 the finish; key 37 lowers a row and 39 raises
    // it. A move is refused with -1 when the level would drop below 2, start and finish would
    // meet, or the finish would pass the table's 10 rows. Key 38 does nothing.
    for (const Key k :
        { Key { { 3, 8, 2 }, 37, 1, -1, { 3, 8, 2 } }, Key { { 3, 8, 5 }, 39, 1, 2, { 3, 8, 6 } },
            Key { { 7, 8, 5 }, 39, 2, -1, { 7, 8, 5 } }, Key { { 3, 8, 5 }, 37, 2, 0, { 2, 8, 5 } },
            Key { { 7, 8, 5 }, 37, 4, -1, { 7, 8, 5 } },
            Key { { 3, 10, 5 }, 39, 4, -1, { 3, 10, 5 } },
            Key { { 3, 8, 5 }, 38, 2, -1, { 3, 8, 5 } } }) {
        // ArrowKey changes the rows in place, so it works on a copy, and a refused key must leave
        // all three as they were.
        LimitRows r = k.before;
        EXPECT_EQ(ArrowKey(r, k.key, k.shift, 10), k.moved);
        EXPECT_EQ(r.Start, k.after.Start);
        EXPECT_EQ(r.Finish, k.after.Finish);
        EXPECT_EQ(r.Level, k.after.Level);
    }
}

TEST(LoggerBoxes, RowStepAndMultiplierChecks)
{
    struct Case
    {
        std::string got, want;
    };
    // Row and step boxes cut fractions and read leading digits, so "12abc" is 12. A step also
    // loses its sign, -7.9 becoming 7, and stops at 1000. The multiplier keeps its fraction but
    // stays within 1 and 2. Text without a number falls back to the lower bound.
    for (const Case& c : { Case { ClampRowBox("3.7", false, 50), "3" },
             Case { ClampRowBox("0", false, 50), "1" }, Case { ClampRowBox("1", true, 50), "2" },
             Case { ClampRowBox("99999", false, 50), "50" },
             Case { ClampRowBox("12abc", false, 50), "12" },
             Case { ClampLevelRowBox("1", 50), "2" }, Case { ClampStepBox("-7.9"), "7" },
             Case { ClampStepBox("x"), "1" }, Case { ClampStepBox("5000"), "1000" },
             Case { ClampMultiplierBox("0.5"), "1" }, Case { ClampMultiplierBox("3"), "2" },
             Case { ClampMultiplierBox("abc"), "1" }, Case { ClampMultiplierBox("1.5"), "1.5" } })
        EXPECT_EQ(c.got, c.want);
}

TEST(Digitizer, CalibrationMapsTheArea)
{
    // The axes are left at their defaults, which run from 0 to 1, so half the width reads 0.5.
    // Picture rows grow downwards: row 3000, the bottom, is 0 and row 0 is 1.
    DigitCalibration c;
    c.W = 6000;
    c.H = 3000;
    EXPECT_DOUBLE_EQ(c.PictureToX(3000), 0.5);
    EXPECT_DOUBLE_EQ(c.PictureToY(1500), 0.5);
    EXPECT_DOUBLE_EQ(c.PictureToX(0), 0);
    EXPECT_DOUBLE_EQ(c.PictureToY(3000), 0);
    EXPECT_DOUBLE_EQ(c.PictureToY(0), 1);
    // Half way from 1 to 1000 is 1 + 0.5 x 999 = 500.5, and the inverse must lead back to column
    // 3000.
    c.X1 = 1;
    c.X2 = 1000;
    EXPECT_DOUBLE_EQ(c.PictureToX(3000), 500.5);
    EXPECT_DOUBLE_EQ(c.XToPicture(500.5), 3000);
    EXPECT_TRUE(c.Usable());
    // Equal ends leave the axis no length to scale by, so one such axis makes the calibration
    // unusable.
    c.Y2 = c.Y1;
    EXPECT_FALSE(c.Usable());
}
