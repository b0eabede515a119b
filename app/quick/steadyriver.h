#pragma once

namespace quelmora::quick {

// Steady drawdowns of a well at or near a river. Rates in m3/day, conductivities in m/day,
// lengths and drawdowns in m. A drawdown is MissingValue when the inputs make the scheme
// impossible or the value cannot be shown as a single-precision number.

// A well under a river, screened over lw with its middle at depth Tw below the top of a layer of
// thickness m; the drawdown in the well.
struct RiverWellInputs
{
    double Q = 200;
    double k = 1;
    double m = 20;
    double rw = 0.1;
    double lw = 1;
    double Tw = 7;
};
float RiverWellDrawdown(const RiverWellInputs& in);

// A well in a layer of thickness m under a river bed of conductivity k' and thickness m'.
struct RiverBedInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double rw = 0.1;
    double kBed = 0.01;
    double mBed = 0.5;
};
float RiverBedDrawdown(const RiverBedInputs& in);

// A well at distance Lw from a river of width b with a semi-pervious bed, and three points at
// distances Lp1, Lp2 and Lp3.
struct RiverZonesInputs
{
    double Q = 500;
    double k = 1;
    double m = 20;
    double m3 = 15;
    double b = 20;
    double kBed = 0.01;
    double mBed = 0.5;
    double Lw = 40;
    double Lp1 = 30;
    double Lp2 = 50;
    double Lp3 = 15;
};
struct RiverZonesResult
{
    // False when the inputs are invalid: the drawdowns are then not shown and the bed
    // resistance keeps what it showed.
    bool Valid = false;
    float dL = 0;
    float s1 = 0;
    float s2 = 0;
    float s3 = 0;
};
RiverZonesResult RiverZones(const RiverZonesInputs& in);

// e^x W(x) with W the well function of x rounded to single precision; 0 for x >= 700 and for
// x <= 0; no number (NaN) for a positive x that rounds to 0 in single precision, so that the sum
// holding it is shown as no value.
double ExpWellFunction(double x);

} // namespace quelmora::quick
