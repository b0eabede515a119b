#pragma once

#include <span>
#include <string>
#include <vector>

namespace quelmora::tools {

// The quantities of the two unit converters. Each has a base unit (index 0, factor 1) and a
// factor table: factor i is the size of one unit i in the base unit, so a value v in unit s is
// v * factor(s) / factor(i) in unit i.
enum class Quantity {
    Conductivity, // m/day
    Transmissivity, // m2/day
    Permeability, // m2
    Rate, // m3/day; the mass rows depend on the density
    Pressure, // Pa
    Density, // kg/m3
    DynamicViscosity, // centipoise
    KinematicViscosity, // centistoke
    Time, // day
    Length, // m
    Area, // m2
    Volume, // m3
    Mass, // kg
};

struct UnitCaption
{
    const char* English;
    const char* Russian;
};

std::span<const UnitCaption> UnitCaptions(Quantity quantity);
// Temperature has captions but no factors: its scales are not proportional.
std::span<const UnitCaption> TemperatureCaptions();

// The factor table, built anew for every conversion as the converters always have: the
// expressions are evaluated in double precision in the order written. density (kg/m3) enters
// the mass rows of the rate table only.
std::vector<double> UnitFactors(Quantity quantity, double density = 1000.0);

// The texts of every result box of a proportional converter for the start value in unit
// `source`: value / factor(i) kept to fifteen digits, times factor(source), in the short text
// form; the source box shows the value itself.
std::vector<std::string> ConvertUnitTexts(
    Quantity quantity, double value, int source, double density = 1000.0);

// The density row with its degree-API box (index 12): API = 141.5 / SG - 131.5, SG the
// specific gravity (g/cm3). From any other unit the API box follows the g/cm3 box; from API the
// other boxes follow the specific gravity it gives.
inline constexpr int ApiIndex = 12;
std::vector<std::string> DensityTexts(double value, int source);

// The five temperature boxes (Celsius, Kelvin, Fahrenheit, Reaumur, Rankine) for t in scale
// `source`: the source box shows t in double precision, the others single precision. No
// absolute-zero check: a converter does not judge the physics.
std::vector<std::string> TemperatureTexts(double t, int source);

} // namespace quelmora::tools
