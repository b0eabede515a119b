// A partially penetrating well treated as a uniform line sink along its screen (Hantush 1961):
// unbounded, with one plane boundary, between two parallel boundaries (the top and bottom of the
// layer, "TB", or two vertical sides, "LR"), and in a layer closed at top and bottom that one or
// two parallel vertical boundaries bound laterally. The closed layer is solved by the layer
// series of the line sink or by the Laplace-domain solutions of the partially penetrating well.
// Image wells pump with -1 across a constant-head ("I") and +1 across a no-flow ("II") boundary.

#include "checked.h"
#include "dorv2.h"
#include "dorv3.h"
#include "func2.h"
#include "imagerest.h"
#include "images.h"
#include "schemefamilies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quelmora::schema {

namespace {

// Beyond this argument of the real well the images of a line-sink strip are negligible; the
// "LR" loop also ends when both images of a pass lie beyond it.
constexpr float FarLineArgument = 12.0f;

// A closed-layer image pass whose two raw terms both fall below this ends the lateral loop.
constexpr double NegligibleLayerTerm = 1e-7;

// What every branch reads of one call.
struct LineCall
{
    Session& session;
    int16_t i; // pumping well
    int16_t o; // observation well
    float X; // time argument
    float f; // anisotropy factor
    const ResolvedScheme& scheme;
};

// LS(u, d, h): the line sink of the variant with argument u, horizontal distance d and vertical
// co-ordinate h of the observation point or of an image.
double LS(const LineCall& c, float u, float d, float h)
{
    return func2::LineSinkDrawdown(c.session, c.i, c.o, u, d, h);
}

// (rho f)^2 / X rounded to single.
float StretchedArgument(const LineCall& c, double rho)
{
    const double rf = rho * c.f;
    return CheckedSingle(rf * rf / c.X, "Line");
}

// LL(rho^2 / X, rho f, k) / m: the closed-layer line sink at the distance rho (the argument is
// formed without f), divided by the thickness.
double LayerTerm(const LineCall& c, double rho, int16_t k)
{
    return func2::LayerLineSinkDrawdown(c.session, c.i, c.o, CheckedSingle(rho * rho / c.X, "Line"),
        CheckedSingle(rho * c.f, "Line"), k);
}

// D2((X / 4) / rho^2, rho): the Laplace-domain partially penetrating well at the distance rho.
double LaplaceTerm(const LineCall& c, double rho)
{
    return dorv2::Dorv2Drawdown(c.session, c.i, c.o,
        CheckedSingle(static_cast<double>(c.X) / 4.0 / (rho * rho), "Line"),
        CheckedSingle(rho, "Line"));
}

double PerThickness(double value, const Session& session)
{
    return Checked(value / session.Test.Thickness, "Line");
}

bool OneBoundary(const LineCall& c)
{
    Session& session = c.session;
    Evaluation& e = session.Eval;
    const double s = c.scheme.constantHeadImage ? -1.0 : 1.0;
    const double r = e.EvalDistance;
    const float rf = CheckedSingle(r * c.f, "Line");
    e.EvalResult = LS(c, StretchedArgument(c, r), rf, e.EvalVerticalOffset);
    if (c.scheme.place == BoundaryPlace::TopBottom) {
        const float h = session.Test.ObsScreenDepth(c.o) + session.Test.PumpScreenDepth(c.i);
        e.EvalResult = e.EvalResult + s * LS(c, StretchedArgument(c, r), rf, h);
    } else if (c.scheme.place == BoundaryPlace::Sides) {
        const double image = ImageDistance(session, c.i, c.o);
        e.EvalResult = e.EvalResult
            + s
                * LS(c, StretchedArgument(c, image), CheckedSingle(image * c.f, "Line"),
                    e.EvalVerticalOffset);
    }
    return true;
}

// "Line-II-II" in a layer closed at top and bottom, by the method of the variant (1 to 7).
bool ClosedLayer(const LineCall& c)
{
    Session& session = c.session;
    Evaluation& e = session.Eval;
    const double r = e.EvalDistance;
    switch (c.scheme.variant) {
    case 1:
    case 2:
        e.EvalResult
            = PerThickness(LayerTerm(c, r, static_cast<int16_t>(c.scheme.variant)), session);
        return true;
    case 3:
    case 4:
        e.EvalResult = PerThickness(LaplaceTerm(c, r), session);
        return true;
    case 5:
    case 6:
    case 7:
        e.EvalResult = dorv3::Dorv3Drawdown(session, c.i, c.o, c.X, e.EvalDistance);
        return true;
    default:
        return false;
    }
}

// The line sink of a piezometer (variant 0) is the point kernel g(z) = 2 erfc(R / sqrt X) / R,
// R = sqrt(d^2 + z^2), averaged over the screen; an image whose screen lies z from the
// observation point at its nearest adds at most g(z). G(x) bounds the integral of erfc(t) / t
// from x on: erfc falls, so below 1 it is at most erfc(x) ln(1 / x) plus G(1), and from 1 on at
// most the integral of erfc itself over x.
double ErfcOverArgumentTail(double x)
{
    const auto fromOne = [](double y) {
        return (std::exp(-y * y) / std::sqrt(std::numbers::pi) - y * std::erfc(y)) / y;
    };
    if (x >= 1.0)
        return fromOne(x);
    if (!(x > 0.0))
        return HUGE_VAL;
    return std::erfc(x) * std::log(1.0 / x) + fromOne(1.0);
}

// A bound on what the images in the top and bottom add from pass n on, each taken as large as
// it may be. The images of one family lie 2 m apart every other pass, so that the images of a
// family and parity whose first screen lies a from the observation point add at most g(a) and
// 1 / 2m times the integral of g from a on (the integral test of a falling term); that integral
// is at most (d - a) g(a) up to d and 2 G(b / sqrt X) from b = max(a, d) on, where R >= z.
// Infinite where the geometry gives no bound (an image screen that reaches the observation
// point's level, no thickness).
class VerticalImageTail
{
public:
    VerticalImageTail(const LineCall& c, float d)
        : m_d(d)
        , m_root(std::sqrt(static_cast<double>(c.X)))
        , m_halfScreen(c.session.Test.PumpScreenLength(c.i) / 2.0)
        , m_m(c.session.Test.Thickness)
    {
        const TestData& t = c.session.Test;
        m_images = ImagesAcross(t.PumpScreenDepth(c.i), t.ObsScreenDepth(c.o), m_m);
    }

