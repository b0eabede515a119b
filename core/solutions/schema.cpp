/*
 * Turns the text selection of a scheme into a family with boundary flags and sends one evaluation
 * to the function for that family. ResolveScheme looks the key up once and reduces it to enums and
 * booleans; SchemeSolution packs these with the observation well, time argument and anisotropy
 * factor into a SchemeCall and switches on the family. Results travel through session.Eval: the
 * returned bool tells only whether EvalResult was written, and the distance and wells there must
 * be set before a call. The plain Theis family is computed here, apart from its variants 1 to 4.
 */
#include "schema.h"

#include "checked.h"
#include "funcspec.h"
#include "schemefamilies.h"

#include <array>
#include <cmath>

namespace quelmora::schema {

namespace {

using F = SchemeFamily;

// The length is written out: a row added without raising 57 does not compile, while a length set
// too high leaves rows with an empty key and family None. No key occurs twice, so the order of the
// rows does not affect a lookup.
constexpr std::array<CatalogueEntry, 57> Catalogue { {
    { "Theis", F::Theis },
    { "Theis-I", F::TheisOneBoundary },
    { "Theis-II", F::TheisOneBoundary },
    { "Theis-I-I", F::TheisStrip },
    { "Theis-II-II", F::TheisStrip },
    { "Theis-I-II", F::TheisStrip },
    { "Theis-I^I", F::TheisWedge },
    { "Theis-II^II", F::TheisWedge },
    { "Theis-I^II", F::TheisWedge },
    { "Theis-I-I-I", F::TheisUShaped },
    { "Theis-II-II-I", F::TheisUShaped },
    { "Theis-I-II-I", F::TheisUShaped },
    { "Theis-I-I-II", F::TheisUShaped },
    { "Theis-II-II-II", F::TheisUShaped },
    { "Theis-I-II-II", F::TheisUShaped },
    { "Point", F::Point },
    { "Point-I", F::PointOneBoundary },
    { "Point-II", F::PointOneBoundary },
    { "Point-I-I", F::PointStrip },
    { "Point-II-II", F::PointStrip },
    { "Point-I-II", F::PointStrip },
    { "Line", F::Line },
    { "Line-I", F::LineOneBoundary },
    { "Line-II", F::LineOneBoundary },
    { "Line-I-I", F::LineStrip },
    { "Line-II-II", F::LineStrip },
    { "Line-I-II", F::LineStrip },
    { "Line-II-II-(I)", F::LineStripLayer },
    { "Line-II-II-(II)", F::LineStripLayer },
    { "Line-II-II-(I-I)", F::LineStripLayerStrip },
    { "Line-II-II-(II-II)", F::LineStripLayerStrip },
    { "Line-II-II-(I-II)", F::LineStripLayerStrip },
    { "Unconf", F::Unconf },
    { "Unconf-I", F::UnconfOneBoundary },
    { "Unconf-II", F::UnconfOneBoundary },
    { "Unconf-I-I", F::UnconfStrip },
    { "Unconf-II-II", F::UnconfStrip },
    { "Unconf-I-II", F::UnconfStrip },
    { "Leaky", F::Leaky },
    { "Leaky-I", F::LeakyOneBoundary },
    { "Leaky-II", F::LeakyOneBoundary },
    { "Leaky-I-I", F::LeakyStrip },
    { "Leaky-II-II", F::LeakyStrip },
    { "Leaky-I-II", F::LeakyStrip },
    { "LeakyUnconst", F::LeakyUnconst },
    { "LeakyCapasity", F::LeakyCapasity },
    { "LeakyLine", F::LeakyLine },
    { "TwoUnconf", F::TwoUnconf },
    { "HeteroLine", F::HeteroLine },
    { "River", F::River },
    { "Multilayers", F::Multilayers },
    { "Multilayers2", F::Multilayers2 },
    { "Fracture", F::Fracture },
    { "Slope", F::Slope },
    { "HorWell", F::HorWell },
    { "Constant head", F::ConstantHead },
    { "Slug test", F::SlugTest },
} };

} // namespace

SchemeFamily FindSchemeFamily(std::string_view key)
{
    if (key.empty())
        return F::None;
    for (const CatalogueEntry& entry : Catalogue)
        if (entry.key == key)
            return entry.family;
    return F::None;
}

std::span<const CatalogueEntry> SchemeCatalogue() { return Catalogue; }

ResolvedScheme ResolveScheme(const AnalysisSelection& analysis)
{
    const std::string_view key = analysis.SchemeKey;
    ResolvedScheme scheme;
    scheme.family = FindSchemeFamily(key);
    scheme.variant = analysis.SchemeVariant;
    scheme.place = PlaceOfBoundaries(analysis.BoundaryPosition);
    // Only the texts the family reads: the public entries resolve at every point.
    switch (scheme.family) {
    case F::TheisOneBoundary:
    case F::PointOneBoundary:
    case F::LineOneBoundary:
    case F::LeakyOneBoundary:
    case F::UnconfOneBoundary:
    case F::LineStripLayer:
        // For the layer keys the part in brackets decides, not the strip before it:
        // "Line-II-II-(I)" gives true, "Line-II-II-(II)" false.
        scheme.constantHeadImage = key == "Theis-I" || key == "Point-I" || key == "Line-I"
            || key == "Leaky-I" || key == "Unconf-I" || key == "Line-II-II-(I)";
        break;
    case F::TheisUShaped:
        // The shortest key of this family has 11 characters, so the start of the substring cannot
        // wrap below zero. "Theis-II-II-I" ends in "-I" and gives false, "Theis-I-I-II" gives
        // true.
        scheme.closingNoFlow = key.substr(key.size() - 2) == "II";
        scheme.stripSigns = StripSignClass(key);
        break;
    case F::LineStrip:
        scheme.closedLayer = key == "Line-II-II" && scheme.place == BoundaryPlace::TopBottom;
        scheme.stripSigns = StripSignClass(key);
        break;
    case F::TheisStrip:
    case F::PointStrip:
    case F::LineStripLayerStrip:
    case F::UnconfStrip:
    case F::LeakyStrip:
        scheme.stripSigns = StripSignClass(key);
        break;
    case F::TheisWedge:
        scheme.wedgeSigns = WedgeSignClass(key);
        break;
    default:
        break;
    }
    // The hyphen in the prefixes keeps the unbounded "Point", "Theis" and "Line" out; the "Leaky-"
    // and "Unconf-" keys stay false too. It stands after the switch because it cuts across the
    // families.
    scheme.imageWellDistances = key.starts_with("Point-") || key.starts_with("Theis-")
        || key.starts_with("Line-") || key == "River" || key == "LeakyLine" || key == "HeteroLine";
    return scheme;
}

float SchemeAnisotropy(const Session& session)
{
    const float kz = session.Params.VerticalConductivity;
    const float t = session.Params.Transmissivity;
    // A NaN fails its comparison and so gives 1, as zero or a negative value does. With kz = 1 and
    // T = 4 the factor is sqrt(0.25) = 0.5.
    if (!session.Flags.Isotropic && kz > 0.0f && t > 0.0f)
        return static_cast<float>(std::sqrt(static_cast<double>(kz / t)));
    return 1.0f;
}

bool SchemeSolution(Session& session, int o, float X)
{
    return SchemeSolution(session, ResolveScheme(session.Analysis), o, X);
}

bool SchemeSolution(Session& session, const ResolvedScheme& scheme, int o, float X)
{
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // values.
    if (!(X > 0.0f))
        return false;
    const SchemeCall call { scheme, o, X, SchemeAnisotropy(session) };
    // All enumerators are listed and there is no default, so a compiler that warns about unhandled
    // enumerators points here when a family is added.
    switch (scheme.family) {
    case F::None:
        return false;
    case F::Theis:
        return TheisSolution(session, call);
    case F::TheisOneBoundary:
    case F::TheisStrip:
    case F::TheisWedge:
    case F::TheisUShaped:
        return BoundedConfinedSolution(session, call);
    case F::Point:
    case F::PointOneBoundary:
    case F::PointStrip:
        return PointSourceSolution(session, call);
    case F::Line:
    case F::LineOneBoundary:
    case F::LineStrip:
    case F::LineStripLayer:
    case F::LineStripLayerStrip:
        return LineSinkSolution(session, call);
    case F::Unconf:
    case F::UnconfOneBoundary:
    case F::UnconfStrip:
        return WaterTableSolution(session, call);
    case F::Leaky:
    case F::LeakyOneBoundary:
    case F::LeakyStrip:
    case F::LeakyUnconst:
    case F::LeakyLine:
        return LeakySolution(session, call);
    case F::LeakyCapasity:
    case F::TwoUnconf:
    case F::Multilayers:
    case F::Multilayers2:
        return LayeredSolution(session, call);
    case F::HeteroLine:
    case F::River:
        return HeteroRiverSolution(session, call);
    case F::Fracture:
    case F::Slope:
    case F::HorWell:
        return FractureSlopeSolution(session, call);
    case F::ConstantHead:
    case F::SlugTest:
        return ConstantHeadSlugSolution(session, call);
    }
    return false;
}

double TheisWell(float r, float X)
{
    const double rd = r;
    return funcspec::WellFunction(CheckedSingle(rd * rd / X, "Theis"));
}

bool TheisSolution(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const double r = e.EvalDistance;
    const double x = call.X;
    switch (call.scheme.variant) {
    case -1:
        // The large-time logarithmic approximation of W(r^2 / X). With r = 10 and X = 400 it gives
        // ln(2.25) = 0.81 where the well function gives about 1.04; below about X = 1.78 r^2 it
        // turns negative.
        e.EvalResult = Checked(std::log(Checked(0.5625 * x / (r * r), "Theis")), "Theis");
        return true;
    case 0:
        e.EvalResult = TheisWell(e.EvalDistance, call.X);
        return true;
    case 1:
    case 2:
    case 3:
    case 4:
        return TheisFiniteDiameterSolution(session, call);
    case 5: {
        // Both parameters are read directly, whatever the Isotropic flag says, while call.f
        // honours the flag. T = 4 and kz = 1 give a ratio of 4, which doubles the well function.
        const float ratio = CheckedSingle(
            session.Params.Transmissivity / session.Params.VerticalConductivity, "Theis");
        e.EvalResult = Checked(
            funcspec::WellFunction(CheckedSingle(r * r / x, "Theis")) * std::sqrt(ratio), "Theis");
        return true;
    }
    default:
        return false;
    }
}

} // namespace quelmora::schema
