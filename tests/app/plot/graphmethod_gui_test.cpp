// The graphical methods on the plot window: entering the method, the straight line and the type
// curve under their keys, what Enter and Esc leave behind, the step-rate cursor, and the rate
// overlays drawn over the plot without redrawing its data.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/linecalc.h"
#include "app/plot/maintable.h"
#include "app/plot/stepcursor.h"
#include "core/text/numbertext.h"
#include "tests/app/plot/plotwindowtest.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace quelmora;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::PlotOnTableTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;
namespace keys = plot::keys;

namespace {

// Counts overlapping matches too, because the search resumes one character after the last hit.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The two ends of a line in axis units, not pixels. The order is both X values first, then both Y
// values, and the brace lists in the tests depend on it.
struct World
{
    float X1, X2, Y1, Y2;
};

// Each test drives a real plot window by keys and mouse, then reads back what it drew and which
// links it called. Tests that loop over cases drop the window with plot.reset() before opening the
// next one.
class GraphMethodTest : public PlotOnTableTest
{
protected:
    // The plot name and scheme go into the shared session before the window is shown. The history
    // link is replaced by a counter that opening does not reset, so it adds up over a whole test.
    F_plot& Open(const std::string& plotName, const std::string& scheme)
    {
        Session& s = platform::AppSession();
        s.Analysis.PlotName = plotName;
        s.Analysis.SchemeKey = scheme;
        PlotWindowLinks links = RecordingLinks();
        links.AppendHistory = [this] { ++history; };
        return Show(links);
    }
    float Number(const char* name) const { return Readout(name).toFloat(); }
    // Hands back the control itself, so its position has to be copied out before a key is pressed
    // if the old value is still needed.
    const platform::LineControl& Line(const char* name) const
    {
        return plot->PictG()->LineNamed(QString::fromLatin1(name));
    }
    // Converts the drawn pixel positions back to axis units. The tests thus see what is on screen
    // rather than the stored values, which is why they compare with a tolerance.
    World LineEnds() const
    {
        const platform::LineControl& l = Line("Line_L");
        return { plot->PixelToX(static_cast<float>(l.X1())),
            plot->PixelToX(static_cast<float>(l.X2())), plot->PixelToY(static_cast<float>(l.Y1())),
            plot->PixelToY(static_cast<float>(l.Y2())) };
    }
    // A file that cannot be opened reads as an empty string, in which Count finds nothing.
    std::string CalcFile() const
    {
        std::ifstream in(app.path() + "calc.tm", std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    int history = 0;
};

} // namespace

TEST_F(GraphMethodTest, EntryChoosesTheMethodListAndSteps)
{
    struct Case
    {
        const char* plot;
        const char* scheme;
        const char* method;
        bool hline;
        const char* listTitle; // empty: the list keeps its wells caption
        int entries;
    };
    // Plot and scheme decide together: Theis-I gives a horizontal line on "s - lg(t)" but a tilted
    // one on "s - lg(t / r ^ 2)", while the well difference is horizontal under both schemes tried
    // here.
    const Case cases[] = {
        { "s - lg(t)", "Theis-I", "HLine", true, "", 3 },
        { "s - lg(t)", "Theis", "Line", false, "", 3 },
        { "s - lg(t / r ^ 2)", "Theis-I", "Line", false, "", 3 },
        { "(s1 - s2) - lg(t)", "Theis", "HLine", true, "", 3 },
        { "(s1 - s2) - lg(t)", "Leaky", "HLine", true, "", 3 },
        { "lg(s) - lg(t)", "Theis", "Type", false, "", 3 },
        { "lg(s) - lg(r)", "Leaky", "Type", false, "Times, day:", 3 },
        { "s - lg(r)", "Theis", "Line", false, "Times, day:", 3 },
        { "s - well", "Theis", "Line", false, "", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plot) + " / " + c.scheme);
        F_plot& p = Open(c.plot, c.scheme);
        // 123 is far from a tenth of either axis, so the step checks below fail if entry leaves
        // the old steps in place.
        p.Values().LineStepX = 123.0f; // a step of an earlier entry
        p.Values().LineStepY = 123.0f;
        // Forgets what opening the window may have reported, so the list compared below holds the
        // one report made by entering the method.
        menusOn.clear();
        p.Menu_lines();
        EXPECT_EQ(platform::AppSession().Analysis.MethodName, c.method);
        EXPECT_EQ(p.HLineMode, c.hline);
        const bool type = std::string(c.method) == "Type";
        EXPECT_EQ(p.Mode(), type ? plot::PlotMode::TypeCurve : plot::PlotMode::StraightLine);
        // Checks both directions: a type curve must have segments, and a straight line must have
        // none.
        EXPECT_EQ(type, p.TypeCurveSegments() > 0);
        EXPECT_TRUE(p.KeyPreview());
        EXPECT_EQ(menusOn, (std::vector<bool> { false }));
        EXPECT_FALSE(commands["Mt_line"] || commands["Tlbr_main(16)"]);
        ASSERT_NE(p.ValueWindow(), nullptr);
        if (*c.listTitle) {
            EXPECT_EQ(p.ValueWindow()->L_well->text(), c.listTitle);
        } else {
            EXPECT_NE(p.ValueWindow()->L_well->text(), "Times, day:");
        }
        EXPECT_EQ(p.ValueWindow()->Lst_grcurve->count(), c.entries);
        const plot::PlotFrame& f = p.Frame();
        // A step is a tenth of the axis as drawn, taken from the frame and not from the extent of
        // the data.
        EXPECT_FLOAT_EQ(p.Values().LineStepX, (f.Xmax - f.Xmin) / 10);
        EXPECT_FLOAT_EQ(p.Values().LineStepY, (f.Ymax - f.Ymin) / 10);
        plot.reset();
    }
}

TEST_F(GraphMethodTest, StraightLineKeysMoveTiltAndStretchTheLine)
{
    F_plot& p = Open("s - lg(t)", "Theis");
    p.Menu_lines();
    const float sx = p.Values().LineStepX;
    const float sy = p.Values().LineStepY;
    struct Step
    {
        int key;
        float dx1, dx2, dy1, dy2; // expected change of the world ends
    };
    // The arrows move both ends together. PageUp and PageDown move only the second end and Home
    // and End only the first, which tilts the line.
    const Step steps[] = {
        { keys::Left, -sx, -sx, 0, 0 },
        { keys::Right, sx, sx, 0, 0 },
        { keys::Up, 0, 0, sy, sy },
        { keys::Down, 0, 0, -sy, -sy },
        { keys::PageUp, 0, 0, 0, sy },
        { keys::PageDown, 0, 0, 0, -sy },
        { keys::Home, 0, 0, sy, 0 },
        { keys::End, 0, 0, -sy, 0 },
    };
    // The ends come back through pixels, so the tolerance is scaled to the steps: 0.2 percent of
    // their sum, well below the size of a single move.
    const float tol = 2e-3f * (std::fabs(sx) + std::fabs(sy));
    // Each key is measured from where the one before left the line. The keys come in opposite
    // pairs, so the line stands about where it began when the loop ends.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        const World a = LineEnds();
        Key(s.key);
        const World b = LineEnds();
        EXPECT_NEAR(b.X1 - a.X1, s.dx1, tol);
        EXPECT_NEAR(b.X2 - a.X2, s.dx2, tol);
        EXPECT_NEAR(b.Y1 - a.Y1, s.dy1, tol);
        EXPECT_NEAR(b.Y2 - a.Y2, s.dy2, tol);
    }
    // Keypad plus then minus: the old ends back; the line grows along itself.
    const World a = LineEnds();
    Key(keys::PadPlus);
    const World grown = LineEnds();
    // Each end moves outward by one X step, and Y follows the slope. The slope is compared with a
    // relative tolerance of 1 percent, as its size depends on the axes.
    EXPECT_NEAR(grown.X1, a.X1 - sx, tol);
    EXPECT_NEAR(grown.X2, a.X2 + sx, tol);
    EXPECT_NEAR((grown.Y2 - grown.Y1) / (grown.X2 - grown.X1), (a.Y2 - a.Y1) / (a.X2 - a.X1),
        1e-2f * std::fabs((a.Y2 - a.Y1) / (a.X2 - a.X1)));
    Key(keys::PadMinus);
    const World back = LineEnds();
    EXPECT_NEAR(back.X1, a.X1, tol);
    EXPECT_NEAR(back.X2, a.X2, tol);
    EXPECT_NEAR(back.Y1, a.Y1, tol);
    EXPECT_NEAR(back.Y2, a.Y2, tol);
    // "0": the first end to the origin.
    Key(keys::Digit0);
    // The origin is the zero of both axes, not the corner of the plot: on this plot it means lg(t)
    // = 0, that is t = 1 day, and a drawdown of 0.
    EXPECT_NEAR(LineEnds().X1, 0.0f, tol);
    EXPECT_NEAR(LineEnds().Y1, 0.0f, tol);
    // A key never redraws the data.
    const int draws = p.DrawCount();
    Key(keys::Right);
    EXPECT_EQ(p.DrawCount(), draws);
}

