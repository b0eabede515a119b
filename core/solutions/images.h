#pragma once

// Image wells of bounded aquifers (method of images): distances from an observation point to the
// mirror images of a pumping well across straight constant-head ("I") and no-flow ("II")
// boundaries, and the signs of those images. An image across a constant-head boundary pumps
// with the opposite rate (-1), one across a no-flow boundary with the same rate (+1).
//
// Geometry of the open test, p a pumping well and o an observation well (indices from 1), all
// lengths in metres: r = Distances(p, o); dp, do = PumpBoundDist(p), ObsBoundDist(o) (to the
// first boundary); dp2, do2 = PumpBoundDist2(p), ObsBoundDist2(o) (to the second side of a wedge
// or the third boundary of a U-shaped aquifer); W = StripWidth; m = Thickness; zp, zo =
// PumpScreenDepth(p), ObsScreenDepth(o) below the aquifer top. Both points lie on the same side
// of every boundary. Strip images are numbered n = 1, 2, ...: family A starts with the mirror in
// the first boundary, family B with the mirror in the second, each further n adds one more
// reflection alternating between the two. A layer ("TB") has the top as first boundary and the
// bottom at depth m as second.
//
// No member checks its inputs. A result that is not finite (the square root of a negative
// quantity, a division by zero) raises EvaluationError; an index outside the test arrays raises
// IndexError.
//
// Accuracy: single precision where the lengths are summed as singles (strip offsets, within 1e-3
//   m of the exact mirror positions for strips some hundred metres wide, 1e-4 m across a 20 m
//   layer); the wedge images, formed in double from polar angles, within 1e-9 m. The steady sum of
//   a point sink between two boundaries within 1e-5 of the whole sum.
// Testing: against image positions built independently by reflecting the well in one boundary
//   after the other (images_test), the sign of each image by the reflected boundaries' types,
//   the wedge's image count (halves to even) and the right-angle wedge's three mirrors; the steady
//   point-sink sums against the layer's eigenfunction series (tools/refvalues/
//   steady_layer_values.py).
// Implementation: closed forms per family and index n; no loop over the reflections.

#include "core/testdata/session.h"
#include "evalerror.h"
#include "imagerest.h"

#include <cstdint>
#include <string_view>

