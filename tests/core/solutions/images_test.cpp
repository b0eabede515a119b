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
    s.Test.VerticalOffsets(1, 1) = 4.0f;
    // The whole steady sum (3 reflections leave out images that count): the sink 8 m and the
    // point 12 m below the constant-head top of a layer 20 m thick on a no-flow bottom, 50 m
    // apart horizontally (the isotropic distance). Images of a period of 80 m: + at 8, - at -8,
    // + at 32 and - at 48 (mirrored in the bottom), summed period by period out to 4E5 m on
    // both sides.
    double expected = 0.0;
    for (int k = -5000; k <= 5000; ++k)
        for (const auto& [z, sign] :
            { std::pair { 8.0, 1 }, { -8.0, -1 }, { 32.0, 1 }, { 48.0, -1 } })
            expected += sign / std::hypot(50.0, 12.0 - (z + 80.0 * k));
    const float anisotropic = PointLayerImageSum(s, 1, 1);
    EXPECT_NEAR(anisotropic, expected, 1e-5 * std::fabs(expected));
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

// The steady sum of a point sink between two boundaries, 20 reflections in the test, against the
// layer's eigenfunction series (tools/refvalues/steady_layer_values.py): cut at the count, the
// sum would be 6.5 % high 50 m from the well in a strip 100 m wide and 17 times the value 200 m
// away; it is carried on to within 1e-5.
TEST(PointLayerSums, SettledSumsAgainstTheEigenfunctionSeries)
{
    const struct
    {
        const char* key;
        const char* place;
        float width, near, far, r, dz;
        double sum;
    } rows[] = {
        { "Point-I-I", "LR", 100, 30, 60, 50, 0, 7.526073435546354e-3 },
        { "Point-I-I", "LR", 100, 30, 60, 200, 0, 3.0423024143119172e-5 },
        { "Point-I-I", "LR", 100, 30, 60, 50, 7, 7.3684203669218737e-3 },
        { "Point-I-II", "LR", 100, 30, 60, 50, 0, 1.1614237714915402e-2 },
        { "Point-I-II", "LR", 100, 30, 60, 200, 0, 4.5205679412941681e-4 },
        { "Point-I-I", "TB", 20, 6, 14, 5, 8, 4.1753445338370695e-2 },
        { "Point-I-I", "TB", 20, 6, 14, 30, 8, 6.5681744053285402e-4 },
        { "Point-I-II", "TB", 20, 6, 14, 5, 8, 6.9904009021971796e-2 },
        { "Point-I-II", "TB", 20, 6, 14, 30, 8, 5.973263903535592e-3 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.place + " r " + std::to_string(row.r));
        Session s = TheorySession();
        s.Analysis.SchemeKey = row.key;
        s.Analysis.BoundaryPosition = row.place;
        s.Test.ReflectionCount = 20;
        TestData& t = s.Test;
        t.Distances(1, 1) = row.r;
        t.VerticalOffsets(1, 1) = row.dz;
        if (std::string(row.place) == "LR") {
            t.StripWidth = row.width;
            t.PumpBoundDist(1) = row.near;
            t.ObsBoundDist(1) = row.far;
        } else {
            t.Thickness = row.width;
            t.PumpScreenDepth(1) = row.near;
            t.ObsScreenDepth(1) = row.far;
        }
        EXPECT_NEAR(PointLayerImageSum(s, 1, 1), row.sum, 1e-5 * row.sum);
    }
}