TEST_F(GraphMethodTest, VerticalLineIgnoresKeypadPlusAndMinus)
{
    F_plot& p = Open("s - lg(t)", "Theis");
    p.Menu_lines();
    // The arguments are both X values, then both Y values, so this line stands at X = 0 from 0.5
    // to 1.5.
    p.PlaceLine(0.0f, 0.0f, 0.5f, 1.5f);
    const World a = LineEnds();
    for (int key : { keys::PadPlus, keys::PadMinus }) {
        Key(key);
        const World b = LineEnds();
        EXPECT_FLOAT_EQ(b.X1, a.X1);
        EXPECT_FLOAT_EQ(b.X2, a.X2);
        // Stretching a line along itself needs its slope, and here that would divide by a width of
        // zero. Infinite or NaN ends would show up in this check.
        EXPECT_TRUE(std::isfinite(b.Y1) && std::isfinite(b.Y2));
    }
}

TEST_F(GraphMethodTest, HorizontalLineKeepsItsSlopeAndHasNoSecondParameter)
{
    F_plot& p = Open("s - lg(t)", "Theis-I");
    p.Menu_lines();
    ASSERT_TRUE(p.HLineMode);
    const World a = LineEnds();
    EXPECT_FLOAT_EQ(a.Y1, a.Y2);
    // These keys move a single end, or the first end to the origin, when the line may tilt. Here
    // they must do nothing. Every result is compared with the ends before the first key, so a
    // small drift would add up and be noticed.
    for (int key : { keys::PageUp, keys::PageDown, keys::Home, keys::End, keys::Digit0 }) {
        Key(key);
        const World b = LineEnds();
        EXPECT_NEAR(b.X1, a.X1, 1e-4f);
        EXPECT_NEAR(b.Y1, a.Y1, 1e-4f);
        EXPECT_NEAR(b.Y2, a.Y2, 1e-4f);
    }
    // A level line has no slope to give a second value, so the readout holds dashes and not a
    // number.
    EXPECT_EQ(Readout("L_P2Theis"), "--");
}

