#pragma once

#include <optional>
#include <string>

namespace quelmora::tools {

// Formulas of the parameter calculator. Values are read and computed in double precision; a
// result is shown rounded to single precision. An empty result is a computation that cannot be
// made: the window shows its error text in the box.
using Result = std::optional<double>;

// The text of a result: the short single-precision form, or errorText for a failure and for a
// value beyond the single-precision range (which no box can show as a number).
std::string ResultText(const Result& result, const std::string& errorText);

// Leakage factor B = sqrt(T m' / k') (m); fails for k' = 0 and for T m' / k' above 1E+70.
Result LeakageFactor(double T, double k1, double m1);
// With a second aquitard: B = sqrt(T m' m'' / D), D = k' m'' + m' k'' rounded to single; fails
// for D above 1E+35 or 0 and for T m' m'' / D above 1E+70.
Result LeakageFactor2(double T, double k1, double m1, double k2, double m2);
// k' back from a typed B: T m' / B^2; fails for B = 0.
Result AquitardFromLeakage(double T, double m1, double B);
// k'' back from a typed B: T m'' / B^2 - m'' k' / m'; fails for B = 0 (m' = 0 gives an
// overflowing value, shown as the error too).
Result SecondAquitardFromLeakage(double T, double k1, double m1, double m2, double B);

// Diffusivity a = T / S; fails for S = 0 and for T / S above 1E+30.
Result Diffusivity(double T, double S);

// River-bed resistance dL = Br coth(x), Br = sqrt(T m' / k'), x = b / Br, with x halved for
// n = 0.5; fails unless k' > 0 and T m' / k' > 0, for x = 0 and for x above 300.
Result RiverResistance(double T, double k1, double width, double m1, bool halfWidth);

// Skeleton compressibility ac (m2/N) from specific storage: (Ss / (rho g) - n bw) / (1 - n);
// fails for rho g = 0 and for n = 1.
Result CompressibilityFromStorage(double n, double rho, double g, double bw, double Ss);
// Specific storage from ac: rho g (n bw + ac (1 - n)).
double StorageFromCompressibility(double n, double rho, double g, double bw, double ac);

// Permeability per unit of hydraulic conductivity (m2 per m/day): v / (rho g 86400) for a
// dynamic viscosity, v / (g 86400) for a kinematic one; fails for g = 0 (and rho = 0).
Result PermeabilityFactor(double viscosity, double rho, double g, bool kinematic);
// Permeability in darcy from m2 and back: kd = ko 101325 / 1E-7 (1 darcy = 9.869233E-13 m2).
double DarcyFromSquareMetres(double ko);
double SquareMetresFromDarcy(double kd);

// Delay index after Boulton, 3 kz / (m Sy) (1/day); fails for m = 0 or Sy = 0.
Result DelayIndexBoulton(double kz, double Sy, double m);
// After Neuman: kz / (m Sy) (3.063 - 0.57 lg beta), beta = (kz / kr) (r / m)^2 in single
// precision; fails for m, Sy, kr or kz = 0 and when the index comes out negative.
Result DelayIndexNeuman(double kz, double kr, double Sy, double m, double r);

// Density of water (kg/m3) from its salinity C (g/l): 1000 + 0.7 C.
double WaterDensity(double salinity);

// The range check of the calculator's boxes while they are typed: above 1E+30 gives "1E+30",
// a negative number "0", a number beyond the range of double "0". No comma step; a text without
// a leading number stays as typed (it reads as 0).
std::string CheckParamText(std::string text);

} // namespace quelmora::tools
