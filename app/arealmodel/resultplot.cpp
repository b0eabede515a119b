/*
 * Turns results into plot table rows held as text and derives axis ranges and exports from those
 * cells. TimeRow and ProfileRow fill the cells; ProfileRow relies on the row before it for the
 * running distance and the last block. Ranges and exports read the same cells back, so the
 * precision of the text limits that of the plot. BlockChain works on block numbers apart from the
 * table, the data-file readers turn number pairs into points for the chosen axes, and TraceLayer
 * changes colours directly in a BlockFile.
 */
#include "resultplot.h"

#include "app/arealmodel/gridrun.h"
#include "app/dialogs/clamps.h"
#include "app/quick/quickformat.h"
#include "app/quick/series.h"
#include "core/solutions/funcspec.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

namespace {

std::string General(float v) { return CommaToDot(text::GeneralNumberText(v)); }

quick::SeriesRows SeriesOf(const PlotRows& rows)
{
    quick::SeriesRows series;
    series.reserve(rows.size());
    for (const auto& row : rows)
        series.push_back({ row[0], row[1], row[2], row[3], row[4] });
    return series;
}

// Block centres of the distance rule, each coordinate in single precision.
float Centre(int n, float size) { return static_cast<float>(n * size - size / 2); }

} // namespace

PlotRow TimeRow(int k, float time, float value)
{
    return { std::to_string(k), General(time), General(value), quick::LgText(time),
        value > 0 ? quick::LgText(value) : std::string(), {}, {} };
}

PlotRow ProfileRow(
    int n, const PlotRow* previous, BlockNo block, std::string_view valueText, float dx, float dy)
{
    double distance = 0;
    if (previous) {
        // The last block comes back out of the text cells, so previous must be a profile row; a
        // time row leaves both cells empty.
        const auto pi = static_cast<int>(std::lround(quick::BoxValue((*previous)[5])));
        const auto pj = static_cast<int>(std::lround(quick::BoxValue((*previous)[6])));
        const double ex = Centre(block.I, dx) - static_cast<double>(Centre(pi, dx));
        const double ey = Centre(block.J, dy) - static_cast<double>(Centre(pj, dy));
        // The sum starts from the distance as written in the previous row. With dx = dy = 10,
        // going from block (1, 1) to (2, 2) moves the centre from (5, 5) to (15, 15) and adds
        // about 14.14.
        distance = quick::BoxValue((*previous)[1]) + std::sqrt(ex * ex + ey * ey);
    }
    const auto x = static_cast<float>(distance);
    const double value = quick::BoxValue(valueText);
    return { std::to_string(n), General(x), std::string(valueText),
        x > 0 ? quick::LgText(x) : std::string(),
        !valueText.empty() && value > 0 ? quick::LgText(value) : std::string(),
        std::to_string(block.I), std::to_string(block.J) };
}

std::vector<BlockNo> BlockChain(BlockNo from, BlockNo to, double dx, double dy, int nx, int ny)
{
    std::vector<BlockNo> chain { from };
    // The half-block offset of the centres is left out on both axes, so here row J spans J * dy -
    // dy / 2 to J * dy + dy / 2.
    const double x1 = from.I * dx, y1 = from.J * dy, x2 = to.I * dx, y2 = to.J * dy;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    BlockNo at = from;
    // Every step moves one column or row nearer, so more steps than this mean a lost walk.
    const int limit = std::abs(to.I - from.I) + std::abs(to.J - from.J) + 1;
    for (int steps = 0; !(at == to) && steps < limit; ++steps) {
        bool stepX = false, stepY = false;
        if (x1 == x2) {
            stepY = true;
        } else if (y1 == y2) {
            stepX = true;
        } else {
            // The height of the line at the edge where it leaves this column decides the move.
            // From (1, 1) to (3, 2) with unit blocks it is 1.25 at x = 1.5, inside row 1, so the
            // walk goes to (2, 1); at x = 2.5 it is 1.75, beyond 1.5, so (2, 2) comes next and
            // then (3, 2).
            const double xe = at.I * dx + sx * dx / 2;
            double yl = y1 + (y2 - y1) / (x2 - x1) * (xe - x1);
            if (yl < 0)
                yl = 0;
            const double lo = at.J * dy - dy / 2, hi = at.J * dy + dy / 2;
            if (lo < yl && yl < hi)
                stepX = true;
            else if (yl == lo || yl == hi)
                stepX = stepY = true;
            else
                stepY = true;
        }
        const BlockNo next { at.I + (stepX ? sx : 0), at.J + (stepY ? sy : 0) };
        if (next.I < 1 || next.I > nx || next.J < 1 || next.J > ny)
            break;
        at = next;
        chain.push_back(at);
    }
    return chain;
}