// A count whose cut sum misses the whole one by more than 1e-5 (and by no more than 1e-3, where
// it would pass for a value) does not keep it: the sum is carried on. The counts are those whose
// cut, added up here, misses the eigenfunction series by that much.
TEST(PointLayerSums, CutsThatMissByMoreThanTheToleranceAreCarriedOn)
{
    const struct
    {
        const char* key;
        const char* place;
        float width, near, far, r, dz;
        double sum;
    } rows[] = {
        { "Point-I-I", "LR", 100, 30, 60, 50, 0, 7.526073435546354e-3 },
        { "Point-I-II", "LR", 100, 30, 60, 50, 0, 1.1614237714915402e-2 },
        { "Point-I-I", "TB", 20, 6, 14, 5, 8, 4.1753445338370695e-2 },
        { "Point-I-II", "TB", 20, 6, 14, 5, 8, 6.9904009021971796e-2 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.place + " r " + std::to_string(row.r));
        Session s = TheorySession();
        s.Analysis.SchemeKey = row.key;
        s.Analysis.BoundaryPosition = row.place;
        TestData& t = s.Test;
        t.Distances(1, 1) = row.r;
        t.VerticalOffsets(1, 1) = row.dz;
        if (std::string(row.place) == "LR") {
            t.StripWidth = row.width;
            t.PumpBoundDist(1) = row.near;
            t.ObsBoundDist(1) = row.far;
        } else {
            t.Thickness = row.width;
            t.PumpScreenDepth(1) = row.near;
            t.ObsScreenDepth(1) = row.far;
        }
        double cut = 1.0 / SpatialDistance(s, 1, 1, 1.0f);
        int judged = 0;
        for (int n = 1; n <= 3000 && judged < 12; ++n) {
            const ImageSignPair signs = ImageSigns(row.key, n);
            cut += signs.s1 / static_cast<double>(PointLayerImageDistanceA(s, 1, 1, n, 1.0f))
                + signs.s2 / static_cast<double>(PointLayerImageDistanceB(s, 1, 1, n, 1.0f));
            const double miss = std::fabs(cut / row.sum - 1.0);
            if (miss < 3e-5 || miss > 1e-3)
                continue;
            ++judged;
            t.ReflectionCount = static_cast<int16_t>(n);
            EXPECT_NEAR(PointLayerImageSum(s, 1, 1), row.sum, 1e-5 * row.sum) << n;
        }
        EXPECT_GT(judged, 0);
    }
}

// A sum the count serves (200 reflections, the observation point 1 cm from the sink, whose own
// term outweighs their rest) is the cut sum as it was; between two no-flow boundaries the sum has
// no steady value, and a well many widths along a strip between constant heads (a nil steady
// drawdown) does not settle within the reflections the test can hold: both are refused with the
// reason, in both languages.
TEST(PointLayerSums, ServedSumsStayAndTheOthersAreRefusedByName)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = "Point-I-I";
    s.Analysis.BoundaryPosition = "TB";
    s.Test.ReflectionCount = 200;
    s.Test.Distances(1, 1) = 0.01f;
    s.Test.VerticalOffsets(1, 1) = 0.0f;
    double cut = 1.0 / SpatialDistance(s, 1, 1, 1.0f);
    for (int n = 1; n <= 200; ++n) {
        const ImageSignPair signs = ImageSigns("Point-I-I", n);
        cut += signs.s1 / static_cast<double>(PointLayerImageDistanceA(s, 1, 1, n, 1.0f))
            + signs.s2 / static_cast<double>(PointLayerImageDistanceB(s, 1, 1, n, 1.0f));
    }
    EXPECT_EQ(PointLayerImageSum(s, 1, 1), static_cast<float>(cut));

    using Texts = std::pair<std::string, std::string>;
    const auto refusal = [](Session& session) -> Texts {
        try {
            PointLayerImageSum(session, 1, 1);
        } catch (const SteadySumRefused& e) {
            return { e.Message(true), e.Message(false) };
        }
        return {};
    };
    for (const char* place : { "TB", "LR" }) {
        s.Analysis.SchemeKey = "Point-II-II";
        s.Analysis.BoundaryPosition = place;
        EXPECT_EQ(refusal(s),
            Texts(
                "Point-II-II: between two no-flow boundaries the image sum of a point sink has no "
                "steady value (it grows with every reflection)",
                "Point-II-II: между двумя непроницаемыми границами сумма отражений точечного "
                "стока не имеет установившегося значения (растет с каждым отражением)"));
    }
    s.Analysis.SchemeKey = "Point-I-I";
    s.Analysis.BoundaryPosition = "LR";
    s.Test.StripWidth = 100.0f;
    s.Test.PumpBoundDist(1) = 30.0f;
    s.Test.ObsBoundDist(1) = 60.0f;
    s.Test.Distances(1, 1) = 1000.0f;
    EXPECT_EQ(refusal(s),
        Texts(
            "Point-I-I: the steady image sum does not settle within 9999 reflections at this well",
            "Point-I-I: установившаяся сумма отражений у этой скважины не сходится за 9999 "
            "отражений"));
}

} // namespace
} // namespace quelmora::schema
