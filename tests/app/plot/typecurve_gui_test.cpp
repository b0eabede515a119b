// The plot window's type curve: the chain of segments, the match cross and a rebuild; and the
// bisector block it writes into the line file.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QTableView>

#include <fstream>
#include <iterator>
#include <string>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::TempFolder;

namespace {

class TypeCurveWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        Session& s = PlotFixtureSession(app.path(), test.path());
        s.Analysis.SchemeKey = "Theis";
        s.Analysis.PlotName = "lg(s) - lg(t)";
        table.setModel(new plot::MainTableModel(&table));
        PlotWindowLinks links;
        links.DataTable = &table;
        plot = std::make_unique<F_plot>(links);
        plot->Load(nullptr);
        plot->resize(700, 500);
        plot->show();
        F_plot::Settings& a = plot->PlotSettings();
        a.MinX = "-4";
        a.MaxX = "2";
        a.MinY = "-3";
        a.MaxY = "1";
        plot->Menu_Value(); // the value window with its list of wells
        ASSERT_NE(plot->ValueWindow(), nullptr);
    }
    void TearDown() override
    {
        plot.reset();
        GuiTest::TearDown();
    }
    // The value window's list with one entry for `well`, selected (none for 0).
    void Select(int well)
    {
        QListWidget* list = plot->ValueWindow()->Lst_grcurve;
        const QSignalBlocker block(list);
        list->clear();
        if (well == 0)
            return;
        (new QListWidgetItem(QStringLiteral("OW"), list))->setData(Qt::UserRole, well);
        list->setCurrentRow(0);
    }
    const platform::LineControl& Line(const QString& name) const
    {
        return plot->PictG()->LineNamed(name);
    }
    const platform::LineControl& Segment(int i) const
    {
        return Line(QStringLiteral("Line_et(%1)").arg(i));
    }

    TempFolder app;
    TempFolder test; // where the plot writes its curve styles
    platform::RecordingServices services;
    QTableView table;
    std::unique_ptr<F_plot> plot;
};

TEST_F(TypeCurveWindowTest, BuildPlacesTheOriginAtTheCentreAndAMoveCarriesTheCross)
{
    Select(1);
    plot->MakeTypeCurve();
    ASSERT_EQ(plot->TypeCurveSegments(), 211);
    EXPECT_TRUE(Segment(211).Visible());
    EXPECT_EQ(Segment(1).X1(), Segment(1).X2());
    EXPECT_EQ(Segment(1).Y1(), Segment(1).Y2());
    // Point 11 is x = 0: it stands on the centre column, as does the vertical cross line.
    EXPECT_NEAR(Segment(11).X2(), plot->Xgraph(-1.0f), 1e-3);
    EXPECT_NEAR(Line("Line_s_v").X1(), plot->Xgraph(-1.0f), 1e-3);
    EXPECT_NEAR(Line("Line_s_h").Y1(), plot->Ygraph(-1.0f), 1e-3);
    // Consecutive segments share their ends.
    for (int i = 2; i <= 211; ++i)
        ASSERT_EQ(Segment(i).X1(), Segment(i - 1).X2()) << i;

    plot->MoveTypeCurve(0.5f, 0.25f);
    EXPECT_NEAR(Segment(11).X2(), plot->Xgraph(0.5f), 1e-3);
    EXPECT_NEAR(Line("Line_s_v").X1(), plot->Xgraph(0.5f), 1e-3);
    EXPECT_NEAR(Line("Line_s_v").Y1(), plot->Ygraph(-3.0f), 1e-3);
    EXPECT_NEAR(Line("Line_s_v").Y2(), plot->Ygraph(1.0f), 1e-3);
    EXPECT_NEAR(Line("Line_s_h").Y1(), plot->Ygraph(0.25f), 1e-3);
    EXPECT_NEAR(Line("Line_s_h").X2(), plot->Xgraph(2.0f), 1e-3);
    const float y = plot->TypeCurvePoints().Y[11];
    EXPECT_NEAR(Segment(11).Y2(), plot->Ygraph(y + 0.25f), 1e-3);
}

TEST_F(TypeCurveWindowTest, RebuildKeepsOneChainAndNoSelectionLeavesNone)
{
    Select(1);
    plot->MakeTypeCurve();
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(r)";
    platform::AppSession().Analysis.SchemeKey = "Leaky";
    plot->MakeTypeCurve();
    EXPECT_EQ(plot->TypeCurveSegments(), 530);
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(t)";
    platform::AppSession().Analysis.SchemeKey = "Theis";
    plot->MakeTypeCurve();
    EXPECT_EQ(plot->TypeCurveSegments(), 211);
    EXPECT_FALSE(plot->PictG()->HasControl(QStringLiteral("Line_et(212)")));
    Select(0);
    plot->MakeTypeCurve();
    EXPECT_EQ(plot->TypeCurveSegments(), 0);
}

// A strip 1000 m wide between constant heads with 5 reflections: the late points of its type
// curve need far more. The curve is drawn as far as it has values, and the user is told where it
// ends and the count that serves, in the interface language, once while the reason holds.
TEST_F(TypeCurveWindowTest, ACurveTheReflectionsCutShortIsToldOnce)
{
    Session& s = platform::AppSession();
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Test.StripWidth = 1000.0f;
    for (int p = 1; p <= s.Test.PumpCount; ++p)
        s.Test.PumpBoundDist(p) = 500.0f;
    for (int o = 1; o <= s.Test.ObsCount; ++o)
        s.Test.ObsBoundDist(o) = 500.0f;
    s.Test.ReflectionCount = 5;
    Select(1);
    plot->MakeTypeCurve();
    const int drawn = plot->TypeCurveSegments();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 111);
    EXPECT_EQ(drawn, plot->TypeCurvePoints().Count());
    plot->MakeTypeCurve(); // the same reason: not told again
    s.Test.ReflectionCount = 6;
    s.IsEnglish = false;
    plot->MakeTypeCurve();
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    const struct
    {
        bool english;
        const char* reason;
    } told[] = { { true, "Theis-I-I: 5 reflections cut the image sum short" },
        { false, "Theis-I-I: при 6 отражениях сумма отражений" } };
    for (size_t k = 0; k < 2; ++k) {
        const auto& m = services.Messages->Messages[k];
        EXPECT_EQ(m.English, told[k].english);
        const std::string& text = told[k].english ? m.Text.English : m.Text.Russian;
        EXPECT_NE(text.find(told[k].reason), std::string::npos) << text;
    }
    EXPECT_EQ(services.Messages->Messages[1].Text.Russian, plot->TypeCurvePoints().CutRussian);
}

} // namespace

TEST_F(TypeCurveWindowTest, BisectorRewritesTheLineFileWhole)
{
    const std::string path = app.path() + "calc.tm";
    {
        std::ofstream old(path, std::ios::binary);
        old << "x_Line, y_Line\r\n1, 2\r\n/, /\r\n";
    }
    plot->Frame().Xmax = 2.0f;
    plot->Frame().Ymax = 1.5f;
    plot->BisectCalcFile();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "\"X_bisect\",\"Y_bisect\"\r\n0, 0\r\n2,1.5\r\n/, /\r\n");
}
