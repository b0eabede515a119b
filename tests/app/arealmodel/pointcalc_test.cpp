// The value of the areal model at a point against closed forms, the point's geometry against
// wells, boundaries and layers, the rate-step tables, and the faults of the model files.
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/pointcalc.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace quelmora::amodel {
namespace {

using testing::ModelFixture;

// T = 45 m x 10 m/day, a = T / S.
constexpr double T = 450.0;
constexpr double A = 450.0 / 1e-3;
const char* const ParamText = " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n"
                              " 100\r\n 30\r\n";

double Theis(double q, double r, double t)
{
    if (t <= 0)
        return 0.0;
    // E1(u) = -Ei(-u).
    return q / (4 * std::numbers::pi * T) * -std::expint(-(r * r / (4 * A * t)));
}

struct PointTest : ::testing::Test
{
    ModelFixture f;
    Session s;
    ArealModel model;

    void SetUp() override
    {
        f.model.Write("param.am", ParamText);
        f.model.Write("z.am", " 22.5 \r\n");
        Reload();
    }
    void Reload()
    {
        model = LoadModel(f.model.path(), f.app.path(), f.resources.path());
        ApplyModelToSession(model, s);
    }
    PointModel Snap() const { return SnapshotOf(model, f.model.path()); }
    double Expected(double x, double y, double t) const
    {
        double sum = 0;
        for (int i = 1; i <= model.WellCount; ++i) {
            const double r = std::max<double>(
                std::hypot(x - model.XWell(i), y - model.YWell(i)), model.RwWell(i));
            sum += Theis(model.RateWell(i), r, t);
        }
        return sum;
    }
};

TEST_F(PointTest, TheisWellsAreSuperposedAsTheClosedFormGivesThem)
{
    // One well first: the fixture's first well alone.
    f.model.Write(
        "well.am", " 1 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n 0 \r\n");
    f.model.Write("well2.am", " 22.5  45\r\n");
    Reload();
    for (const auto& [x, y, t] :
        { std::tuple { 600.0, 300.0, 1.0f }, { 520.0, 340.0, 0.1f }, { 1500.0, 900.0, 10.0f } }) {
        const double expected = Theis(1000, std::hypot(x - 500, y - 300), t);
        EXPECT_NEAR(CalcPointValue(s, Snap(), x, y, t, 1), expected, 2e-4 * expected) << x;
    }
    // The three wells of the fixture, the third constant since it has no rate file.
    f.model.Write("well.am", testing::ModelFiles().at("well.am"));
    f.model.Write("well2.am", testing::ModelFiles().at("well2.am"));
    Reload();
    const double three = Expected(650, 420, 1);
    EXPECT_NEAR(CalcPointValue(s, Snap(), 650, 420, 1, 1), three, 2e-4 * three);
    // A point on a well takes the well's radius; the head is the static level less it.
    const double onWell = Expected(500, 300, 1);
    EXPECT_NEAR(CalcPointValue(s, Snap(), 500, 300, 1, 1), onWell, 2e-4 * onWell);
    EXPECT_NEAR(CalcPointValue(s, Snap(), 500, 300, 1, 2), 50 - onWell, 2e-4 * onWell);
    // Two calls in a row give the same value.
    EXPECT_EQ(CalcPointValue(s, Snap(), 650, 420, 1, 1), CalcPointValue(s, Snap(), 650, 420, 1, 1));
}

TEST_F(PointTest, VariableRateWellSumsItsStepDifferences)
{
    f.model.Write("3.amr", " 3 \r\n 750  .5\r\n 300  2\r\n 900  20\r\n");
    const PointModel m = Snap();
    const double r3 = std::hypot(650.0 - 900, 420.0 - 400);
    for (const float t : { 0.3f, 1.0f, 5.0f }) {
        double third = 750 * Theis(1, r3, t) - 450 * Theis(1, r3, t - 0.5);
        if (t > 2)
            third += 600 * Theis(1, r3, t - 2);
        const double expected = Theis(1000, std::hypot(150.0, 120.0), t)
            + Theis(500, std::hypot(50.0, 80.0), t) + third;
        EXPECT_NEAR(CalcPointValue(s, m, 650, 420, t, 1), expected, 3e-4 * expected) << t;
    }
}

TEST_F(PointTest, CopiesOfAPreparedSessionEvaluateTogether)
{
    const PointModel m = Snap();
    const SavedSelection saved = PrepareCalcPoint(s, m, 650, 420);
    const float one = RunSchema(s, m, 1);
    SetVariantAndZone(s, saved);
    std::vector<Session> copies(4, s);
    std::vector<float> values(copies.size());
    std::vector<std::thread> threads;
    for (size_t k = 0; k < copies.size(); ++k)
        threads.emplace_back([&, k] { values[k] = RunSchema(copies[k], m, 1); });
    for (auto& th : threads)
        th.join();
    for (const float v : values)
        EXPECT_EQ(v, one);
}

TEST_F(PointTest, TheLastTestsSettingsNeverReachThePoint)
{
    const float clean = CalcPointValue(s, Snap(), 650, 420, 1, 1);
    s.Test.RateDelay = true;
    s.Test.Treatment = 1;
    s.Test.ObsCount = 3;
    s.Test.PumpStartTimes.Redim(3);
    for (int i = 1; i <= 3; ++i)
        s.Test.PumpStartTimes(i) = 0.5f * i;
    s.Test.PumpDuration = 0.2f;
    EXPECT_EQ(CalcPointValue(s, Snap(), 650, 420, 1, 1), clean);
    EXPECT_EQ(s.Test.Treatment, 0);
    EXPECT_FALSE(s.Test.RateDelay);
}

TEST_F(PointTest, BlankPointsAndRestoredSelection)
{
    // A variant the core has no solution for: blank, not -1E30, in both modes.
    s.Analysis.SchemeVariant = 42;
    EXPECT_EQ(CalcPointValue(s, Snap(), 650, 420, 1, 1), MissingValue);
    EXPECT_EQ(CalcPointValue(s, Snap(), 650, 420, 1, 2), MissingValue);
    EXPECT_EQ(s.Analysis.SchemeVariant, 42);

    // The unconfined key moves the variant for a point off the wells; the run puts it back.
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 0;
    PointModel m = Snap();
    const SavedSelection saved = PrepareCalcPoint(s, m, 650, 420);
    EXPECT_EQ(s.Analysis.SchemeVariant, 1);
    SetVariantAndZone(s, saved);
    EXPECT_EQ(s.Analysis.SchemeVariant, 0);

    // A layered key on an observation well: the zone found there never outlives the run.
    s.Analysis.SchemeKey = "Multilayers2";
    s.Analysis.SchemeVariant = 1;
    s.Flags.ObservationZone = 2;
    m.ObsMarkerWidth = m.ObsMarkerHeight = 20;
    m.LayerThickness = { 0, 10, 20, 15, 0, 0 };
    m.LayerCount = 3;
    const SavedSelection layered = PrepareCalcPoint(s, m, 600, 350);
    EXPECT_EQ(s.Flags.ObservationZone, 0); // depth 22.5 lies in the aquifer, layer 2
    SetVariantAndZone(s, layered);
    EXPECT_EQ(s.Flags.ObservationZone, 2);
    CalcPointValue(s, m, 600, 350, 1, 1);
    EXPECT_EQ(s.Flags.ObservationZone, 2);
    EXPECT_EQ(s.Analysis.SchemeVariant, 1);
}

TEST_F(PointTest, FaultyModelFilesAreNamedAndLeaveTheSelection)
{
    const struct
    {
        const char* file;
        const char* content; // nullptr: removed
        int line;
    } cases[] = {
        { "z.am", nullptr, 0 },
        { "param.am", " 10  1\r\n x\r\n", 2 },
        { "runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n", 0 },
        { "3.amr", " 2 \r\n 750  .5\r\n 300  y\r\n", 3 },
    };
    for (const auto& c : cases) {
        for (const auto& [name, content] : testing::ModelFiles())
            f.model.Write(name, content);
        PointTest::SetUp();
        f.model.Write("3.amr", " 1 \r\n 750  10\r\n");
        if (c.content)
            f.model.Write(c.file, c.content);
        else
            std::filesystem::remove(f.model.path() + c.file);
        s.Analysis.SchemeVariant = 0;
        try {
            CalcPointValue(s, Snap(), 650, 420, 1, 1);
            ADD_FAILURE() << c.file;
        } catch (const text::FileError& e) {
            EXPECT_NE(e.Message(true).find(c.file), std::string::npos) << e.Message(true);
            EXPECT_NE(e.Message(false).find(c.file), std::string::npos);
            if (c.line > 0) {
                EXPECT_EQ(e.line(), c.line) << c.file;
            }
        }
    }
    // A zero divisor of the conversion is reported the same way.
    s.Analysis.SchemeKey = "Leaky";
    f.model.Write(
        "param.am", " 10  1  .001  .1\r\n 10  .0001\r\n 0  .0001\r\n 0  .0001\r\n 1\r\n 1\r\n");
    EXPECT_THROW(CalcPointValue(s, Snap(), 650, 420, 1, 1), text::FileError);
}

// ---------------------------------------------------------------------------------------------
// Geometry

PointModel LineModel(int16_t code)
{
    PointModel m;
    m.WellCount = 1;
    for (auto* a : { &m.WellX, &m.WellY, &m.WellRadius, &m.WellDepth, &m.WellScreen, &m.WellRate })
        a->Redim(1);
    m.WellVarRate.Redim(1);
    m.WellX(1) = 100;
    m.WellY(1) = 100;
    m.WellRadius(1) = 0.1f;
    m.CentreX = 100;
    m.CentreY = 100;
    // The boundary: the vertical line x = 200.
    m.BoundaryCode = code;
    m.BoundaryX1 = 200;
    m.BoundaryY1 = 0;
    m.BoundaryX2 = 200;
    m.BoundaryY2 = 500;
    m.LayerThickness[1] = 45;
    return m;
}

TEST(PointGeometry, BoundaryDistancesAndTheOutsideMark)
{
    const struct
    {
        int16_t code;
        double x, y;
        float pumpBound, obsBound;
        float strip = 0;
    } cases[] = {
        { 0, 300, 100, 0, 0 }, // no boundary: nothing measured, nothing blanked
        { 6, 300, 100, 100, 100 }, // the line between two zones never blanks
        { 1, 150, 120, 100, 50 }, // this side of the line
        { 1, 300, 150, 100, -1 }, // beyond it
        { 1, 250, 100, 100, -1 }, // level with the centre, beyond a vertical line
        { 3, 150, 120, 100, -1, 40 }, // a strip: farther from line 1 than its width
        { 3, 150, 120, 100, 50, 60 },
        { 4, 150, 120, 100, -1, 40 }, // every strip code blanks beyond the width
        { 5, 150, 120, 100, -1, 40 },
        { 5, 150, 120, 100, 50, 60 },
    };
    for (const auto& c : cases) {
        Session s;
        s.Test.StripWidth = c.strip;
        const PointModel m = LineModel(c.code);
        s.Test.PumpCount = 1;
        s.Test.Distances.Redim(1, 1);
        s.Test.PumpBoundDist.Redim(1);
        s.Test.ObsBoundDist.Redim(1);
        s.Test.WellRadii.Redim(2);
        s.Test.WellRadii(1) = 0.1f;
        if (c.code != 0)
            s.Test.PumpBoundDist(1) = static_cast<float>(DistPointLine(m, 100, 100));
        MakeRObsWell(s, m, c.x, c.y);
        EXPECT_EQ(s.Test.PumpBoundDist(1), c.pumpBound) << c.code << " " << c.x;
        EXPECT_EQ(s.Test.ObsBoundDist(1), c.obsBound) << c.code << " " << c.x;
    }
}

TEST(PointGeometry, LinesParallelToTheBoundaryAndHorizontalLines)
{
    Session s;
    s.Test.Distances.Redim(1, 1);
    s.Test.ObsBoundDist.Redim(1);
    s.Test.WellRadii.Redim(2);
    // A sloping boundary y = x - 100 and a point whose line to the centre runs parallel to it:
    // nothing blanked, not even by the strip width.
    PointModel m = LineModel(3);
    m.BoundaryX1 = 100;
    m.BoundaryY1 = 0;
    m.BoundaryX2 = 600;
    m.BoundaryY2 = 500;
    s.Test.StripWidth = 1;
    MakeRObsWell(s, m, 400, 400);
    EXPECT_NEAR(s.Test.ObsBoundDist(1), 100 / std::sqrt(2.0), 1e-3);
    // A horizontal boundary and a point level with the centre.
    m = LineModel(1);
    m.BoundaryY1 = m.BoundaryY2 = 100;
    m.BoundaryX1 = 0;
    m.BoundaryX2 = 500;
    MakeRObsWell(s, m, 400, 100);
    EXPECT_EQ(s.Test.ObsBoundDist(1), 0);
    MakeRObsWell(s, m, 400, 50); // below the line, the centre on it: not strictly between
    EXPECT_EQ(s.Test.ObsBoundDist(1), 50);
}

TEST(PointGeometry, AnglesAndTheValueInAWell)
{
    Session s;
    PointModel m = LineModel(0);
    s.Test.PumpCount = 1;
    s.Test.Distances.Redim(1, 1);
    s.Test.VerticalOffsets.Redim(1, 1);
    s.Test.WellRadii.Redim(2);
    s.Params.ExtraParam = 30;
    const struct
    {
        double x, y;
        float angle;
    } angles[] = {
        { 200, 100, 30 }, // due east: |c| = 1, the extra parameter alone
        { 0, 100, 30 }, // due west
        { 100, 200, 90 - 30 }, // north: above the well, less the extra parameter
        { 100, 0, 90 + 30 },
        { 200, 200, 45 - 30 },
    };
    for (const auto& c : angles) {
        MakeRObsWell(s, m, c.x, c.y);
        DefAngle(s, m, c.x, c.y);
        EXPECT_NEAR(s.Test.VerticalOffsets(1, 1), c.angle, 1e-4) << c.x << " " << c.y;
    }

    // A pumping-well marker wins over an observation-well marker covering the same point.
    m.WellDepth(1) = 10;
    m.WellScreen(1) = 5;
    m.ObsCount = 1;
    for (auto* a : { &m.ObsX, &m.ObsY, &m.ObsDepth, &m.ObsScreen })
        a->Redim(1);
    m.ObsX(1) = 101;
    m.ObsY(1) = 101;
    m.ObsDepth(1) = 30;
    m.ObsScreen(1) = 2;
    m.WellMarkerWidth = m.WellMarkerHeight = m.ObsMarkerWidth = m.ObsMarkerHeight = 10;
    m.ShownWellMarkers = m.ShownObsMarkers = 1;
    s.Test.ObsScreenDepth.Redim(1);
    s.Test.ObsScreenLength.Redim(1);
    const struct
    {
        const char* key;
        int16_t before;
        float x;
        int16_t after;
        float depth, length;
    } wells[] = {
        { "Line-II-II", 1, 100, 2, 10, 5 }, { "Line-II-II", 4, 100, 3, 10, 5 },
        { "Line-II-II", 2, 300, 1, 0, 0 },
        { "Unconf", 1, 100, 0, 10 - 5, 5 }, // depth below the static level 40 of a 45 m model
        { "Unconf", 4, 300, 5, 0, 0 }, { "Theis", 3, 104, 3, 10, 5 },
        { "Theis", 3, 106, 3, 30, 2 }, // only the observation marker holds it
    };
    m.ModelThickness = 45;
    s.Test.InitialHead = 40;
    for (const auto& c : wells) {
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = c.before;
        s.Test.ObsScreenDepth(1) = s.Test.ObsScreenLength(1) = 0;
        DDObsWell(s, m, c.x, 100);
        EXPECT_EQ(s.Analysis.SchemeVariant, c.after) << c.key << " " << c.before;
        EXPECT_EQ(s.Test.ObsScreenDepth(1), c.depth) << c.key << " " << c.x;
        EXPECT_EQ(s.Test.ObsScreenLength(1), c.length) << c.key << " " << c.x;
    }
}

TEST_F(PointTest, StripsTakeTenThousandImagesAndTheirVariant)
{
    PointModel m = Snap();
    for (const auto& [code, key, variant] :
        { std::tuple { int16_t(3), "Theis-I-I", 1 }, { int16_t(4), "Leaky-I-II", 1 },
            { int16_t(5), "Theis-II-II", 1 }, { int16_t(1), "Theis-I", 0 } }) {
        m.BoundaryCode = code;
        s.Test.ReflectionCount = 20;
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = 0;
        PrepareModelWells(s, m);
        EXPECT_EQ(s.Test.ReflectionCount, code == 1 ? 20 : 10000) << key;
        EXPECT_EQ(s.Analysis.SchemeVariant, variant) << key;
    }
    // The grid preparation keeps the strip's variant and hands back the block colour.
    m.BoundaryCode = 3;
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Analysis.SchemeVariant = 0;
    EXPECT_EQ(GridPlot(s, m, 8421440), 8421440);
    EXPECT_EQ(s.Analysis.SchemeVariant, 1);
    EXPECT_EQ(s.Test.PumpCount, 3);
    EXPECT_EQ(s.Test.RateStepCounts(1), 1);
}

TEST_F(PointTest, RateStepTablesWidenAndConstantWellsEndAtTheLastTime)
{
    f.model.Write("well.am",
        " 3 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
        "2w\r\n 700  500  22.5  45\r\n 1  65280 \r\n .1  500\r\n"
        "3w\r\n 900  400  20  30\r\n 0  16711680 \r\n .2  750\r\n 1 \r\n 1 \r\n 1 \r\n");
    f.model.Write("1.amr", " 5 \r\n 1  1\r\n 2  2\r\n 3  3\r\n 4  4\r\n 5  5\r\n");
    f.model.Write("2.amr", " 1 \r\n 9  9\r\n"); // well 2 has a file but takes it whole
    f.model.Write("3.amr", " 3 \r\n 7  .5\r\n 8  1\r\n 9  2\r\n");
    Reload();
    PointModel m = Snap();
    m.WellVarRate(2) = 0; // constant: its file is not read
    InputTimeModel(s, m);
    LoadModelRateSteps(s, m);
    const TestData& t = s.Test;
    ASSERT_EQ(t.RateStepRates.Upper2(), 5);
    EXPECT_EQ(t.RateStepCounts(1), 5);
    EXPECT_EQ(t.RateStepRates(1, 4), 4);
    EXPECT_EQ(t.RateStepEnds(1, 5), 5);
    EXPECT_EQ(t.RateStepCounts(2), 1);
    EXPECT_EQ(t.RateStepRates(2, 1), 500);
    EXPECT_EQ(t.RateStepEnds(2, 1), 10); // the last model time
    EXPECT_EQ(t.RateStepCounts(3), 3);
    EXPECT_EQ(t.RateStepEnds(3, 3), 2);
    EXPECT_EQ(t.RateStepRates(3, 4), 0);
    // A well with no rate is constant whatever its flag and file say.
    m.WellRate(1) = 0;
    LoadModelRateSteps(s, m);
    EXPECT_EQ(t.RateStepCounts(1), 1);
    EXPECT_EQ(t.RateStepRates.Upper2(), 3);
}

} // namespace
} // namespace quelmora::amodel
