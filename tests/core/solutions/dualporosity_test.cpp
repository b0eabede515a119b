// Layered leaky systems with aquitard storage and double-porosity aquifers: the reference tables
// of tools/refvalues/laplace_table.py, the Theis limits of the Warren & Root medium, the complex
// Bessel functions against known values, and the positions and zones.
#include "core/solutions/dualporosity.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "laplacefixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace quelmora::dualporosity {
namespace {

#include "laplace_reference.inc"

using testing::LaplaceSession;
using testing::Near;

// Two aquitards: S = 1E-3, S' = 2E-4, S'' = 5E-4, B = 300 m, B2 = 200 m, T = 100 m2/d; the
// aquitards 5 m and 8 m thick, the point 2 m inside either; rw = 0.1 m, r = 10 m.
Session LayeredSession(int variant, int zone)
{
    Session s = LaplaceSession("Multilayers2", variant);
    AquiferParams& p = s.Params;
    p.Storativity = 1e-3f;
    p.AquitardStorage = 2e-4f;
    p.Aquitard2Storage = 5e-4f;
    p.LeakageFactor = 300.0f;
    p.LeakageFactor2 = 200.0f;
    p.Transmissivity = 100.0f;
    p.Transmissivity2 = 50.0f;
    p.Storativity2 = 1e-3f;
    s.Test.WellRadii(1) = 0.1f;
    s.Test.AquitardThickness = 5.0f;
    s.Test.Aquitard2Thickness = 8.0f;
    s.Test.VerticalOffsets(1, 1) = 2.0f;
    s.Flags.ObservationZone = static_cast<uint8_t>(zone);
    return s;
}

// Fractures T = 100 m2/d, S = 1E-3, blocks 2 m thick with S2 = 1E-2, T2 = 0.01 m2/d, the point
// 0.5 m from the block centre, fracture skin S'' = 1E-4, k'' = 1E-3 m/d.
Session FractureSession(int variant, int zone)
{
    Session s = LaplaceSession("Fracture", variant);
    AquiferParams& p = s.Params;
    p.Storativity = 1e-3f;
    p.Storativity2 = 1e-2f;
    p.Transmissivity = 100.0f;
    p.Transmissivity2 = 0.01f;
    p.LeakageFactor2 = 2.0f;
    p.Aquitard2Storage = 1e-4f;
    p.Aquitard2Conductivity = 1e-3f;
    p.CasingRadius = 0.1f;
    p.SkinThickness = 0.01f;
    p.SkinConductivity = 10.0f;
    s.Flags.FractureSkin = true;
    s.Test.WellRadii(1) = 0.1f;
    s.Test.VerticalOffsets(1, 1) = 0.5f;
    s.Flags.ObservationZone = static_cast<uint8_t>(zone);
    return s;
}

TEST(ComplexBessel, KnownValues)
{
    double k0 = 0.0;
    double k1 = 0.0;
    ComplexBesselK01(1.0, 0.0, k0, k1);
    EXPECT_NEAR(k0, 0.4210244382, 1e-9);
    EXPECT_NEAR(k1, 0.6019072302, 1e-9);
    // Real parts of exp(x) K(z) for z = 3 + 3.5i (quadrature region), and of K(z) on both sides
    // of the region bounds (|z|^2 = 18.49 and 196) against 30-digit values.
    ScaledComplexBesselK01(3.0, 3.5, k0, k1);
    EXPECT_NEAR(k0, -0.4111423063, 1e-8);
    EXPECT_NEAR(k1, -0.4093409738, 1e-8);
    struct Case
    {
        double x, y, k0, k1;
    };
    for (const Case c : { Case { 0.3, 0.0, 1.37246006054, 3.05599203346 },
             Case { 0.5, 0.2, 0.845602353641, 1.36598099951 },
             Case { 4.29, 0.0, 0.00807719262129, 0.0089733067205 },
             Case { 4.3, 0.0, 0.00798796603176, 0.00887220718859 },
             Case { 13.9, 1.0, 1.56075732535e-7, 1.60912716974e-7 },
             Case { 14.0, 0.0, 2.76137082398e-7, 2.85834365344e-7 },
             Case { 30.0, 5.0, 7.65027882587e-15, 7.82594444249e-15 },
             Case { 0.0, 2.0, -0.801696231884, -0.905917209596 } }) {
        ComplexBesselK01(c.x, c.y, k0, k1);
        EXPECT_TRUE(Near(k0, c.k0, 1e-8)) << c.x << " " << c.y << ": " << k0;
        EXPECT_TRUE(Near(k1, c.k1, 1e-8)) << c.x << " " << c.y << ": " << k1;
    }
    EXPECT_THROW(ComplexBesselK01(0.0, 0.0, k0, k1), EvaluationError);
}

// The core's hyperbolic and complex Bessel functions against 30-digit arithmetic, through
// weights of up to 2E4: 1E-5 relative.
TEST(DualPorosity, ReferenceTables)
{
    for (const LayeredCase& c : LayeredReference) {
        Session s = std::strcmp(c.key, "Fracture") == 0 ? FractureSession(c.variant, c.zone)
                                                        : LayeredSession(c.variant, c.zone);
        s.Flags.WellSkin = false;
        EXPECT_TRUE(Near(DualPorosityDrawdown(s, 1, 1, c.tD, 10.0f), c.value, 1e-5, 1e-9))
            << c.key << " " << c.variant << " zone " << c.zone << " tD " << c.tD;
    }
    for (const FractureWellCase& c : FractureWellReference) {
        Session s = FractureSession(c.variant, 0);
        s.Flags.FractureSkin = false;
        s.Flags.WellSkin = true;
        EXPECT_TRUE(Near(DualPorosityDrawdown(s, 1, 1, c.tD, 0.1f), c.value, 1e-5))
            << c.variant << " tD " << c.tD;
    }
}

// Before the blocks respond the fractures behave as a confined aquifer with their own
// storativity S, long after as one with the total storativity S + S2 = 11 S (tD = T t /
// (S rw^2)), for slabs, spheres and the Warren & Root exchange alike.
TEST(DualPorosity, JoinsTheisWithFractureAndTotalStorage)
{
    const double rd2 = 100.0 * 100.0; // (r / rw)^2
    for (int variant : { 0, 1, 2 }) {
        Session s = FractureSession(variant, 0);
        s.Flags.FractureSkin = false;
        s.Params.Transmissivity2 = 1e-8f; // blocks that respond slowly
        const float early = 1e5f;
        EXPECT_NEAR(DualPorosityDrawdown(s, 1, 1, early, 10.0f)
                / funcspec::WellFunction(static_cast<float>(rd2 / (4.0 * early))),
            1.0, 2e-3)
            << variant;
        const float late = 1e15f;
        EXPECT_NEAR(DualPorosityDrawdown(s, 1, 1, late, 10.0f)
                / funcspec::WellFunction(static_cast<float>(rd2 * 11.0 / (4.0 * late))),
            1.0, 2e-3)
            << variant;
    }
}

TEST(DualPorosity, ZonesAndPositions)
{
    // One aquitard: nothing in aquitard 2; a zone outside 0..2 has no value.
    EXPECT_EQ(DualPorosityDrawdown(LayeredSession(3, 2), 1, 1, 1e6f, 10.0f), 0.0);
    EXPECT_EQ(DualPorosityDrawdown(LayeredSession(0, 3), 1, 1, 1e6f, 10.0f), 0.0);
    // On the distance plots the points lie on the aquitard's face: the aquifer value.
    for (int variant : { 0, 1, 3 }) {
        Session s = LayeredSession(variant, 1);
        s.Analysis.PlotName = "lg(s) - lg(r)";
        const double face = DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f);
        s.Flags.ObservationZone = 0;
        EXPECT_NEAR(face, DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f), 1e-12 * face) << variant;
    }
    // The sphere centre (position 0) is taken as 1E-7: finite and below the face value.
    Session centre = FractureSession(1, 1);
    centre.Test.VerticalOffsets(1, 1) = 0.0f;
    const double atCentre = DualPorosityDrawdown(centre, 1, 1, 1e8f, 10.0f);
    EXPECT_GT(atCentre, 0.0);
    EXPECT_LT(atCentre, DualPorosityDrawdown(FractureSession(1, 1), 1, 1, 1e8f, 10.0f));
    // With blocks of 2.01165676 m the offset 1.00582838E-7 m is the position 1E-7 exactly, in
    // double: the centre must give that point's value to the last bit.
    centre.Params.LeakageFactor2 = 2.01165676f;
    Session nearCentre = centre;
    nearCentre.Test.VerticalOffsets(1, 1) = 1.00582838e-7f;
    EXPECT_EQ(DualPorosityDrawdown(centre, 1, 1, 1e8f, 10.0f),
        DualPorosityDrawdown(nearCentre, 1, 1, 1e8f, 10.0f));
}