TEST_F(GraphMethodTest, DistanceLineHandsOnTheSlopeBySchemeAndSStarStartsOnTheDiagonal)
{
    // On "s - lg(r)" the drawn slope is negated under "Theis" and handed on as is under "Leaky".
    for (const auto& [scheme, sign] :
        { std::pair { "Theis", -1.0f }, std::pair { "Leaky", 1.0f } }) {
        SCOPED_TRACE(scheme);
        F_plot& p = Open("s - lg(r)", scheme);
        p.Menu_lines();
        // From (1, 2) to (2, 1): the slope is (1 - 2) / (2 - 1) = -1, and the intercept is 2 + 1 =
        // 3.
        p.PlaceLine(1.0f, 2.0f, 2.0f, 1.0f); // slope -1, intercept 3
        // Works on a copy of the session, so the window's own parameters stay as the line left
        // them. The expected value comes from the same calculation with the sign applied by hand:
        // slope 1 for Theis and -1 for Leaky. The test therefore pins the sign, not the formula.
        Session expected = platform::AppSession();
        linecalc::CalcLineParams(expected, p.Frame().CurTime, sign * -1.0f, 3.0f);
        EXPECT_FLOAT_EQ(
            platform::AppSession().Params.Transmissivity, expected.Params.Transmissivity);
        plot.reset();
    }
    F_plot& p = Open("s* - lg(t)", "Unconf");
    p.Menu_lines();
    const World d = LineEnds();
    const plot::PlotFrame& f = p.Frame();
    const float tol = 1e-3f * (f.Xmax - f.Xmin + f.Ymax - f.Ymin);
    // The diagonal runs from the lower left corner of the frame to the upper right one.
    EXPECT_NEAR(d.X1, f.Xmin, tol);
    EXPECT_NEAR(d.Y1, f.Ymin, tol);
    EXPECT_NEAR(d.X2, f.Xmax, tol);
    EXPECT_NEAR(d.Y2, f.Ymax, tol);
}

