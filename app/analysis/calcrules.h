#pragma once

#include "core/testdata/session.h"

#include <optional>
#include <string>

// The arithmetic of the parameter calculation dialog and the box rule of the data correction
// dialog, without Qt. An empty optional is a value that cannot be computed: the dialog shows
// its error text instead.
namespace quelmora::calcrules {

inline constexpr double TwoPi = 6.28318530717958;

// Leakage factor B = sqrt(m' T / k'), or with the second aquitard
// sqrt(m' T m'' / (k' m'' + k'' m')); formed in double precision, returned in single.
std::optional<float> LeakageFactor(
    float T, float k1, float m1, bool secondAquitard, float k2, float m2);

// Hydraulic diffusivity a = T / S.
std::optional<float> Diffusivity(float T, float S);

// A product of two boxes of the diffusivity tab, capped at 1E+30.
float CappedProduct(float a, float b);

// River-bed retardation coefficient after Shestakov: L coth(b / L) with L = sqrt(T m0 / k0).
std::optional<float> RiverBedShestakov(float T, float k0, float m0, float width);
// After Hantush: (T / m) m0 / k0; empty when m or k0 is 0 (the box keeps its text).
std::optional<float> RiverBedHantush(float T, float m, float k0, float m0);

// The shape factor of intake case `shapeCase` from r, Lf, m and kz/kx (the core's ShapeFactor
// with the square root of the ratio); divided by 2 pi when "modified". Empty when it is 0.
std::optional<float> ShapeFactorValue(
    int shapeCase, float r, float Lf, float m, float anisotropy, bool modified);
// The shown shape factor converted when "modified" is switched on (divided by 2 pi) or off
// (multiplied by 2 pi).
double ToggleModified(double value, bool nowModified);

// The check run first by every change handler of the dialog: above 1E+30 becomes "1E+30", a
// negative value or text that cannot be read becomes "0"; otherwise the text stays as typed.
std::string CheckParamText(const std::string& text);

// The "Number of reflection" box when it is left: the whole part of the absolute value, with its
// leading blank; below 2 becomes "2", above 9999 falls back to "20".
std::string ReflectionText(const std::string& text);

} // namespace quelmora::calcrules