namespace quelmora::schema {

// Where the two boundaries of a layer or strip lie: "TB" the top and bottom of the layer, "LR"
// two vertical sides; any other text places none. The members that take a BoundaryPlace are the
// same as those that read BoundaryPosition from the session.
enum class BoundaryPlace : uint8_t { None, TopBottom, Sides };
BoundaryPlace PlaceOfBoundaries(std::string_view boundaryPosition);

// Factor applied to squared horizontal lengths of a point sink in an anisotropic aquifer:
// 1 when Isotropic is set, else VerticalConductivity / Transmissivity.
float AnisotropyFactor(const Session& session);

// sqrt(r^2 + 4 dp do): distance to the image across one boundary.
float ImageDistance(const Session& session, int p, int o);
// sqrt(|r^2 - (do - dp)^2|): separation of the two points along the boundary. The absolute value
// turns inconsistent distances into a small separation instead of a fault.
float DistanceAlongBoundary(const Session& session, int p, int o);
// sqrt(|r^2 - (dp + do)^2|): the same for points on opposite sides of the boundary (rivers).
float DistanceAlongBoundaryAlt(const Session& session, int p, int o);

// Offsets across the strip of the n-th image of family A and B:
// xA(n) = dp + do + 2 (E(n) (W - do) + O(n) do), xB(n) = 2 W - do - dp + 2 (E(n) do + O(n) (W -
// do)) with E(n) = floor(n / 2) and O(n) = floor((n - 1) / 2), summed term by term in single
// precision.
float StripOffsetA(const Session& session, int p, int o, int n);
float StripOffsetB(const Session& session, int p, int o, int n);
// The same for the top and bottom of a layer: zA(1) = zo + zp, zB(1) = 2 m - zo - zp.
float LayerOffsetA(const Session& session, int p, int o, int n);
float LayerOffsetB(const Session& session, int p, int o, int n);

// sqrt(y^2 + xA(n)^2) and sqrt(y^2 + xB(n)^2), y from DistanceAlongBoundary.
double StripImageDistanceA(const Session& session, int p, int o, int n);
double StripImageDistanceB(const Session& session, int p, int o, int n);
// sqrt((dp - do)^2 + (dp2 + do2)^2): image across the third boundary of a U-shaped aquifer.
double CrossImageDistance(const Session& session, int p, int o);
// The n-th strip image of family A or B mirrored across the third boundary.
double CrossStripImageDistanceA(const Session& session, int p, int o, int n);
double CrossStripImageDistanceB(const Session& session, int p, int o, int n);

// Number of images of a wedge of angle WedgeAngle (degrees): 360 / angle - 1, rounded half to
// even (7 for 45 degrees, 3 for 90). EvaluationError for an angle of 0 or a count beyond 16 bits.
int16_t WedgeImageCount(const Session& session);
// Distance to the n-th image of a wedge, by the polar construction with the apex as origin and
// the first side as zero direction; the n-th image lies at the angle 2 beta - alpha_p,
// 2 beta + alpha_p, 4 beta - alpha_p, ... A point on the first side (dp = 0) sits at the apex.
double WedgeImageDistance(const Session& session, int p, int o, int n);

// Point sinks. f is the factor of squared horizontal lengths (AnisotropyFactor); the overloads
// without f take it from the session. dz = VerticalOffsets(p, o).
// sqrt(dz^2 + f r^2): distance between the point sink and the observation point.
float SpatialDistance(const Session& session, int p, int o);
float SpatialDistance(const Session& session, int p, int o, float f);
// "TB": sqrt(f r^2 + (zo + zp)^2), the image across the top; "LR": sqrt(rho^2 + 4 f dp do), the
// image across the side boundary; 0 for any other BoundaryPosition.
float PointImageDistance(const Session& session, int p, int o);
float PointImageDistance(const Session& session, BoundaryPlace place, int p, int o);
float PointImageDistance(const Session& session, int p, int o, float f);
float PointImageDistance(const Session& session, BoundaryPlace place, int p, int o, float f);
// "TB": sqrt(f r^2 + zA(n)^2); "LR": sqrt(rho^2 + f (xA(n)^2 - (dp - do)^2)); otherwise 0.
float PointLayerImageDistanceA(const Session& session, int p, int o, int n);
float PointLayerImageDistanceA(const Session& session, BoundaryPlace place, int p, int o, int n);
float PointLayerImageDistanceA(const Session& session, int p, int o, int n, float f);
float PointLayerImageDistanceB(const Session& session, int p, int o, int n);
float PointLayerImageDistanceB(const Session& session, BoundaryPlace place, int p, int o, int n);
float PointLayerImageDistanceB(const Session& session, int p, int o, int n, float f);

// Line sinks: "TB" gives the vertical position zA(n) or zB(n) of the image (a coordinate that
// the line-sink solution combines with r, not a distance); "LR" the strip image distance;
// otherwise 0.
double LineImageDistanceA(const Session& session, int p, int o, int n);
double LineImageDistanceA(const Session& session, BoundaryPlace place, int p, int o, int n);
double LineImageDistanceB(const Session& session, int p, int o, int n);
double LineImageDistanceB(const Session& session, BoundaryPlace place, int p, int o, int n);

// Steady sums of a point sink, always isotropic (f = 1) whatever the Isotropic flag, which they
// leave as it is. 1 / rho + s / rho' with s = -1 for "Point-I" and +1 otherwise, computed as
// (rho' + s rho) / (rho rho').
float PointImageSum(const Session& session, int p, int o);
// 1 / rho + the sum over n = 1..ReflectionCount of s1 / rhoA(n) + s2 / rhoB(n), where the images
// beyond the count are negligible (within ImageRestTolerance of the whole sum). The
// sum alternates and converges slowly (the rest of a cut sum falls as 1 / n): where the count
// leaves out images that count, the sum is carried on (in double precision, by periods of signs)
// until its rest is negligible. Between two no-flow boundaries ("II-II") the sum has no steady
// value (every image adds to it): SteadySumRefused, as for a sum that does not settle within
// MostReflections reflections (a well many widths along a strip between constant
// heads, whose steady drawdown is nil).
float PointLayerImageSum(const Session& session, int p, int o);

// Why a steady image sum gives no value, in both languages.
class SteadySumRefused : public EvaluationError
{
public:
    using EvaluationError::EvaluationError;
};

// Signs of the n-th image pair of a strip or a layer: s1 of family A, s2 of family B. The class
// comes from the boundary types of the scheme key: both constant head ("Theis-I-I-...",
// "...(I-I)", "...-I-I") alternate -1, +1, ...; both no-flow ("...-II-II" except
// "Theis-I-II-II", "Theis-II-II-...", "...(II-II)") are all +1; every other key is mixed.
// Three-boundary keys take the class of their first two boundaries.
struct ImageSignPair
{
    int16_t s1 = 1;
    int16_t s2 = 1;
};
// The sign classes, found once per curve from the key.
enum class SignClass : uint8_t { ConstantHead, NoFlow, Mixed };
SignClass StripSignClass(std::string_view schemeKey);
ImageSignPair ImageSigns(SignClass signs, int n);
ImageSignPair ImageSigns(std::string_view schemeKey, int n);
ImageSignPair ImageSigns(const Session& session, int n);

// Sign of the n-th image of a wedge: "...I^I" alternates -1, +1, ...; "...II^II" is +1; the
// mixed wedge gives +1, -1, -1, +1, +1, -1, -1, ... for n = 1, 2, 3, ...
SignClass WedgeSignClass(std::string_view schemeKey);
int16_t WedgeImageSign(SignClass signs, int n);
int16_t WedgeImageSign(std::string_view schemeKey, int n);
int16_t WedgeImageSign(const Session& session, int n);

} // namespace quelmora::schema
