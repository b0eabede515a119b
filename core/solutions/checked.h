#pragma once

// Guards of the scheme solutions against results that are not numbers: a division by zero, an
// overflow or an invalid argument ends the evaluation with EvaluationError instead of going on
// with an infinite or undefined value.

#include "core/testdata/session.h"
#include "core/text/numbertext.h"
#include "evalerror.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quelmora::schema {

// value itself when it is finite; EvaluationError naming `what` otherwise.
inline double Checked(double value, const char* what)
{
    if (!std::isfinite(value))
        throw EvaluationError(
            std::string(what) + ": division by zero, overflow or invalid argument");
    return value;
}

// value rounded to single precision; EvaluationError when it is not finite as a single.
inline float CheckedSingle(double value, const char* what)
{
    const float single = static_cast<float>(value);
    if (!std::isfinite(single))
        throw EvaluationError(
            std::string(what) + ": division by zero, overflow or invalid argument");
    return single;
}

// A solver option used as a count or a limit (XMAX, NMAX): rounded to the nearest whole number
// (halves to even) and refused outside the 16-bit range, so that no series loops on a limit of
// 1E300 and no count overflows.
inline int RoundToInteger16(double value, const char* what)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min()
            && rounded <= std::numeric_limits<int16_t>::max()))
        throw EvaluationError(std::string(what) + ": value outside the 16-bit range");
    return static_cast<int>(rounded);
}

// Solver option `index` of "moench.opn" as `read` converts it (RoundToInteger16, a Stehfest term
// count): a value it refuses is named by the file and line it was read from (FileValueError);
// options that no file gave, or that were changed since, keep the converter's own error.
template <class Read> auto SolverOption(const SolverOptions& options, int index, Read read)
{
    const auto k = static_cast<size_t>(index);
    const double value = options.Values[k];
    try {
        return read(value);
    } catch (const EvaluationError&) {
        if (options.File.empty() || options.Lines[k] == 0 || options.AsRead[k] != value)
            throw;
        throw FileValueError(text::FileError(text::FileError::Kind::OutOfRange, options.File,
            options.Lines[k], text::GeneralNumberText(value)));
    }
}

} // namespace quelmora::schema
