#pragma once

// Guards of the scheme solutions against results that are not numbers: a division by zero, an
// overflow or an invalid argument ends the evaluation with EvaluationError instead of going on
// with an infinite or undefined value.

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

} // namespace quelmora::schema
