#pragma once

// The solution families that the dispatcher hands a call to, one function per family. Each
// evaluates the resolved scheme of the call (call.scheme: family, variant, boundary position and
// image signs, resolved once per curve) for the evaluation in session.Eval, stores the unscaled
// value in Eval.EvalResult and returns true; it returns false, leaving EvalResult as it was, for
// a variant it does not list or an input it has no value for. A family whose evaluation fails
// inside a time window may instead store FailedSolutionMark.

#include "schema.h"

namespace quelmora::schema {

// Bounded confined aquifers with image wells: one boundary, strip (image sum and strip series),
// wedge and U-shaped ("Theis-I" ... "Theis-I-II-II"). bounded.cpp.
bool BoundedConfinedSolution(Session& session, const SchemeCall& call);

// Point sinks, unbounded, with one boundary and between two ("Point", "Point-I", "Point-I-I" ...).
// pointsource.cpp.
bool PointSourceSolution(Session& session, const SchemeCall& call);

// "Theis" variants 1 to 4: well-bore storage and skin, large-diameter pumped well.
bool TheisFiniteDiameterSolution(Session& session, const SchemeCall& call);

// Partially penetrating line sinks: "Line", "Line-I", "Line-II", the "Line" strips and the
// "Line-II-II-(...)" layers.
bool LineSinkSolution(Session& session, const SchemeCall& call);

// Water-table aquifers: "Unconf", "Unconf-I", "Unconf-II" and the "Unconf" strips.
bool WaterTableSolution(Session& session, const SchemeCall& call);

// Leaky aquifers: "Leaky", "Leaky-I", "Leaky-II", the leaky strips, "LeakyUnconst", "LeakyLine".
bool LeakySolution(Session& session, const SchemeCall& call);

// Aquitard storage and layered systems: "LeakyCapasity", "TwoUnconf", "Multilayers",
// "Multilayers2".
bool LayeredSolution(Session& session, const SchemeCall& call);

// How "LeakyCapasity" variants 0 to 2 took their integral over x: range by range, or from the
// inversion of its Laplace transform because the ranges would be too many or because the
// quadrature spent its budget of halvings.
enum class CapasityPath {
    None,
    Ranges,
    InversionForRangeCount,
    InversionForBudget,
};

// For tests of the way a point of "LeakyCapasity" variants 0 to 2 was evaluated: while one lives,
// it holds the path of the last such point this thread evaluated.
class ScopedCapasityPathWatch
{
public:
    ScopedCapasityPathWatch();
    ~ScopedCapasityPathWatch();
    ScopedCapasityPathWatch(const ScopedCapasityPathWatch&) = delete;
    ScopedCapasityPathWatch& operator=(const ScopedCapasityPathWatch&) = delete;

    CapasityPath Last() const { return m_last; }

private:
    CapasityPath m_last = CapasityPath::None;
    CapasityPath* m_outer;
};

// Heterogeneous line and river: "HeteroLine", "River".
bool HeteroRiverSolution(Session& session, const SchemeCall& call);

// Fractures, sloping aquifers and horizontal wells: "Fracture", "Slope", "HorWell".
bool FractureSlopeSolution(Session& session, const SchemeCall& call);

// Constant-head and slug tests: "Constant head", "Slug test".
bool ConstantHeadSlugSolution(Session& session, const SchemeCall& call);

} // namespace quelmora::schema
