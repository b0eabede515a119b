#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::quick {

// A point row of the series table or of the pasted data table: number, X, Y, lg(X), lg(Y), all
// as shown (texts with "." as decimal separator).
using SeriesRow = std::array<std::string, 5>;
using SeriesRows = std::vector<SeriesRow>;

inline constexpr int SeriesPointCount = 30;
inline constexpr float SeriesStart = 0.0001f;

// The 30 values of a series from 0.0001 to `last`, spaced geometrically (each the single-
// precision value of the running double product). Empty for a last value below 0, which has no
// real ratio: the caller then leaves the rows empty.
std::vector<float> SeriesAbscissae(float last);

// Row i of the series table from the texts of the varied box and of the result box: lg(X)
// always (0 for X <= 0), lg(Y) only for Y > 0.
SeriesRow MakeSeriesRow(int number, std::string_view x, std::string_view y);

// The series as clipboard text: X, Tab, Y and CR LF per row (the last row too).
std::string SeriesCopyText(const SeriesRows& rows);

// The data table from a pasted text. A "," is a decimal separator; lines end at CR LF, LF or CR
// and a line end at the very end gives no empty row. Per line: leading blanks are dropped, the
// fields are separated by any mix of blanks and Tabs (a leading Tab leaves column 1 empty), the
// first four fields fill columns 1 to 4 and further ones are dropped; lg(X) and lg(Y) are
// written where X and Y are above 0.
SeriesRows PastedRows(std::string_view text);

// The general text of the decimal logarithm of the single-precision value (0 for v <= 0).
std::string LgText(double value);

} // namespace quelmora::quick
