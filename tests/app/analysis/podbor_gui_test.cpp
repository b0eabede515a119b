// The matching dialog on the offscreen platform: loading in both languages, the solver list and
// its fallbacks, the observation zone, the limit boxes, the checks of the boxes on leaving, the
// curve styles file.
#include "app/analysis/f_podbor.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// A test of `wells` observation wells W1..Wn (those of `hidden` not shown), `pumps` pumping wells
// and three times; the distance of pumping well p to well j is 10 p + j.
void MakeTest(Session& s, int wells, int pumps = 1, std::vector<int> hidden = {})
{
    TestData& t = s.Test;
    t.ObsCount = static_cast<int16_t>(wells);
    t.PumpCount = static_cast<int16_t>(pumps);
    t.ObsNames.Redim(wells);
    t.ObsNamesShown.Redim(wells);
    for (int i = 1; i <= wells; ++i) {
        t.ObsNames(i) = "W" + std::to_string(i);
        if (std::find(hidden.begin(), hidden.end(), i) == hidden.end())
            t.ObsNamesShown(i) = t.ObsNames(i);
    }
    t.Distances.Redim(pumps, wells);
    for (int p = 1; p <= pumps; ++p)
        for (int j = 1; j <= wells; ++j)
            t.Distances(p, j) = static_cast<float>(10 * p + j);
    t.TimeCount = 3;
    t.Times.Redim(3);
    t.TimesShown.Redim(3);
    for (int j = 1; j <= 3; ++j)
        t.Times(j) = t.TimesShown(j) = static_cast<float>(j) / 4;
    t.WellCountKind = pumps > 1 ? "Multi" : "Single";
}

void Leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

class PodborTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        Session& s = S();
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Analysis.SchemeKey = "Theis";
        MakeTest(s, 3);
    }
    void TearDown() override
    {
        if (F_podbor* f = F_podbor::Current())
            delete f;
        SetMainWindowEnabled(true);
        GuiTest::TearDown();
    }
    static Session& S() { return platform::AppSession(); }
    F_podbor* Open(float xmin = -2, float xmax = 1, bool classic = false)
    {
        PodborLinks links;
        links.XRange = [xmin, xmax] { return std::pair { xmin, xmax }; };
        links.AxisClassic = [classic] { return classic; };
        return F_podbor::Open(links);
    }
    template <typename W> W* Find(F_podbor* f, const char* name)
    {
        W* w = f->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(F_podbor* f, const char* name) { return Find<QLineEdit>(f, name)->text(); }
    void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    platform::RecordingServices services;
    TempFolder app;
    TempFolder test;
};

} // namespace

