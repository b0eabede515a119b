#include "core/solutions/evalerror.h"
#include "core/solutions/images.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelmora::schema {
namespace {

using testing::TheorySession;

// Positions across a strip (first boundary at 0, second at W) of the images of a well at dp,
// built by mirroring one boundary after the other, and the sign each image takes from the
// boundary types: -1 for each reflection in a constant-head boundary.
struct MirrorImage
{
    double x;
    int sign;
};

MirrorImage Mirror(
    double dp, double w, int n, bool startAtFirst, bool firstConstHead, bool secondConstHead)
{
    double x = dp;
    int sign = 1;
    bool first = startAtFirst;
    for (int i = 1; i <= n; ++i) {
        if (first) {
            x = -x;
            if (firstConstHead)
                sign = -sign;
        } else {
            x = 2.0 * w - x;
            if (secondConstHead)
                sign = -sign;
        }
        first = !first;
    }
    return { x, sign };
}

TEST(StripImages, OffsetsAndDistancesMatchMirroredPositions)
{
    Session s = TheorySession();
    const double w = s.Test.StripWidth;
    const double dp = s.Test.PumpBoundDist(1);
    const double dobs = s.Test.ObsBoundDist(1);
    const double y = DistanceAlongBoundary(s, 1, 1);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const double xa = Mirror(dp, w, n, true, false, false).x;
        const double xb = Mirror(dp, w, n, false, false, false).x;
        EXPECT_NEAR(StripOffsetA(s, 1, 1, n), std::fabs(xa - dobs), 1e-3);
        EXPECT_NEAR(StripOffsetB(s, 1, 1, n), std::fabs(xb - dobs), 1e-3);
        EXPECT_NEAR(StripImageDistanceA(s, 1, 1, n), std::hypot(y, xa - dobs), 1e-3);
        EXPECT_NEAR(StripImageDistanceB(s, 1, 1, n), std::hypot(y, xb - dobs), 1e-3);
        // Mirrored across the third boundary: the separation along the strip becomes dp2 + do2.
        const double beyond = s.Test.PumpBoundDist2(1) + s.Test.ObsBoundDist2(1);
        EXPECT_NEAR(CrossStripImageDistanceA(s, 1, 1, n), std::hypot(beyond, xa - dobs), 1e-3);
        EXPECT_NEAR(CrossStripImageDistanceB(s, 1, 1, n), std::hypot(beyond, xb - dobs), 1e-3);
    }
    // xA(2) = dp + 2 W - do, xB(2) = 2 W - dp + do.
    EXPECT_FLOAT_EQ(StripOffsetA(s, 1, 1, 2), 100.0f + 800.0f - 130.0f);
    EXPECT_FLOAT_EQ(StripOffsetB(s, 1, 1, 2), 800.0f - 100.0f + 130.0f);
    EXPECT_NEAR(CrossImageDistance(s, 1, 1), std::hypot(dp - dobs, 150.0 + 170.0), 1e-4);
}

TEST(StripImages, LayerOffsetsMirrorTopAndBottom)
{
    Session s = TheorySession();
    const double m = s.Test.Thickness;
    const double zp = s.Test.PumpScreenDepth(1);
    const double zo = s.Test.ObsScreenDepth(1);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(LayerOffsetA(s, 1, 1, n), std::fabs(Mirror(zp, m, n, true, 0, 0).x - zo), 1e-4);
        EXPECT_NEAR(
            LayerOffsetB(s, 1, 1, n), std::fabs(Mirror(zp, m, n, false, 0, 0).x - zo), 1e-4);
    }
}

TEST(SingleBoundary, ImageDistanceAndSeparation)
{
    Session s = TheorySession();
    s.Test.Distances(1, 1) = 50.0f;
    s.Test.PumpBoundDist(1) = 100.0f;
    s.Test.ObsBoundDist(1) = 130.0f;
    EXPECT_FLOAT_EQ(ImageDistance(s, 1, 1), std::sqrt(2500.0f + 4.0f * 13000.0f));
    EXPECT_FLOAT_EQ(DistanceAlongBoundary(s, 1, 1), 40.0f);
    // A strip image of the first family with n = 1 is the single-boundary image.
    EXPECT_NEAR(StripImageDistanceA(s, 1, 1, 1), ImageDistance(s, 1, 1), 1e-3);
    // Inconsistent distances give a separation from the absolute value, not a fault.
    s.Test.Distances(1, 1) = 10.0f;
    EXPECT_FLOAT_EQ(DistanceAlongBoundary(s, 1, 1), std::sqrt(800.0f));
    EXPECT_FLOAT_EQ(DistanceAlongBoundaryAlt(s, 1, 1), std::sqrt(230.0f * 230.0f - 100.0f));
    // A point on the boundary: the image coincides with the well.
    s.Test.ObsBoundDist(1) = 0.0f;
    EXPECT_FLOAT_EQ(ImageDistance(s, 1, 1), 10.0f);
}

