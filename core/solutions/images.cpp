/*
 * Finds the distances from an observation well to the mirror images of a pumping well, and the
 * signs with which those images enter a sum. In a strip or layer a distance starts from an offset
 * across it, which grows with the pass n and comes in two families, A and B, and is then joined
 * with the separation along the boundaries. The signs follow from the scheme key by way of a
 * SignClass, and offset and sign must be taken for the same n. PointImageSum and
 * PointLayerImageSum bring both together for steady point sinks. The functions read the session
 * and keep no state of their own.
 */
#include "images.h"

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"
#include "imagerest.h"

#include <cmath>
#include <string>

namespace quelmora::schema {

namespace {

using funcspec::Pi;

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The size test must come first: with a longer tail the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

// first + the term `even` for each even i = 2, 4, ... <= n, then the term `odd` for each odd
// j = 3, 5, ... <= n, added one by one in single precision.
float ReflectionOffset(float first, float even, float odd, int n)
{
    float x = first;
    // For n = 5 this adds even twice (i = 2, 4) and the next loop adds odd twice (j = 3, 5).
    // StripImages::A and B give the same offsets in closed form, apart from the rounding of the
    // single-precision steps.
    for (int i = 2; i <= n; i += 2)
        x = x + even;
    for (int j = 3; j <= n; j += 2)
        x = x + odd;
    return x;
}

BoundaryPlace Boundaries(const Session& session)
{
    return PlaceOfBoundaries(session.Analysis.BoundaryPosition);
}

double Square(double v) { return v * v; }

// Angular position (degrees) and polar radius of a point at the distances d1 and d2 from the
// two sides of a wedge of angle beta (degrees).
void WedgePolar(double beta, float d1, float d2, double& alpha, double& radius)
{
    // From d1 = R sin(alpha) and d2 = R sin(beta - alpha) follows tan(alpha) = sin(beta) / (d2 /
    // d1 + cos(beta)). A right-angled wedge with d1 = d2 = 1 gives 45 degrees and a radius of
    // 1.414.
    const double b = beta * Pi / 180.0;
    alpha = 0.0;
    radius = 0.0;
    if (d1 > 0.0f)
        alpha = std::atan(std::sin(b) / (static_cast<double>(d2) / d1 + std::cos(b))) * 180.0 / Pi;
    if (alpha > 0.0)
        radius = d1 / std::sin(alpha * Pi / 180.0);
}

} // namespace

// The ratio of vertical to horizontal conductivity, by which squared horizontal distances are
// multiplied. Transmissivity is the divisor, so it stands for the horizontal conductivity here; an
// isotropic session returns 1 without reading either parameter.
float AnisotropyFactor(const Session& session)
{
    if (session.Flags.Isotropic)
        return 1.0f;
    return CheckedSingle(
        session.Params.VerticalConductivity / session.Params.Transmissivity, "AnisotropyFactor");
}

// Mirroring the well in the boundary changes the separation across it from the difference of the
// two distances to their sum, which adds 4 times their product to r^2. With r = 5 and distances 5
// and 1, 25 + 20 = 45, the same as 3^2 along and 6^2 across.
float ImageDistance(const Session& session, int p, int o)
{
    const TestData& t = session.Test;
    const double r = t.Distances(p, o);
    return CheckedSingle(
        std::sqrt(r * r + 4.0 * t.PumpBoundDist(p) * t.ObsBoundDist(o)), "ImageDistance");
}

// Removes the part across the boundary from r: r = 5 with distances 5 and 1 leaves 3. The absolute
// value keeps the root real where rounding or measured distances make r shorter than the
// difference.
float DistanceAlongBoundary(const Session& session, int p, int o)
{
    const TestData& t = session.Test;
    const double r = t.Distances(p, o);
    const double d = static_cast<double>(t.ObsBoundDist(o)) - t.PumpBoundDist(p);
    return CheckedSingle(std::sqrt(std::fabs(r * r - d * d)), "DistanceAlongBoundary");
}

// Takes the sum of the two distances as the part across, which fits wells on opposite sides of the
// boundary; DistanceAlongBoundary takes their difference.
float DistanceAlongBoundaryAlt(const Session& session, int p, int o)
{
    const TestData& t = session.Test;
    const double r = t.Distances(p, o);
    const double d = static_cast<double>(t.PumpBoundDist(p)) + t.ObsBoundDist(o);
    return CheckedSingle(std::sqrt(std::fabs(r * r - d * d)), "DistanceAlongBoundaryAlt");
}

// Family A begins with the mirror in the first boundary and then alternates between the second and
// the first. With dp = 2, dobs = 3 and w = 10 the images lie at -2, 22 and -22, so the offsets
// from the observation well are 5, 19 and 25.
float StripOffsetA(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const float dp = t.PumpBoundDist(p);
    const float dobs = t.ObsBoundDist(o);
    const float w = t.StripWidth;
    return ReflectionOffset(dp + dobs, 2.0f * (w - dobs), 2.0f * dobs, n);
}

// Family B begins with the mirror in the second boundary: the same numbers put its images at 18,
// -18 and 38, at offsets 15, 21 and 35. The increments are those of family A with their roles
// exchanged.
float StripOffsetB(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const float dp = t.PumpBoundDist(p);
    const float dobs = t.ObsBoundDist(o);
    const float w = t.StripWidth;
    return ReflectionOffset((w - dobs) + w - dp, 2.0f * dobs, 2.0f * (w - dobs), n);
}

// The strip's family A turned upright: depths below the top replace distances to the first
// boundary, and the thickness replaces the width. The first image is the one in the top.
float LayerOffsetA(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const float zp = t.PumpScreenDepth(p);
    const float zo = t.ObsScreenDepth(o);
    const float m = t.Thickness;
    return ReflectionOffset(zo + zp, 2.0f * (m - zo), 2.0f * zo, n);
}

// Starts with the image in the base, (m - zo) + (m - zp) away, and exchanges the two increments of
// LayerOffsetA.
float LayerOffsetB(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const float zp = t.PumpScreenDepth(p);
    const float zo = t.ObsScreenDepth(o);
    const float m = t.Thickness;
    return ReflectionOffset((m - zo) + m - zp, 2.0f * zo, 2.0f * (m - zo), n);
}

// Reflection across the strip leaves the separation along it unchanged, so y is the same for every
// n and only the offset grows.
double StripImageDistanceA(const Session& session, int p, int o, int n)
{
    const double y = DistanceAlongBoundary(session, p, o);
    return Checked(
        std::sqrt(y * y + Square(StripOffsetA(session, p, o, n))), "StripImageDistanceA");
}

double StripImageDistanceB(const Session& session, int p, int o, int n)
{
    const double y = DistanceAlongBoundary(session, p, o);
    return Checked(
        std::sqrt(y * y + Square(StripOffsetB(session, p, o, n))), "StripImageDistanceB");
}

// Distance to the well mirrored in a third boundary that crosses the first two: the separation
// across the strip stays a difference, while that toward the third boundary becomes a sum.
double CrossImageDistance(const Session& session, int p, int o)
{
    const TestData& t = session.Test;
    const double across = static_cast<double>(t.PumpBoundDist(p)) - t.ObsBoundDist(o);
    const double beyond = static_cast<double>(t.PumpBoundDist2(p)) + t.ObsBoundDist2(o);
    return Checked(std::sqrt(across * across + beyond * beyond), "CrossImageDistance");
}

// Joins the offset of the n-th family A image with the mirror in the third boundary, so both legs
// of the triangle belong to images and neither to the well itself.
double CrossStripImageDistanceA(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const double beyond = static_cast<double>(t.PumpBoundDist2(p)) + t.ObsBoundDist2(o);
    return Checked(std::sqrt(Square(StripOffsetA(session, p, o, n)) + beyond * beyond),
        "CrossStripImageDistanceA");
}

double CrossStripImageDistanceB(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const double beyond = static_cast<double>(t.PumpBoundDist2(p)) + t.ObsBoundDist2(o);
    return Checked(std::sqrt(Square(StripOffsetB(session, p, o, n)) + beyond * beyond),
        "CrossStripImageDistanceB");
}

int16_t WedgeImageCount(const Session& session)
{
    // A wedge of 90 degrees has 3 images and one of 60 degrees has 5. An angle of 0 gives
    // infinity, which the next test refuses; its upper limit keeps the rounded count inside
    // int16_t.
    const float count = 360.0f / session.Test.WedgeAngle - 1.0f;
    if (!std::isfinite(count) || std::fabs(count) > 32767.0f)
        throw EvaluationError("WedgeImageCount: wedge angle out of range");
    return static_cast<int16_t>(std::nearbyint(count));
}

double WedgeImageDistance(const Session& session, int p, int o, int n)
{
    const TestData& t = session.Test;
    const double beta = t.WedgeAngle;
    double alphaP = 0.0;
    double radiusP = 0.0;
    double alphaO = 0.0;
    double radiusO = 0.0;
    WedgePolar(beta, t.PumpBoundDist(p), t.PumpBoundDist2(p), alphaP, radiusP);
    WedgePolar(beta, t.ObsBoundDist(o), t.ObsBoundDist2(o), alphaO, radiusO);
    // The image's angle starts at the well's and turns by 2 (beta - alphaP) on odd passes and by 2
    // alphaP on even ones. In a 90 degree wedge, a well at 30 degrees has images at 150, 210 and
    // 330.
    double theta = alphaP;
    for (int i = 1; i <= n; i += 2)
        theta += 2.0 * (beta - alphaP);
    for (int i = 2; i <= n; i += 2)
        theta += 2.0 * alphaP;
    const double th = theta * Pi / 180.0;
    const double ao = alphaO * Pi / 180.0;
    const double dx = radiusP * std::cos(th) - radiusO * std::cos(ao);
    const double dy = radiusP * std::sin(th) - radiusO * std::sin(ao);
    return Checked(std::sqrt(dx * dx + dy * dy), "WedgeImageDistance");
}

float SpatialDistance(const Session& session, int p, int o)
{
    return SpatialDistance(session, p, o, AnisotropyFactor(session));
}

// Only the horizontal part is scaled by f, so the result is a length in the vertical scale: r = 4,
// dz = 1.5 and f = 0.25 give sqrt(2.25 + 4) = 2.5.
float SpatialDistance(const Session& session, int p, int o, float f)
{
    const TestData& t = session.Test;
    const double dz = t.VerticalOffsets(p, o);
    const double r = t.Distances(p, o);
    return CheckedSingle(std::sqrt(dz * dz + f * r * r), "SpatialDistance");
}

// The match is exact and case-sensitive; any other text, an empty one included, means no
// boundaries.
BoundaryPlace PlaceOfBoundaries(std::string_view boundaryPosition)
{
    if (boundaryPosition == "TB")
        return BoundaryPlace::TopBottom;
    if (boundaryPosition == "LR")
        return BoundaryPlace::Sides;
    return BoundaryPlace::None;
}

float PointImageDistance(const Session& session, int p, int o)
{
    return PointImageDistance(session, Boundaries(session), p, o);
}

float PointImageDistance(const Session& session, BoundaryPlace place, int p, int o)
{
    // Leaves before AnisotropyFactor is called, so conductivities that would fail its check do no
    // harm where no image is wanted.
    if (place == BoundaryPlace::None)
        return 0.0f;
    return PointImageDistance(session, place, p, o, AnisotropyFactor(session));
}

float PointImageDistance(const Session& session, int p, int o, float f)
{
    return PointImageDistance(session, Boundaries(session), p, o, f);
}

float PointImageDistance(const Session& session, BoundaryPlace place, int p, int o, float f)
{
    const TestData& t = session.Test;
    switch (place) {
    case BoundaryPlace::TopBottom: {
        const double r = t.Distances(p, o);
        // The mirror lies above the top, so the vertical separation is the sum of the two depths.
        const double z = static_cast<double>(t.ObsScreenDepth(o)) + t.PumpScreenDepth(p);
        return CheckedSingle(std::sqrt(f * r * r + z * z), "PointImageDistance");
    }
    case BoundaryPlace::Sides: {
        const double rho = SpatialDistance(session, p, o, f);
        // The step used in ImageDistance, with the added term scaled by f because it lies in the
        // horizontal plane. rho already holds the vertical offset and the scaled r^2.
        return CheckedSingle(
            std::sqrt(rho * rho + 4.0 * f * t.PumpBoundDist(p) * t.ObsBoundDist(o)),
            "PointImageDistance");
    }
    case BoundaryPlace::None:
        break;
    }
    return 0.0f;
}

namespace {

float PointLayerImageDistance(
    const Session& session, BoundaryPlace place, int p, int o, int n, float f, bool familyA)
{
    const TestData& t = session.Test;
    switch (place) {
    case BoundaryPlace::TopBottom: {
        const double r = t.Distances(p, o);
        const double z = familyA ? LayerOffsetA(session, p, o, n) : LayerOffsetB(session, p, o, n);
        return CheckedSingle(std::sqrt(f * r * r + z * z), "PointLayerImageDistance");
    }
    case BoundaryPlace::Sides: {
        const double rho = SpatialDistance(session, p, o, f);
        const double x = familyA ? StripOffsetA(session, p, o, n) : StripOffsetB(session, p, o, n);
        const double d = static_cast<double>(t.PumpBoundDist(p)) - t.ObsBoundDist(o);
        // Exchanges the well's separation across the strip, d, for the image's, x, inside the
        // scaled square. For family A at n = 1, x^2 - d^2 is 4 times the product of the two
        // distances, so the result agrees with PointImageDistance.
        return CheckedSingle(std::sqrt(rho * rho + f * (x * x - d * d)), "PointLayerImageDistance");
    }
    case BoundaryPlace::None:
        break;
    }
    return 0.0f;
}

} // namespace

float PointLayerImageDistanceA(const Session& session, int p, int o, int n)
{
    return PointLayerImageDistanceA(session, Boundaries(session), p, o, n);
}

float PointLayerImageDistanceA(const Session& session, BoundaryPlace place, int p, int o, int n)
{
    if (place == BoundaryPlace::None)
        return 0.0f;
    return PointLayerImageDistance(session, place, p, o, n, AnisotropyFactor(session), true);
}

// The caller's f takes the place of the session's anisotropy; PointLayerImageSum passes 1 to get
// plain geometric distances.
float PointLayerImageDistanceA(const Session& session, int p, int o, int n, float f)
{
    return PointLayerImageDistance(session, Boundaries(session), p, o, n, f, true);
}

float PointLayerImageDistanceB(const Session& session, int p, int o, int n)
{
    return PointLayerImageDistanceB(session, Boundaries(session), p, o, n);
}

float PointLayerImageDistanceB(const Session& session, BoundaryPlace place, int p, int o, int n)
{
    if (place == BoundaryPlace::None)
        return 0.0f;
    return PointLayerImageDistance(session, place, p, o, n, AnisotropyFactor(session), false);
}

float PointLayerImageDistanceB(const Session& session, int p, int o, int n, float f)
{
    return PointLayerImageDistance(session, Boundaries(session), p, o, n, f, false);
}

double LineImageDistanceA(const Session& session, int p, int o, int n)
{
    return LineImageDistanceA(session, Boundaries(session), p, o, n);
}

double LineImageDistanceA(const Session& session, BoundaryPlace place, int p, int o, int n)
{
    switch (place) {
    case BoundaryPlace::TopBottom:
        // Between top and base the offset alone is the distance, with no horizontal separation
        // added, unlike the point sink's distance in PointLayerImageDistance.
        return LayerOffsetA(session, p, o, n);
    case BoundaryPlace::Sides:
        return StripImageDistanceA(session, p, o, n);
    case BoundaryPlace::None:
        break;
    }
    return 0.0;
}

double LineImageDistanceB(const Session& session, int p, int o, int n)
{
    return LineImageDistanceB(session, Boundaries(session), p, o, n);
}

double LineImageDistanceB(const Session& session, BoundaryPlace place, int p, int o, int n)
{
    switch (place) {
    case BoundaryPlace::TopBottom:
        return LayerOffsetB(session, p, o, n);
    case BoundaryPlace::Sides:
        return StripImageDistanceB(session, p, o, n);
    case BoundaryPlace::None:
        break;
    }
    return 0.0;
}

// The fraction is 1 / rho + s / rhoImage over a common denominator: rho = 2, rhoImage = 4 and s =
// -1 give 2 / 8 = 0.25. The key Point-I subtracts the image, and every other key adds it.
float PointImageSum(const Session& session, int p, int o)
{
    const double rho = SpatialDistance(session, p, o, 1.0f);
    const double rhoImage = PointImageDistance(session, p, o, 1.0f);
    const double s = session.Analysis.SchemeKey == "Point-I" ? -1.0 : 1.0;
    return CheckedSingle((rhoImage + s * rho) / (rho * rhoImage), "PointImageSum");
}

namespace {

// The images of a point sink between two boundaries for its steady sum, in closed form and double
// precision: the offsets of the n-th images of both families across the layer or strip (as
// LayerOffsetA/B and StripOffsetA/B give them) and the squared distance they add to.
struct LayerImages
{
    double base = 0.0; // the squared distance without the offset across
    StripImages across;

