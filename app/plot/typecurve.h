#pragma once

// Dimensionless type curves of the plot window's type-curve mode, without Qt. A build evaluates
// the scheme's dimensionless function on a fixed grid of its logarithmic abscissa once; moving
// the curve only shifts the stored points, it never re-evaluates a function.
//
// Points are numbered 1..n as on the plot: X(k) and Y(k) of a TypeCurve hold x and lg F of grid
// point k (element 0 is unused and stays 0).

#include "core/testdata/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quelmora::typecurve {

// The grid of the abscissa: start, end and step; n points, end included.
struct Grid
{
    float Start = 0.0f;
    float End = 0.0f;
    float Step = 0.0f;
    int Count = 0;
};
// "lg(s) - lg(r)" takes precedence over the scheme rows ("Theis", "Point", any other).
Grid GridOf(const Session& session);

struct TypeCurve
{
    std::vector<float> X; // 0..n, element 0 unused
    std::vector<float> Y;
    int Count() const { return X.empty() ? 0 : static_cast<int>(X.size()) - 1; }
    // Why the curve ends before the end of its grid, in both languages; empty when it does not.
    // The image sums of the strips are cut by the number of reflections: the points from the
    // first one whose images left out are not negligible on have no value (the later ones need
    // still more), and the reason names the count that serves them all.
    std::string CutEnglish;
    std::string CutRussian;
};

// Builds the curve of the session's scheme and plot kind for observation well `well` (the item
// data of the value window's selected entry; 0 when nothing is selected). A curve that cannot
// be evaluated is not built (Count() == 0): no selection, a non-positive r1 (or rho 1) where the
// family divides by it, and on "lg(s) - lg(r)", whose list holds times, every family that needs
// a well. `threads` spreads the grid points over that many workers (0: the hardware's count);
// each point's sum is formed in the same order whatever the count.
TypeCurve MakeTypeCurve(const Session& session, int well, unsigned threads = 0);

// One drawn segment in axis units.
struct Segment
{
    float X1 = 0.0f;
    float Y1 = 0.0f;
    float X2 = 0.0f;
    float Y2 = 0.0f;
};

// The segments 1..segments of the curve shifted by (dx, dy): segment k runs from point k - 1 to
// point k, segment 1 from point 1 to itself. `out` is resized to segments + 1 (element 0 unused);
// segments beyond the curve's point count are not drawn.
void MoveTypeCurve(
    const TypeCurve& curve, int segments, float dx, float dy, std::vector<Segment>& out);

} // namespace quelmora::typecurve