TEST_F(PodborTest, LoadsInEitherLanguage)
{
    struct Case
    {
        bool English;
        const char* Title;
        const char* Cancel;
        const char* Tab;
        const char* Conductivity;
        const char* Solver;
        const char* Wells;
        const char* Leakage;
    };
    const Case cases[] = {
        { true, "Matching parameters", "Cancel", "Parameters", "Transmissivity, m^2/day",
            "Drawdown in observation well (Moench, finite diameter of pumping well)", "Wells",
            "Use leakage factor" },
        { false, "Подбор параметров", "Отмена", "Параметры", "Проводимость, м^2/сут",
            "Понижение в набл. скважине (решение Менча с емкостью опытной скважины)", "Скважины",
            "Использовать параметр перетекания" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        S().IsEnglish = c.English;
        S().Analysis.SchemeVariant = 1;
        S().Params.Transmissivity = 150.0f;
        S().Params.CasingRadius = 0.25f;
        F_podbor* f = Open();
        ASSERT_EQ(F_podbor::Current(), f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.Title));
        EXPECT_EQ(Find<QPushButton>(f, "C_cncl")->text(), QString::fromUtf8(c.Cancel));
        EXPECT_EQ(Find<QTabWidget>(f, "SSTab")->tabText(0), QString::fromUtf8(c.Tab));
        EXPECT_EQ(Find<QLabel>(f, "L_km")->text(), QString::fromUtf8(c.Conductivity));
        auto* solvers = Find<QComboBox>(f, "Cmb_method");
        EXPECT_EQ(solvers->count(), 6);
        EXPECT_EQ(solvers->currentText(), QString::fromUtf8(c.Solver));
        EXPECT_EQ(Find<QGroupBox>(f, "Fr_well")->title(), QString::fromUtf8(c.Wells));
        // Shown on the parameters tab, though no solution reads it.
        auto* leakage = Find<QCheckBox>(f, "Ch_leakage");
        EXPECT_TRUE(leakage->isVisible());
        EXPECT_EQ(leakage->text(), QString::fromUtf8(c.Leakage));
        EXPECT_EQ(Text(f, "T_km"), "150");
        EXPECT_EQ(Text(f, "T_rcasing"), "0.25");
        EXPECT_EQ(Text(f, "T_LD"), "360");
        EXPECT_EQ(Text(f, "T_FreqPlot"), "50");
        EXPECT_EQ(Text(f, "T_Moench(3)"), "3000");
        EXPECT_FALSE(Find<QLineEdit>(f, "T_k_skin")->isEnabled()); // skin off
        EXPECT_FALSE(Find<QPushButton>(f, "C_ucode")->isEnabled()); // no "input.atu"
        auto* list = Find<QListWidget>(f, "Lst_curve");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->selectedItems().size(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(test.Read("curve.at"), "2  255\r\n2  255\r\n2  255\r\n");
        Find<QPushButton>(f, "C_cncl")->click();
        Settle();
        EXPECT_EQ(F_podbor::Current(), nullptr);
    }
}

TEST_F(PodborTest, SolverChoicesAndTheirFallbacks)
{
    // A solver of the pumping well itself, chosen for a test with two pumping wells.
    MakeTest(S(), 3, 2);
    F_podbor* f = Open();
    auto* solvers = Find<QComboBox>(f, "Cmb_method");
    Choose(solvers, 2);
    EXPECT_EQ(solvers->currentIndex(), 0);
    EXPECT_EQ(S().Analysis.SchemeVariant, 0);
    EXPECT_TRUE(Find<QLineEdit>(f, "T_dist")->isReadOnly());
    EXPECT_EQ(Text(f, "T_dist"), "11 /  21");
    delete f;

    // Zone "Aquitard 2" of the three-layer systems becomes "Aquitard 1" with a two-layer solver.
    MakeTest(S(), 3);
    S().Analysis.SchemeKey = "Multilayers2";
    S().Flags.ObservationZone = 2;
    f = Open();
    auto* zones = Find<QComboBox>(f, "Cmb_Multi");
    EXPECT_EQ(zones->currentIndex(), 2);
    EXPECT_EQ(zones->currentText(), "Aquitard 2");
    Choose(Find<QComboBox>(f, "Cmb_method"), 3);
    EXPECT_EQ(zones->currentIndex(), 1);
    EXPECT_EQ(S().Flags.ObservationZone, 1);
    EXPECT_EQ(app.Read("nlay.at"), " 1 \r\n");
    EXPECT_EQ(Text(f, "T_LD"), "300");
    delete f;

    // The ratio plot withdraws two "Unconf" solvers: a stored 11 opens on the first, a stored 12
    // keeps its number.
    S().Analysis.SchemeKey = "Unconf";
    S().Analysis.PlotName = "(s1 / s2) - lg(t)";
    S().Flags.ObservationZone = 0;
    for (auto [stored, position, variant] :
        { std::tuple { 11, 0, 0 }, std::tuple { 12, 10, 12 } }) {
        S().Analysis.SchemeVariant = static_cast<int16_t>(stored);
        f = Open();
        solvers = Find<QComboBox>(f, "Cmb_method");
        EXPECT_EQ(solvers->count(), 11);
        EXPECT_EQ(solvers->currentIndex(), position);
        EXPECT_EQ(S().Analysis.SchemeVariant, variant);
        EXPECT_EQ(f->SolverVariants().back(), 12);
        delete f;
    }
    // A key without solvers hides the list.
    S().Analysis.SchemeKey = "Point";
    S().Analysis.SchemeVariant = 3;
    f = Open();
    EXPECT_FALSE(Find<QComboBox>(f, "Cmb_method")->isVisible());
    EXPECT_FALSE(Find<QLabel>(f, "L_method")->isVisible());
    EXPECT_EQ(S().Analysis.SchemeVariant, 0);
}

TEST_F(PodborTest, LimitBoxes)
{
    F_podbor* f = Open(-2, 1, true);
    EXPECT_EQ(Text(f, "T_limit(0)"), "0.01");
    EXPECT_EQ(Text(f, "T_limit(1)"), "10");
    // In real units a typed 500 stays; the selected curves take it.
    auto* finish = Find<QLineEdit>(f, "T_limit(1)");
    finish->setText("500");
    Leave(finish);
    EXPECT_EQ(finish->text(), "500");
    EXPECT_EQ(f->CurveFinish()(3), 500.0f);
    delete f;

    f = Open(-2, 1, false);
    EXPECT_EQ(Text(f, "T_limit(0)"), "-2");
    finish = Find<QLineEdit>(f, "T_limit(1)");
    finish->setText("500");
    Leave(finish);
    EXPECT_EQ(finish->text(), "30");
    delete f;

    S().Analysis.PlotName = "s - well";
    f = Open();
    EXPECT_FALSE(Find<QGroupBox>(f, "Fr_limit")->isEnabled());
    EXPECT_EQ(Text(f, "T_limit(0)"), "");
    EXPECT_EQ(Text(f, "T_limit(1)"), "");
}

TEST_F(PodborTest, BoxesCheckedOnLeaving)
{
    struct Case
    {
        const char* Box;
        const char* Typed;
        const char* Shown;
    };
    const Case cases[] = { { "T_a", "0,5", "0.5" }, { "T_a", "abc", "1e-30" },
        { "T_Dop", "-2,5", "-2.5" }, { "T_FreqPlot", "7", "10" }, { "T_FreqPlot", "-37.9", "37" },
        { "T_Moench(4)", "15", "12" }, { "T_Moench(3)", "45000", "30000" }, { "T_Lw", "0", "1" } };
    F_podbor* f = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Box) + " " + c.Typed);
        auto* box = Find<QLineEdit>(f, c.Box);
        box->setText(QString::fromUtf8(c.Typed));
        Leave(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.Shown));
    }
    EXPECT_EQ(S().Params.Diffusivity, 1e-30f);
    EXPECT_EQ(S().Params.ExtraParam, -2.5f);
    EXPECT_EQ(S().Solver.Values[3], 30000.0);
    EXPECT_EQ(S().Solver.Values[4], 12.0);
    EXPECT_EQ(f->CurveWidth()(2), 1.0f);
}