    double A(int n) const
    {
        const double x = across.A(n);
        return std::sqrt(base + x * x);
    }
    double B(int n) const
    {
        const double x = across.B(n);
        return std::sqrt(base + x * x);
    }
};

// Collects what stays the same from pass to pass, so that SettledPointLayerSum can go through
// thousands of passes at constant cost each, where ReflectionOffset loops up to n. The caller's
// rho must be the unscaled distance, with f = 1.
LayerImages LayerImagesOf(const Session& session, BoundaryPlace place, int p, int o, double rho)
{
    const TestData& t = session.Test;
    LayerImages g;
    double near = 0.0, far = 0.0, width = 0.0;
    if (place == BoundaryPlace::TopBottom) {
        const double r = t.Distances(p, o);
        g.base = r * r;
        near = t.PumpScreenDepth(p);
        far = t.ObsScreenDepth(o);
        width = t.Thickness;
    } else {
        near = t.PumpBoundDist(p);
        far = t.ObsBoundDist(o);
        width = t.StripWidth;
        // Removing the separation across the strip from rho^2 leaves the squares along it and in
        // depth, which all images share: rho = 5 with 3 across leaves 16.
        g.base = rho * rho - (near - far) * (near - far);
    }
    g.across = ImagesAcross(near, far, width);
    return g;
}

// The steady sum carried on until its rest is negligible. Cut after a pass, the sum misses the
// image pairs whose partners lie beyond it, and its rest falls only as 1 / n; the images taken a
// period of signs at a time (2 passes between constant heads, 4 in the mixed strip), family A a
// pass later than family B as its offsets lag by one width, hold no charge and no moment, and
// the rest after m periods falls as 1 / m^2, about m G(m) / 2 with G(m) the m-th period's sum.
double SettledPointLayerSum(
    const std::string& key, const LayerImages& g, SignClass signs, double rho)
{
    const int period = signs == SignClass::ConstantHead ? 2 : 4;
    const auto term = [&](int n, bool familyA) {
        const ImageSignPair s = ImageSigns(signs, n);
        return familyA ? s.s1 / g.A(n) : s.s2 / g.B(n);
    };
    // Pass 1 of family A goes in with the well itself, because the groups below take family A from
    // pass 2 on.
    double sum = 1.0 / rho + term(1, true);
    int settled = 0;
    for (int m = 1; period * m + 1 <= MostReflections; ++m) {
        // With period 2 the first group holds passes 2 and 3 of family A and 1 and 2 of family B.
        // The signs within each family's share of a group add up to 0, which is what makes the
        // rest shrink quickly; moving either range would lose this.
        double group = 0.0;
        for (int n = period * (m - 1) + 2; n <= period * m + 1; ++n)
            group += term(n, true);
        for (int n = period * (m - 1) + 1; n <= period * m; ++n)
            group += term(n, false);
        sum += group;
        // Two periods in a row, so that a group that happens to be small ends nothing.
        settled = std::fabs(group) * m <= ImageRestTolerance * std::fabs(sum) ? settled + 1 : 0;
        if (settled == 2)
            return Checked(sum, "PointLayerImageSum");
    }
    throw SteadySumRefused(key + ": the steady image sum does not settle within "
            + std::to_string(MostReflections) + " reflections at this well",
        key + ": установившаяся сумма отражений у этой скважины не сходится за "
            + std::to_string(MostReflections) + " отражений");
}

} // namespace

// Computes the sum twice: once with the test's number of reflections in single-precision
// distances, once carried on by SettledPointLayerSum. The first is returned where the two agree
// within the tolerance, so a count that suffices keeps its value. SteadySumRefused leaves here
// where no steady value can be given.
float PointLayerImageSum(const Session& session, int p, int o)
{
    const std::string& key = session.Analysis.SchemeKey;
    const SignClass signs = StripSignClass(key);
    // Every image of a point sink between two no-flow boundaries adds to the sum, which grows
    // with the count for ever: there is no steady drawdown to read.
    if (signs == SignClass::NoFlow)
        throw SteadySumRefused(key
                + ": between two no-flow boundaries the image sum of a point sink has no steady "
                  "value (it grows with every reflection)",
            key
                + ": между двумя непроницаемыми границами сумма отражений точечного стока не "
                  "имеет установившегося значения (растет с каждым отражением)");
    const double rho = SpatialDistance(session, p, o, 1.0f);
    double sum = Checked(1.0 / rho, "PointLayerImageSum");
    const int count = session.Test.ReflectionCount;
    for (int n = 1; n <= count; ++n) {
        const double rhoA = PointLayerImageDistanceA(session, p, o, n, 1.0f);
        const double rhoB = PointLayerImageDistanceB(session, p, o, n, 1.0f);
        // The pair of this pass hides the outer signs, the SignClass that SettledPointLayerSum
        // needs after the loop.
        const ImageSignPair signs = ImageSigns(session, n);
        sum += Checked(signs.s1 / rhoA + signs.s2 / rhoB, "PointLayerImageSum");
    }
    const BoundaryPlace place = Boundaries(session);
    // LayerImagesOf takes every place other than TopBottom for a strip, so None has to leave
    // before it.
    if (place == BoundaryPlace::None)
        return CheckedSingle(sum, "PointLayerImageSum");
    // The sum the count cuts is kept where the images it leaves out are negligible; elsewhere
    // the sum is carried on.
    const double settled
        = SettledPointLayerSum(key, LayerImagesOf(session, place, p, o, rho), signs, rho);
    if (std::fabs(settled - sum) <= ImageRestTolerance * std::fabs(settled))
        return CheckedSingle(sum, "PointLayerImageSum");
    return CheckedSingle(settled, "PointLayerImageSum");
}

// The order of the tests matters, as the first match wins. Theis-I-II-II ends like a no-flow pair
// and is excepted by name, so it falls to Mixed along with every key that matches nothing.
SignClass StripSignClass(std::string_view key)
{
    if (StartsWith(key, "Theis-I-I-") || EndsWith(key, "(I-I)") || EndsWith(key, "-I-I"))
        return SignClass::ConstantHead;
    if ((EndsWith(key, "-II-II") && key != "Theis-I-II-II") || StartsWith(key, "Theis-II-II-")
        || EndsWith(key, "(II-II)"))
        return SignClass::NoFlow;
    return SignClass::Mixed;
}

ImageSignPair ImageSigns(SignClass signs, int n)
{
    const bool even = n % 2 == 0;
    if (signs == SignClass::ConstantHead) {
        const int16_t s = even ? 1 : -1;
        return { s, s };
    }
    if (signs == SignClass::NoFlow)
        return { 1, 1 };
    // Mixed: (-1)^(n / 2) for even n; (-1)^((n + 1) / 2) and (-1)^((n + 3) / 2) for odd n.
    auto power = [](int e) -> int16_t { return e % 2 == 0 ? 1 : -1; };
    if (even)
        return { power(n / 2), power(n / 2) };
    // For n = 1 to 4 family A has the signs -, -, +, + and family B +, -, -, +, after which they
    // repeat. The opposite signs at n = 1 come from the first boundary holding the head and the
    // second letting no flow through.
    return { power((n + 1) / 2), power((n + 3) / 2) };
}

ImageSignPair ImageSigns(std::string_view key, int n) { return ImageSigns(StripSignClass(key), n); }

// Classes the key again on every call; a loop over many passes can call StripSignClass once and
// use the SignClass overload, as SettledPointLayerSum does.
ImageSignPair ImageSigns(const Session& session, int n)
{
    return ImageSigns(session.Analysis.SchemeKey, n);
}

// Reads the two sides of the wedge from the end of the key; a key ending in I^II matches neither
// test and is Mixed.
SignClass WedgeSignClass(std::string_view key)
{
    if (EndsWith(key, "I^I"))
        return SignClass::ConstantHead;
    if (EndsWith(key, "II^II"))
        return SignClass::NoFlow;
    return SignClass::Mixed;
}

int16_t WedgeImageSign(SignClass signs, int n)
{
    if (signs == SignClass::ConstantHead)
        return n % 2 == 0 ? 1 : -1;
    if (signs == SignClass::NoFlow)
        return 1;
    if (n <= 1)
        return 1;
    // An odd pass shares the sign of the even pass before it, so in the mixed wedge the signs run
    // +, -, -, +, +, -, - for n = 1 to 7.
    const int c = n % 2 != 0 ? n - 1 : n;
    return (c / 2) % 2 == 0 ? 1 : -1;
}

int16_t WedgeImageSign(std::string_view key, int n)
{
    return WedgeImageSign(WedgeSignClass(key), n);
}

int16_t WedgeImageSign(const Session& session, int n)
{
    return WedgeImageSign(session.Analysis.SchemeKey, n);
}

} // namespace quelmora::schema
