#pragma once

namespace quelmora::quick {

// Steady drawdowns in a circular aquifer of radius R whose rim is held at constant head or, for
// a leaky aquifer, is either at constant head or impervious. Rates in m3/day, conductivities in
// m/day, lengths and drawdowns in m.

enum class RimKind { ConstantHead, NoFlow };

// The two values a tab shows. Valid is false when the inputs make the scheme impossible, or a
// value is no number or lies beyond the single-precision range: both boxes are then emptied.
struct CircularResult
{
    bool Valid = false;
    float First = 0;
    float Second = 0;
};

// A well at the centre: s at distance r and sw in the well.
struct CircularCentreInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double B = 100;
    double R = 120;
    double rw = 0.1;
    double r = 10;
    bool Leaky = false;
    RimKind Rim = RimKind::ConstantHead;
};
CircularResult CircularCentre(const CircularCentreInputs& in);

// A well at distance Lw from the centre, the point at Lp from the centre and r from the well.
struct CircularEccentricInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double B = 100;
    double R = 120;
    double rw = 0.1;
    double r = 10;
    double Lw = 10;
    double Lp = 10;
    bool Leaky = false;
    RimKind Rim = RimKind::ConstantHead;
};
CircularResult CircularEccentric(const CircularEccentricInputs& in);

// The drawdown sw held in a central well: First is s at distance r, Second the rate it takes.
struct CircularConstantHeadInputs
{
    double sw = 1;
    double k = 1;
    double m = 20;
    double B = 100;
    double R = 120;
    double rw = 0.1;
    double r = 10;
    bool Leaky = false;
    RimKind Rim = RimKind::ConstantHead;
};
CircularResult CircularConstantHead(const CircularConstantHeadInputs& in);

// Leakage to or from a second aquifer of transmissivity T2: First is s in the pumped aquifer,
// Second s2 in the second one. B2, the second aquifer's leakage factor, is computed whenever
// the inputs are valid, and the drawdowns use it as its box shows it.
struct CircularTwoLeakyInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double B = 100;
    double T2 = 50;
    double R = 120;
    double r = 10;
};
struct CircularTwoLeakyResult
{
    CircularResult Drawdowns;
    bool HasB2 = false;
    float B2 = 0;
};
CircularTwoLeakyResult CircularTwoLeaky(const CircularTwoLeakyInputs& in);

// A well screened through two layers: First is the thickness-weighted conductivity k(av), Second
// the drawdown sw in the well.
struct CircularTwoLayerInputs
{
    double Q = 500;
    double k1 = 1;
    double m1 = 20;
    double k2 = 1;
    double m2 = 20;
    double R = 120;
    double rw = 0.1;
};
CircularResult CircularTwoLayer(const CircularTwoLayerInputs& in);

} // namespace quelmora::quick
