#pragma once

// The type-curve method without Qt: the keys that slide the match point and the aquifer
// parameters read from the match point.

#include "app/plot/plotmodes.h"
#include "app/plot/straightline.h"
#include "core/testdata/session.h"

#include <string>
#include <string_view>

namespace quelmora::plot {

// Key code of a click on the plot in the type-curve mode.
inline constexpr int TypeCurveClick = -1;

// Applies one type-curve key to the steps and the match point (TypeShiftX, TypeShiftY of the
// mode values). The first key after entry centres the match point and sets the steps. `clickX`
// and `clickY` are the clicked world point for TypeCurveClick. Returns whether the curve is to be
// moved and the parameters computed again (refresh, click and the arrows).
bool ApplyTypeCurveKey(
    int key, const WorldRange& w, ModeValues& m, double clickX = 0, double clickY = 0);

// What the match-point formulas read of the test.
struct MatchInputs
{
    std::string_view PlotName;
    std::string_view SchemeKey;
    std::string_view WellCountKind = "Single";
    std::string_view RateKind = "Const";
    int SchemeVariant = 0;
    double Rate = 0; // Q of pumping well 1
    double Distance = 0; // r from pumping well 1 to the current well
    double SpatialDistance = 0; // the same in space, for point sources
    double PumpScreen = 0; // screen length of pumping well 1
    double ObsScreen = 0; // screen length of the current well
    double Time = 0; // time of the current point on "lg(s) - lg(r)"
};

// The readouts after matching: the first and second parameter, and the leakage factor when
// the method gives it (empty otherwise).
struct MatchReadouts
{
    std::string P1;
    std::string P2;
    std::string LeakageFactor;
};

// Sets Transmissivity, Diffusivity or LeakageFactor from the match point (matchX, matchY: world,
// that is decimal logarithms). A power of ten beyond its guard, or a zero time, screen length or
// distance it would divide by, leaves that parameter as it was.
MatchReadouts MatchPointParams(
    double matchX, double matchY, const MatchInputs& in, AquiferParams& p);

} // namespace quelmora::plot