TEST_F(GraphMethodTest, EnterFixesLinesAndEscLeaves)
{
    F_plot& p = Open("s - lg(t)", "Theis");
    p.Menu_lines();
    Key(keys::Enter);
    Key(keys::Right);
    // KeyDown takes the key by reference and may change it, so this press needs a variable that
    // can be looked at afterwards.
    int enter = keys::Enter;
    p.KeyDown(enter, 0);
    EXPECT_EQ(enter, 0); // handed on as a refresh
    // Two presses of Enter leave two entries in the file and two in the history; the Right between
    // them adds none.
    EXPECT_EQ(Count(CalcFile(), "x_Line, y_Line"), 2);
    EXPECT_EQ(history, 2);
    EXPECT_EQ(p.Mode(), plot::PlotMode::StraightLine); // the mode stays on

    // Both are switched on first, so that finding them off below is the work of Esc and not their
    // starting state.
    commands["Mv_escape"] = commands["Mv_Enter"] = true;
    Key(keys::Esc);
    EXPECT_FALSE(p.KeyPreview());
    EXPECT_FALSE(Line("Line_L").Visible());
    EXPECT_EQ(p.ValueWindow(), nullptr);
    EXPECT_EQ(menusOn.back(), true);
    EXPECT_TRUE(commands["Mt_line"] && commands["Tlbr_main(16)"]);
    EXPECT_FALSE(commands["Mv_escape"] || commands["Mv_Enter"]);
    // Leaving closes the method but does not clear its name in the session.
    EXPECT_EQ(platform::AppSession().Analysis.MethodName, "Line");
}

TEST_F(GraphMethodTest, TypeCurveMatchPointGivesTheParameters)
{
    // Set before the window opens and kept in the session for all cases.
    platform::AppSession().Test.WellCountKind = "Single";
    struct Case
    {
        const char* plot;
        const char* scheme;
        float matchX, matchY;
        float p1; // T
        const char* p2; // a, or "--"
        const char* leakage; // T_doppar, or empty when untouched
    };
    // The match point is in lg units, so one unit up divides T by ten: 7.957747 becomes 0.7957747,
    // while a, 0.25 in both rows, does not depend on Y. The figures agree with 100 / (4 pi) for
    // the first row and 100 / (2 pi) for the last, where the 100 in the final column is 10 to the
    // power of matchX = 2.
    const Case cases[] = {
        { "lg(s) - lg(t)", "Theis", 2.0f, 0.0f, 7.957747f, "0.25", "" },
        { "lg(s) - lg(t)", "Theis", 2.0f, 1.0f, 0.7957747f, "0.25", "" },
        { "lg(s) - lg(r)", "Leaky", 2.0f, 0.0f, 15.91549f, "--", "100" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plot) + " / " + c.scheme + " / " + std::to_string(c.matchY));
        F_plot& p = Open(c.plot, c.scheme);
        p.Menu_lines();
        ASSERT_EQ(p.Mode(), plot::PlotMode::TypeCurve);
        // The match point is set directly and not by arrow keys, which gives exact round values.
        // The refresh key then brings the readouts in line with it.
        p.Values().TypeShiftX = c.matchX;
        p.Values().TypeShiftY = c.matchY;
        Key(keys::Refresh);
        // The first parameter is compared as a number within a relative tolerance, the second as
        // the exact text shown.
        EXPECT_NEAR(Number("L_P1Theis"), c.p1, 1e-5f * c.p1);
        EXPECT_EQ(Readout("L_P2Theis"), c.p2);
        if (*c.leakage) {
            EXPECT_EQ(p.ValueWindow()->T_doppar->text(), c.leakage);
        }
        plot.reset();
    }
}

