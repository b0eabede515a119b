/*
 * Turns the texts of the plotted curves and the test's tables into cells, and into chart series
 * that point back at those cells by row and column. BuildWorkbookPlan first settles the row where
 * the curves begin, because the parameter lines above push it down. Then it parses the curve
 * blocks and gives each a pair of columns and one series, the observed before the calculated, so
 * names and legend entries can go by position. The two data sheets are filled last from the test
 * folder and do not affect the chart.
 */
#include "workbookplan.h"

#include "core/platform/files.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::report {

const CellValue* WorkSheet::At(int row, int col) const
{
    // Looks up without inserting, so asking about an empty position adds no cell. A null result
    // means nothing was set there.
    const auto it = Cells.find({ row, col });
    return it == Cells.end() ? nullptr : &it->second;
}

std::string MethodSeriesLabel(const std::string& methodName, bool english)
{
    if (methodName == "Line" || methodName == "HLine")
        return english ? "Straight-line" : "Прямая линия";
    if (methodName == "Type")
        return english ? "Type-line" : "Эталонная кривая";
    if (methodName == "Bisect")
        return english ? "Bisecting line" : "Способ биссектрисы";
    // A method name not matched above still gets a label, so the first calculated line has a name
    // in the legend.
    return english ? "Calculation" : "Расчет";
}

