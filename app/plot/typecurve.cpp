/*
 * Computes a type curve, lg of a dimensionless or rate-weighted sum over an evenly spaced x, and
 * shifts a finished curve into line segments for drawing. MakeTypeCurve turns the scheme key into
 * a family and fills one Setup, which the workers then only read. For each grid point Evaluate
 * forms the sum, JudgeStripRest tests what the image count leaves out, and the logarithm is
 * stored. Cuts are kept per point and handled by EndAtTheFirstCut once all workers are done.
 * Points count from 1 in X and Y; element 0 is unused.
 */
#include "app/plot/typecurve.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/func2.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/integral.h"
#include "core/solutions/integrands.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace quelmora::typecurve {

namespace {

using funcspec::Erfc;
using funcspec::WellFunction;
using schema::ImageSigns;

// Compared exactly with PlotName. On this plot x is not tied to a selected well, so families that
// need well distances give no curve there.
constexpr std::string_view RadialPlot = "lg(s) - lg(r)";

bool Is(std::string_view key, std::initializer_list<std::string_view> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Keys of one family share a branch of Evaluate and differ mainly in the signs and places of their
// images, which Setup carries.
enum class Family : uint8_t {
    None,
    Theis,
    TheisImage,
    TheisStrip,
    TheisWedge,
    TheisCross,
    Point,
    PointImage,
    PointLayer,
    Line,
    LineImage,
    LineLayer,
    Leaky,
};

// Whole keys are compared, so "Theis-I" does not catch "Theis-I-I". A key outside the table gives
// None, whose sum stays 0.
Family FamilyOf(std::string_view key)
{
    if (key == "Theis" || key == "Unconf")
        return Family::Theis;
    if (Is(key, { "Theis-I", "Theis-II" }))
        return Family::TheisImage;
    if (Is(key, { "Theis-I-I", "Theis-II-II", "Theis-I-II" }))
        return Family::TheisStrip;
    if (Is(key, { "Theis-I^I", "Theis-II^II", "Theis-I^II" }))
        return Family::TheisWedge;
    if (Is(key,
            { "Theis-I-I-I", "Theis-I-I-II", "Theis-I-II-I", "Theis-I-II-II", "Theis-II-II-I",
                "Theis-II-II-II" }))
        return Family::TheisCross;
    if (key == "Point")
        return Family::Point;
    if (Is(key, { "Point-I", "Point-II" }))
        return Family::PointImage;
    if (Is(key, { "Point-I-I", "Point-II-II", "Point-I-II" }))
        return Family::PointLayer;
    if (key == "Line")
        return Family::Line;
    if (Is(key, { "Line-I", "Line-II" }))
        return Family::LineImage;
    if (Is(key, { "Line-I-I", "Line-II-II", "Line-I-II" }))
        return Family::LineLayer;
    if (key == "Leaky")
        return Family::Leaky;
    return Family::None;
}

// Everything a point's sum needs that does not depend on the point.
struct Setup
{
    // Borrowed, not owned: the session must outlive the Setup and stay unchanged while workers
    // read it.
    const Session* S = nullptr;
    Family F = Family::None;
    bool Radial = false;
    bool Superposed = false;
    bool PointSource = false;
    // The selected observation well, counted from 1; 0 on the radial plot, where the distances
    // below also keep their 0.
    int W = 0;
    float Sign = 1.0f; // image sign s
    double R1 = 0.0;
    double Rho1 = 0.0;
    // Image distance over real distance: squared for the Theis and Line keys, whose argument grows
    // with the square of distance, and unsquared for the Point keys.
    double Q = 0.0;
    float RB = 0.0f;
    schema::BoundaryPlace Place = schema::BoundaryPlace::None;
    schema::SignClass Signs = schema::SignClass::Mixed;
    int N = 0;
    // The images of each summed pumping well beyond the number of reflections (the strip
    // families), and the sign of the mirrors in a third boundary.
    std::vector<schema::StripImages> Beyond;
    double Third = 0.0;
    // The images of a point sink in a layer or between two sides beyond it: their squared
    // distance is Base + Scale (x^2 - Shift), x their offset across.
    schema::StripImages Layer;
    double Base = 0.0, Scale = 1.0, Shift = 0.0;
    bool Layered = false;
};

// Beyond this argument erfc is below 1E-44.
constexpr double FarErfcArgument = 10.0;

// Beyond this argument W(u) is below 1E-28: a pass of images that all lie this far adds nothing.
constexpr double FarArgument = 60.0;

// Judges the images a strip family's sum `f` at argument v leaves out beyond the number of
// reflections: ReflectionsCut where they are not negligible, naming the count that serves.
void JudgeStripRest(const Setup& c, double v, float f)
{
    if (c.Layered) {
        schema::RequireNegligibleRest(
            c.S->Analysis.SchemeKey, c.N, f, [&](int n) -> std::optional<double> {
                const schema::ImageSignPair sg = ImageSigns(c.Signs, n);
                double term = 0.0;
                bool counts = false;
                const auto add = [&](double sign, double x) {
                    // Distance relative to Rho1, because v is the erfc argument of the real sink:
                    // an image three times as far has the argument 3v and the weight 1/3.
                    const double a = std::sqrt(c.Base + c.Scale * (x * x - c.Shift)) / c.Rho1;
                    if (v * a > FarErfcArgument)
                        return;
                    counts = true;
                    term += sign / a * Erfc(static_cast<float>(v * a));
                };
                add(sg.s1, c.Layer.A(n));
                add(sg.s2, c.Layer.B(n));
                // The terms fall as 1 / n only; where their signs alternate, the rest after a
                // pass this small is as small (no-flow sides add every image: erfc ends them).
                const bool alternating = c.Signs != schema::SignClass::NoFlow;
                if (!counts
                    || (alternating && std::fabs(term) <= 1e-8 * std::max(1.0f, std::fabs(f))))
                    return std::nullopt;
                return term;
            });
        return;
    }
    // Beyond is filled only for the Theis strip and cross families; for the others the sum stands
    // as computed.
    if (c.Beyond.empty())
        return;
    const TestData& d = c.S->Test;
    // v belongs to the distance R1, so the argument of an image is v times its squared distance
    // over R1 squared: with R1 = 10, an image at 30 has u = 9v.
    const double scale = v / (c.R1 * c.R1);
    schema::RequireNegligibleRest(
        c.S->Analysis.SchemeKey, c.N, f, [&](int n) -> std::optional<double> {
            const schema::ImageSignPair sg = ImageSigns(c.Signs, n);
            double term = 0.0;
            // Kept apart from term: images of opposite sign can cancel to 0 in one pass while
            // later passes still count. Only a pass with every image beyond FarArgument ends the
            // series.
            bool counts = false;
            const auto add = [&](double sign, double square) {
                const double u = scale * square;
                if (u > FarArgument)
                    return;
                counts = true;
                term += sign * WellFunction(static_cast<float>(u));
            };
            for (size_t j = 0; j < c.Beyond.size(); ++j) {
                const schema::StripImages& g = c.Beyond[j];
                const double rate = c.Superposed ? d.Rates(static_cast<int>(j) + 1) : 1.0;
                add(rate * sg.s1, g.SquareA(n));
                add(rate * sg.s2, g.SquareB(n));
                // A mirrored image is offset by g.beyond in one direction and by A(n) or B(n) in
                // the other, so its squared distance is the sum of both squares.
                if (c.Third != 0.0) {
                    add(c.Third * sg.s1, g.beyond * g.beyond + g.A(n) * g.A(n));
                    add(c.Third * sg.s2, g.beyond * g.beyond + g.B(n) * g.B(n));
                }
            }
            if (!counts)
                return std::nullopt;
            return term;
        });
}

// The sum of the family table at argument v, each term in double added to a single.
float Evaluate(const Setup& c, double v, integral::IntegrandContext& ctx)
{
    const Session& s = *c.S;
    const TestData& d = s.Test;
    const int w = c.W;
    auto Wf = [](double u) { return WellFunction(static_cast<float>(u)); };
    auto sq = [](double a) { return a * a; };
    auto LS = [&](double u, double r, double dz) {
        return func2::LineSinkDrawdown(s, 1, static_cast<int16_t>(w), static_cast<float>(u),
            static_cast<float>(r), static_cast<float>(dz));
    };
    float f = 0.0f;
    // Each term is rounded to single before it is added, so the order of the calls below is part
    // of the result; reordering the loops can change the last digits.
    auto add = [&f](double term) { f += static_cast<float>(term); };
    switch (c.F) {
    case Family::None:
        break;
    case Family::Theis:
        if (c.Superposed && s.Analysis.SchemeKey == "Theis") {
            // v is the argument at well 1; the others scale it by their squared distance ratio.
            // With distances 10 and 20, well 2 is evaluated at 4v.
            for (int j = 1; j <= d.PumpCount; ++j)
                add(d.Rates(j) * Wf(v * sq(d.Distances(j, w) / c.R1)));
        } else {
            add(Wf(v));
        }
        break;
    case Family::TheisImage:
        if (c.Superposed) {
            for (int j = 1; j <= d.PumpCount; ++j) {
                const double rj = d.Distances(j, w);
                const double ri = schema::ImageDistance(s, j, w);
                add(d.Rates(j) * (Wf(v * sq(rj / c.R1)) + c.Sign * Wf(v * sq(ri / c.R1))));
            }
        } else {
            add(Wf(v));
            add(c.Sign * Wf(v * c.Q));
        }
        break;
    case Family::TheisStrip: {
        const int pumps = c.Superposed ? d.PumpCount : 1;
        for (int j = 1; j <= pumps; ++j) {
            const double rate = c.Superposed ? d.Rates(j) : 1.0;
            // A single well is normalised to its own rate, so its real term is plain W(v); several
            // wells keep their rates as weights.
            if (c.Superposed)
                add(rate * Wf(v * sq(d.Distances(j, w) / c.R1)));
            else
                add(Wf(v));
            for (int m = 1; m <= c.N; ++m) {
                const auto sg = ImageSigns(c.Signs, m);
                add(rate * sg.s1 * Wf(v * sq(schema::StripImageDistanceA(s, j, w, m) / c.R1)));
                add(rate * sg.s2 * Wf(v * sq(schema::StripImageDistanceB(s, j, w, m) / c.R1)));
            }
        }
        break;
    }
    case Family::TheisWedge: {
        add(Wf(v));
        // A wedge has a finite number of images and all of them are summed here, so there is no
        // rest to judge afterwards.
        const int images = schema::WedgeImageCount(s);
        const auto wsigns = schema::WedgeSignClass(s.Analysis.SchemeKey);
        for (int m = 1; m <= images; ++m)
            add(schema::WedgeImageSign(wsigns, m)
                * Wf(v * sq(schema::WedgeImageDistance(s, 1, w, m) / c.R1)));
        break;
    }
    case Family::TheisCross: {
        const std::string& key = s.Analysis.SchemeKey;
        // The last boundary type in the key sets the sign of the mirror in the third boundary:
        // "Theis-I-I-II" gives +1, "Theis-I-II-I" gives -1.
        const double t = key.ends_with("II") ? 1.0 : -1.0;
        add(Wf(v));
        add(t * Wf(v * sq(schema::CrossImageDistance(s, 1, w) / c.R1)));
        for (int m = 1; m <= c.N; ++m) {
            const auto sg = ImageSigns(c.Signs, m);
            add(sg.s1 * Wf(v * sq(schema::StripImageDistanceA(s, 1, w, m) / c.R1)));
            add(sg.s2 * Wf(v * sq(schema::StripImageDistanceB(s, 1, w, m) / c.R1)));
            // An image reflected in the strip and again in the third boundary carries the product
            // of both signs.
            add(sg.s1 * t * Wf(v * sq(schema::CrossStripImageDistanceA(s, 1, w, m) / c.R1)));
            add(sg.s2 * t * Wf(v * sq(schema::CrossStripImageDistanceB(s, 1, w, m) / c.R1)));
        }
        break;
    }
    case Family::Point:
        if (d.WellCountKind == "Multi") {
            // The drawdown of a point sink falls as 1 / distance, hence the division by rho. v is
            // the argument at Rho1 and grows in proportion to distance, not to its square.
            for (int j = 1; j <= d.PumpCount; ++j) {
                const double rho = schema::SpatialDistance(s, j, w);
                add(d.Rates(j) / rho * Erfc(static_cast<float>(v * rho / c.Rho1)));
            }
        } else {
            add(Erfc(static_cast<float>(v)));
        }
        break;
    case Family::PointImage:
        add(Erfc(static_cast<float>(v)));
        // Relative to the real sink: with Q = 2 the image adds half of erfc(2v), with its sign.
        add(c.Sign / c.Q * Erfc(static_cast<float>(v * c.Q)));
        break;
    case Family::PointLayer:
        add(Erfc(static_cast<float>(v)));
        for (int m = 1; m <= c.N; ++m) {
            const auto sg = ImageSigns(c.Signs, m);
            const double am = schema::PointLayerImageDistanceA(s, 1, w, m) / c.Rho1;
            const double bm = schema::PointLayerImageDistanceB(s, 1, w, m) / c.Rho1;
            add(sg.s1 / am * Erfc(static_cast<float>(v * am)));
            add(sg.s2 / bm * Erfc(static_cast<float>(v * bm)));
        }
        break;
    case Family::Line: {
        const double lp = d.PumpScreenLength(1);
        // Variant 2 multiplies the same line-sink value by the observation screen length over R1.
        if (s.Analysis.SchemeVariant == 2)
            add(lp * LS(v, c.R1, d.VerticalOffsets(1, w)) * d.ObsScreenLength(w) / c.R1);
        else
            add(lp * LS(v, c.R1, d.VerticalOffsets(1, w)));
        break;
    }
    case Family::LineImage: {
        const double lp = d.PumpScreenLength(1);
        const double dz1 = d.VerticalOffsets(1, w);
        double sum = LS(v, c.R1, dz1);
        // A mirror in the top or bottom keeps the horizontal distance and replaces the vertical
        // offset by the sum of both screen depths. A mirror in a side keeps the offset and changes
        // the distance, so v is scaled by Q. With no place set, only the real well counts.
        if (c.Place == schema::BoundaryPlace::TopBottom)
            sum += c.Sign * LS(v, c.R1, d.PumpScreenDepth(1) + d.ObsScreenDepth(w));
        else if (c.Place == schema::BoundaryPlace::Sides)
            sum += c.Sign * LS(v * c.Q, schema::ImageDistance(s, 1, w), dz1);
        add(lp * sum);
        break;
    }
    case Family::LineLayer: {
        const double lp = d.PumpScreenLength(1);
        const double dz1 = d.VerticalOffsets(1, w);
        double sum = LS(v, c.R1, dz1);
        // Without a boundary place the loop does not run and the real well stands alone.
        for (int m = 1; m <= c.N && c.Place != schema::BoundaryPlace::None; ++m) {
            const auto sg = ImageSigns(c.Signs, m);
            const double hm = schema::LineImageDistanceA(s, c.Place, 1, w, m);
            const double km = schema::LineImageDistanceB(s, c.Place, 1, w, m);
            if (c.Place == schema::BoundaryPlace::TopBottom)
                sum += sg.s1 * LS(v, c.R1, hm) + sg.s2 * LS(v, c.R1, km);
            else
                sum += sg.s1 * LS(v * sq(hm / c.R1), hm, dz1)
                    + sg.s2 * LS(v * sq(km / c.R1), km, dz1);
        }
        add(lp * sum);
        break;
    }
    case Family::Leaky:
        if (c.Radial) {
            add(funcspec::BesselK0(v));
        } else {
            // The integral starts at v and depends on the well only through RB. Its cost is why
            // MakeTypeCurve lets this branch use several workers.
            const double wub = integral::Integrate4(ctx, v, 10000.0, 100, 1e-7,
                static_cast<float>(v), c.RB, 0.0f, 0.0f, integral::IntegrandId::WellUB);
            add(static_cast<float>(wub));
        }
        break;
    }
    return f;
}

// Whether the family reads the selected well (and so cannot be drawn on "lg(s) - lg(r)").
bool NeedsWell(const Setup& c)
{
    if (c.F == Family::Leaky || c.F == Family::None)
        return false;
    if (c.F == Family::Theis)
        return c.Superposed && c.S->Analysis.SchemeKey == "Theis";
    if (c.F == Family::Point)
        return c.S->Test.WellCountKind == "Multi";
    return true;
}

// Whether the family divides by r1 (or rho 1).
bool DividesByDistance(const Setup& c)
{
    switch (c.F) {
    case Family::None:
        return false;
    case Family::Theis:
        return c.Superposed && c.S->Analysis.SchemeKey == "Theis";
    case Family::Point:
        return c.S->Test.WellCountKind == "Multi";
    case Family::Leaky:
        return false; // r/B is 0 for r1 = 0
    default:
        return true;
    }
}

// The curve ends before its first point whose image sum the number of reflections cut, and says
// why, naming the count that serves every cut point.
void EndAtTheFirstCut(
    TypeCurve& curve, const std::vector<std::exception_ptr>& cuts, const std::vector<int>& needs)
{
    // Element 0 of the vectors belongs to no point, so index 0 can mean that no cut was found.
    size_t first = 0;
    size_t widest = 0;
    for (size_t k = 1; k < cuts.size(); ++k) {
        if (!cuts[k])
            continue;
        if (first == 0)
            first = k;
        // The strict comparison keeps the earliest point among equal ranks.
        if (widest == 0 || needs[k] > needs[widest])
            widest = k;
    }
    if (first == 0)
        return;
    // The abscissa must be read before the vectors are shortened below.
    const std::string x = text::GeneralNumberText(curve.X[first]);
    curve.CutEnglish = "Points of the type curve from x = " + x + " on have no value ("
        + schema::RunFailureMessage(cuts[first], cuts[widest], true) + ")";
    curve.CutRussian = "Точки эталонной кривой начиная с x = " + x + " не получили значения ("
        + schema::RunFailureMessage(cuts[first], cuts[widest], false) + ")";
    // Keeps elements 0 to first - 1: with cuts at points 7 and 12, points 1 to 6 remain, and even
    // the good points 8 to 11 are dropped so that the curve has no gaps.
    curve.X.resize(first);
    curve.Y.resize(first);
}

} // namespace

Grid GridOf(const Session& session)
{
    Grid g;
    const std::string& key = session.Analysis.SchemeKey;
    // The plot name is tested first, so the radial grid applies whatever the key is.
    if (session.Analysis.PlotName == RadialPlot)
        g = { -10.0f, 0.58f, 0.02f, 0 };
    else if (key == "Theis")
        g = { -1.0f, 20.0f, 0.1f, 0 };
    else if (key == "Point")
        g = { -2.0f, 10.0f, 0.1f, 0 };
    else
        g = { -1.0f, 10.0f, 0.1f, 0 };
    // Rounded, not truncated, because steps of 0.02 and 0.1 have no exact binary value and the
    // last point could be lost. The radial grid gives 10.58 / 0.02 = 529 steps, hence 530 points;
    // "Theis" gives 211.
    g.Count = static_cast<int>(std::lround((g.End - g.Start) / g.Step)) + 1;
    return g;
}

// Returns an empty curve when the well is needed but out of range, or when a required distance is
// not positive. A threads value of 0 takes the hardware's count. Exceptions other than evaluation
// failures and cuts reach the caller.
TypeCurve MakeTypeCurve(const Session& session, int well, unsigned threads)
{
    TypeCurve curve;
    const TestData& d = session.Test;
    const std::string& key = session.Analysis.SchemeKey;
    Setup c;
    c.S = &session;
    c.F = FamilyOf(key);
    c.Radial = session.Analysis.PlotName == RadialPlot;
    c.PointSource = key.starts_with("Point");
    // Theis keys are superposed only for constant rates; "Point" is superposed for several wells
    // whatever the rate kind.
    c.Superposed = d.WellCountKind == "Multi"
        && (key == "Point" || (d.RateKind == "Const" && key.starts_with("Theis")));
    c.Sign = Is(key, { "Theis-I", "Point-I", "Line-I" }) ? -1.0f : 1.0f;
    c.Place = schema::PlaceOfBoundaries(session.Analysis.BoundaryPosition);
    c.Signs = schema::StripSignClass(key);
    c.N = d.ReflectionCount;

    const bool wellKnown = well >= 1 && well <= d.ObsCount && d.PumpCount >= 1;
    if (c.Radial && NeedsWell(c))
        return curve;
    if (!c.Radial && !wellKnown)
        return curve;
    c.W = c.Radial ? 0 : well;
    if (c.W != 0) {
        c.R1 = d.Distances(1, c.W);
        if (c.PointSource)
            c.Rho1 = schema::SpatialDistance(session, 1, c.W);
        const double divisor = c.PointSource ? c.Rho1 : c.R1;
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // values.
        if (DividesByDistance(c) && !(divisor > 0.0))
            return curve;
        // Needs the divisor test above. With distances 10 and 30 a Theis or Line key gets Q = 9, a
        // Point key Q = 3.
        if (Is(key, { "Theis-I", "Theis-II", "Line-I", "Line-II" }))
            c.Q = std::pow(schema::ImageDistance(session, 1, c.W) / c.R1, 2.0);
        else if (Is(key, { "Point-I", "Point-II" }))
            c.Q = schema::PointImageDistance(session, 1, c.W) / c.Rho1;
        if (c.F == Family::PointImage && !(c.Q > 0.0))
            return curve;
        const float b = session.Params.LeakageFactor;
        // A leakage factor that is not positive gives r/B = 0 instead of a division by zero.
        c.RB = b > 0.0f ? static_cast<float>(c.R1 / b) : 0.0f;
        if (c.F == Family::TheisStrip) {
            const int pumps = c.Superposed ? d.PumpCount : 1;
            // Pushed in well order: JudgeStripRest takes element j as pumping well j + 1 when it
            // looks up the rate.
            for (int j = 1; j <= pumps; ++j)
                c.Beyond.push_back(schema::StripImagesBeyondTheCut(session, j, c.W, false));
        } else if (c.F == Family::TheisCross) {
            c.Beyond.push_back(schema::StripImagesBeyondTheCut(session, 1, c.W, true));
            c.Third = key.ends_with("II") ? 1.0 : -1.0;
        } else if (c.F == Family::PointLayer && c.Place != schema::BoundaryPlace::None) {
            const double f = schema::AnisotropyFactor(session);
            c.Layered = true;
            if (c.Place == schema::BoundaryPlace::TopBottom) {
                c.Layer = schema::ImagesAcross(
                    d.PumpScreenDepth(1), d.ObsScreenDepth(c.W), d.Thickness);
                // Layer images share the horizontal distance, so the squared distance is f R1^2 +
                // x^2, with Scale 1 and Shift 0 left at their defaults.
                c.Base = f * c.R1 * c.R1;
            } else {
                c.Layer
                    = schema::ImagesAcross(d.PumpBoundDist(1), d.ObsBoundDist(c.W), d.StripWidth);
                const double across = static_cast<double>(d.PumpBoundDist(1)) - d.ObsBoundDist(c.W);
                // For side images the real offset across is exchanged for the image's: Rho1^2 + f
                // (x^2 - across^2). With f = 1, wells at 20 and 50 and x = 70, this adds 4900 -
                // 900 = 4000 to Rho1^2.
                c.Base = c.Rho1 * c.Rho1;
                c.Scale = f;
                c.Shift = across * across;
            }
        }
    }

    const Grid g = GridOf(session);
    // Sized in full before any worker starts: the workers write separate elements without a lock,
    // so the vectors must not be resized until all have finished.
    curve.X.assign(static_cast<size_t>(g.Count) + 1, 0.0f);
    curve.Y.assign(static_cast<size_t>(g.Count) + 1, 0.0f);
    // Each point's cut, written by the one worker that computes the point.
    std::vector<std::exception_ptr> cuts(static_cast<size_t>(g.Count) + 1);
    std::vector<int> needs(cuts.size(), 0);

    // Points are dealt out in strides, so that costly stretches of the curve are shared: with 3
    // workers the first takes points 1, 4, 7 and so on.
    auto work = [&](int first, int stride) {
        // One context per worker, because Evaluate takes it by non-const reference and it must not
        // be shared between threads.
        integral::IntegrandContext ctx(session);
        for (int k = first; k <= g.Count; k += stride) {
            // Computed from the index rather than by repeated addition, so rounding does not build
            // up along the curve.
            const double x = g.Start + static_cast<double>(k - 1) * g.Step;
            double v = 0.0;
            if (c.Radial)
                v = key == "Leaky" ? std::pow(10.0, x) : std::pow(10.0, 2.0 * x);
            else if (c.PointSource)
                v = std::pow(10.0, -x / 2.0);
            else
                v = std::pow(10.0, -x);
            curve.X[static_cast<size_t>(k)] = static_cast<float>(x);
            // A point the functions cannot evaluate keeps the ordinate 0, like a sum that is
            // not positive; no message is shown for a type curve.
            try {
                const float f = Evaluate(c, v, ctx);
                // Judged before the ordinate is stored, so a cut point keeps its 0 until the curve
                // is shortened.
                JudgeStripRest(c, v, f);
                curve.Y[static_cast<size_t>(k)] = funcspec::Lg(f);
            } catch (const schema::ReflectionsCut& cut) {
                // Stored instead of passed on, since the message needs the first and the widest
                // cut of the whole curve, known only after every point is done.
                cuts[static_cast<size_t>(k)] = std::current_exception();
                needs[static_cast<size_t>(k)] = cut.Rank();
            } catch (const EvaluationError&) {
                curve.Y[static_cast<size_t>(k)] = 0.0f;
            }
        }
    };
    std::exception_ptr fault;
    std::mutex faultLock;
    // An exception that leaves a thread's function ends the program, so each worker catches its
    // own. The first one caught is kept for the calling thread and later ones are dropped.
    auto guarded = [&](int first, int stride) {
        try {
            work(first, stride);
        } catch (...) {
            const std::scoped_lock lock(faultLock);
            if (!fault)
                fault = std::current_exception();
        }
    };
    unsigned workers = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    // The cheap families cost less than starting a thread.
    if (c.F != Family::Line && c.F != Family::LineImage && c.F != Family::LineLayer
        && !(c.F == Family::Leaky && !c.Radial))
        workers = 1;
    // No more workers than points, so that each start index lies on the grid.
    workers = std::min<unsigned>(workers, static_cast<unsigned>(g.Count));
    if (workers <= 1) {
        work(1, 1);
    } else {
        {
            // The jthread destructors join at the end of this block. Only then may fault, cuts and
            // the curve be read without a lock.
            std::vector<std::jthread> pool;
            for (unsigned t = 0; t < workers; ++t)
                pool.emplace_back(guarded, static_cast<int>(t) + 1, static_cast<int>(workers));
        }
        if (fault)
            std::rethrow_exception(fault);
    }
    EndAtTheFirstCut(curve, cuts, needs);
    return curve;
}

// Replaces out with one unused element 0 and the drawn segments from 1 on. A count below 0 or
// beyond the curve is clamped, and with nothing to draw only element 0 remains.
void MoveTypeCurve(
    const TypeCurve& curve, int segments, float dx, float dy, std::vector<Segment>& out)
{
    const int drawn = std::max(0, std::min(segments, curve.Count()));
    out.assign(static_cast<size_t>(drawn) + 1, Segment {});
    if (drawn == 0)
        return;
    // The first segment starts and ends at point 1; segment i then joins point i - 1 to point i.
    // Three segments therefore run 1-1, 1-2 and 2-3.
    float px = curve.X[1] + dx;
    float py = curve.Y[1] + dy;
    for (size_t i = 1; i <= static_cast<size_t>(drawn); ++i) {
        const float cx = curve.X[i] + dx;
        const float cy = curve.Y[i] + dy;
        out[i] = { px, py, cx, cy };
        px = cx;
        py = cy;
    }
}

} // namespace quelmora::typecurve
