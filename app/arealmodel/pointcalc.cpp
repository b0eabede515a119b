/*
 * Turns a snapshot of the areal model into the session data of a test with one observation point,
 * then evaluates the drawdown or head at that point. Control runs from SnapshotOf through
 * PrepareCalcPoint, which fills parameters, wells, distances, zone, times and rate steps in that
 * order, to RunSchema and back through SetVariantAndZone. The shared state is the Session:
 * preparation may change its scheme variant and observation zone, so a caller of PrepareCalcPoint
 * must hand the returned selection back after evaluating. Two sentinels travel in ordinary fields:
 * a boundary distance of -1 and an offset of MissingValue both make the result blank.
 */
#include "app/arealmodel/pointcalc.h"

#include "app/arealmodel/amodelparams.h"
#include "app/arealmodel/amodelscheme.h"
#include "app/arealmodel/boundgeom.h"
#include "app/arealmodel/planeedit.h"
#include "core/platform/files.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/session.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quelmora::amodel {

namespace {

using text::FileError;
using text::FreeFormatReader;

// A string shorter than the prefix compares unequal, so short keys need no length check.
bool StartsWith(const std::string& s, std::string_view prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsUnconf(const std::string& key) { return StartsWith(key, "Unconf"); }

// The unconfined keys measure depths from the static level, "LeakyLine" from the top of its
// third layer (the aquifer).
float AdjustDepth(const Session& s, const PointModel& m, float depth)
{
    const std::string& key = s.Analysis.SchemeKey;
    // With a model thickness of 20 and an initial head of 15 the static level lies 5 below the
    // top, so a depth of 12 becomes 7.
    if (IsUnconf(key))
        return static_cast<float>(depth - (m.ModelThickness - s.Test.InitialHead));
    if (key == "LeakyLine")
        return depth - (m.LayerThickness[1] + m.LayerThickness[2]);
    return depth;
}

bool IsStrip(int16_t code) { return code == 3 || code == 4 || code == 5; }

std::string ModelFile(const PointModel& m, std::string_view name)
{
    return platform::ResolveFile(m.Folder, name);
}

// A file that does not exist is reported under its bare name, before any attempt to read it.
std::string ReadModelFile(const PointModel& m, const char* name)
{
    const std::string path = ModelFile(m, name);
    if (!platform::FileExists(path))
        throw FileError(FileError::Kind::Missing, name, 0);
    return text::ReadTextFile(path);
}

// The rectangle is centred on (cx, cy) with y growing upwards, and its edges count as inside.
bool Holds(float cx, float cy, float w, float h, float x, float y)
{
    const double left = cx - w / 2.0;
    const double top = cy + h / 2.0;
    return left <= x && x <= left + w && top - h <= y && y <= top;
}

// The zone searches write the offset of well 1 alone; this copies it to the rows of the other
// pumping wells. PumpCount has to be set first.
void SpreadOffset(Session& s)
{
    for (int i = 1; i <= s.Test.PumpCount; ++i)
        s.Test.VerticalOffsets(i, 1) = s.Test.VerticalOffsets(1, 1);
}

} // namespace

// Rounds a value to what its shown text holds, so the calculation uses the number the user can
// read rather than hidden digits.
double ThroughText(double value)
{
    return text::LeadingNumber(ShownNumber(static_cast<float>(value)));
}

// Copies what the calculation needs, so later steps read the snapshot and not the window's model.
// Wells, observation wells and layers keep their one-based numbering.
PointModel SnapshotOf(const ArealModel& a, const std::string& folder)
{
    PointModel m;
    m.Folder = folder;
    m.WellCount = a.WellCount;
    const int n = a.WellCount;
    for (auto* arr :
        { &m.WellX, &m.WellY, &m.WellRadius, &m.WellDepth, &m.WellScreen, &m.WellRate })
        arr->Redim(n);
    m.WellVarRate.Redim(n);
    for (int i = 1; i <= n; ++i) {
        m.WellX(i) = a.XWell(i);
        m.WellY(i) = a.YWell(i);
        m.WellRadius(i) = a.RwWell(i);
        m.WellDepth(i) = a.ZWell(i);
        m.WellScreen(i) = a.LWell(i);
        m.WellRate(i) = a.RateWell(i);
        m.WellVarRate(i) = a.VarRateWell(i);
    }
    const int k = a.ObsWellCount;
    m.ObsCount = k;
    for (auto* arr : { &m.ObsX, &m.ObsY, &m.ObsDepth, &m.ObsScreen })
        arr->Redim(k);
    for (int j = 1; j <= k; ++j) {
        m.ObsX(j) = a.XObsWell(j);
        m.ObsY(j) = a.YObsWell(j);
        m.ObsDepth(j) = a.ZObsWell(j);
        m.ObsScreen(j) = a.LObsWell(j);
    }
    // Every well counts as having a marker here; the hit tests stop at the smaller of the well
    // count and this number.
    m.ShownWellMarkers = n;
    m.ShownObsMarkers = k;
    m.BoundaryCode = a.BoundaryCode;
    m.BoundaryX1 = a.XBound1;
    m.BoundaryY1 = a.YBound1;
    m.BoundaryX2 = a.XBound2;
    m.BoundaryY2 = a.YBound2;
    m.LayerCount = a.LayerCount;
    m.AquiferLayer = a.CurrentLayer;
    // At most five layers are taken, and fewer when the model's array is shorter. Index 0 of the
    // snapshot's arrays is not filled here.
    for (int l = 1; l <= 5 && l <= a.LayerThickness.Upper(); ++l) {
        m.LayerThickness[static_cast<size_t>(l)] = a.LayerThickness(l);
        m.LayerType[static_cast<size_t>(l)] = a.LayerKind(l);
    }
    m.AquitardLayout = a.AquitardOption;
    m.ModelThickness = a.ModelThickness;
    // Without wells there is no mean to take, so the centre keeps its initial value. Otherwise it
    // goes through the panel texts, which gives the same rounded centre that the window shows.
    if (n > 0) {
        const auto [xc, yc] = WellCentre(a);
        const auto [p5, p6] = CentrePanels(xc, yc);
        const auto centre = DefXcYc(p5, p6);
        m.CentreX = centre.first;
        m.CentreY = centre.second;
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// Files

void LoadModelParamsStrict(Session& s, const PointModel& m)
{
    // A refused conversion becomes an exception, so a caller cannot go on with parameters that do
    // not fit the scheme.
    const ArealModelParams p = ReadParamFile(ReadModelFile(m, files::Params));
    if (!ConvertModelParams(p, m.AquitardLayout, s))
        throw FileError(FileError::Kind::BadValue, files::Params, 0,
            s.IsEnglish ? "no parameters for the scheme (a divisor is 0)"
                        : "нет параметров для схемы (делитель равен 0)");
}

void InputTimeModel(Session& s, const PointModel& m)
{
    // A temporary model receives the file's contents, and only the time count and the times pass
    // on to the session.
    ArealModel times;
    amodel::InputTimeModel(times, m.Folder);
    s.Test.TimeCount = times.TimeCount;
    s.Test.Times = std::move(times.Times);
}

// Fills one row of rate steps per pumping well. The times must already be in the session, because
// a constant rate is stored as a single step ending at the last time.
void LoadModelRateSteps(Session& s, const PointModel& m)
{
    TestData& t = s.Test;
    const int n = m.WellCount;
    // The widest row so far. It starts at 1 so that the single step of a constant rate has a
    // column.
    int w = 1;
    t.RateStepRates.Redim(n, 1);
    t.RateStepEnds.Redim(n, 1);
    t.RateStepCounts.Redim(n);
    const float lastTime = t.TimeCount > 0 ? t.Times(t.TimeCount) : 0.0f;
    for (int i = 1; i <= n; ++i) {
        const std::string name = RateFileName(i);
        const std::string path = ModelFile(m, name);
        // The step file counts only for a well with a non-zero rate and the variable-rate flag
        // set; if the file is absent the constant rate is used instead of failing.
        if (m.WellRate(i) != 0.0f && m.WellVarRate(i) != 0 && platform::FileExists(path)) {
            const std::string content = text::ReadTextFile(path);
            FreeFormatReader r(content, name);
            // The line is noted before the read moves past it, so the error messages point at the
            // count itself.
            const int countLine = r.LineOfNextItem();
            const int count = r.ReadInteger();
            if (count < 0)
                throw FileError(
                    FileError::Kind::OutOfRange, name, countLine, std::to_string(count));
            // Checks the count against the file's size at two numbers per step before the arrays
            // grow, so a damaged count cannot ask for a huge table.
            if (!text::FileCanHold(static_cast<long long>(content.size()), count, 2))
                throw FileError::CountBeyondFile(name, countLine, count, name);
            t.RateStepCounts(i) = static_cast<int16_t>(count);
            // The table grows only for a longer row, and the preserving form keeps the steps of
            // the wells already read.
            if (count > w) {
                w = count;
                t.RateStepRates.RedimPreserve(n, w);
                t.RateStepEnds.RedimPreserve(n, w);
            }
            for (int k = 1; k <= count; ++k) {
                t.RateStepRates(i, k) = r.ReadSingle();
                t.RateStepEnds(i, k) = r.ReadSingle();
            }
        } else {
            // With times 1, 10 and 100 and a rate of 50 this stores one step of 50 that ends at
            // 100.
            t.RateStepCounts(i) = 1;
            t.RateStepRates(i, 1) = m.WellRate(i);
            t.RateStepEnds(i, 1) = lastTime;
        }
    }
    t.RateStepColumns = static_cast<int16_t>(w);
}

// ---------------------------------------------------------------------------------------------
// Geometry

double DistPointLine(const PointModel& m, double x0, double y0)
{
    // A vertical line has no finite slope, so the distance is taken along x alone.
    if (m.BoundaryX2 == m.BoundaryX1)
        return std::abs(m.BoundaryX2 - x0);
    // For the line (0, 0) to (4, 3) the slope is 0.75; the point (0, 5) gives 5 / 1.25 = 4.
    const double c = (m.BoundaryY2 - m.BoundaryY1) / (m.BoundaryX2 - m.BoundaryX1);
    return std::abs(c * x0 - y0 - c * m.BoundaryX1 + m.BoundaryY1) / std::sqrt(c * c + 1.0);
}

// Sizes the well arrays for n pumping wells and a single observation point, then fills what does
// not depend on where the point lies. MakeRObsWell and the zone searches build on these arrays, so
// this has to run before them.
void PrepareModelWells(Session& s, const PointModel& m)
{
    TestData& t = s.Test;
    const int n = m.WellCount;
    t.Distances.Redim(n, 1);
    t.PumpBoundDist.Redim(n);
    t.ObsBoundDist.Redim(1);
    t.PumpBoundDist2.Redim(n);
    t.ObsBoundDist2.Redim(1);
    t.PumpScreenDepth.Redim(n);
    t.ObsScreenDepth.Redim(1);
    t.PumpScreenLength.Redim(n);
    t.ObsScreenLength.Redim(1);
    t.VerticalOffsets.Redim(n, 1);
    // Room for the observation point's radius after the pumping wells, as a test holds it.
    t.WellRadii.Redim(n + 1);
    for (int i = 1; i <= n; ++i) {
        t.WellRadii(i) = m.WellRadius(i);
        if (m.BoundaryCode != 0)
            t.PumpBoundDist(i) = static_cast<float>(DistPointLine(m, m.WellX(i), m.WellY(i)));
        t.PumpScreenLength(i) = m.WellScreen(i);
        t.PumpScreenDepth(i) = AdjustDepth(s, m, m.WellDepth(i));
    }
    const std::string& key = s.Analysis.SchemeKey;
    const int layer = std::clamp(m.AquiferLayer, 1, 5);
    // By default the point is screened over the whole aquifer layer; DDObsWell replaces this when
    // the point hits a well. The clamp keeps the index within the five layers.
    t.ObsScreenLength(1) = m.LayerThickness[static_cast<size_t>(layer)];
    // The part of the layer above the static level holds no water and is taken off: thickness 20
    // and head 15 shorten the length by 5.
    if (IsUnconf(key))
        t.ObsScreenLength(1)
            = static_cast<float>(t.ObsScreenLength(1) - (m.ModelThickness - t.InitialHead));
    // The strip codes use a series of reflections. The hyphen in the prefixes matters: the plain
    // keys "Theis" and "Leaky" keep their variant.
    if (IsStrip(m.BoundaryCode)) {
        t.ReflectionCount = 10000;
        if (StartsWith(key, "Leaky-") || StartsWith(key, "Theis-"))
            s.Analysis.SchemeVariant = 1;
    }
    const float z = ReadDepthFile(ReadModelFile(m, files::Depth));
    t.ObsScreenDepth(1) = AdjustDepth(s, m, z);
    if (key == "LeakyCapasity" || key == "Multilayers2") {
        // Takes the depth as read from the file, not the adjusted one. The zone searches overwrite
        // this offset when the point lies on an observation well.
        const float offset = PointOffsetFromAquifer(s, m, z);
        for (int i = 1; i <= n; ++i)
            t.VerticalOffsets(i, 1) = offset;
    }
}

// Sets the distances from the point to each pumping well and to the boundary. Distances to wells
// need the radii from PrepareModelWells. The boundary distance becomes -1 when the point lies on
// the far side of the line from the calculation centre, and RunSchema then returns a blank.
void MakeRObsWell(Session& s, const PointModel& m, double x, double y)
{
    TestData& t = s.Test;
    for (int i = 1; i <= m.WellCount; ++i) {
        const double dx = x - m.WellX(i), dy = y - m.WellY(i);
        float r = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        // Inside a well the distance is held at the well's radius, so a point on the well's centre
        // does not give a distance of 0.
        if (r < t.WellRadii(i))
            r = t.WellRadii(i);
        t.Distances(i, 1) = r;
    }
    if (m.BoundaryCode == 0)
        return;
    t.ObsBoundDist(1) = static_cast<float>(DistPointLine(m, x, y));
    // For this code the plain distance stands, with no test of which side the point is on.
    if (m.BoundaryCode == 6)
        return;
    const double xc = m.CentreX, yc = m.CentreY;
    const double bx1 = m.BoundaryX1, by1 = m.BoundaryY1, bx2 = m.BoundaryX2, by2 = m.BoundaryY2;
    double xs = 0, ys = 0;
    // What follows finds where the line from the point to the centre crosses the boundary line.
    // Slopes are taken as dx/dy, so the horizontal cases, where dy is 0, are handled apart, and
    // parallel lines return with the distance unchanged.
    if (yc - y == 0.0) {
        if (by2 - by1 == 0.0)
            return;
        const double kB = (bx2 - bx1) / (by2 - by1);
        ys = y;
        xs = (y - by1) * kB + bx1;
    } else if (by2 - by1 == 0.0) {
        const double kP = (xc - x) / (yc - y);
        ys = by1;
        xs = (ys - y) * kP + x;
    } else {
        const double kP = (xc - x) / (yc - y);
        const double kB = (bx2 - bx1) / (by2 - by1);
        if (kP == kB)
            return;
        // The general formula divides by both slopes, so a vertical line, whose slope here is 0,
        // supplies its x directly.
        if (kP == 0.0)
            xs = x;
        else if (kB == 0.0)
            xs = bx1;
        else
            xs = (-bx1 / kB + by1 + x / kP - y) / (1.0 / kP - 1.0 / kB);
        ys = (bx1 - by1 * kB + kP * y - x) / (kP - kB);
    }
    const float fxs = static_cast<float>(xs), fys = static_cast<float>(ys);
    const float fxc = m.CentreX, fyc = m.CentreY;
    // The crossing strictly between point and centre puts them on opposite sides. Centre (0, 0),
    // boundary x = 10: the point (20, 0) crosses at 10 and gets -1, while (5, 0) keeps its
    // distance of 5. Either coordinate is enough, since on a horizontal or vertical path the other
    // does not change.
    if ((x < fxs && fxs < fxc) || (fxc < fxs && fxs < x) || (y < fys && fys < fyc)
        || (fyc < fys && fys < y))
        t.ObsBoundDist(1) = -1.0f;
    // Farther from the first boundary line than the strip is wide means beyond the strip's other
    // edge.
    if (IsStrip(m.BoundaryCode) && static_cast<float>(DistPointLine(m, x, y)) > t.StripWidth)
        t.ObsBoundDist(1) = -1.0f;
}

// Stores an angle in degrees, not a depth, in VerticalOffsets for the schemes that DopDef selects.
// It reads the distances, so MakeRObsWell must have run. ExtraParam is subtracted when the point
// lies north of the well and added otherwise.
void DefAngle(Session& s, const PointModel& m, double x, double y)
{
    TestData& t = s.Test;
    const float extra = s.Params.ExtraParam;
    for (int i = 1; i <= s.Test.PumpCount && i <= m.WellCount; ++i) {
        const float c = static_cast<float>((x - m.WellX(i)) / t.Distances(i, 1));
        const float e = static_cast<float>(y) > m.WellY(i) ? -extra : extra;
        // A cosine rounded past 1 counts as 1: the point lies level with the well.
        if (std::abs(c) >= 1.0f) {
            t.VerticalOffsets(i, 1) = e;
        } else {
            const double cd = c;
            // This is the arc cosine written with atan, running from 0 to 180 degrees. Well (0,
            // 0), point (3, 4), extra 10: the cosine is 0.6, the angle 53.13, and the stored value
            // 43.13.
            t.VerticalOffsets(i, 1) = static_cast<float>(
                (std::atan(-cd / std::sqrt(1.0 - cd * cd)) + 2.0 * std::atan(1.0)) * 180.0
                    / 3.14159265358979
                + e);
        }
    }
}

// Applies the settings that depend on the point's direction or side; other keys and variants pass
// through untouched.
void DopDef(Session& s, const PointModel& m, double x, double y)
{
    const std::string& key = s.Analysis.SchemeKey;
    const int16_t v = s.Analysis.SchemeVariant;
    if (key == "HeteroLine") {
        int flag = 0;
        // Working copies, so the clipping cannot alter the centre kept in the snapshot.
        float xc = m.CentreX, yc = m.CentreY;
        const Segment line { m.BoundaryX1, m.BoundaryY1, m.BoundaryX2, m.BoundaryY2 };
        ClipSegmentAtBoundary(x, y, xc, yc, flag, m.BoundaryCode, line, Segment {});
        SetHeteroVariant(s.Analysis, static_cast<int16_t>(flag));
    } else if ((key == "Theis" && v == 5) || (key == "Leaky" && v == 3)) {
        DefAngle(s, m, x, y);
    }
}

// Returns the one-based number of the first well whose marker holds the point, or 0. Where markers
// overlap the lowest number wins.
int FindPumpingWellAt(const PointModel& m, float x, float y)
{
    for (int i = 1; i <= std::min(m.WellCount, m.ShownWellMarkers); ++i)
        if (Holds(m.WellX(i), m.WellY(i), m.WellMarkerWidth, m.WellMarkerHeight, x, y))
            return i;
    return 0;
}

int FindObsWellAt(const PointModel& m, float x, float y)
{
    for (int j = 1; j <= std::min(m.ObsCount, m.ShownObsMarkers); ++j)
        if (Holds(m.ObsX(j), m.ObsY(j), m.ObsMarkerWidth, m.ObsMarkerHeight, x, y))
            return j;
    return 0;
}

// A point on a well's marker takes over that well's screen, a pumping well going before an
// observation well. Elsewhere the screen set by PrepareModelWells stays. The scheme variant is
// then switched between its on-well and off-well forms.
void DDObsWell(Session& s, const PointModel& m, float x, float y)
{
    TestData& t = s.Test;
    bool onWell = false;
    if (const int i = FindPumpingWellAt(m, x, y); i != 0) {
        t.ObsScreenLength(1) = m.WellScreen(i);
        t.ObsScreenDepth(1) = m.WellDepth(i);
        onWell = true;
    } else if (const int j = FindObsWellAt(m, x, y); j != 0) {
        t.ObsScreenLength(1) = m.ObsScreen(j);
        t.ObsScreenDepth(1) = m.ObsDepth(j);
        onWell = true;
    }
    // The well's depth is still raw here. The default depth was adjusted by PrepareModelWells, and
    // a second adjustment would shift it twice.
    if (onWell)
        t.ObsScreenDepth(1) = AdjustDepth(s, m, t.ObsScreenDepth(1));
    const std::string& key = s.Analysis.SchemeKey;
    int16_t& v = s.Analysis.SchemeVariant;
    if (StartsWith(key, "Line")) {
        // Variants form pairs, 1 with 2 and 4 with 3, the second of each being the one on a well.
        // A variant already in the right form, or outside the pairs, is kept, so repeating the
        // step changes nothing.
        if (onWell)
            v = v == 1 ? 2 : v == 4 ? 3 : v;
        else
            v = v == 2 ? 1 : v == 3 ? 4 : v;
    } else if (IsUnconf(key)) {
        // Here the pairs are 1 with 0 and 5 with 4, the second again being the one on a well.
        if (onWell)
            v = v == 1 ? 0 : v == 5 ? 4 : v;
        else
            v = v == 0 ? 1 : v == 4 ? 5 : v;
    }
}

namespace {

// Outside is a layer the scheme does not cover and leads to a blank or another variant; None means
// no entry for the layer, and the search goes on.
enum class Zone { None, Outside, Aquifer, Upper, Lower };

// Each row lists the zones of layers 1 to 5 from the top down. The layout matters only for
// variants 2 to 4: variant 3 with layout 2 reads v32, where layer 2 is Lower. Unlisted
// combinations give None.
Zone MultilayerZone(int variant, int layout, int layer)
{
    using Z = Zone;
    static const Z v0[] = { Z::Outside, Z::Upper, Z::Aquifer, Z::Lower, Z::Outside };
    static const Z v1[] = { Z::Upper, Z::Aquifer, Z::Lower, Z::None, Z::None };
    static const Z v21[] = { Z::Outside, Z::Upper, Z::Aquifer, Z::Lower, Z::None };
    static const Z v22[] = { Z::Upper, Z::Aquifer, Z::Lower, Z::Outside, Z::None };
    static const Z v31[] = { Z::Outside, Z::Upper, Z::Aquifer, Z::None, Z::None };
    static const Z v32[] = { Z::Aquifer, Z::Lower, Z::Outside, Z::None, Z::None };
    static const Z v41[] = { Z::Upper, Z::Aquifer, Z::None, Z::None, Z::None };
    static const Z v42[] = { Z::Aquifer, Z::Lower, Z::None, Z::None, Z::None };
    const Z* row = nullptr;
    if (variant == 0)
        row = v0;
    else if (variant == 1)
        row = v1;
    else if (layout == 1 || layout == 2) {
        const bool above = layout == 1;
        if (variant == 2)
            row = above ? v21 : v22;
        else if (variant == 3)
            row = above ? v31 : v32;
        else if (variant == 4)
            row = above ? v41 : v42;
    }
    return row && layer >= 1 && layer <= 5 ? row[layer - 1] : Z::None;
}

// Walks the layers from the top down to the one holding the depth d of observation well j and
// applies apply(zone, acc, layer) there.
template <typename Apply>
void WalkLayers(const PointModel& m, int j, int lastLayer, Zone (*zoneOf)(int, int, int),
    int variant, Apply apply)
{
    const float d = m.ObsDepth(j);
    float acc = 0.0f;
    for (int l = 1; l <= lastLayer && l <= 5; ++l) {
        // The running sum is the depth of the current layer's bottom. Thicknesses 5, 3, 10 and a
        // depth of 6 stop at layer 2, whose bottom is at 8, and pass on 2 as the height above it.
        acc = acc + m.LayerThickness[static_cast<size_t>(l)];
        // A depth exactly on an interface belongs to the layer below. A depth beneath the last
        // layer applies nothing, which leaves the offset as it was.
        if (d < acc) {
            const Zone z = zoneOf(variant, m.AquitardLayout, l);
            if (z != Zone::None) {
                apply(z, acc - d, l);
                return;
            }
        }
    }
}

// The unnamed variant is there only to match the function type that WalkLayers takes.
Zone CapacityZone(int, int layout, int layer)
{
    using Z = Zone;
    static const Z above[] = { Z::Outside, Z::Upper, Z::Aquifer };
    static const Z below[] = { Z::Aquifer, Z::Lower, Z::Outside };
    if (layer < 1 || layer > 3)
        return Z::None;
    if (layout == 1)
        return above[layer - 1];
    if (layout == 2)
        return below[layer - 1];
    return Z::None;
}

} // namespace

// Refines the offset and the observation zone when the point is on an observation well; anywhere
// else the offsets from PrepareModelWells stay.
void FindMultilayerZone(Session& s, const PointModel& m, float x, float y)
{
    const int j = FindObsWellAt(m, x, y);
    if (j == 0)
        return;
    TestData& t = s.Test;
    WalkLayers(m, j, m.LayerCount, MultilayerZone, s.Analysis.SchemeVariant,
        [&](Zone z, float below, int l) {
            float& off = t.VerticalOffsets(1, 1);
            switch (z) {
            case Zone::Outside:
                off = MissingValue;
                break;
            case Zone::Aquifer:
                off = 0.0f;
                s.Flags.ObservationZone = 0;
                break;
            case Zone::Upper:
                // Offsets are measured from the aquifer: in the layer above it, up from that
                // layer's bottom; in the layer below it, down from that layer's top. A lower layer
                // 5 thick with 2 left beneath the screen gives 3.
                off = below;
                s.Flags.ObservationZone = 1;
                break;
            case Zone::Lower:
                off = m.LayerThickness[static_cast<size_t>(l)] - below;
                s.Flags.ObservationZone = 2;
                break;
            case Zone::None:
                break;
            }
        });
    SpreadOffset(s);
}

// Works like FindMultilayerZone, but records the zone by changing the scheme variant instead of
// the observation zone flag.
void FindLeakyCapacityZone(Session& s, const PointModel& m, float x, float y)
{
    const int j = FindObsWellAt(m, x, y);
    if (j == 0)
        return;
    TestData& t = s.Test;
    int16_t& v = s.Analysis.SchemeVariant;
    // The family is fixed before the walk, because the callback rewrites the variant. Variants 0
    // and 3 form one family, 1, 2 and 4 the other; inside the aquifer they become 0 or 1, in an
    // adjoining layer 3 or 4.
    const bool one = v == 0 || v == 3;
    const bool two = v == 1 || v == 2 || v == 4;
    WalkLayers(m, j, 3, CapacityZone, v, [&](Zone z, float below, int l) {
        float& off = t.VerticalOffsets(1, 1);
        switch (z) {
        case Zone::Outside:
            // Only the first family has no answer here and is left blank; the second has variant 2
            // for this layer.
            if (one) {
                off = MissingValue;
            } else if (two) {
                off = 0.0f;
                v = 2;
            }
            break;
        case Zone::Aquifer:
            off = 0.0f;
            v = one ? 0 : two ? 1 : v;
            break;
        case Zone::Upper:
        case Zone::Lower:
            off = z == Zone::Upper ? below : m.LayerThickness[static_cast<size_t>(l)] - below;
            v = one ? 3 : two ? 4 : v;
            break;
        case Zone::None:
            break;
        }
    });
    SpreadOffset(s);
}

// Converts the depth z into a distance from the aquifer, the first layer of type 1. Without such a
// layer, or for other layer choices, z comes back unchanged.
float PointOffsetFromAquifer(const Session& s, const PointModel& m, float z)
{
    int l = 0;
    for (int k = 1; k <= 5; ++k)
        if (m.LayerType[static_cast<size_t>(k)] == 1) {
            l = k;
            break;
        }
    if (l == 0)
        return z;
    const auto& th = m.LayerThickness;
    const std::string& key = s.Analysis.SchemeKey;
    if (key == "LeakyCapasity" && m.LayerIndex == m.LayerListCount - 1)
        return l == 1 ? z - th[1] : th[1] + th[2] - z;
    if (key == "Multilayers2" && (m.LayerIndex == 1 || m.LayerIndex == 2)) {
        // Layers 4, 3 and 10 with the aquifer third: index 1 sums to its top at 7, so a depth of 5
        // gives 2 above it; index 2 sums to its bottom at 17, so 19 gives 2 below it.
        const int upto = m.LayerIndex == 1 ? l - 1 : l;
        float sum = 0.0f;
        for (int k = 1; k <= upto; ++k)
            sum += th[static_cast<size_t>(k)];
        return m.LayerIndex == 1 ? sum - z : z - sum;
    }
    return z;
}

// ---------------------------------------------------------------------------------------------
// The point

namespace {

// The settings of a test opened before the model never reach its virtual point.
void ResetTestSettings(Session& s, int pumpCount)
{
    TestData& t = s.Test;
    // One point, matching the single column that PrepareModelWells gives the distance and offset
    // tables.
    t.ObsCount = 1;
    t.Treatment = 0;
    t.RateDelay = false;
    t.PumpStartTimes.Redim(pumpCount);
}

} // namespace

// Fills the session for one point and returns the variant and zone as they were on entry. After
// evaluating, the caller passes them to SetVariantAndZone; on failure they are put back here
// before the exception goes on.
SavedSelection PrepareCalcPoint(Session& s, const PointModel& m, double x, double y)
{
    // Taken before anything else, since PrepareModelWells and the zone searches can change both.
    SavedSelection saved { s.Analysis.SchemeVariant, s.Flags.ObservationZone };
    try {
        s.Analysis.PlotName = "AModel";
        LoadModelParamsStrict(s, m);
        s.Test.PumpCount = static_cast<int16_t>(m.WellCount);
        ResetTestSettings(s, m.WellCount);
        PrepareModelWells(s, m);
        // Rounded before any distance is computed, so the same shown coordinates give the same
        // result.
        x = ThroughText(x);
        y = ThroughText(y);
        MakeRObsWell(s, m, x, y);
        const std::string& key = s.Analysis.SchemeKey;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        bool stop = false;
        if (IsUnconf(key) || StartsWith(key, "Line") || key == "LeakyLine") {
            DDObsWell(s, m, fx, fy);
        } else if (key == "LeakyCapasity") {
            FindLeakyCapacityZone(s, m, fx, fy);
            stop = s.Test.VerticalOffsets(1, 1) == MissingValue;
        } else if (key == "Multilayers2") {
            FindMultilayerZone(s, m, fx, fy);
            stop = s.Test.VerticalOffsets(1, 1) == MissingValue;
        }
        // A point outside the scheme's layers needs no tables. Otherwise the times come before the
        // rate steps, which use the last time as the end of a constant rate.
        if (!stop) {
            DopDef(s, m, x, y);
            InputTimeModel(s, m);
            LoadModelRateSteps(s, m);
        }
    } catch (...) {
        SetVariantAndZone(s, saved);
        throw;
    }
    return saved;
}

// Evaluates the prepared point at time t and folds each kind of failure into MissingValue, so
// callers have one value to test for.
float RunSchema(Session& s, const PointModel& m, float t)
{
    // The bounds are checked before the element is read, here and for the offsets below, so tables
    // not yet sized are not touched.
    if (m.BoundaryCode != 0 && s.Test.ObsBoundDist.Upper() >= 1 && s.Test.ObsBoundDist(1) == -1.0f)
        return MissingValue;
    // A point outside the modelled layers stops the preparation before the times and the rate
    // steps: it is blank, never evaluated with the tables of another point.
    const std::string& key = s.Analysis.SchemeKey;
    if ((key == "LeakyCapasity" || key == "Multilayers2") && s.Test.VerticalOffsets.Upper1() >= 1
        && s.Test.VerticalOffsets(1, 1) == MissingValue)
        return MissingValue;
    const float v = schema::TheoreticalValue(s, 1, t);
    // Infinities and NaN would spoil plots and later arithmetic, so they count as blank too.
    if (v == InvalidPoint || !std::isfinite(v))
        return MissingValue;
    return v;
}

void SetVariantAndZone(Session& s, const SavedSelection& saved)
{
    s.Analysis.SchemeVariant = saved.Variant;
    const std::string& key = s.Analysis.SchemeKey;
    // Only these two keys have the zone put back; for the others the flag keeps its current value.
    if (key == "LeakyCapasity" || key == "Multilayers2")
        s.Flags.ObservationZone = saved.Zone;
}

// Prepares, evaluates and restores in one call. Mode 2 turns the drawdown into a head: an initial
// head of 15 and a drawdown of 2 give 13. A blank is passed on as it is, not subtracted.
float CalcPointValue(Session& s, const PointModel& m, double x, double y, float t, int mode)
{
    const SavedSelection saved = PrepareCalcPoint(s, m, x, y);
    float value = RunSchema(s, m, t);
    SetVariantAndZone(s, saved);
    if (value != MissingValue && mode == 2)
        value = s.Test.InitialHead - value;
    return value;
}

// Both modes lead to the same depth below the model's top. With thickness 20 and initial head 15,
// a head of 13 gives 7, and so does a drawdown of 2 added to the static level at 5.
double SectionMarkerDepth(const Session& s, const PointModel& m, float value, int mode)
{
    if (mode == 2)
        return m.ModelThickness - value;
    return (m.ModelThickness - s.Test.InitialHead) + value;
}

// Prepares the session for a whole grid, without placing a point. The time file is not read here,
// so constant rates end at the last time the session already holds. The colour is returned
// unchanged.
int32_t GridPlot(Session& s, const PointModel& m, int32_t mapColor)
{
    s.Analysis.PlotName = "AModel";
    LoadModelParamsStrict(s, m);
    s.Test.PumpCount = static_cast<int16_t>(m.WellCount);
    ResetTestSettings(s, m.WellCount);
    LoadModelRateSteps(s, m);
    PrepareModelWells(s, m);
    return mapColor;
}

// The initial head counted from the model's top: 15 in a model 20 thick gives -5.
float Unconf_Ihead(const Session& s, const PointModel& m)
{
    return static_cast<float>(s.Test.InitialHead - m.ModelThickness);
}

} // namespace quelmora::amodel