    double operator()(int n) const
    {
        if (!(m_m > 0.0) || !(m_d > 0.0))
            return HUGE_VAL;
        double tail = 0.0;
        for (int k = n; k <= n + 1; ++k)
            for (const double offset : { m_images.A(k), m_images.B(k) }) {
                const double a = offset - m_halfScreen;
                if (!(a >= 0.0))
                    return HUGE_VAL;
                const double beyond = std::max(a, m_d);
                const double integral
                    = (beyond - a) * Kernel(a) + 2.0 * ErfcOverArgumentTail(beyond / m_root);
                tail += Kernel(a) + integral / (2.0 * m_m);
            }
        return tail;
    }

    // Pass n of the rest: the loop's own pass `exact` where an image screen lies within twice its
    // length of the observation point's level; beyond that the screen average of g by the
    // 8-point Gauss-Legendre rule, exact there to about 1e-14 (g is smooth over the screen) at a
    // small part of the cost of the line sink's quadratures. A pass is the same whatever the
    // count, so that the count a rest names is served by the same rest.
    template <typename Exact> double Pass(int n, SignClass signs, Exact exact) const
    {
        const double a = m_images.A(n);
        const double b = m_images.B(n);
        const double screen = 2.0 * m_halfScreen;
        if (!(screen > 0.0) || !(std::min(a, b) - m_halfScreen >= 2.0 * screen)) {
            const auto p = exact(n);
            return p.first + p.second;
        }
        const ImageSignPair s = ImageSigns(signs, n);
        return s.s1 * ScreenAverage(a) + s.s2 * ScreenAverage(b);
    }

private:
    double ScreenAverage(double h) const
    {
        static constexpr double Nodes[]
            = { 0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363 };
        static constexpr double Weights[]
            = { 0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763 };
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += Weights[k]
                * (Kernel(h - Nodes[k] * m_halfScreen) + Kernel(h + Nodes[k] * m_halfScreen));
        return sum / 2.0;
    }

    double Kernel(double z) const
    {
        const double R = std::hypot(m_d, z);
        return 2.0 * std::erfc(R / m_root) / R;
    }

