/*
 * Holds ComplexBesselK01 to a table of reference values for K0 and K1 of a complex argument, then
 * to its refusal of arguments it does not take. One call fills both functions through its
 * reference parameters, and each is compared with its own column of the table.
 */
#include "core/solutions/aquitarddepth.h"
#include "core/solutions/evalerror.h"

#include <complex>
#include <gtest/gtest.h>

namespace quelmora::aquitarddepth {
namespace {

using Complex = std::complex<double>;

// The table fills these members by position, so their order must stay z, K0, K1; each inner pair
// is a real and an imaginary part.
struct BesselReference
{
    Complex z;
    Complex k0;
    Complex k1;
};

// K0(z) and K1(z) by mpmath 1.2.1 at 30 digits, in the three regions (|z| <= 2, below 17,
// above), on both sides of their bounds, on the imaginary axis and near 0.
constexpr BesselReference BesselTable[] = {
    { { 0.3, 0.1 }, { 1.3175637855641978, -0.29377488736632002 },
        { 2.7154724409804311, -1.0438514301797857 } },
    { { 1.9, 0.5 }, { 0.10359331690445043, -0.073528278789870485 },
        { 0.12292101072736451, -0.095806439277661677 } },
    { { 0.0, 1.99 }, { -0.7999706297182921, -0.3607509443061786 },
        { -0.90689846452562359, -0.17699954244699829 } },
    { { 1.5, 1.5 }, { -0.052822709779705494, -0.17684018059810559 },
        { -0.087281757572331922, -0.19786456108769259 } },
    { { 0.0, 2.01 }, { -0.80333325832043254, -0.34263280971409018 },
        { -0.90487307488486284, -0.15928443712107641 } },
    { { 10.0, 5.0 }, { 8.2975524594259101e-6, 1.4668532910602615e-5 },
        { 8.9074008179539984e-6, 1.5086785431163546e-5 } },
    { { 0.5, 16.9 }, { 0.069312689947621566, 0.17130155903507767 },
        { 0.074458161242841909, 0.16948002288076598 } },
    { { 16.0, 5.0 }, { 1.4476911204800884e-8, 3.0996154029237595e-8 },
        { 1.5152495925875315e-8, 3.1742346841297079e-8 } },
    { { 0.01, 17.1 }, { 0.16915864194362589, 0.24776358959769138 },
        { 0.17647175736340265, 0.2429312831810781 } },
    { { 40.0, 30.0 }, { 3.4378693620749236e-19, 6.6825587488985487e-19 },
        { 3.5051037948647401e-19, 6.7154581202278215e-19 } },
    { { 1e-06, 2e-06 }, { 13.126723117396149, -1.1071487177791334 },
        { 199999.9999920795, -400000.00001307317 } },
    { { 600.0, 100.0 }, { 1.2134461399468574e-262, 5.8380492061325432e-263 },
        { 1.2145084567418918e-262, 5.8411424309731794e-263 } },
};

TEST(AquitardDepthBessel, K0AndK1AgreeWithHighPrecisionValues)
{
    for (const BesselReference& row : BesselTable) {
        Complex k0;
        Complex k1;
        ComplexBesselK01(row.z, k0, k1);
        // The error is measured against the modulus of the reference, since the values run from
        // about 4e5 down to 1e-262. At z = 600 + 100i, |K0| is about 1.35e-262 and the allowance
        // about 1.35e-276, so a result that underflowed to zero fails; so does a NaN.
        EXPECT_LE(std::abs(k0 - row.k0), 1e-14 * std::abs(row.k0)) << row.z << ": " << k0;
        EXPECT_LE(std::abs(k1 - row.k1), 1e-14 * std::abs(row.k1)) << row.z << ": " << k1;
    }
    Complex k0;
    Complex k1;
    // A negative real part is refused, and so is the origin, where both functions are infinite. A
    // zero real part alone is no ground for refusal: the table has points on the imaginary axis.
    EXPECT_THROW(ComplexBesselK01({ -1.0, 1.0 }, k0, k1), EvaluationError);
    EXPECT_THROW(ComplexBesselK01({ 0.0, 0.0 }, k0, k1), EvaluationError);
}

} // namespace
} // namespace quelmora::aquitarddepth
