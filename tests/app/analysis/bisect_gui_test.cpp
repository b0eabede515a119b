// The bisecting-line dialog: the plot kind Apply chooses, the trial value it keeps and the
// width box with its up-down button.
#include "app/analysis/f_bisect.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/axisrecord.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotkinds.h"
#include "tests/app/plot/plotfixture.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"
#include "tests/support/wholefile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using namespace quelmora;
using quelmora::testing::GuiTest;

namespace {

class BisectDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        Session& s = platform::AppSession();
        s = Session {};
        s.IsEnglish = true;
        s.Params.Diffusivity = 5000.0f;
        BisectLinks links;
        links.DisableRunCommands = [this] { ++disabled; };
        links.EnableInversionMenu = [this] { inversionPlots.push_back(S().Analysis.PlotName); };
        links.AppendHistory = [this] { ++history; };
        F_bisect::Instance().SetLinks(links);
    }
    void TearDown() override
    {
        F_bisect::Unload();
        SetMainWindowEnabled(true);
        GuiTest::TearDown();
    }
    static Session& S() { return platform::AppSession(); }
    template <typename T = QWidget> static T* Find(const char* name)
    {
        return F_bisect::Instance().findChild<T*>(QString::fromLatin1(name));
    }
    static void Leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    platform::RecordingServices services;
    int disabled = 0;
    int history = 0;
    std::vector<std::string> inversionPlots;
};

