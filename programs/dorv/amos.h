#pragma once

#include <complex>

namespace quelmora::dorv {

// Bessel functions of the first and second kind of real order >= 0 and complex argument, with
// the conventions of the AMOS routines ZBESJ and ZBESY (Amos 1986, ACM TOMS 644): the value
// scaled by exp(-|Im z|) (KODE = 2), the underflow count NZ and the error flag IERR.
//
// The values come from the ball arithmetic of the Arb library (J and Y together, the working
// precision raised until both have at least 60 correct bits, then rounded to double), which
// starts in a few milliseconds where the Fortran routines came only with a large numerical
// library. A table of the AMOS values over the arguments of the drainage term
// (tests/programs/dorv/amos_reference.txt) holds them to 1e-13 relative.
//
// IERR follows AMOS: 3 when |z| or the order exceeds 32768 (the value is still returned), 4 when
// either exceeds 2^30 (no value: 0), 2 when the scaled value overflows (0), 1 for a negative or
// undefined order or argument and for Y at z = 0 (0), 5 when 5120 bits still do not give the
// value's 60 bits (the value as far as it goes); a value below 1e-305 in magnitude is set to zero
// and counted in NZ.

struct AmosValue
{
    std::complex<double> value; // exp(-|Im z|) times the function (KODE = 2)
    int nz = 0; // number of components set to zero by underflow
    int ierr = 0; // AMOS error flag, 0 for a normal return
};

// Exponentially scaled J_order(z) and Y_order(z).
AmosValue ScaledBesselJ(double order, std::complex<double> z);
AmosValue ScaledBesselY(double order, std::complex<double> z);

// Number of calls made so far (for tests and diagnostics).
long AmosCallCount();

} // namespace quelmora::dorv