TEST(WedgeImages, CountRoundsHalfToEven)
{
    Session s = TheorySession();
    const std::vector<std::pair<float, int>> cases
        = { { 45.0f, 7 }, { 90.0f, 3 }, { 60.0f, 5 }, { 30.0f, 11 }, { 80.0f, 4 }, { 100.0f, 3 } };
    for (const auto& [angle, count] : cases) {
        s.Test.WedgeAngle = angle;
        EXPECT_EQ(WedgeImageCount(s), count) << angle;
    }
    s.Test.WedgeAngle = 0.0f;
    EXPECT_THROW(WedgeImageCount(s), EvaluationError);
}

TEST(WedgeImages, RightAngleImagesAreTheThreeMirrors)
{
    // First side along the x axis, second along the y axis.
    Session s = TheorySession();
    s.Test.WedgeAngle = 90.0f;
    const double px = 30.0, py = 40.0, ox = 70.0, oy = 20.0;
    s.Test.PumpBoundDist(1) = static_cast<float>(py);
    s.Test.PumpBoundDist2(1) = static_cast<float>(px);
    s.Test.ObsBoundDist(1) = static_cast<float>(oy);
    s.Test.ObsBoundDist2(1) = static_cast<float>(ox);
    const double images[3][2] = { { -px, py }, { -px, -py }, { px, -py } };
    for (int n = 1; n <= 3; ++n)
        EXPECT_NEAR(WedgeImageDistance(s, 1, 1, n),
            std::hypot(images[n - 1][0] - ox, images[n - 1][1] - oy), 1e-9)
            << n;
    // A well on the first side sits at the apex: every image is at the observation radius.
    s.Test.PumpBoundDist(1) = 0.0f;
    EXPECT_NEAR(WedgeImageDistance(s, 1, 1, 2), std::hypot(ox, oy), 1e-9);
}

TEST(PointImages, DistancesByBoundaryPosition)
{
    Session s = TheorySession();
    s.Params.VerticalConductivity = 2.0f; // f = kz / T = 0.02
    const double f = 0.02, r = 50.0, dz = 3.0, zp = 8.0, zo = 12.0, dp = 100.0, dobs = 130.0;
    EXPECT_FLOAT_EQ(AnisotropyFactor(s), 0.02f);
    const double rho = std::sqrt(dz * dz + f * r * r);
    EXPECT_NEAR(SpatialDistance(s, 1, 1), rho, 1e-5);

    s.Analysis.BoundaryPosition = "TB";
    const double top = std::sqrt(f * r * r + (zo + zp) * (zo + zp));
    EXPECT_NEAR(PointImageDistance(s, 1, 1), top, 1e-5);
    EXPECT_FLOAT_EQ(PointLayerImageDistanceA(s, 1, 1, 1), PointImageDistance(s, 1, 1));
    EXPECT_NEAR(PointLayerImageDistanceB(s, 1, 1, 1),
        std::sqrt(f * r * r + (2 * 20.0 - zo - zp) * (2 * 20.0 - zo - zp)), 1e-4);
    EXPECT_DOUBLE_EQ(LineImageDistanceA(s, 1, 1, 1), zo + zp);
    EXPECT_DOUBLE_EQ(LineImageDistanceB(s, 1, 1, 2), LayerOffsetB(s, 1, 1, 2));

    s.Analysis.BoundaryPosition = "LR";
    EXPECT_NEAR(PointImageDistance(s, 1, 1), std::sqrt(rho * rho + 4 * f * dp * dobs), 1e-4);
    EXPECT_NEAR(PointLayerImageDistanceA(s, 1, 1, 1), PointImageDistance(s, 1, 1), 1e-4);
    const double xb = StripOffsetB(s, 1, 1, 3);
    EXPECT_NEAR(PointLayerImageDistanceB(s, 1, 1, 3),
        std::sqrt(rho * rho + f * (xb * xb - (dp - dobs) * (dp - dobs))), 1e-3);
    EXPECT_DOUBLE_EQ(LineImageDistanceA(s, 1, 1, 2), StripImageDistanceA(s, 1, 1, 2));

    s.Analysis.BoundaryPosition = "";
    EXPECT_EQ(PointImageDistance(s, 1, 1), 0.0f);
    EXPECT_EQ(PointLayerImageDistanceA(s, 1, 1, 1), 0.0f);
    EXPECT_EQ(PointLayerImageDistanceB(s, 1, 1, 1), 0.0f);
    EXPECT_EQ(LineImageDistanceA(s, 1, 1, 1), 0.0);
    // Isotropic: f = 1, and T = 0 is then harmless.
    s.Flags.Isotropic = true;
    s.Params.Transmissivity = 0.0f;
    EXPECT_NEAR(SpatialDistance(s, 1, 1), std::sqrt(dz * dz + r * r), 1e-4);
    s.Flags.Isotropic = false;
    EXPECT_THROW(SpatialDistance(s, 1, 1), EvaluationError);
}