    double m_d;
    double m_root;
    double m_halfScreen;
    double m_m;
    StripImages m_images; // offsets across the layer
};

// The images in the top and bottom have no stop rule of their own: between two no-flow planes
// every image within reach of sqrt X adds to the sum, and late in the test the number of
// reflections leaves out images that count (in a layer 10 m thick 20 reflections lose a fifth
// of the drawdown after 13 days). The sum `cut` is a value only where what they leave out is
// negligible beside it, or beside the well's own line sink `own` where the images cancel it.
// Where the bound of the rest already says so the point is served as it is; otherwise the
// passes beyond are summed until the bound of what is left falls to a hundredth of the
// tolerance of the well's own term.
template <typename Pass>
void RequireCompleteVerticalSum(
    const LineCall& c, int count, double cut, double own, float d, Pass pass)
{
    if (count < 1)
        return;
    const VerticalImageTail tail(c, d);
    const double first = tail(count + 1);
    if (NegligibleRest(first, std::max(0.0, std::fabs(cut) - first), ImageRestTolerance, own))
        return;
    const std::string& key = c.session.Analysis.SchemeKey;
    const double negligible = 1e-2 * ImageRestTolerance * own;
    if (!(tail(LastPassOfTheRest(count) + 1) <= negligible))
        TooFewReflections(key, count, 0);
    RequireNegligibleRest(
        key, count, cut,
        [&](int n) -> std::optional<double> {
            if (tail(n) <= negligible)
                return std::nullopt;
            return tail.Pass(n, c.scheme.stripSigns, pass);
        },
        CutSum::ImageSum, own);
}

[[noreturn]] void ScreenedFormTakesNoLayerImages(const std::string& key, int variant)
{
    const std::string v = std::to_string(variant);
    throw EvaluationError(key + " variant " + v
            + ": the line sink of this variant takes no depth of an image, so the images in the "
              "top and bottom of the layer cannot be summed",
        key + ", вариант " + v
            + ": линейный сток этого варианта не учитывает глубину отражения, поэтому отражения "
              "от кровли и подошвы пласта не суммируются");
}

bool Strip(const LineCall& c)
{
    Session& session = c.session;
    if (c.scheme.closedLayer && c.scheme.variant != 0)
        return ClosedLayer(c);

    Evaluation& e = session.Eval;
    const double r = e.EvalDistance;
    const float z = e.EvalVerticalOffset;
    const float u = StretchedArgument(c, r);
    const float rf = CheckedSingle(r * c.f, "Line");
    e.EvalResult = LS(c, u, rf, z);
    if (u > FarLineArgument)
        return true;
    const bool tb = c.scheme.place == BoundaryPlace::TopBottom;
    const bool lr = c.scheme.place == BoundaryPlace::Sides;
    const int count = session.Test.ReflectionCount;
    // The screened forms (variants 1 and 2) take no depth of an image: every image in the top
    // and bottom would add the real well's own term again, a sum that grows or swings with the
    // number of reflections and never settles.
    if (tb && count >= 1 && (c.scheme.variant == 1 || c.scheme.variant == 2))
        ScreenedFormTakesNoLayerImages(session.Analysis.SchemeKey, c.scheme.variant);
    const double own = e.EvalResult;
    // Pass n of the side images (the signed terms of both), or nothing where both lie too far
    // to count.
    const auto sidePass = [&](int n) -> std::optional<std::pair<double, double>> {
        const double rho1 = LineImageDistanceA(session, c.scheme.place, c.i, c.o, n);
        const double rho2 = LineImageDistanceB(session, c.scheme.place, c.i, c.o, n);
        const float u1 = StretchedArgument(c, rho1);
        const float u2 = StretchedArgument(c, rho2);
        if (u1 > FarLineArgument && u2 > FarLineArgument)
            return std::nullopt;
        const ImageSignPair s = ImageSigns(c.scheme.stripSigns, n);
        return std::pair { s.s1 * LS(c, u1, CheckedSingle(rho1 * c.f, "Line"), z),
            s.s2 * LS(c, u2, CheckedSingle(rho2 * c.f, "Line"), z) };
    };
    // Pass n of the images in the top and bottom (the signed terms of both): rho1 and rho2 are
    // their vertical co-ordinates.
    const auto verticalPass = [&](int n) {
        const double rho1 = LineImageDistanceA(session, c.scheme.place, c.i, c.o, n);
        const double rho2 = LineImageDistanceB(session, c.scheme.place, c.i, c.o, n);
        const ImageSignPair s = ImageSigns(c.scheme.stripSigns, n);
        return std::pair { s.s1 * LS(c, u, rf, CheckedSingle(rho1, "Line")),
            s.s2 * LS(c, u, rf, CheckedSingle(rho2, "Line")) };
    };
    for (int n = 1; n <= count; ++n) {
        if (tb) {
            const auto pass = verticalPass(n);
            e.EvalResult = e.EvalResult + pass.first + pass.second;
        } else if (lr) {
            const auto pass = sidePass(n);
            if (!pass)
                return true;
            e.EvalResult = e.EvalResult + pass->first + pass->second;
        }
    }
    // The side images the number of reflections left out must not count (beside the sum, or
    // beside the well's own line sink where the images cancel it).
    if (lr)
        RequireNegligibleRest(
            session.Analysis.SchemeKey, count, e.EvalResult,
            [&](int n) -> std::optional<double> {
                const auto pass = sidePass(n);
                if (!pass)
                    return std::nullopt;
                return pass->first + pass->second;
            },
            CutSum::ImageSum, std::fabs(own));
    // Only the piezometer's line sink (variant 0) reads the image's co-ordinate; the others give
    // every image the real well's term.
    if (tb && session.Analysis.SchemeVariant == 0)
        RequireCompleteVerticalSum(c, count, e.EvalResult, std::fabs(own), rf, verticalPass);
    return true;
}

// A closed layer with one vertical boundary: "Line-II-II-(I)", "Line-II-II-(II)".
bool LayerOneBoundary(const LineCall& c)
{
    Session& session = c.session;
    Evaluation& e = session.Eval;
    const double s = c.scheme.constantHeadImage ? -1.0 : 1.0;
    const double r = e.EvalDistance;
    const double image = ImageDistance(session, c.i, c.o);
    const int variant = c.scheme.variant;
    switch (variant) {
    case 0:
    case 1: {
        const auto k = static_cast<int16_t>(variant + 1);
        e.EvalResult = PerThickness(LayerTerm(c, r, k), session)
            + s * PerThickness(LayerTerm(c, image, k), session);
        return true;
    }
    case 2:
    case 3:
        e.EvalResult = PerThickness(LaplaceTerm(c, r), session)
            + s * PerThickness(LaplaceTerm(c, image), session);
        return true;
    default:
        return false;
    }
}

// A closed layer in a strip: "Line-II-II-(I-I)", "Line-II-II-(II-II)", "Line-II-II-(I-II)".
bool LayerStrip(const LineCall& c)
{
    Session& session = c.session;
    Evaluation& e = session.Eval;
    const int variant = c.scheme.variant;
    if (variant < 0 || variant > 3)
        return false;
    const bool series = variant <= 1;
    const auto k = static_cast<int16_t>(variant + 1);
    const auto term
        = [&](double rho) { return series ? LayerTerm(c, rho, k) : LaplaceTerm(c, rho); };
    e.EvalResult = PerThickness(term(e.EvalDistance), session);
    const double own = e.EvalResult;
    // The raw terms end the sum, before sign and thickness; a value that is not a number counts
    // as negligible. Images the number of reflections leaves out must not count (beside the sum,
    // or beside the well's own line sink where the images cancel it).
    SumImagePasses(session.Analysis.SchemeKey, session.Test.ReflectionCount, e.EvalResult,
        std::fabs(own), [&](int n) {
            const double v1 = term(StripImageDistanceA(session, c.i, c.o, n));
            const double v2 = term(StripImageDistanceB(session, c.i, c.o, n));
            const ImageSignPair s = ImageSigns(c.scheme.stripSigns, n);
            return ImagePass { s.s1 * PerThickness(v1, session), s.s2 * PerThickness(v2, session),
                !(v1 >= NegligibleLayerTerm) && !(v2 >= NegligibleLayerTerm) };
        });
    return true;
}

} // namespace

bool LineSinkSolution(Session& session, const SchemeCall& call)
{
    const LineCall c { session, session.Eval.EvalPumpWell, static_cast<int16_t>(call.o), call.X,
        call.f, call.scheme };
    switch (call.scheme.family) {
    case SchemeFamily::Line: {
        Evaluation& e = session.Eval;
        const double r = e.EvalDistance;
        e.EvalResult = LS(
            c, StretchedArgument(c, r), CheckedSingle(r * call.f, "Line"), e.EvalVerticalOffset);
        return true;
    }
    case SchemeFamily::LineOneBoundary:
        return OneBoundary(c);
    case SchemeFamily::LineStrip:
        return Strip(c);
    case SchemeFamily::LineStripLayer:
        return LayerOneBoundary(c);
    case SchemeFamily::LineStripLayerStrip:
        return LayerStrip(c);
    default:
        return false;
    }
}

} // namespace quelmora::schema
