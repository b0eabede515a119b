#include "workbookwriter.h"

#include "core/platform/files.h"
#include "odtkeeps.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace fs = std::filesystem;

namespace quelmora::report {

namespace {

// libxlsxwriter writes a number with sixteen significant digits, which spells the double nearest
// to 0.688 "0.6879999999999999". The written sheets and chart are edited afterwards: each number
// the library wrote is spelt as the shortest text that reads back as the same double ("0.688").
// The values stay bit for bit what they were.
std::optional<std::string> ShortestNumber(std::string_view written)
{
    double value = 0;
    const char* end = written.data() + written.size();
    const auto [stop, error] = std::from_chars(written.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    char buffer[32];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, shortest.ptr);
    // The exponent as the library writes it: "1E-05".
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// `xml` with the text of every element from `open` to `close` that `isNumber` accepts (given
// where the element starts) spelt anew by ShortestNumber.
template <typename Accept>
std::string ShortestValues(
    std::string_view xml, std::string_view open, std::string_view close, Accept isNumber)
{
    std::string out;
    out.reserve(xml.size());
    size_t from = 0;
    for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
        const size_t text = at + open.size();
        const size_t end = xml.find(close, text);
        if (end == std::string_view::npos)
            break;
        const std::optional<std::string> shortest
            = isNumber(at) ? ShortestNumber(xml.substr(text, end - text)) : std::nullopt;
        if (shortest) {
            out.append(xml.substr(from, text - from));
            out += *shortest;
            from = end;
        }
        at = end + close.size();
    }
    out.append(xml.substr(from));
    return out;
}

// A sheet's number cells: "<c r=..." without a type, followed at once by its value "<v>".
std::string SheetWithShortestNumbers(std::string_view xml)
{
    return ShortestValues(xml, "<v>", "</v>", [xml](size_t at) {
        const size_t cell = xml.rfind("<c ", at);
        if (cell == std::string_view::npos)
            return false;
        const std::string_view tag = xml.substr(cell, at - cell);
        return tag.back() == '>' && tag.find('>') == tag.size() - 1
            && tag.find(" t=\"") == std::string_view::npos;
    });
}

// A chart's cached values: "<c:v>" inside "<c:numCache>" (the names are cached as texts).
std::string ChartWithShortestNumbers(std::string_view xml)
{
    return ShortestValues(xml, "<c:v>", "</c:v>", [xml](size_t at) {
        const size_t numbers = xml.rfind("<c:numCache>", at);
        return numbers != std::string_view::npos && xml.find("</c:numCache>", numbers) > at;
    });
}

void WriteCell(lxw_worksheet* ws, int row, int col, const CellValue& v, lxw_format* format)
{
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(col);
    if (const double* d = std::get_if<double>(&v))
        worksheet_write_number(ws, r, c, *d, format);
    else if (const std::string* s = std::get_if<std::string>(&v))
        worksheet_write_string(ws, r, c, s->c_str(), format);
    else if (format)
        worksheet_write_blank(ws, r, c, format);
}

void WriteSheet(lxw_workbook* wb, lxw_worksheet* ws, const WorkSheet& sheet)
{
    lxw_format* red = workbook_add_format(wb);
    format_set_font_color(red, LXW_COLOR_RED);
    lxw_format* green = workbook_add_format(wb);
    format_set_bg_color(green, 0x00FF00);
    format_set_pattern(green, LXW_PATTERN_SOLID);
    for (int r = sheet.GreenFirst; r < sheet.GreenLast; ++r)
        for (int c = 0; c < 3; ++c)
            if (!sheet.At(r, c))
                WriteCell(ws, r, c, CellValue {}, green);
    for (const auto& [at, value] : sheet.Cells) {
        const auto [r, c] = at;
        lxw_format* f = r < sheet.RedRows                             ? red
            : (r >= sheet.GreenFirst && r < sheet.GreenLast && c < 3) ? green
                                                                      : nullptr;
        WriteCell(ws, r, c, value, f);
    }
}

void SetTitleFont(lxw_chart_font& font)
{
    font = lxw_chart_font {};
    font.size = 12;
    font.bold = LXW_TRUE;
}

// Every text of the chart is 12 pt: titles bold, the legend and the axes' numbers plain.
void SetTextFont(lxw_chart_font& font)
{
    font = lxw_chart_font {};
    font.size = 12;
}

void Axis(lxw_chart_axis* axis, const std::string& title, bool log)
{
    static lxw_chart_font font;
    SetTitleFont(font);
    static lxw_chart_font numbers;
    SetTextFont(numbers);
    chart_axis_set_num_font(axis, &numbers);
    if (!title.empty()) {
        chart_axis_set_name(axis, title.c_str());
        chart_axis_set_name_font(axis, &font);
    }
    if (log)
        chart_axis_set_log_base(axis, 10);
    chart_axis_major_gridlines_set_visible(axis, LXW_TRUE);
    lxw_chart_line dotted {};
    dotted.dash_type = LXW_CHART_LINE_DASH_ROUND_DOT;
    chart_axis_major_gridlines_set_line(axis, &dotted);
}

// A file of the system's temporary folder, removed with this.
class ScratchFile
{
public:
    ScratchFile()
    {
        std::error_code ec;
        const fs::path folder = fs::temp_directory_path(ec);
        std::string name = (folder / "quelmora-workbook-XXXXXX.xlsx").string();
        const int fd = ec ? -1 : ::mkstemps(name.data(), 5);
        m_error = ec ? ec.value() : fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
            m_path = name;
        }
    }
    ~ScratchFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return m_path; }
    int error() const { return m_error; }

private:
    std::string m_path;
    int m_error = 0;
};