TEST(PointImages, SteadySumsAreIsotropicAndLeaveTheFlag)
{
    Session s = TheorySession();
    s.Analysis.BoundaryPosition = "TB";
    s.Analysis.SchemeKey = "Point-I";
    s.Flags.Isotropic = false;
    const double rho = std::sqrt(3.0 * 3.0 + 50.0 * 50.0);
    const double image = std::sqrt(50.0 * 50.0 + 20.0 * 20.0);
    EXPECT_NEAR(PointImageSum(s, 1, 1), 1.0 / rho - 1.0 / image, 1e-7);
    EXPECT_FALSE(s.Flags.Isotropic);
    s.Analysis.SchemeKey = "Point-II";
    EXPECT_NEAR(PointImageSum(s, 1, 1), 1.0 / rho + 1.0 / image, 1e-7);

    s.Analysis.SchemeKey = "Point-I-II";
    s.Test.ReflectionCount = 3;
    double expected = 1.0 / rho;
    for (int n = 1; n <= 3; ++n) {
        const ImageSignPair signs = ImageSigns("Point-I-II", n);
        expected += signs.s1 / std::hypot(50.0, LayerOffsetA(s, 1, 1, n))
            + signs.s2 / std::hypot(50.0, LayerOffsetB(s, 1, 1, n));
    }
    const float anisotropic = PointLayerImageSum(s, 1, 1);
    EXPECT_NEAR(anisotropic, expected, 1e-7);
    EXPECT_FALSE(s.Flags.Isotropic);
    s.Flags.Isotropic = true;
    EXPECT_EQ(PointLayerImageSum(s, 1, 1), anisotropic);
}

TEST(ImageSignRules, TableOfClasses)
{
    struct Case
    {
        std::string key;
        std::vector<int> s1;
        std::vector<int> s2;
    };
    const std::vector<Case> cases = {
        { "Theis-I-I", { -1, 1, -1, 1, -1 }, { -1, 1, -1, 1, -1 } },
        { "Theis-II-II", { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
        { "Theis-I-II", { -1, -1, 1, 1, -1 }, { 1, -1, -1, 1, 1 } },
        { "Theis-I-I-II", { -1, 1, -1, 1, -1 }, { -1, 1, -1, 1, -1 } },
        { "Theis-I-I-I", { -1, 1, -1, 1, -1 }, { -1, 1, -1, 1, -1 } },
        { "Theis-II-II-I", { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
        { "Theis-II-II-II", { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
        { "Theis-I-II-II", { -1, -1, 1, 1, -1 }, { 1, -1, -1, 1, 1 } },
        { "Theis-I-II-I", { -1, -1, 1, 1, -1 }, { 1, -1, -1, 1, 1 } },
        { "Line-II-II-(I-I)", { -1, 1, -1, 1, -1 }, { -1, 1, -1, 1, -1 } },
        { "Line-II-II-(II-II)", { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
        { "Line-II-II-(I-II)", { -1, -1, 1, 1, -1 }, { 1, -1, -1, 1, 1 } },
        { "Point-I-I", { -1, 1, -1, 1, -1 }, { -1, 1, -1, 1, -1 } },
        { "Leaky-II-II", { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
    };
    for (const Case& c : cases)
        for (int n = 1; n <= 5; ++n) {
            const ImageSignPair signs = ImageSigns(c.key, n);
            EXPECT_EQ(signs.s1, c.s1[n - 1]) << c.key << " n " << n;
            EXPECT_EQ(signs.s2, c.s2[n - 1]) << c.key << " n " << n;
        }
}

TEST(ImageSignRules, StripSignsFollowTheReflectedBoundaries)
{
    // First boundary I, second II: the signs of the mirrored wells over many reflections.
    for (int n = 1; n <= 12; ++n) {
        const ImageSignPair signs = ImageSigns("Theis-I-II", n);
        EXPECT_EQ(signs.s1, Mirror(0, 1, n, true, true, false).sign) << n;
        EXPECT_EQ(signs.s2, Mirror(0, 1, n, false, true, false).sign) << n;
    }
}

TEST(ImageSignRules, WedgeSigns)
{
    const int mixed[] = { 1, -1, -1, 1, 1, -1, -1 };
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(WedgeImageSign("Theis-I^II", n), mixed[n - 1]) << n;
        EXPECT_EQ(WedgeImageSign("Theis-I^I", n), n % 2 == 0 ? 1 : -1) << n;
        EXPECT_EQ(WedgeImageSign("Theis-II^II", n), 1) << n;
    }
}

} // namespace
} // namespace quelmora::schema
