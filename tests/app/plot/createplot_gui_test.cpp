// A new plot of the plot window: the pair of wells, the axes kept only where fixed and marked,
// the text labels and the current time.
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QLabel>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::TempFolder;

namespace {

class CreatePlotTest : public GuiTest
{
protected:
    void SetUp() override
    {
        PlotFixtureSession(app.path(), test.path());
        F_plot::PairsInverted = false;
    }
    void TearDown() override
    {
        F_plot::PairsInverted = false;
        GuiTest::TearDown();
    }
    TempFolder app;
    TempFolder test; // where the plot writes its curve styles
};

} // namespace

TEST_F(CreatePlotTest, PairsFixedAxesLabelsAndTime)
{
    Session& s = platform::AppSession();
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    s.Test.ObsNamesShown(1).clear();
    F_plot plot;
    plot.Load(nullptr);
    plot::PlotFrame& f = plot.Frame();

    // Wells 2 and 3 shown: (2, 3), exchanged by the inversion; one shown well: (1, 1) or itself.
    struct Case
    {
        bool inverted;
        bool oneWell;
        int first;
        int second;
    };
    for (const Case& c : { Case { false, false, 2, 3 }, Case { true, false, 3, 2 },
             Case { false, true, 1, 1 }, Case { true, true, 3, 3 } }) {
        F_plot::PairsInverted = c.inverted;
        s.Test.ObsNamesShown(2) = c.oneWell ? std::string() : s.Test.ObsNames(2);
        plot.CreatePlot();
        EXPECT_EQ(f.Well1, c.first) << c.inverted << c.oneWell;
        EXPECT_EQ(f.Well2, c.second) << c.inverted << c.oneWell;
    }
    // Other kinds leave the pair alone.
    s.Analysis.PlotName = "s - lg(t)";
    plot.CreatePlot();
    EXPECT_EQ(f.Well1, 3);

    // An axis is kept only when "Fix axis" is checked and its marker set.
    struct Fix
    {
        bool fixed;
        const char* marker;
        bool kept;
    };
    for (const Fix& c :
        { Fix { true, "1", true }, Fix { true, "", false }, Fix { false, "1", false } }) {
        plot.CreatePlot();
        f.Xmin = f.Ymin = -77.0f;
        plot.PlotSettings().FixX = plot.PlotSettings().FixY = c.fixed;
        plot.PlotSettings().FixXMarker = c.marker;
        plot.PlotSettings().FixYMarker = "";
        plot.CreatePlot();
        EXPECT_EQ(f.Xmin == -77.0f, c.kept) << c.fixed << c.marker;
        EXPECT_NE(f.Ymin, -77.0f);
    }

    // User labels go, the template stays; the first time becomes current.
    auto* label = new QLabel(QStringLiteral("note"), plot.PictG());
    label->setObjectName(QStringLiteral("L_text(1)"));
    f.CurTime = 3;
    plot.CreatePlot();
    EXPECT_EQ(plot.PictG()->findChild<QLabel*>(QStringLiteral("L_text(1)")), nullptr);
    EXPECT_NE(plot.PictG()->findChild<QLabel*>(QStringLiteral("L_text(0)")), nullptr);
    EXPECT_EQ(f.CurTime, 1);
}