TEST_F(PodborTest, DistanceBoxTakesAnyTextAsTyped)
{
    // The distance of the current curve's well: what is typed stays in the box, and its leading
    // number is the distance, whatever its sign; a number beyond any distance changes nothing.
    F_podbor* f = Open();
    auto* tabs = Find<QTabWidget>(f, "SSTab");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    auto* box = Find<QLineEdit>(f, "T_dist");
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isEnabled());
    ASSERT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->text(), "11");
    struct Case
    {
        const char* Typed;
        float Stored;
    };
    const Case cases[] = { { "0", 0.0f }, { "-5,5", -5.0f }, { "abc", 0.0f }, { "12.5 m", 12.5f },
        { "1e999", 12.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(c.Typed));
        Leave(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.Typed));
        EXPECT_EQ(S().Test.Distances(1, 1), c.Stored);
        EXPECT_EQ(S().Test.Distances(1, 2), 12.0f) << "another well";
    }
}

TEST_F(PodborTest, IsotropicSolverAfterAnAnisotropicOneMakesTheAquiferIsotropic)
{
    // Neuman on an anisotropic aquifer, then Moench-Prickett, which reckons with an isotropic
    // aquifer: the aquifer becomes isotropic and is saved so, and the first row reads as the
    // conductivity; back on Neuman, the box shows it and kz follows T.
    S().Analysis.SchemeKey = "Unconf";
    S().Params.Transmissivity = 5.0f;
    S().Params.VerticalConductivity = 0.5f;
    F_podbor* f = Open();
    auto* isotrop = Find<QCheckBox>(f, "Ch_isotrop");
    ASSERT_TRUE(isotrop->isVisible());
    EXPECT_FALSE(isotrop->isChecked());
    EXPECT_EQ(app.Read("isotrop.at"), "#FALSE#\r\n");
    auto* solvers = Find<QComboBox>(f, "Cmb_method");
    ASSERT_EQ(solvers->count(), 13);
    solvers->setFocus();
    QTest::keyClick(solvers, Qt::Key_End);
    EXPECT_EQ(S().Analysis.SchemeVariant, 12);
    EXPECT_FALSE(isotrop->isVisible());
    EXPECT_TRUE(S().Flags.Isotropic);
    EXPECT_EQ(app.Read("isotrop.at"), "#TRUE#\r\n");
    EXPECT_EQ(Find<QLabel>(f, "L_km")->text(), "Hydraulic conductivity, m/day");

    QTest::keyClick(solvers, Qt::Key_Home);
    EXPECT_EQ(S().Analysis.SchemeVariant, 0);
    EXPECT_TRUE(isotrop->isVisible());
    EXPECT_TRUE(isotrop->isChecked());
    EXPECT_FALSE(Find<QLineEdit>(f, "T_kz")->isEnabled());
    EXPECT_EQ(Text(f, "T_kz"), "5");
}