namespace {

// One curve: the two names from its opening line become the headings of its two columns.
struct CurveBlock
{
    std::string XName;
    std::string YName;
    std::vector<std::pair<double, double>> Points; // the numbers of the file's texts
};

// Blocks of "x,y" lines under a header of two names, each closed by "/, /".
std::vector<CurveBlock> ReadCurveBlocks(const std::string& text, const std::string& name)
{
    std::vector<CurveBlock> blocks;
    text::FreeFormatReader reader(text, name);
    bool open = false;
    while (!reader.AtEnd()) {
        // Fields are taken in pairs, closing marks included, so the reader stays in step. The
        // fields t, s, 1, 0.5, /, / give one block named t and s with the single point (1, 0.5).
        const std::string x = reader.ReadText();
        const std::string y = reader.ReadText();
        if (x == "/") {
            open = false;
            continue;
        }
        // The first pair after a closing mark is the header of the next block, even if it reads as
        // numbers.
        if (!open) {
            blocks.push_back(CurveBlock { x, y, {} });
            open = true;
            continue;
        }
        const auto px = text::ParseDouble(x);
        const auto py = text::ParseDouble(y);
        // A pair with an unreadable half is dropped whole, so x and y stay matched. A block exists
        // here because open is set only after one is added.
        if (px && py)
            blocks.back().Points.emplace_back(*px, *py);
    }
    return blocks;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool EndsWith(const std::string& s, std::string_view p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// "name = value unit" lines of the parameter list, "," read as ".".
int WriteParamRows(WorkSheet& sheet, int firstRow, std::string list)
{
    // Must come before the number is read: "T = 12,5 m2/d" becomes the cells "T", 12.5 and "m2/d".
    // The replacement covers names and units too.
    std::replace(list.begin(), list.end(), ',', '.');
    int row = firstRow;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(pos, end - pos);
        pos = end + 1;
        // Trim strips blanks and tabs only, so a carriage return left here would end up in the
        // last cell of the row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            sheet.Set(row, 0, Trim(line.substr(0, eq)));
            const std::string rest = Trim(line.substr(eq + 1));
            const size_t blank = rest.find(' ');
            sheet.Set(row, 1, text::LeadingNumber(rest.substr(0, blank)));
            if (blank != std::string::npos && !Trim(rest.substr(blank)).empty())
                sheet.Set(row, 2, Trim(rest.substr(blank)));
        }
        // A line that is blank or has no "=" still uses up a row, so rows keep step with the lines
        // of the list.
        ++row;
    }
    return row;
}

// A single as the window shows it, at most seven significant digits ("0.125", never the
// "0.12499999" that a power computed in single precision reads as at full length), as the double
// nearest to that text.
double SingleCell(float v)
{
    // Infinities and NaN skip the trip through text and are passed on as they are.
    if (!std::isfinite(v))
        return static_cast<double>(v);
    return text::ParseDouble(text::GeneralNumberText(v)).value_or(static_cast<double>(v));
}

// A cell holds the number the window shows, not the single widened to double.
void SetNumber(WorkSheet& sheet, int row, int col, float v)
{
    // A missing value leaves no cell at all, rather than a marker number that would read as data.
    if (v != MissingValue)
        sheet.Set(row, col, text::ShortestDecimal(v));
}

// The drawdowns of "dd_p.at" or "dd_r.at" with, for pumping, the rates of "dq.at" before them.
// A rate table shorter than the drawdowns leaves the later rate cells empty.
void FillDataSheet(WorkSheet& sheet, const Session& s, const std::string& table, bool withRates)
{
    const TestData& t = s.Test;
    const std::string folder = s.Folders.TestFolder;
    // Returning before the headings are set keeps the sheet wholly empty when there is no data.
    if (platform::FileLength(folder + table) <= 0)
        return;
    std::optional<text::FreeFormatReader> rates;
    if (withRates && platform::FileLength(folder + "dq.at") > 0)
        rates.emplace(text::FreeFormatReader::Open(folder + "dq.at"));
    // Column 0 is time, 1 to k the rates, and the drawdowns follow. With two pumping wells the
    // first drawdown is in column 3; without rates k is 0 and it moves to column 1.
    const int k = rates ? t.PumpCount : 0;
    sheet.Set(0, 0, std::string("t"));
    for (int i = 1; i <= k; ++i)
        sheet.Set(0, i, t.PumpNames(i));
    for (int j = 1; j <= t.ObsCount; ++j)
        sheet.Set(0, j + k, t.ObsNames(j));
    text::FreeFormatReader dd = text::FreeFormatReader::Open(folder + table);
    std::vector<float> rateRow(static_cast<size_t>(k) + 1);
    std::vector<float> row(static_cast<size_t>(std::max<int>(t.ObsCount, 0)) + 1);
    // Row 0 holds the headings, so r serves both as the row to read and as the sheet row it lands
    // in.
    for (int r = 1; !dd.AtEnd(); ++r) {
        dd.ReadRow(r, row.data(), t.ObsCount + 1);
        SetNumber(sheet, r, 0, row[0]);
        // Rates are matched to drawdowns by row number, not by time: the time read with the rates,
        // rateRow[0], is not written or compared.
        if (rates && !rates->AtEnd()) {
            rates->ReadRow(r, rateRow.data(), k + 1);
            for (int i = 1; i <= k; ++i)
                SetNumber(sheet, r, i, rateRow[static_cast<size_t>(i)]);
        }
        for (int j = 1; j <= t.ObsCount; ++j)
            SetNumber(sheet, r, j + k, row[static_cast<size_t>(j)]);
    }
}

} // namespace

