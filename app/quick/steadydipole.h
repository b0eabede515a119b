#pragma once

#include <string>

namespace quelmora::quick {

// Steady drawdowns of a dipole: one element pumps Q and a second injects the same rate. Rates in
// m3/day, conductivities in m/day, lengths and drawdowns in m. MissingValue marks a result that
// the inputs do not define or that cannot be shown as a single-precision number.

// A pumping and an injection well; the drawdown at distances r1 and r2 from them, in a confined
// or (unconfined) a water-table layer of saturated thickness m.
struct DipoleWellsInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double r1 = 10;
    double r2 = 30;
    bool Unconfined = false;
};
float DipoleWellsDrawdown(const DipoleWellsInputs& in);

// Two screens of length lw centred at z1 (pumping) and z2 (injection) in one well of radius rw,
// in an anisotropic layer of thickness m, leaky with factor B when asked.
struct DipoleScreensInputs
{
    double Q = 500;
    double kr = 1;
    double kz = 1;
    double B = 100;
    float m = 20;
    float z1 = 3;
    float z2 = 7;
    float lw = 1;
    double rw = 0.1;
    bool Leaky = false;
};
struct DipoleScreensResult
{
    float s1 = 0;
    float s2 = 0;
};
// The number of series terms: 100 m rounded to the nearest integer, halves to even; -1 when it
// lies beyond the 32-bit signed range.
long long DipoleTermCount(float m);
// The drawdowns at the two screens by the series of DipoleTermCount(m) terms. With stopEarly the
// sum ends at the first term whose Bessel argument exceeds 700: every later term is exactly 0,
// so the sums are the same to the bit.
DipoleScreensResult DipoleScreens(const DipoleScreensInputs& in, bool stopEarly = true);

// Two screens on one vertical axis in an unbounded anisotropic medium: the point at radial
// distance r and vertical distance z1 from the pumping screen's centre, the injection screen's
// centre z further along.
enum class ScreenFormula { ShortScreens, ThinWell, ThinLongScreens };
struct DipoleInfiniteInputs
{
    double Q = 500;
    double kr = 1;
    double kz = 1;
    float z1 = 7;
    double z = 8;
    float lw = 1;
    double r = 30;
    double rw = 0.1;
    ScreenFormula Formula = ScreenFormula::ThinWell;
};
// The text of z2 = z1 + z as its box shows it: z1 widened from single, up to fifteen digits.
std::string DipoleZ2Text(float z1, double z);
struct DipoleInfiniteResult
{
    float s = 0;
    float sw = 0;
};
// z2 is the value read back from the text of DipoleZ2Text.
DipoleInfiniteResult DipoleInfinite(const DipoleInfiniteInputs& in, float z2);

} // namespace quelmora::quick