TEST_F(GraphMethodTest, TypeCurveKeysDragEnterAndEsc)
{
    F_plot& p = Open("lg(s) - lg(t)", "Theis");
    p.Menu_lines();
    const plot::PlotFrame& f = p.Frame();
    // The first key after entry started from the centre with the fine steps.
    EXPECT_FLOAT_EQ(p.Values().TypeShiftX, f.Xmin + (f.Xmax - f.Xmin) / 2);
    EXPECT_FLOAT_EQ(p.Values().TypeStepX, (f.Xmax - f.Xmin) / 50);
    Key(keys::Right);
    // Taken after the move to the right, so the check below compares two positions of the already
    // shifted curve.
    const double segmentX = Line("Line_et(5)").X1();
    Key(keys::Digit1);
    Key(keys::Digit3); // steps reset, the curve stays
    EXPECT_EQ(Line("Line_et(5)").X1(), segmentX);
    // After the digit keys the Y step is a 35th of its axis, while the X step seen on entry is a
    // 50th.
    EXPECT_FLOAT_EQ(p.Values().TypeStepY, (f.Ymax - f.Ymin) / 35);

    // A drag moves the match point and repaints only the overlay.
    const int draws = p.DrawCount();
    // The mouse handler takes pixels, so the target point (0.5, -0.5) is converted first. The
    // match point read afterwards has been through the conversion back, hence the tolerance.
    const float x = p.Xgraph(0.5f);
    const float y = p.Ygraph(-0.5f);
    p.PictG_MouseMove(1, 0, x, y);
    EXPECT_NEAR(p.Values().TypeShiftX, 0.5f, 1e-3f);
    EXPECT_NEAR(p.Values().TypeShiftY, -0.5f, 1e-3f);
    EXPECT_NEAR(Line("Line_s_v").X1(), x, 1e-3);
    EXPECT_EQ(p.DrawCount(), draws);

    // Remembered because fixing the curve with Enter must leave it on the plot; only Esc takes its
    // segments away.
    const int segments = p.TypeCurveSegments();
    Key(keys::Enter);
    Key(keys::Enter);
    EXPECT_EQ(Count(CalcFile(), "x_Type, y_Type"), 2);
    EXPECT_EQ(history, 2);
    EXPECT_EQ(p.TypeCurveSegments(), segments);

    // Switched on so that the check after Esc can tell that they were left alone. The straight
    // line behaves differently: its Esc switches both off.
    commands["Mv_escape"] = commands["Mv_Enter"] = true;
    Key(keys::Esc);
    EXPECT_FALSE(p.KeyPreview());
    EXPECT_EQ(p.TypeCurveSegments(), 0);
    EXPECT_FALSE(Line("Line_s_v").Visible() || Line("Line_s_h").Visible());
    // Esc also drops the step, so the fine step of this entry is not carried past it.
    EXPECT_EQ(p.Values().TypeStepX, 0.0f);
    EXPECT_EQ(p.ValueWindow(), nullptr);
    EXPECT_TRUE(commands["Mv_escape"] && commands["Mv_Enter"]); // kept as they were
    EXPECT_TRUE(commands["Mt_line"]);
    EXPECT_EQ(platform::AppSession().Analysis.MethodName, "Type");
}

