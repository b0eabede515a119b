#pragma once

// The scheme dispatcher: the one switch between the conceptual scheme of the open test
// (SchemeKey, SchemeVariant, BoundaryPosition) and the analytic solutions. For the pumping well,
// distance, vertical offset and time set in session.Eval it evaluates the unscaled,
// dimensionless solution for the time argument X and stores it in Eval.EvalResult. It never
// applies a rate, never divides by a transmissivity and never takes plot logarithms: that is
// the theoretical value's work.

#include "core/testdata/session.h"
#include "images.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quelmora::schema {

// The families of the scheme catalogue. Keys are compared whole and case-sensitively; a key
// outside the catalogue is None.
enum class SchemeFamily : uint8_t {
    None,
    Theis, // "Theis"
    TheisOneBoundary, // "Theis-I", "Theis-II"
    TheisStrip, // "Theis-I-I", "Theis-II-II", "Theis-I-II"
    TheisWedge, // "Theis-I^I", "Theis-II^II", "Theis-I^II"
    TheisUShaped, // "Theis-I-I-I", "Theis-II-II-I", "Theis-I-II-I", "Theis-I-I-II", ...
    Point, // "Point"
    PointOneBoundary, // "Point-I", "Point-II"
    PointStrip, // "Point-I-I", "Point-II-II", "Point-I-II"
    Line, // "Line"
    LineOneBoundary, // "Line-I", "Line-II"
    LineStrip, // "Line-I-I", "Line-II-II", "Line-I-II"
    LineStripLayer, // "Line-II-II-(I)", "Line-II-II-(II)"
    LineStripLayerStrip, // "Line-II-II-(I-I)", "Line-II-II-(II-II)", "Line-II-II-(I-II)"
    Unconf, // "Unconf"
    UnconfOneBoundary, // "Unconf-I", "Unconf-II"
    UnconfStrip, // "Unconf-I-I", "Unconf-II-II", "Unconf-I-II"
    Leaky, // "Leaky"
    LeakyOneBoundary, // "Leaky-I", "Leaky-II"
    LeakyStrip, // "Leaky-I-I", "Leaky-II-II", "Leaky-I-II"
    LeakyUnconst, // "LeakyUnconst"
    LeakyCapasity, // "LeakyCapasity"
    LeakyLine, // "LeakyLine"
    TwoUnconf, // "TwoUnconf"
    HeteroLine, // "HeteroLine"
    River, // "River"
    Multilayers, // "Multilayers"
    Multilayers2, // "Multilayers2"
    Fracture, // "Fracture"
    Slope, // "Slope"
    HorWell, // "HorWell"
    ConstantHead, // "Constant head"
    SlugTest, // "Slug test"
};

// The family of a scheme key; None for a key outside the catalogue (letter case and blanks
// count).
SchemeFamily FindSchemeFamily(std::string_view schemeKey);

// Every key of the catalogue, in the order in which the keys are tested.
struct CatalogueEntry
{
    std::string_view key;
    SchemeFamily family;
};
std::span<const CatalogueEntry> SchemeCatalogue();

// The value a family stores in EvalResult to mark an evaluation that failed (the time windows of
// the layered schemes); the theoretical value turns it into an invalid point.
inline constexpr double FailedSolutionMark = 1e-30;

// The scheme of an analysis selection with every text resolved: what the dispatcher, the
// families and the theoretical value need of SchemeKey, SchemeVariant and BoundaryPosition.
// A curve resolves its scheme once and evaluates every point with it; it stays valid as long as
// the selection is unchanged. The sign and boundary members are set for the families that read
// them and keep their defaults in the others.
struct ResolvedScheme
{
    SchemeFamily family = SchemeFamily::None;
    int variant = 0;
    BoundaryPlace place = BoundaryPlace::None; // BoundaryPosition
    SignClass stripSigns = SignClass::Mixed; // image pairs of strips and layers
    SignClass wedgeSigns = SignClass::Mixed; // images of wedges
    // One-boundary schemes whose boundary holds a constant head ("Theis-I", "Point-I", "Line-I",
    // "Leaky-I", "Unconf-I", "Line-II-II-(I)"): the image pumps with the opposite rate.
    bool constantHeadImage = false;
    // U-shaped aquifers closed by a no-flow boundary (keys ending in "II").
    bool closingNoFlow = false;
    // "Line-II-II" with "TB": a layer closed at top and bottom, solved by the variant's method.
    bool closedLayer = false;
    // The distance plot kinds place the image-well schemes at their real positions.
    bool imageWellDistances = false;
};
ResolvedScheme ResolveScheme(const AnalysisSelection& analysis);

// One call of the dispatcher as the families receive it. The scheme is referred to, not copied:
// a curve's points all read the one resolved value.
struct SchemeCall
{
    const ResolvedScheme& scheme;
    int o = 0; // observation well
    float X = 0.0f; // time argument, > 0
    float f = 1.0f; // anisotropy factor: sqrt(kz / T) for an anisotropic aquifer, else 1
};

// sqrt(VerticalConductivity / Transmissivity) when Isotropic is not set and both are positive;
// 1 otherwise. r f is a horizontal distance in the stretched, isotropic co-ordinates.
float SchemeAnisotropy(const Session& session);

// Evaluates the current scheme for observation well o and the time argument X into
// Eval.EvalResult. Returns whether a value was stored: false (EvalResult left as it was) for
// X <= 0 or not a number, a key outside the catalogue, a variant its family does not list, and
// the guard returns of the families. Numeric faults raise EvaluationError, array index faults
// IndexError.
bool SchemeSolution(Session& session, int o, float X);
// The same with the scheme of the session's selection already resolved.
bool SchemeSolution(Session& session, const ResolvedScheme& scheme, int o, float X);

// W(r^2 / X) for the distance r (m) and the time argument X > 0, the argument rounded to single:
// "Theis" variant 0, the Theis (1935) well function of a fully penetrating well.
double TheisWell(float r, float X);

// The "Theis" family: variants -1 (ln(0.5625 X / r^2)), 0 (W(r^2 / X)) and 5 (the anisotropic
// plane, W(r^2 / X) sqrt(T / kz)); variants 1 to 4 go to TheisFiniteDiameterSolution.
bool TheisSolution(Session& session, const SchemeCall& call);

} // namespace quelmora::schema