// Very early, the block interior has not responded: its drawdown is far below that of the
// fractures even where the hyperbolic functions leave their range (x3 > 700).
TEST(DualPorosity, BlockInteriorAtVeryEarlyTime)
{
    for (int variant : { 0, 1 }) {
        Session s = FractureSession(variant, 1);
        s.Flags.FractureSkin = false;
        s.Params.Transmissivity2 = 1e-8f; // x3 = sqrt(p omega) / lambdaF, about 2E3 at tD = 1E3
        const double block = DualPorosityDrawdown(s, 1, 1, 1e3f, 0.2f);
        s.Flags.ObservationZone = 0;
        const double fractures = DualPorosityDrawdown(s, 1, 1, 1e3f, 0.2f);
        EXPECT_GT(fractures, 1.0) << variant;
        EXPECT_LT(block, 1e-6 * fractures) << variant;
    }
}

TEST(DualPorosity, ZeroWellRadiusCountsAsTenCentimetres)
{
    Session s = LayeredSession(0, 0);
    s.Flags.WellSkin = true;
    const double reference = DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f);
    s.Test.WellRadii(1) = 0.0f;
    EXPECT_EQ(DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f), reference);
    EXPECT_EQ(s.Test.WellRadii(1), 0.0f); // the test keeps its value
}

TEST(DualPorosity, SchemesWithoutACaseHaveNoValue)
{
    EXPECT_THROW(DualPorosityDrawdown(LayeredSession(5, 0), 1, 1, 1e5f, 10.0f), EvaluationError);
    EXPECT_THROW(DualPorosityDrawdown(FractureSession(3, 0), 1, 1, 1e5f, 10.0f), EvaluationError);
    Session s = LayeredSession(0, 0);
    s.Solver.Values[4] = 52.0;
    EXPECT_THROW(DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f), EvaluationError);
    s.Solver.Values[4] = 12.0;
    EXPECT_GT(DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f), 0.0);
}

} // namespace
} // namespace quelmora::dualporosity