thread_local size_t* t_scratchCut = nullptr;

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (t_scratchCut)
        size = std::min<decltype(size)>(size, *t_scratchCut);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        return std::nullopt;
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

std::string WriteCells(const WorkbookPlan& plan, const std::string& path)
{
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb)
        return "the file cannot be made";
    lxw_worksheet* chartSheet = workbook_add_worksheet(wb, plan.Chart.Name.c_str());
    lxw_worksheet* pumping = workbook_add_worksheet(wb, plan.Pumping.Name.c_str());
    lxw_worksheet* recovery = workbook_add_worksheet(wb, plan.Recovery.Name.c_str());
    WriteSheet(wb, chartSheet, plan.Chart);
    WriteSheet(wb, pumping, plan.Pumping);
    WriteSheet(wb, recovery, plan.Recovery);

    const ChartPlan& p = plan.Plot;
    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_SCATTER);
    const char* sheet = plan.Chart.Name.c_str();
    std::vector<int16_t> hidden;
    for (size_t i = 0; i < p.Series.size(); ++i) {
        const ChartSeries& s = p.Series[i];
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        const auto first = static_cast<lxw_row_t>(s.FirstRow);
        const auto last = static_cast<lxw_row_t>(s.LastRow);
        const auto x = static_cast<lxw_col_t>(s.XColumn);
        chart_series_set_categories(series, sheet, first, x, last, x);
        chart_series_set_values(series, sheet, first, x + 1, last, x + 1);
        if (!s.Name.empty())
            chart_series_set_name(series, s.Name.c_str());
        lxw_chart_line line {};
        if (s.Calculated) {
            line.color = LXW_COLOR_BLACK;
            line.width = 2.25;
            chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        } else {
            line.none = LXW_TRUE;
            if (s.MarkerDiamond)
                chart_series_set_marker_type(series, LXW_CHART_MARKER_DIAMOND);
        }
        chart_series_set_line(series, &line);
        if (!s.InLegend)
            hidden.push_back(static_cast<int16_t>(i));
    }
    hidden.push_back(-1);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_font legendFont;
    SetTextFont(legendFont);
    chart_legend_set_font(chart, &legendFont);
    if (hidden.size() > 1)
        chart_legend_delete_series(chart, hidden.data());
    lxw_chart_fill white {};
    white.color = LXW_COLOR_WHITE;
    chart_plotarea_set_fill(chart, &white);
    lxw_chart_font titleFont;
    SetTitleFont(titleFont);
    if (!p.Title.empty()) {
        chart_title_set_name(chart, p.Title.c_str());
        chart_title_set_name_font(chart, &titleFont);
    }
    Axis(chart->x_axis, p.XTitle, p.LogX);
    Axis(chart->y_axis, p.YTitle, p.LogY);
    if (p.YMinimum)
        chart_axis_set_min(chart->y_axis, *p.YMinimum);
    // 60 pt from the sheet's corner, 453 x 280 pt.
    lxw_chart_options place {};
    place.x_offset = 80;
    place.y_offset = 80;
    place.x_scale = 604.0 / 480.0;
    place.y_scale = 373.0 / 288.0;
    worksheet_insert_chart_opt(chartSheet, 0, 0, chart, &place);
    const lxw_error error = workbook_close(wb);
    return error == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(error));
}

} // namespace

std::string WriteWorkbook(const WorkbookPlan& plan, const std::string& path)
{
    // libxlsxwriter writes a file of its own and cannot say why a write failed. It writes a
    // scratch file; the document is written from its bytes, once they make a whole archive, by
    // checked writes, and so is never left cut short under its name.
    const ScratchFile scratch;
    if (scratch.path().empty())
        return std::strerror(scratch.error());
    if (std::string error = WriteCells(plan, scratch.path()); !error.empty())
        return error;
    std::optional<std::string> bytes = ReadWhole(scratch.path());
    if (!bytes || !IsWholeZip(*bytes))
        return "the workbook is not whole";
    // An archive the edit does not understand is kept as written: its numbers have the same
    // values, only longer spellings.
    const std::pair<const char*, std::string (*)(std::string_view)> edits[]
        = { { "xl/worksheets/sheet1.xml", SheetWithShortestNumbers },
              { "xl/worksheets/sheet2.xml", SheetWithShortestNumbers },
              { "xl/worksheets/sheet3.xml", SheetWithShortestNumbers },
              { "xl/charts/chart1.xml", ChartWithShortestNumbers } };
    for (const auto& [entry, edit] : edits)
        if (std::optional<std::string> edited = RewriteZipEntry(*bytes, entry,
                [edit](std::string_view xml) { return std::optional<std::string>(edit(xml)); }))
            bytes = std::move(edited);
    const platform::WriteFailure failed = platform::WriteNewFiles({ { path, *bytes } });
    return failed.Error == 0 ? std::string() : std::string(std::strerror(failed.Error));
}

ScopedCutScratchWorkbook::ScopedCutScratchWorkbook(size_t bytes)
    : m_bytes(bytes)
    , m_outer(t_scratchCut)
{
    t_scratchCut = &m_bytes;
}

ScopedCutScratchWorkbook::~ScopedCutScratchWorkbook() { t_scratchCut = m_outer; }

} // namespace quelmora::report
