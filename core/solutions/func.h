#pragma once

// Closed-form geometric terms of steady flow to wells: the potential of a uniform line sink
// along a pumping screen, the image of a well across a river with a resistive bed, the
// Bouwer & Rice slug-test factor and the shape factors of well intakes. Lengths in metres.

#include "core/testdata/session.h"

namespace quelmora::func {

// ln((d + sqrt(d^2 + x^2)) / (c + sqrt(c^2 + x^2))) = asinh(d / x) - asinh(c / x), with
// c = z - L / 2 and d = z + L / 2 for the screen length L of the first pumping well: the
// potential of a uniform line sink along that screen at the horizontal distance x and the
// vertical offset z from the screen centre. EvaluationError where the logarithm is undefined
// (x = 0 with c <= 0).
double ScreenLogTerm(const Session& session, float x, float z);

// The line-sink term of the first pumping well at observation well j (vertical offset z) plus
// or minus (minus for the constant-head scheme "Line-I") the term of its image: across the
// aquifer top when BoundaryPosition is "TB", else across the side boundary at the image
// distance of the pair (1, j), which is then the only geometry read besides the screens.
double PartialPenetrationTerm(const Session& session, int j, float z);

// Effective distance (m) from observation well j to the image of pumping well i across a river
// whose bed resistance is the length dL = LeakageFactor; for dL = 0 the plain image distance.
double RiverImageDistance(const Session& session, int i, int j);

// Bouwer & Rice (1976) slug-test factor ln(Re / rw) for the first pumping well, with the
// coefficients A, B and C of the method as polynomial fits in Le / rw.
double BouwerRiceFactor(const Session& session);

// Shape factor F (m) of a well intake of the shape session.Analysis.ShapeFactorCase (0..7)
// with intake radius rw, intake length L, thickness m and anisotropy factor a; 0 when the
// inputs define no shape factor (an unknown shape or a zero input that a shape divides by).
float ShapeFactor(const Session& session, float rw, float L, float m, float a);

} // namespace quelmora::func