TEST_F(BisectDialogTest, ApplyTakesTheRecoveryPlotOnlyForARecoveryFromTheStart)
{
    struct Case
    {
        int treatment;
        bool ticked;
        const char* plot;
    };
    const Case cases[] = {
        { 1, true, "lg(s0 / s) - lg(f0 / f)" },
        { 1, false, "(s1 / s2) - (f1 / f2)" },
        { 0, true, "(s1 / s2) - (f1 / f2)" }, // the box left ticked from a recovery test
        { 2, true, "(s1 / s2) - (f1 / f2)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.treatment);
        S().Test.Treatment = static_cast<uint8_t>(c.treatment);
        F_bisect::Instance().ShowDialog();
        EXPECT_EQ(Find("Ch_s0_s")->isEnabled(), c.treatment == 1);
        if (c.treatment == 1)
            Find<QCheckBox>("Ch_s0_s")->setChecked(c.ticked);
        F_bisect::Instance().C_apply_Click();
        EXPECT_EQ(S().Analysis.PlotName, c.plot);
        EXPECT_EQ(inversionPlots.back(), c.plot); // the Inversion entries follow the kind
        EXPECT_EQ(S().Analysis.MethodName, "Bisect");
        Find<QPushButton>("C_cncl")->click();
    }
    EXPECT_EQ(history, 4);
    EXPECT_EQ(disabled, 4);
}

TEST_F(BisectDialogTest, TrialValueSurvivesTheCloseBoxAndBadInputIsReplaced)
{
    F_bisect& f = F_bisect::Instance();
    f.ShowDialog();
    auto* a = Find<QLineEdit>("T_a");
    EXPECT_EQ(a->text(), QStringLiteral("5000"));
    a->setText(QStringLiteral("1,5e4"));
    Leave(a);
    EXPECT_EQ(a->text(), QStringLiteral("1.5e4"));
    f.close(); // the close box: hidden, not applied, still there
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(S().Params.Diffusivity, 5000.0f);
    EXPECT_EQ(history, 0);
    S().Params.Diffusivity = 7.0f;
    f.ShowDialog();
    EXPECT_EQ(Find<QLineEdit>("T_a")->text(), QStringLiteral("1.5e4"));
    Find<QPushButton>("C_OK")->click();
    EXPECT_EQ(S().Params.Diffusivity, 15000.0f);
    EXPECT_FALSE(f.isVisible());

    // A non-numeric trial value: the common check's smallest positive value, taken by Apply.
    f.ShowDialog();
    a->setText(QStringLiteral("abc"));
    Leave(a);
    EXPECT_EQ(a->text(), QStringLiteral("1e-30"));
    f.C_apply_Click();
    EXPECT_EQ(S().Params.Diffusivity, 1e-30f);
}

TEST_F(BisectDialogTest, WidthBoxAndUpDownHoldOneValue)
{
    const std::pair<const char*, const char*> widths[]
        = { { "-3.7", "3" }, { "0", "1" }, { "ab", "1" }, { "7", "7" }, { "", "1" } };
    for (const auto& [typed, shown] : widths)
        EXPECT_EQ(F_bisect::WidthText(QString::fromLatin1(typed)), QString::fromLatin1(shown))
            << typed;
    F_bisect& f = F_bisect::Instance();
    f.ShowDialog();
    auto* lw = Find<QLineEdit>("T_lw");
    auto* updn = Find<UpDown>("UpDn_lw");
    EXPECT_EQ(lw->text(), QStringLiteral("2"));
    lw->setText(QStringLiteral("-5.2"));
    Leave(lw);
    EXPECT_EQ(lw->text(), QStringLiteral("5"));
    updn->UpArrow()->click();
    EXPECT_EQ(lw->text(), QStringLiteral("6"));
    EXPECT_EQ(f.LineWidth(), 6);
    EXPECT_EQ(f.LineColor(), 0); // black
}

// A plot the dialog has not set yet (a new or a restored one) draws the bisector with the pen
// the dialog shows.
TEST_F(BisectDialogTest, APlotStartsWithTheDialogsPen)
{
    F_bisect::Unload();
    F_bisect& f = F_bisect::Instance();
    const plot::AxisRecord fresh;
    EXPECT_EQ(fresh.BisectorWidth, f.LineWidth());
    EXPECT_EQ(fresh.BisectorColor, f.LineColor());
    EXPECT_EQ(Find<QLineEdit>("T_lw")->text().toInt(), f.LineWidth());
}

// A strip 1000 m wide between constant heads, every well halfway across it, with 5 reflections:
// at a = 1.5E6 m2/day the late image sums need more. Apply leaves those points off the plot and
// its window, and tells the user which they are and the count that serves them, in the
// interface language; the bisector of "calc.tm" ends where the valued points reach.
TEST_F(BisectDialogTest, PointsTheReflectionsCannotServeAreNamedWithTheCount)
{
    quelmora::testing::TempFolder app;
    Session& s = S();
    s = quelmora::testing::PlotFixture();
    s.Folders.AppFolder = app.path();
    TestData& t = s.Test;
    t.StripWidth = 1000.0f;
    for (int p = 1; p <= t.PumpCount; ++p)
        t.PumpBoundDist(p) = 500.0f;
    for (int o = 1; o <= t.ObsCount; ++o)
        t.ObsBoundDist(o) = 500.0f;
    t.ReflectionCount = 5;
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    auto window = std::make_unique<F_plot>(PlotWindowLinks {});
    window->Load(nullptr);
    window->resize(700, 500);
    window->show();
    QCoreApplication::processEvents();
    F_bisect& f = F_bisect::Instance();
    for (bool english : { true, false }) {
        SCOPED_TRACE(english);
        S().IsEnglish = english;
        services.Messages->Messages.clear();
        f.ShowDialog();
        Find<QLineEdit>("T_a")->setText(QStringLiteral("1500000"));
        f.C_apply_Click();
        const plot::TheoryGaps gaps = plot::TheoryRatioGaps(S(), window->Frame());
        ASSERT_FALSE(gaps.Times.empty());
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        const auto& m = services.Messages->Messages[0];
        EXPECT_EQ(m.English, english);
        EXPECT_EQ(m.Text.English, gaps.English);
        EXPECT_EQ(m.Text.Russian, gaps.Russian);
        EXPECT_NE(gaps.English.find("Theis-I-I: 5 reflections cut the image sum short"),
            std::string::npos)
            << gaps.English;
        // The window holds the valued ratios only, and the bisector reaches its corner.
        const plot::PlotFrame& frame = window->Frame();
        EXPECT_GT(frame.Xmin, -10.0f);
        EXPECT_LT(frame.Xmax, 10.0f);
        const std::string calc = quelmora::testing::ReadWholeFile(app.path() + "calc.tm");
        const size_t corner = calc.find("0, 0\r\n");
        ASSERT_NE(corner, std::string::npos) << calc;
        EXPECT_NEAR(std::stof(calc.substr(corner + 6)), frame.Xmax, 1e-6f * frame.Xmax) << calc;
        Find<QPushButton>("C_cncl")->click();
    }
}

} // namespace
