#pragma once

#include <complex>
#include <stdexcept>

namespace quelmora::dorv {

// Adapter to the AMOS routines ZBESJ and ZBESY (Amos 1986, ACM TOMS 644): Bessel functions of
// the first and second kind of real order >= 0 and complex argument. The routines are those
// shipped in the system's Octave library, loaded at the first call that needs them, so runs
// without such a call never load it.

// The library or its routines cannot be found.
struct AmosUnavailable : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct AmosValue
{
    std::complex<double> value; // exp(-|Im z|) times the function (KODE = 2)
    int nz = 0; // number of components set to zero by underflow
    int ierr = 0; // AMOS error flag, 0 for a normal return
};

// Exponentially scaled J_order(z) and Y_order(z). Throw AmosUnavailable.
AmosValue ScaledBesselJ(double order, std::complex<double> z);
AmosValue ScaledBesselY(double order, std::complex<double> z);

// Number of calls made so far (for tests and diagnostics).
long AmosCallCount();

} // namespace quelmora::dorv