TEST_F(PodborTest, CurveStylesOfShownWells)
{
    MakeTest(S(), 5, 1, { 1, 3, 5 });
    const std::string lines[]
        = { " 1  100 \r\n", " 2  200 \r\n", " 3  300 \r\n", " 4  400 \r\n", " 5  500 \r\n" };
    test.Write("curve.at", lines[0] + lines[1] + lines[2] + lines[3] + lines[4]);
    F_podbor* f = Open();
    auto* list = Find<QListWidget>(f, "Lst_curve");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(f->CurveWidth()(1), 2.0f);
    EXPECT_EQ(f->CurveColor()(2), 400);
    EXPECT_EQ(Text(f, "T_Lw"), "2");
    // A new width for the second curve only.
    list->clearSelection();
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    auto* width = Find<QLineEdit>(f, "T_Lw");
    EXPECT_EQ(width->text(), "4");
    width->setText("6");
    Leave(width);
    f->SaveCurveSettings();
    EXPECT_EQ(test.Read("curve.at"), lines[0] + lines[1] + lines[2] + " 6  400 \r\n" + lines[4]);
    EXPECT_EQ(app.Read("moench.opn"), " 1E-06 1E-09 1E-07 3000 8");
    EXPECT_EQ(app.Read("freq.opn"), "50\r\n");
    EXPECT_TRUE(app.Exists("param.at"));
    delete f;

    // A list of times leaves the styles file alone.
    S().Analysis.PlotName = "s - lg(r)";
    const std::string before = test.Read("curve.at");
    f = Open();
    EXPECT_EQ(Find<QGroupBox>(f, "Fr_well")->title(), "Time");
    EXPECT_EQ(Find<QListWidget>(f, "Lst_curve")->item(0)->text(), "0.25");
    EXPECT_FALSE(Find<QLineEdit>(f, "T_dist")->isVisibleTo(f));
    f->SaveCurveSettings();
    EXPECT_EQ(test.Read("curve.at"), before);
}

TEST_F(PodborTest, SolverNameWithoutAWindow)
{
    S().Analysis.SchemeKey = "Point";
    EXPECT_EQ(DefSolver(S()), "");
    EXPECT_EQ(F_podbor::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
    S().Analysis.SchemeKey = "LeakyCapasity";
    S().Analysis.SchemeVariant = 9;
    EXPECT_EQ(DefSolver(S()), "The same: simplify for big times");
    // Asked of the open dialog with flag 1, the dialog closes.
    F_podbor* f = Open();
    std::string name;
    f->DefSolver(name, 1);
    Settle();
    EXPECT_EQ(name, "The same: simplify for big times");
    EXPECT_EQ(F_podbor::Current(), nullptr);
}

TEST_F(PodborTest, FlagBoxes)
{
    // Loading sets the boxes from the flags; a box whose value does not change runs nothing.
    S().Analysis.SchemeKey = "Line";
    S().Params.Transmissivity = 12.5f;
    S().Params.VerticalConductivity = 3.0f;
    F_podbor* f = Open();
    EXPECT_FALSE(app.Exists("skin.at"));
    EXPECT_FALSE(app.Exists("drainage.at"));
    EXPECT_EQ(app.Read("isotrop.at"), "#FALSE#\r\n"); // the design tick taken off
    EXPECT_EQ(Text(f, "T_kz"), "3");
    EXPECT_TRUE(Find<QLineEdit>(f, "T_kz")->isEnabled());
    // Ticking "Isotropic aquifer" makes kz follow T.
    Find<QCheckBox>(f, "Ch_isotrop")->click();
    EXPECT_TRUE(S().Flags.Isotropic);
    EXPECT_EQ(app.Read("isotrop.at"), "#TRUE#\r\n");
    EXPECT_FALSE(Find<QLineEdit>(f, "T_kz")->isEnabled());
    EXPECT_EQ(Text(f, "T_kz"), "12.5");
    EXPECT_EQ(S().Params.VerticalConductivity, 12.5f);
    EXPECT_EQ(Find<QLabel>(f, "L_km")->text(), "Hydraulic conductivity, m/day");
    delete f;

    // A stored skin and drainage are shown and saved again; a variant beyond the list opens on
    // the first solver.
    S().Analysis.SchemeKey = "Theis";
    S().Analysis.SchemeVariant = 40;
    S().Flags.WellSkin = true;
    S().Flags.Drainage = true;
    f = Open();
    EXPECT_EQ(Find<QComboBox>(f, "Cmb_method")->currentIndex(), 0);
    EXPECT_EQ(S().Analysis.SchemeVariant, 0);
    EXPECT_TRUE(Find<QCheckBox>(f, "Ch_skin")->isChecked());
    EXPECT_EQ(app.Read("skin.at"), "#TRUE#\r\n#FALSE#\r\n");
    EXPECT_TRUE(Find<QPushButton>(f, "C_DrainageParam")->isEnabled());
    Find<QCheckBox>(f, "Ch_Drainage")->click();
    EXPECT_FALSE(Find<QPushButton>(f, "C_DrainageParam")->isEnabled());
    EXPECT_EQ(app.Read("drainage.at"), "#FALSE#\r\n");
}
