#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace quelmora::quick {

// Steady drawdowns of one well in an areally heterogeneous aquifer: two zones, a semicircle, a
// wedge and concentric rings. A drawdown without a value (invalid input, or a geometry where a
// root, a ratio or a logarithm has no real value) is std::nullopt and shows an empty box.
// Lengths in m, conductivities in m/day, Q in m3/day, angles in degrees.

struct TwoZoneInputs
{
    double Q = 500, k1 = 1, k2 = 0.2, m = 20, L = 200, r1 = 10, r2 = 120, Lw = 30, Lp1 = 10,
           Lp2 = 130;
};
struct TwoDrawdowns
{
    std::optional<double> s1, s2;
};
// A strip of width L (k1) along a zero-drawdown line, the rest of the plane beyond it (k2):
// point 1 in the strip, point 2 beyond it; 20 image terms each.
TwoDrawdowns TwoZoneDrawdowns(const TwoZoneInputs& in);

struct SemicircleInputs
{
    double Q = 500, k1 = 1, k2 = 0.1, m = 20, R = 200, r1 = 60, r2 = 120, Lw = 120, Lwc = 150,
           Lp1 = 100, Lp2 = 210;
};
// Distance of point 1 from the centre of the semicircle; none when Lw > Lwc or a root has a
// negative argument.
std::optional<double> SemicircleLpc(const SemicircleInputs& in);
// The drawdowns, given Lpc as computed and as shown (read back from its box, 0 when empty).
TwoDrawdowns SemicircleDrawdowns(
    const SemicircleInputs& in, std::optional<double> lpc, double lpcShown);

struct AngleInputs
{
    double Q = 500, k1 = 1, k2 = 0.1, m = 20, r = 30, Lw = 120, Lw1 = 90, Lp = 100, theta = 0;
};
// The angles of the list, all dividers of 90.
inline constexpr std::array<int, 11> WedgeAngles = { 1, 2, 3, 5, 6, 9, 10, 15, 30, 45, 90 };
bool AngleInputsValid(const AngleInputs& in);
// Lp', the distance of the point from the second side; none for invalid inputs.
std::optional<double> AngleLpPrime(const AngleInputs& in);
// The images of the well about the apex (first side along +x), k = 1 .. 360 / theta - 1:
// odd k = 2j - 1 the well mirrored across the ray at j theta, even k = 2j the well turned by
// 2 j theta.
std::vector<std::pair<double, double>> WedgeImages(double theta, double Lw, double Lw1);
// s1, given Lp' as shown; none for invalid inputs or a point on an image.
std::optional<double> AngleDrawdown(const AngleInputs& in, double lpPrimeShown);

struct RingInputs
{
    double Q = 500, m = 20, rw = 0.1;
    int n = 0; // 2 .. 6; anything else is invalid
    std::array<double, 6> k = { 1, 0.1, 1, 1, 1, 1 };
    std::array<double, 6> R = { 100, 200, 300, 400, 500, 600 };
};
// Drawdown in the well: the resistances of the first n rings in series.
std::optional<double> RingDrawdown(const RingInputs& in);

} // namespace quelmora::quick