quick::AxisRange ResultRangeX(const PlotRows& rows, const AxisChoice& x, bool logY)
{
    if (!x.Auto)
        return quick::ManualRange(x.Min, x.Max);
    return quick::AutoRangeX(SeriesOf(rows), x.Log, logY);
}

quick::AxisRange ResultRangeY(const PlotRows& rows, const AxisChoice& y)
{
    if (!y.Auto)
        return quick::ManualRange(y.Min, y.Max);
    const size_t column = y.Log ? 4 : 2;
    // The ends start inverted so that the first filled cell replaces both.
    double min = 1e37, max = -1e37;
    for (const auto& row : rows) {
        if (row[column].empty())
            continue;
        const double v = quick::BoxValue(row[column]);
        min = std::min(min, v);
        max = std::max(max, v);
    }
    // Values 3 to 8 give 0 to 8, while -1 to 4 stays. The test on max keeps the inverted pair of
    // an all-empty column from being changed.
    if (min > 0 && max > 0)
        min = 0;
    return quick::Widened(min, max);
}

double MarkerHeight(const quick::SmallPlotFrame& frame, double value, bool logY)
{
    if (!logY)
        return frame.YToPixel(value);
    // Written as a negation so that a NaN takes this way out too.
    if (!(value > 0))
        return -5;
    return frame.YToPixel(funcspec::Lg(static_cast<float>(value)));
}

namespace {

std::string Columns(const PlotRows& rows, char separator)
{
    std::string text;
    for (const auto& row : rows)
        text += row[1] + separator + row[2] + "\r\n";
    return text;
}

} // namespace

std::string DatText(const PlotRows& rows) { return Columns(rows, ' '); }
std::string PlotCopyText(const PlotRows& rows) { return Columns(rows, '\t'); }

namespace {

DatCurve ReadDatPairs(text::FreeFormatReader& reader, bool logX, bool logY)
{
    DatCurve curve;
    const auto axis = [](double v, bool log, bool& usable) {
        if (!log)
            return v;
        if (!(v > 0)) {
            usable = false;
            return 0.0;
        }
        return static_cast<double>(funcspec::Lg(static_cast<float>(v)));
    };
    try {
        while (!reader.AtEnd()) {
            const double x = reader.ReadDouble();
            const double y = reader.ReadDouble();
            bool usable = true;
            const double px = axis(x, logX, usable);
            const double py = axis(y, logY, usable);
            // Both numbers are read before a pair is skipped, which keeps the following items in
            // step as x and y.
            if (usable)
                curve.Points.push_back({ px, py });
        }
    } catch (const text::FileError&) {
        curve.Complete = false;
    }
    return curve;
}

} // namespace

DatCurve ReadDatCurve(std::string text, bool logX, bool logY)
{
    text::FreeFormatReader reader(std::move(text), "");
    return ReadDatPairs(reader, logX, logY);
}

DatCurve ReadDatCurveFile(const std::string& path, bool logX, bool logY)
{
    try {
        auto reader = text::FreeFormatReader::Open(path);
        return ReadDatPairs(reader, logX, logY);
    } catch (const text::FileError&) {
        return DatCurve { {}, false };
    }
}

int TraceLayer(BlockFile& file, int layer, int nx, int ny, float min, float max, bool head,
    float initialHead, uint32_t colour)
{
    if (nx <= 0 || ny <= 0 || layer < 0)
        return 0;
    const int64_t first = GridRecordIndex(nx, ny, layer, 1, 1);
    // Widened before multiplying, since nx * ny can pass the range of int.
    const int64_t count = static_cast<int64_t>(nx) * ny;
    auto records = file.ReadRun(first, count);
    int marked = 0;
    for (auto& record : records) {
        const float v = head ? initialHead - record.Value : record.Value;
        if (min <= v && v <= max) {
            record.Colour = colour;
            ++marked;
        }
    }
    // The run goes back whole with just the colours changed; with no match the file is not
    // written.
    if (marked > 0)
        file.WriteRun(first, records);
    return marked;
}

std::string ClampTimeStepText(std::string_view text, int largest)
{
    double v = std::fabs(quick::BoxValue(text));
    if (v > 1e30)
        v = 1e30;
    v = std::floor(v);
    // The cap brings v into the range of int before the cast. A value of -12.7 gives 12, or 10
    // when largest is 10.
    if (v > largest)
        v = largest;
    return std::to_string(static_cast<long long>(v));
}

} // namespace quelmora::amodel
