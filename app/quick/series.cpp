/*
 * Builds the text rows of a series table and of a pasted data table, and writes rows back out as
 * clipboard text. Generated X values become row texts in MakeSeriesRow, while pasted text is cut
 * into lines and then into fields before its logarithms are filled in. Numbers stay as text in the
 * rows and are read back through BoxValue when a logarithm is needed.
 */
#include "series.h"

#include "app/dialogs/clamps.h"
#include "app/quick/guardedarith.h"
#include "app/quick/quickformat.h"
#include "core/solutions/funcspec.h"
#include "core/text/numbertext.h"

namespace quelmora::quick {

std::vector<float> SeriesAbscissae(float last)
{
    std::vector<float> values;
    // The negated test also turns away a NaN last value.
    if (!(last >= 0))
        return values;
    const double ratio = GeometricRatio(SeriesStart, last, SeriesPointCount);
    double x = SeriesStart;
    for (int i = 0; i < SeriesPointCount; ++i) {
        values.push_back(static_cast<float>(x));
        // The running product stays in double, so the rounding of one stored value does not carry
        // into the next.
        x *= ratio;
    }
    return values;
}

std::string LgText(double value)
{
    return CommaToDot(text::GeneralNumberText(funcspec::Lg(static_cast<float>(value))));
}

SeriesRow MakeSeriesRow(int number, std::string_view x, std::string_view y)
{
    SeriesRow row;
    row[0] = std::to_string(number);
    row[1] = CommaToDot(std::string(x));
    row[2] = CommaToDot(std::string(y));
    row[3] = LgText(BoxValue(x));
    const double yValue = BoxValue(y);
    // An empty lg(Y) cell marks a row without a logarithm, and the automatic plot ranges skip such
    // rows on a log axis.
    if (yValue > 0)
        row[4] = LgText(yValue);
    return row;
}

std::string SeriesCopyText(const SeriesRows& rows)
{
    std::string out;
    for (const auto& row : rows)
        out += row[1] + '\t' + row[2] + "\r\n";
    return out;
}

namespace {

// The returned views point into the argument, whose storage must outlive them.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", an empty line and "b".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

SeriesRow PastedRow(int number, std::string_view line)
{
    SeriesRow row;
    row[0] = std::to_string(number);
    const size_t first = line.find_first_not_of(' ');
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    // Blanks and Tabs in any run separate two fields; a leading Tab opens an empty field.
    size_t column = 1;
    size_t pos = 0;
    while (column < row.size() && pos <= line.size()) {
        const size_t end = line.find_first_of(" \t", pos);
        row[column++]
            = std::string(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        if (end == std::string_view::npos)
            break;
        pos = line.find_first_not_of(" \t", end);
        if (pos == std::string_view::npos)
            pos = line.size(); // a separator at the end leaves one empty field
    }
    // A positive X or Y replaces whatever was pasted into its logarithm column; otherwise the
    // pasted text stays. The line "10 100 7" thus loses its 7 to lg(X).
    for (size_t value = 1; value <= 2; ++value)
        if (BoxValue(row[value]) > 0)
            row[value + 2] = LgText(BoxValue(row[value]));
    return row;
}

} // namespace

SeriesRows PastedRows(std::string_view text)
{
    // Held in a local because the line views refer to it until the last row has been built.
    const std::string dotted = CommaToDot(std::string(text));
    SeriesRows rows;
    int number = 0;
    for (std::string_view line : Lines(dotted))
        rows.push_back(PastedRow(++number, line));
    return rows;
}

} // namespace quelmora::quick
