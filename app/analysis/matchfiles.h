#pragma once

// The files of the matching dialog, without widgets: the solver options ("moench.opn"), the
// points per theoretical curve ("freq.opn") and the width and colour of each observation well's
// theoretical curve ("curve.at"). Plain core code: the fuzz targets build it without Qt.

#include "core/testdata/session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::matching {

inline constexpr const char* FreqFile = "freq.opn";
inline constexpr const char* CurveFile = "curve.at";
// Points per curve when "freq.opn" is missing or unreadable, and the fewest a curve may have.
inline constexpr int DefaultCurvePoints = 50;
inline constexpr int MinCurvePoints = 10;

// "moench.opn": one line of the five options, each a blank and its number, no line end.
std::string MoenchFileText(const SolverOptions& options);
void WriteMoenchFile(const std::string& appFolder, const SolverOptions& options);

// "freq.opn": the number of points; missing or unreadable reads 50, below 10 reads 10 (a curve
// of no points would make every Apply endless).
int ReadFreqFile(const std::string& appFolder);
void WriteFreqFile(const std::string& appFolder, const std::string& text);

// One observation well's theoretical curve.
struct CurveStyleLine
{
    float Width = 2.0f;
    int32_t Color = 0;
    bool operator==(const CurveStyleLine&) const = default;
};

// "curve.at" of a test: per observation well 1..obsCount its line, read as a whole-number width
// and colour; a missing or unreadable line gives nothing (the dialog's default style).
std::vector<std::optional<CurveStyleLine>> ReadCurveFile(
    const std::string& testFolder, int obsCount);
// Creates "curve.at" with the default style on every line when it is missing or empty; returns
// whether it wrote.
bool EnsureCurveFile(
    const std::string& testFolder, int obsCount, const std::string& widthText, int32_t color);
// After the dialog's settings: the k-th shown well takes styles[k - 1]; every other well keeps
// its line, and when the file is shorter than the test, the last line read (0 and 0 when none)
// stands for the missing ones.
void UpdateCurveFile(const std::string& testFolder, const std::vector<bool>& shown,
    const std::vector<CurveStyleLine>& styles);

} // namespace quelmora::matching