WorkbookPlan BuildWorkbookPlan(const Session& s, const WorkbookInputs& in)
{
    WorkbookPlan plan;
    const std::string& plotName = s.Analysis.PlotName;
    plan.Chart.Name = "QUELMORA";
    plan.Pumping.Name = s.IsEnglish ? "Pumping data" : "Откачка";
    plan.Recovery.Name = s.IsEnglish ? "Recovery data" : "Восстановление";

    WorkSheet& c = plan.Chart;
    c.Set(0, 0, "QUELMORA обработка: " + in.Date + " / " + in.Time);
    c.Set(1, 0, "Проект: " + s.Folders.TestFolder + s.Folders.TestName + std::string(".oat"));
    c.RedRows = 2;
    int top = 2;
    if (in.CalcText) {
        c.GreenFirst = top;
        top = WriteParamRows(c, top, in.ParamList);
        // The row after the last parameter is the end of the green range and also the heading row
        // of the curves. Three lines fill rows 2 to 4, so GreenLast and top are both 5 and the
        // points begin in row 6.
        c.GreenLast = top;
    }

    ChartPlan& chart = plan.Plot;
    // The ending of the plot name decides the x axis and its beginning the y axis. These flags
    // must be set before writeBlock runs, which uses them to turn logarithms back into values:
    // with LogX an x of 2 is written as 100.
    chart.LogX = in.LogarithmicAxes && (EndsWith(plotName, "lg(t)") || EndsWith(plotName, "lg(r)"));
    chart.LogY = in.LogarithmicAxes && plotName.rfind("lg(s)", 0) == 0;
    const std::vector<CurveBlock> observed = ReadCurveBlocks(in.ObsText, "obs.tm");
    const std::vector<CurveBlock> calculated
        = in.CalcText ? ReadCurveBlocks(*in.CalcText, "calc.tm") : std::vector<CurveBlock> {};
    int column = 0;
    double yMin = HUGE_VAL;
    auto writeBlock = [&](const CurveBlock& b, bool calc, int index) {
        c.Set(top, column, b.XName);
        c.Set(top, column + 1, b.YName);
        int row = top;
        for (const auto& [x, y] : b.Points) {
            ++row;
            // A cell holds the number of the file's text; on a logarithmic axis the plotted value
            // is lg of the measured one, which comes back in single precision as the window
            // computes it, and is written as a single.
            const auto power = [](double v) {
                return SingleCell(
                    static_cast<float>(std::pow(10.0, static_cast<double>(static_cast<float>(v)))));
            };
            const double vx = chart.LogX ? power(x) : x;
            const double vy = chart.LogY ? power(y) : y;
            c.Set(row, column, vx);
            c.Set(row, column + 1, vy);
            yMin = std::min(yMin, vy);
        }
        ChartSeries series;
        series.FirstRow = top + 1;
        // A block without points still covers one row, so the range never ends before it starts.
        series.LastRow = std::max(row, top + 1);
        series.XColumn = column;
        series.Calculated = calc;
        series.MarkerDiamond = !calc && index > 0;
        // Further calculated lines stay out of the legend, where the first stands for them all.
        series.InLegend = !calc || index == 0;
        chart.Series.push_back(series);
        column += 2;
    };
    for (size_t b = 0; b < observed.size(); ++b) {
        writeBlock(observed[b], false, static_cast<int>(b));
        // Heading 0 is passed over, so the first observed block takes heading 1. A block beyond
        // the headings keeps an empty name.
        if (b + 1 < in.GridHeaders.size())
            chart.Series.back().Name = in.GridHeaders[b + 1];
    }
    static const char* const pairedPlots[] = { "lg(s0 / s) - lg(f0 / f)", "(s1 / s2) - (f1 / f2)",
        "(s1* - s2*) - lg(t)", "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)" };
    // On these plots the first series is named after two headings, 1 and 2, joined by a comma.
    // This has to precede the calculated lines, so that front() can only be an observed series.
    if (!chart.Series.empty() && in.GridHeaders.size() != 2 && in.GridHeaders.size() > 2)
        for (const char* p : pairedPlots)
            if (plotName == p)
                chart.Series.front().Name += ", " + in.GridHeaders[2];
    for (size_t b = 0; b < calculated.size(); ++b) {
        writeBlock(calculated[b], true, static_cast<int>(b));
        if (b == 0)
            chart.Series.back().Name = MethodSeriesLabel(s.Analysis.MethodName, s.IsEnglish);
    }
    chart.Title = in.Caption;
    if (in.ShowAxisTitles) {
        chart.XTitle = in.TitleX;
        chart.YTitle = in.TitleY;
    }
    // HUGE_VAL means no point was written. Data from 0.4 to 2.1 get an axis starting at 0, while a
    // lowest value of 0 or less leaves the minimum unset. A name starting with "s " cannot also
    // start with "lg(s)", so the 0 never meets a logarithmic y axis.
    if (plotName.rfind("s ", 0) == 0 && yMin != HUGE_VAL && yMin > 0.0)
        chart.YMinimum = 0.0;

    FillDataSheet(plan.Pumping, s, "dd_p.at", true);
    FillDataSheet(plan.Recovery, s, "dd_r.at", false);
    return plan;
}

} // namespace quelmora::report