TEST_F(GraphMethodTest, StepRateCursorWritesIntoTheTableRows)
{
    F_plot& p = Open("Q - t", "Theis");
    std::vector<std::pair<std::string, std::string>> written;
    // The hook stands in for the table and collects the time and rate texts. It holds a reference
    // to the local list, so it may only run while this test does.
    p.Hooks().WriteStepRow
        = [&written](const std::string& t, const std::string& q) { written.emplace_back(t, q); };
    p.Menu_Value();
    // Kept before any key is pressed, since both the cursor's start and the Ctrl+Enter text are
    // checked against this data point.
    const float pointX = p.CrossX;
    const float pointY = p.CrossY;
    Key(keys::Right, plot::ShiftKey); // starts at the data point, one fiftieth on
    const plot::PlotFrame& f = p.Frame();
    EXPECT_FLOAT_EQ(p.Values().CursorX, pointX + (f.Xmax - f.Xmin) / 50);
    // Moving the cursor alone writes nothing; rows are written on Enter.
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Readout("L_x"), QString::fromStdString(text::GeneralNumberText(p.Values().CursorX)));
    // Ctrl+Enter writes the data point, not the cursor.
    Key(keys::Enter, plot::CtrlKey);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, plot::StepCellText(pointX));
    EXPECT_EQ(written[0].second, plot::StepCellText(pointY));
    // The cell text must not begin with the blank that number texts can carry in place of a sign.
    EXPECT_NE(written[0].first.front(), ' ');
    // A Shift+click moves the cross; Enter writes where it stands.
    const float cx = p.Xgraph(3.0f);
    const float cy = p.Ygraph(250.0f);
    // The click itself writes no row, it only places the cross; the count of 1 just below checks
    // that before Enter is pressed.
    p.PictG_MouseDown(1, plot::ShiftKey, cx, cy);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_NEAR(Line("Line_v").X1(), cx, 1e-3);
    Key(keys::Enter);
    ASSERT_EQ(written.size(), 2u);
    // The position went to pixels and back before it became text, so it is near 3 and 250 but not
    // equal. The rate is allowed a wider error than the time because its axis covers a larger
    // range.
    EXPECT_NEAR(std::stof(written[1].first), 3.0f, 1e-2f);
    EXPECT_NEAR(std::stof(written[1].second), 250.0f, 1.0f);
}

TEST_F(GraphMethodTest, RateOverlayAndStepOutlinesDrawOverThePlot)
{
    F_plot& p = Open("s - lg(t)", "Theis");
    const int draws = p.DrawCount();
    // A deep copy is taken because the overlay is painted into the same picture, and the
    // comparison needs the pixels from before.
    const QImage before = p.PictG()->Image().copy();
    // The rates come from a table with its own rows, so the overlay needs other curve styles for a
    // while. The bound of the style array shows whether the drawdown styles were put back.
    const int styles = p.Styles().LineShown.Upper(); // one per observation well
    p.Overlay_Q();
    EXPECT_EQ(platform::AppSession().Analysis.PlotName, "s - lg(t)");
    EXPECT_EQ(p.Styles().LineShown.Upper(), styles); // the drawdown styles back
    EXPECT_NE(p.PictG()->Image(), before);
    EXPECT_EQ(p.DrawCount(), draws);
    // A largest rate of 0 draws nothing.
    for (int w = 1; w <= 2; ++w)
        for (int j = 1; j <= 4; ++j)
            platform::AppSession().Test.RateTable(w, j) = 0.0f;
    // Taken after the first overlay, which is still on the picture, so the comparison shows only
    // whether the second call painted anything.
    const QImage unchanged = p.PictG()->Image().copy();
    p.Overlay_Q();
    EXPECT_EQ(p.PictG()->Image(), unchanged);
    plot.reset();

    F_plot& q = Open("Q - t", "Theis");
    const plot::PlotFrame& f = q.Frame();
    const QColor green(0, 255, 0);
    // Two steps ending at 1 and 3 days; the count says 5, but only the rows there are read, and
    // a cell that is not a number is 0.
    q.stepdq(5, { { "1", "5" }, { "3", "x" } }, 1, green);
    const auto at
        = [&](float x, float y) { return q.PictG()->Point(q.Xgraph(x), q.Ygraph(y)).rgb(); };
    // Halfway between the bottom of the frame and the rate 5, so the point lies on the box's
    // vertical side and clear of its top and bottom lines.
    const float midY = f.Ymin + (5.0f - f.Ymin) / 2;
    EXPECT_EQ(at(1.0f, midY), green.rgb()); // the first box's right edge
    EXPECT_EQ(at(0.5f, 5.0f), green.rgb()); // its top
    // The cell "x" counts as 0, so the box from 1 to 3 days has no top at 5, and a point there
    // keeps the plot's own colour.
    EXPECT_NE(at(2.0f, 5.0f), green.rgb()); // the second box stands at rate 0
}

