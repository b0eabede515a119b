#pragma once

#include "core/testdata/session.h"

#include <string>
#include <utility>
#include <vector>

namespace quelmora::tools {

// The function calculator's values as the texts of its boxes. An argument outside a function's
// domain gives the marker "Ошибка" (the same word in both languages); a value beyond the range
// of its type gives an overflow marker ("inf", or "Inf" on the Bessel boxes), never "nan".
inline constexpr const char* DomainError = "Ошибка";

// Box name and text.
using BoxTexts = std::vector<std::pair<std::string, std::string>>;

// Well functions of typed arguments, u and b as held in single precision. The session is only
// the core's evaluation context; nothing of an open test enters the values.
std::string WuText(const Session& session, float u);
std::string WubText(const Session& session, float u, float b); // Hantush W(u, b)
std::string MubText(const Session& session, float u, float b); // partial penetration M(u, b)
std::string BoultonText(const Session& session, float u, float b); // Fb(u, b)
std::string BigWellText(const Session& session, float u, float b); // F(u, b)
std::string CooperText(const Session& session, float u, float b); // Fs(u, b)

// The error-function boxes T_erf, T_erfc, T_ierfc(0..2) for the argument as read.
BoxTexts ErfTexts(double uRead);
// The Bessel boxes T_bJ0 ... T_bK1.
BoxTexts BesselTexts(double u);
// The logarithm and power boxes T_ln ... T_piu.
BoxTexts LogTexts(double u);
// The trigonometric boxes with T_grad and T_rad; degrees follow session.AngleInDegrees, which
// SinDeg and CosDeg read too.
BoxTexts TrigTexts(const Session& session, double u);

} // namespace quelmora::tools
