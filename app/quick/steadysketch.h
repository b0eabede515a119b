#pragma once

#include "app/quick/steadycircular.h"

namespace quelmora::quick {

// What a steady-state calculator's scheme sketch shows. The sketch is painted from this state
// alone, so the rules that change it are checked without windows.
enum class SketchScheme {
    RiverWell, // a screen under a river
    RiverBed, // a well under a river bed
    RiverZones, // a well beside a river with a semi-pervious bed
    DipoleWells, // a pumping and an injection well
    DipoleScreens, // two screens in one well between two boundaries
    DipoleInfinite, // two screens in an unbounded medium
    CircularCentre, // a well at the centre of a circular aquifer
    CircularEccentric, // a well off the centre
    CircularConstantHead, // a central well held at a drawdown
    CircularTwoLeaky, // two aquifers exchanging water by leakage
    CircularTwoLayer, // a well through two layers
};

struct SketchState
{
    SketchScheme Scheme = SketchScheme::RiverWell;
    bool Leaky = false;
    bool Unconfined = false;
    RimKind Rim = RimKind::ConstantHead;
};

enum class SketchLine { Solid, Dashed, Dotted };

// The rim of a circular aquifer: dashed lines and a dotted outline while its head is held,
// solid ones while it is impervious.
inline SketchLine RimLines(const SketchState& s)
{
    return s.Rim == RimKind::ConstantHead ? SketchLine::Dashed : SketchLine::Solid;
}
inline SketchLine RimOutline(const SketchState& s)
{
    return s.Rim == RimKind::ConstantHead ? SketchLine::Dotted : SketchLine::Solid;
}
// The confining bed above the aquifer is drawn while it passes no water.
inline bool ConfiningBedShown(const SketchState& s) { return !s.Leaky; }
// The confining layer over the dipole's wells is drawn while the layer is confined; for a water
// table the head lines drop and the layer line rises by a third of an inch.
inline bool ConfiningLayerShown(const SketchState& s) { return !s.Unconfined; }
inline constexpr int WaterTableShiftTwips = 480;
inline int HeadLinesShiftTwips(const SketchState& s)
{
    return s.Unconfined ? WaterTableShiftTwips : 0;
}
inline int LayerLineShiftTwips(const SketchState& s)
{
    return s.Unconfined ? -WaterTableShiftTwips : 0;
}

// The leakage and rim choice of a circular-aquifer tab: an aquifer without leakage always has a
// rim at constant head; the impervious rim can be chosen only for a leaky one, and the leakage
// factor is asked only then.
struct LeakyChoice
{
    bool Leaky = false;
    RimKind Rim = RimKind::ConstantHead;
};
inline LeakyChoice ApplyLeakyRules(LeakyChoice c)
{
    if (!c.Leaky)
        c.Rim = RimKind::ConstantHead;
    return c;
}
inline bool NoFlowRimEnabled(const LeakyChoice& c) { return c.Leaky; }
inline bool LeakageFactorShown(const LeakyChoice& c) { return c.Leaky; }

} // namespace quelmora::quick