TEST_F(GraphMethodTest, MouseSetsTheLineEndsAndKeepsAHorizontalLineLevel)
{
    struct Case
    {
        const char* scheme;
        int button;
        World expected; // from the ends before: NaN keeps that end coordinate
    };
    // NaN marks a coordinate that must not change, because any ordinary number could be a real
    // expected position. NaN is not equal even to itself, so it has to be found with isnan.
    const float keep = std::nanf("");
    const Case cases[] = {
        { "Theis", 1, { 0.5f, keep, 1.0f, keep } }, // left: the first end
        { "Theis", 2, { keep, 0.5f, keep, 1.0f } }, // right: the second end
        { "Theis-I", 2, { keep, keep, 1.0f, 1.0f } }, // any button: the level only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + std::to_string(c.button));
        F_plot& p = Open("s - lg(t)", c.scheme);
        p.Menu_lines();
        const World a = LineEnds();
        // Read after the method is entered, since entry already works out parameters from the
        // starting line. The change checked below is then due to the click.
        const float before = platform::AppSession().Params.Transmissivity;
        // The same point, (0.5, 1), is clicked in every case; only the button and the scheme
        // decide which coordinates follow it.
        p.PictG_MouseDown(c.button, 0, p.Xgraph(0.5f), p.Ygraph(1.0f));
        const World b = LineEnds();
        const auto check = [](float got, float want, float old) {
            EXPECT_NEAR(got, std::isnan(want) ? old : want, 1e-3f);
        };
        check(b.X1, c.expected.X1, a.X1);
        check(b.X2, c.expected.X2, a.X2);
        check(b.Y1, c.expected.Y1, a.Y1);
        check(b.Y2, c.expected.Y2, a.Y2);
        if (!p.HLineMode) {
            EXPECT_NE(platform::AppSession().Params.Transmissivity, before);
        }
        plot.reset();
    }
}

// The horizontal line of a point sink between two no-flow sides gives no k: the sum of its images
// has no steady value. The readout shows no value rather than an earlier line's, and the reason
// is told in the language in use: on the readout at every step of the line, in a message once,
// not again while it holds.
TEST_F(GraphMethodTest, AStraightLineWithoutASteadySumTellsWhy)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english);
        platform::AppSession().IsEnglish = english;
        platform::AppSession().Analysis.BoundaryPosition = "LR";
        // Stands for the value an earlier line left behind. It must survive in the session
        // unchanged while the readout shows dashes instead of it.
        platform::AppSession().Params.Transmissivity = 12.5f;
        // The messages are collected across both languages, so the first pass must be forgotten
        // before the second is counted.
        services.Messages->Messages.clear();
        F_plot& p = Open("s - lg(t)", "Point-II-II");
        p.Menu_lines();
        ASSERT_EQ(p.Mode(), plot::PlotMode::StraightLine);
        // Two moves are made because the line has no value after either of them, yet the message
        // may come only once.
        Key(keys::Up);
        Key(keys::Up);
        EXPECT_EQ(Readout("L_P1Theis"), "--");
        EXPECT_EQ(platform::AppSession().Params.Transmissivity, 12.5f);
        // Stops here if the count is wrong, as the next line reads the first message.
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        const auto& m = services.Messages->Messages[0];
        EXPECT_EQ(m.Shown(),
            english ? "Point-II-II: between two no-flow boundaries the image sum of a point sink "
                      "has no steady value (it grows with every reflection)"
                    : "Point-II-II: между двумя непроницаемыми границами сумма отражений "
                      "точечного стока не имеет установившегося значения (растет с каждым "
                      "отражением)");
        // The tooltip is compared after the second move, so it must still hold the reason at a
        // step that brought no new message.
        EXPECT_EQ(p.ValueWindow()->L_P1Theis->toolTip().toStdString(), m.Shown());
        plot.reset();
    }
}
