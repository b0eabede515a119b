// What a window that holds the main window leaves behind: the window itself stays usable when it
// disables the window it was opened from, and once it goes, every menu, item and toolbar button
// of the main window has the enabled flag the menu rules gave it before it opened.
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/menurules.h"
#include "app/main/mf.h"
#include "app/main/mfcaptions.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotmodes.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

namespace fs = std::filesystem;

// Whether an object belongs to the main window itself (its menus and toolbar), not to a window
// of its document area or a window of its own.
bool OfTheMainWindow(const QObject* o, const MF& main)
{
    for (; o; o = o->parent()) {
        if (o == &main)
            return true;
        if (qobject_cast<const QMdiSubWindow*>(o))
            return false;
        if (auto* w = qobject_cast<const QWidget*>(o);
            w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return false;
    }
    return false;
}

// The enabled flag of every named menu, menu item and toolbar button of the main window.
std::map<std::string, bool> CommandFlags(MF& main)
{
    std::map<std::string, bool> flags;
    for (QAction* a : main.findChildren<QAction*>())
        if (!a->objectName().isEmpty() && OfTheMainWindow(a, main))
            flags[a->objectName().toStdString()] = a->isEnabled();
    for (QMenu* menu : main.findChildren<QMenu*>())
        if (!menu->objectName().isEmpty() && OfTheMainWindow(menu, main))
            flags[menu->objectName().toStdString()] = menu->menuAction()->isEnabled();
    return flags;
}

// The names whose flag differs, with the flag before and after.
std::string Changed(
    const std::map<std::string, bool>& before, const std::map<std::string, bool>& after)
{
    std::string changed;
    for (const auto& [name, on] : before) {
        const auto found = after.find(name);
        if (found != after.end() && found->second != on)
            changed += name + (on ? " on -> off; " : " off -> on; ");
    }
    return changed;
}

bool InDocumentArea(const QWidget* form)
{
    return qobject_cast<const QMdiSubWindow*>(form->parentWidget()) != nullptr;
}

bool IsModelWindow(const FormEntry& entry)
{
    // The windows of the areal model (and its creation, which closes the test) come in one run
    // of the list, from the model's creation up to the radial grid.
    static const std::vector<QString> order = [] {
        std::vector<QString> names;
        for (const FormEntry& e : Forms())
            names.push_back(e.Name);
        return names;
    }();
    const auto at = [](const char* name) {
        return std::find(order.begin(), order.end(), QLatin1String(name)) - order.begin();
    };
    const auto index = &entry - Forms().data();
    return index >= at("F_Acreate") && index < at("F_grid");
}

class WindowHoldsTest : public GuiTest
{
};

// A window opened from another window works whatever the other one does while it is open: the
// matching dialog disables itself under "Data correction...", the editor under its well
// coordinates, the wells dialog under the well-system generator.
TEST_F(WindowHoldsTest, AWindowOpenedFromAnotherIsEnabled)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        } else if (!(InDocumentArea(form) && !MainWindowEnabled())) {
            // A window of the document area is disabled with the main window it lies in.
            EXPECT_TRUE(form->isEnabled());
        }
        CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// A test's files copied into a test folder, but for the one left out.
void CopyTest(const std::string& from, const std::string& to, const char* leftOut = nullptr)
{
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file() && entry.path().filename() != (leftOut ? leftOut : ""))
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

// The variable-rate sample test opened on the stage.
void OpenVariableRateTest(FormStage& stage, const TempFolder& test)
{
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample2", test.path());
    stage.Main().Load(test.path() + "sample2.oat");
    Settle();
}

// Choose > Plot..., the plot kind, OK.
void ChoosePlot(FormStage& stage, const char* kind)
{
    stage.Trigger("Mch_choise(0)");
    QWidget* choise = ShownForm(QStringLiteral("F_choise"));
    ASSERT_NE(choise, nullptr) << ShownForms().toStdString();
    QAbstractButton* option = nullptr;
    for (auto* b : choise->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QLatin1String("Op_plot("))
            && b->text() == QLatin1String(kind))
            option = b;
    ASSERT_TRUE(option && option->isEnabled());
    option->click();
    stage.Click(choise, "C_OK");
    SettleAndDelete();
    ASSERT_EQ(platform::AppSession().Analysis.PlotName, kind);
}

enum class Over {
    Test,
    NoTest,
    ArealModel,
    PlotMode,
};

void LeaveMenusAsTheyWere(Over over)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    TempFolder test;
    // Only what the user can reach opens: a command the state disables does nothing.
    stage.RefuseDisabledCommands(true);
    switch (over) {
    case Over::Test:
        // The rate plot, on which the rules switch Inverse solution off.
        OpenVariableRateTest(stage, test);
        ChoosePlot(stage, "Q - t");
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_FALSE(stage.Main().Item(QStringLiteral("Mrun_im"))->isEnabled());
        break;
    case Over::NoTest:
        // The plot window's close box closes the test.
        if (QWidget* plot = ShownForm(QStringLiteral("F_plot")))
            plot->parentWidget()->close();
        SettleAndDelete();
        ASSERT_EQ(stage.Main().windowTitle(), QLatin1String(ProductTitle));
        break;
    case Over::ArealModel:
        ASSERT_NE(stage.Model(), nullptr);
        break;
    case Over::PlotMode:
        stage.Trigger("Mt_value");
        ASSERT_FALSE(stage.Main().Item(QStringLiteral("M0_run"))->isEnabled());
        break;
    }
    const auto stageWindows = ShownWindows();
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        // Opening the model closes the test: only the model's own windows are opened over it,
        // and not the model window itself, whose closing closes the model.
        if (IsModelWindow(entry) != (over == Over::ArealModel)
            || entry.Name == QLatin1String("F_Acreate") || entry.Name == QLatin1String("F_amodel"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto flags = CommandFlags(stage.Main());
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        CloseForm(entry, form);
        // What the window opened goes too, but not what the state began with.
        std::vector<QPointer<QWidget>> kept = before;
        kept.insert(kept.end(), stageWindows.begin(), stageWindows.end());
        for (const QPointer<QWidget>& w : ShownWindows())
            if (w && std::find(kept.begin(), kept.end(), w) == kept.end())
                CloseForm(w);
        SettleAndDelete();
        // A window that started a plot mode leaves it running; the user ends it with View >
        // Escape from mode.
        QAction* escape = stage.Main().Item(QString::fromLatin1(EscapeItem));
        if (escape->isEnabled() && !flags.at(EscapeItem)) {
            escape->trigger();
            Settle();
        }
        EXPECT_TRUE(MainWindowEnabled());
        EXPECT_EQ(Changed(flags, CommandFlags(stage.Main())), "");
        stage.Services().Messages->Messages.clear();
    }
}

TEST_F(WindowHoldsTest, MenusComeBackAsTheyWereOverATest) { LeaveMenusAsTheyWere(Over::Test); }

TEST_F(WindowHoldsTest, MenusComeBackAsTheyWereWithNoTest) { LeaveMenusAsTheyWere(Over::NoTest); }

TEST_F(WindowHoldsTest, MenusComeBackAsTheyWereOverTheArealModel)
{
    LeaveMenusAsTheyWere(Over::ArealModel);
}

TEST_F(WindowHoldsTest, MenusComeBackAsTheyWereInAPlotMode)
{
    LeaveMenusAsTheyWere(Over::PlotMode);
}

// A key as a user presses it: to the control that has the focus in the window, which is the
// active one (a window's shortcuts work only there).
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 1000);
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    Settle();
}

// F7, the "Options" tab, "Data correction...": the correction dialog answers its controls and
// Escape, and gives the matching dialog back when it goes.
TEST_F(WindowHoldsTest, DataCorrectionFromTheMatchingDialogIsUsable)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    const auto base = ShownWindows();
    PressKey(&stage.Main(), Qt::Key_F7);
    QWidget* podbor = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
    auto* tabs = podbor->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Options"))
            tabs->setCurrentIndex(i);
    for (const char* leave : { "Escape", "C_OK" }) {
        SCOPED_TRACE(leave);
        auto* correct = podbor->findChild<QAbstractButton*>(QStringLiteral("C_correct"));
        ASSERT_TRUE(correct && correct->isVisible() && correct->isEnabled());
        QTest::mouseClick(correct, Qt::LeftButton);
        Settle();
        QWidget* corct = ShownForm(QStringLiteral("F_corct"));
        ASSERT_NE(corct, nullptr) << ShownForms().toStdString();
        EXPECT_FALSE(podbor->isEnabled());
        EXPECT_TRUE(corct->isEnabled());
        auto* ok = corct->findChild<QAbstractButton*>(QStringLiteral("C_OK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isEnabled());
        if (leave == std::string("Escape"))
            PressKey(corct, Qt::Key_Escape);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        SettleAndDelete();
        EXPECT_EQ(ShownForm(QStringLiteral("F_corct")), nullptr);
        EXPECT_TRUE(podbor->isEnabled());
        EXPECT_FALSE(MainWindowEnabled()) << "the matching dialog still holds it";
    }
    CloseWindowsSince(base);
}

// The model closes the test, so Tools is off; after the wells dialog was cancelled it stays off
// and Ctrl+T reaches the plane, which adds a label.
TEST_F(WindowHoldsTest, CtrlTOnThePlaneAfterTheWellsDialogAddsALabel)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* model = stage.Model();
    ASSERT_NE(model, nullptr);
    stage.RefuseDisabledCommands(true);
    stage.Click(model, "C_well");
    QWidget* wells = ShownForm(QStringLiteral("F_awell"));
    ASSERT_NE(wells, nullptr) << ShownForms().toStdString();
    stage.Click(wells, "C_cncl");
    SettleAndDelete();
    ASSERT_EQ(ShownForm(QStringLiteral("F_awell")), nullptr);
    EXPECT_FALSE(stage.Main().Item(QStringLiteral("M0_tools"))->isEnabled());
    QWidget* plane = model->Plane();
    plane->setFocus();
    const int labels = model->TextLabelCount();
    QTest::keyClick(plane, Qt::Key_T, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(model->TextLabelCount(), labels + 1);
}

// The dimensions dialog holds the main window, so the model window under it takes no clicks:
// "Y -- Y" applied there all the same stands the section along Y. The section line is vertical,
// the section is as wide as the plane is high, each casing stands at its well's Y (the lower edge
// of its marker), and the next opening shows "Y -- Y"; "X -- X" brings all of it back.
TEST_F(WindowHoldsTest, TheDimensionsDialogTurnsTheSectionOfTheHeldModelWindow)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* model = stage.Model();
    ASSERT_NE(model, nullptr);
    stage.RefuseDisabledCommands(true);
    const amodel::ArealModel& m = model->Model();
    ASSERT_GT(m.WellCount, 0);
    const auto choose = [&](int option, const char* button) {
        stage.Click(model, "C_lay");
        QWidget* dimensions = ShownForm(QStringLiteral("F_Alayer"));
        ASSERT_NE(dimensions, nullptr) << ShownForms().toStdString();
        ASSERT_FALSE(model->isEnabled()) << "held with the main window";
        // The mouse over the tabs: what the dialog shows is applied.
        auto* tabs = dimensions->findChild<QTabWidget*>(QStringLiteral("SSTab"));
        QTest::mouseMove(dimensions->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(
            dimensions->windowHandle(), tabs->mapTo(dimensions, tabs->rect().center()));
        ASSERT_EQ(model->T_memoLayer, QStringLiteral("Load"));
        // On its mark: the middle of a short caption's button is outside what a click hits.
        auto* op = dimensions->findChild<QRadioButton*>(QStringLiteral("Op_cross(%1)").arg(option));
        QTest::mouseClick(op, Qt::LeftButton, {}, QPoint(8, op->height() / 2));
        ASSERT_TRUE(op->isChecked());
        stage.Click(dimensions, button);
        SettleAndDelete();
    };
    const auto shownOption = [&]() -> int {
        stage.Click(model, "C_lay");
        QWidget* dimensions = ShownForm(QStringLiteral("F_Alayer"));
        if (!dimensions)
            return -1;
        const bool alongY
            = dimensions->findChild<QRadioButton*>(QStringLiteral("Op_cross(1)"))->isChecked();
        stage.Click(dimensions, "C_cncl");
        SettleAndDelete();
        return alongY ? 1 : 0;
    };
    struct Case
    {
        int Option;
        const char* Button;
    };
    for (const Case c : { Case { 1, "C_OK" }, Case { 0, "C_apply" } }) {
        const bool alongY = c.Option == 1;
        SCOPED_TRACE(alongY ? "Y -- Y" : "X -- X");
        choose(c.Option, c.Button);
        if (HasFatalFailure())
            return;
        if (QWidget* left = ShownForm(QStringLiteral("F_Alayer"))) {
            stage.Click(left, "C_cncl");
            SettleAndDelete();
        }
        ASSERT_TRUE(model->isEnabled());
        const auto& line = model->Plane()->LineNamed(QStringLiteral("Line_cross"));
        EXPECT_EQ(line.X1() == line.X2(), alongY);
        EXPECT_EQ(line.Y1() == line.Y2(), !alongY);
        EXPECT_EQ(
            model->Cross()->width(), alongY ? model->Plane()->height() : model->Plane()->width());
        for (int i = 1; i <= m.WellCount; ++i) {
            const QString n = QString::number(i);
            auto& marker = model->Plane()->ShapeNamed(QStringLiteral("Sh_well(") + n + ')');
            auto& casing = model->Cross()->ShapeNamed(QStringLiteral("Sh_wellCross(") + n + ')');
            const double edge = alongY ? marker.Top() + marker.Height() : marker.Left();
            EXPECT_DOUBLE_EQ(casing.Left(), edge) << "well " << i;
        }
        EXPECT_EQ(shownOption(), c.Option);
    }
}

// A test whose rates are missing goes to the editor; cancelled there, no test is open and the
// menus that need one stay off: Choose > Plot... (F3) opens nothing.
TEST_F(WindowHoldsTest, CancellingTheEditorOfAnIncompleteTestLeavesTheTestMenusOff)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    TempFolder test;
    CopyTest(std::string(QUELMORA_RESOURCES) + "samples/sample", test.path(), "q.at");
    stage.Services().FileDialogs->Answers.push_back(
        platform::FileDialogResult { test.path() + "sample.oat", "sample.oat", 1 });
    stage.Trigger("Mf_open");
    ASSERT_EQ(stage.Services().Messages->Messages.size(), 1U);
    EXPECT_EQ(
        stage.Services().Messages->Messages[0].Text.English, "Fill tables and press 'Create'");
    QWidget* editor = ShownForm(QStringLiteral("F_editor"));
    ASSERT_NE(editor, nullptr) << ShownForms().toStdString();
    stage.Click(editor, "C_cncl");
    SettleAndDelete();
    ASSERT_EQ(ShownForm(QStringLiteral("F_editor")), nullptr);
    EXPECT_EQ(stage.Main().windowTitle(), QLatin1String(ProductTitle));
    for (const char* menu : { "M0_view", "M0_choise", "M0_run", "M0_tools" })
        EXPECT_FALSE(stage.Main().Item(QString::fromLatin1(menu))->isEnabled()) << menu;
    PressKey(&stage.Main(), Qt::Key_F3);
    EXPECT_EQ(ShownForm(QStringLiteral("F_choise")), nullptr);
    stage.Services().Messages->Messages.clear();
}

// The variable-rate test on each plot kind chosen with Choose > Plot... and OK: every command
// has the flag the menu rules give that kind, and on "Q - t" F8 (Least-squares method, inside
// the switched-off Inverse solution) opens nothing.
TEST_F(WindowHoldsTest, ChoosingAPlotLeavesTheCommandsTheRulesGive)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    TempFolder test;
    OpenVariableRateTest(stage, test);
    stage.RefuseDisabledCommands(true);
    const auto base = ShownWindows();
    for (const char* kind : { "Q - t", "s - lg(t)", "(s / Q) - lg(t')", "lg(s) - lg(t)" }) {
        SCOPED_TRACE(kind);
        ChoosePlot(stage, kind);
        if (HasFatalFailure())
            return;
        const RunMenuState rules = EnableRunMenus(MenuInputsFrom(platform::AppSession()));
        MF& main = stage.Main();
        const auto on = [&main](const char* name) {
            return main.Item(QString::fromLatin1(name))->isEnabled();
        };
        EXPECT_EQ(on("Mrun_dm"), rules.Mrun_dm);
        EXPECT_EQ(on("Mrun_grm"), rules.Mrun_grm);
        EXPECT_EQ(on("Mrun_bisector"), rules.Mrun_bisector);
        EXPECT_EQ(on("Mrun_im"), rules.Mrun_im);
        EXPECT_EQ(on("Mrun_mls"), rules.Mrun_mls);
        EXPECT_EQ(on("Mch_type"), rules.Mch_type);
        EXPECT_EQ(on("Mt_stepdq"), rules.Mt_stepdq);
        EXPECT_EQ(on("Mt_Q_lgt"), rules.Mt_Q_lgt);
        EXPECT_EQ(on("Mt_s1s2"), rules.Mt_s1s2);
        for (const char* menu : { "M0_view", "M0_choise", "M0_run", "M0_tools" })
            EXPECT_TRUE(on(menu)) << menu;
        if (std::string(kind) == "Q - t") {
            EXPECT_FALSE(rules.Mrun_im);
        }
        // F8 opens the automatic matching exactly where the menu offers it.
        PressKey(&main, Qt::Key_F8);
        EXPECT_EQ(ShownForm(QStringLiteral("F_auto")) != nullptr, rules.Mrun_im && rules.Mrun_mls);
        CloseWindowsSince(base);
    }
    stage.Services().Messages->Messages.clear();
}

// File > Open (Ctrl+O) with the open dialog answering the header given.
void OpenWithCtrlO(FormStage& stage, const std::string& header)
{
    stage.Services().FileDialogs->Answers.push_back(
        platform::FileDialogResult { header, fs::path(header).filename().string(), 1 });
    PressKey(&stage.Main(), Qt::Key_O, Qt::ControlModifier);
    SettleAndDelete();
}

// F7, and the matching dialog on its "View" tab, where the limits are picked.
QWidget* MatchingDialogOnItsViewTab(FormStage& stage)
{
    PressKey(&stage.Main(), Qt::Key_F7);
    QWidget* podbor = ShownForm(QStringLiteral("F_podbor"));
    if (!podbor)
        return nullptr;
    auto* tabs = podbor->findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("View"))
            tabs->setCurrentIndex(i);
    Settle();
    return podbor;
}

QString StartLimit(const QWidget* podbor)
{
    return podbor->findChild<QLineEdit*>(QStringLiteral("T_limit(0)"))->text();
}

// "Start..." picked on the plot (ten steps right, Enter), then picked again; while the plot shows
// the line, another test is opened. The dialog belonged to the test left and goes with it: F7
// then opens it for the new test over a held main window, with the limits a fresh opening gives.
TEST_F(WindowHoldsTest, OpeningAnotherTestDuringALimitPickTakesTheMatchingDialogAlong)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    TempFolder other;
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample1", other.path());
    QPointer<QWidget> podbor = MatchingDialogOnItsViewTab(stage);
    ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_limit(0)")), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(podbor->isVisible());
    for (int i = 0; i < 10; ++i)
        PressKey(&stage.Main(), Qt::Key_Right);
    PressKey(&stage.Main(), Qt::Key_Return);
    ASSERT_TRUE(podbor->isVisible());
    const QString picked = StartLimit(podbor);
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_limit(0)")), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(podbor->isVisible());
    ASSERT_TRUE(MainWindowEnabled());

    OpenWithCtrlO(stage, other.path() + "sample1.oat");
    ASSERT_NE(stage.Main().windowTitle().toStdString().find("sample1.oat"), std::string::npos);
    EXPECT_FALSE(podbor) << "the last test's matching dialog is still there";
    EXPECT_TRUE(MainWindowEnabled());

    podbor = MatchingDialogOnItsViewTab(stage);
    ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
    EXPECT_FALSE(MainWindowEnabled()) << "the matching dialog does not hold the main window";
    const QString shown = StartLimit(podbor);
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_cncl")), Qt::LeftButton);
    SettleAndDelete();
    ASSERT_FALSE(podbor);
    podbor = MatchingDialogOnItsViewTab(stage);
    ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
    EXPECT_EQ(shown.toStdString(), StartLimit(podbor).toStdString())
        << "picked on the last test: " << picked.toStdString();
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_cncl")), Qt::LeftButton);
    SettleAndDelete();
}

// F7 while the plot picks a limit for the hidden matching dialog: the Analysis menu is off while
// the plot is in the mode, so the key opens nothing and the pick goes on; Escape ends it, taking
// nothing, and the dialog is back holding the main window.
TEST_F(WindowHoldsTest, F7DuringALimitPickLeavesThePickToEscapeWhichBringsTheDialogBack)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QPointer<QWidget> podbor = MatchingDialogOnItsViewTab(stage);
    ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
    const std::string start = StartLimit(podbor).toStdString();
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_limit(0)")), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(podbor->isVisible());
    PressKey(&stage.Main(), Qt::Key_Right);
    ASSERT_TRUE(MainWindowEnabled());

    PressKey(&stage.Main(), Qt::Key_F7);
    ASSERT_TRUE(podbor && !podbor->isVisible());
    ASSERT_EQ(stage.Main().PlotWindow()->Mode(), plot::PlotMode::LimitLine);
    PressKey(&stage.Main(), Qt::Key_Escape);
    ASSERT_TRUE(podbor && podbor->isVisible());
    EXPECT_FALSE(MainWindowEnabled()) << "the matching dialog does not hold the main window";
    EXPECT_EQ(stage.Main().PlotWindow()->Mode(), plot::PlotMode::None);
    EXPECT_EQ(StartLimit(podbor).toStdString(), start);
    EXPECT_FALSE(stage.Main().Item(QString::fromLatin1(EscapeItem))->isEnabled());
    QTest::mouseClick(
        podbor->findChild<QAbstractButton*>(QStringLiteral("C_cncl")), Qt::LeftButton);
    SettleAndDelete();
    EXPECT_FALSE(podbor);
    EXPECT_TRUE(MainWindowEnabled());
}

// Another test opened while a mode of the plot is on: the mode ends with the plot, its windows
// go, and the new test starts with the menus and windows a test opened with no mode has.
TEST_F(WindowHoldsTest, OpeningAnotherTestEndsEveryModeOfThePlot)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    TempFolder other;
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample1", other.path());
    const std::string sample = stage.TestFolder() + "sample.oat";
    const std::string sample1 = other.path() + "sample1.oat";
    const auto names = [] {
        QStringList shown;
        for (const QPointer<QWidget>& w : ShownWindows())
            if (w)
                shown << w->objectName();
        shown.sort();
        return shown.join(' ').toStdString();
    };
    OpenWithCtrlO(stage, sample1);
    const auto flags = CommandFlags(stage.Main());
    const std::string windows = names();

    struct Case
    {
        const char* Mode;
        const char* Plot;
        std::function<void()> Start;
    };
    const Case cases[] = {
        { "value reading", "s - lg(t)", [&] { stage.Trigger("Mt_value"); } },
        { "straight line", "s - lg(t)", [&] { PressKey(&stage.Main(), Qt::Key_F6); } },
        { "type curve", "lg(s) - lg(t)", [&] { PressKey(&stage.Main(), Qt::Key_F6); } },
        { "free line", "s - lg(t)", [&] { stage.Trigger("Mt_line"); } },
        { "limit pick", "s - lg(t)",
            [&] {
                QWidget* podbor = MatchingDialogOnItsViewTab(stage);
                ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
                QTest::mouseClick(podbor->findChild<QAbstractButton*>(QStringLiteral("C_limit(1)")),
                    Qt::LeftButton);
                Settle();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        OpenWithCtrlO(stage, sample);
        if (std::string(c.Plot) != "s - lg(t)")
            ChoosePlot(stage, c.Plot);
        c.Start();
        if (HasFatalFailure())
            return;
        F_plot* plot = stage.Main().PlotWindow();
        ASSERT_TRUE(plot && plot->Mode() != plot::PlotMode::None);
        OpenWithCtrlO(stage, sample1);
        plot = stage.Main().PlotWindow();
        ASSERT_TRUE(plot);
        EXPECT_EQ(plot->Mode(), plot::PlotMode::None);
        EXPECT_TRUE(MainWindowEnabled());
        EXPECT_EQ(names(), windows);
        EXPECT_EQ(Changed(flags, CommandFlags(stage.Main())), "");
    }
}

// The commands a plot mode takes away: the Choose, Analysis and Tools menus and the toolbar
// buttons of the set-up, the methods and the plot (6 to 16, 20 and 21).
std::string CommandsOnInAMode(MF& main)
{
    std::vector<std::string> off { "M0_choise", "M0_run", "M0_tools" };
    for (int b = 6; b <= 21; ++b)
        if (b <= 16 || b >= 20)
            off.push_back("Tlbr_main(" + std::to_string(b) + ')');
    std::string on;
    for (const std::string& name : off)
        if (main.Item(QString::fromStdString(name))->isEnabled())
            on += name + ' ';
    return on;
}

// A toolbar button clicked as a user clicks it.
void ClickButton(MF& main, int index)
{
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Tlbr_main"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(main.Button(index));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

// Every plot mode entered by every way into it: while it is on, the commands it takes away are
// off and a shortcut of their menus opens nothing; Fix keeps them off where the mode goes on
// after it and gives them back where it ends the mode; Escape gives back every flag of the main
// window's commands as the menu rules had set it.
TEST_F(WindowHoldsTest, EveryWayIntoAPlotModeTakesItsCommandsAwayUntilTheModeEnds)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(true);
    MF& main = stage.Main();
    TempFolder one, two, four;
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample1", one.path());
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample2", two.path());
    CopyTest(std::string(QUELMORA_RESOURCES) + "sample4", four.path());
    const std::string sample = stage.TestFolder() + "sample.oat";
    const std::string sample1 = one.path() + "sample1.oat";
    const std::string sample2 = two.path() + "sample2.oat";
    const std::string sample4 = four.path() + "sample4.oat";
    const char* const slugPlot = "lg(s0 / s) - t";

    const auto limitPick = [&](bool byKey, const char* limit) {
        QWidget* podbor = nullptr;
        if (byKey) {
            podbor = MatchingDialogOnItsViewTab(stage);
        } else {
            ClickButton(main, 11);
            podbor = ShownForm(QStringLiteral("F_podbor"));
        }
        ASSERT_NE(podbor, nullptr) << ShownForms().toStdString();
        QTest::mouseClick(
            podbor->findChild<QAbstractButton*>(QString::fromLatin1(limit)), Qt::LeftButton);
        Settle();
    };
    const auto slugLine = [&](std::function<void()> open) {
        open();
        QWidget* slug = ShownForm(QStringLiteral("F_slgLn"));
        ASSERT_NE(slug, nullptr) << ShownForms().toStdString();
        stage.Click(slug, "C_OK");
        SettleAndDelete();
    };
    const auto rightClickOnTheAxisCorner = [&] {
        F_plot* plot = main.PlotWindow();
        ASSERT_NE(plot, nullptr);
        auto* corner = plot->findChild<QWidget*>(QStringLiteral("PictX0"));
        ASSERT_NE(corner, nullptr);
        QTest::mouseClick(corner, Qt::RightButton, {}, corner->rect().center());
        Settle();
    };

    struct Case
    {
        const char* Way;
        const std::string& Test;
        const char* Plot; // null: the plot the test opens on
        plot::PlotMode Mode;
        std::function<void()> Enter;
    };
    using plot::PlotMode;
    const Case cases[] = {
        { "Tools > Value", sample, nullptr, PlotMode::ValueReading,
            [&] { stage.Trigger("Mt_value"); } },
        { "Ctrl+F5", sample, nullptr, PlotMode::ValueReading,
            [&] { PressKey(&main, Qt::Key_F5, Qt::ControlModifier); } },
        { "button 15", sample, nullptr, PlotMode::ValueReading, [&] { ClickButton(main, 15); } },
        { "Analysis > Graphical method", sample, nullptr, PlotMode::StraightLine,
            [&] { stage.Trigger("Mrun_grm"); } },
        { "F6", sample, nullptr, PlotMode::StraightLine, [&] { PressKey(&main, Qt::Key_F6); } },
        { "button 12", sample, nullptr, PlotMode::StraightLine, [&] { ClickButton(main, 12); } },
        { "slug test: Graphical method, then the slug-line dialog's OK", sample4, slugPlot,
            PlotMode::StraightLine, [&] { slugLine([&] { stage.Trigger("Mrun_grm"); }); } },
        { "slug test: F6, then the slug-line dialog's OK", sample4, slugPlot,
            PlotMode::StraightLine, [&] { slugLine([&] { PressKey(&main, Qt::Key_F6); }); } },
        { "slug test: button 12, then the slug-line dialog's OK", sample4, slugPlot,
            PlotMode::StraightLine, [&] { slugLine([&] { ClickButton(main, 12); }); } },
        { "type curve: Analysis > Graphical method", sample, "lg(s) - lg(t)", PlotMode::TypeCurve,
            [&] { stage.Trigger("Mrun_grm"); } },
        { "type curve: F6", sample, "lg(s) - lg(t)", PlotMode::TypeCurve,
            [&] { PressKey(&main, Qt::Key_F6); } },
        { "type curve: button 12", sample, "lg(s) - lg(t)", PlotMode::TypeCurve,
            [&] { ClickButton(main, 12); } },
        { "Tools > Line", sample, nullptr, PlotMode::FreeLine, [&] { stage.Trigger("Mt_line"); } },
        { "button 16", sample, nullptr, PlotMode::FreeLine, [&] { ClickButton(main, 16); } },
        { "F7, Start...", sample1, nullptr, PlotMode::LimitLine,
            [&] { limitPick(true, "C_limit(0)"); } },
        { "F7, Finish...", sample1, nullptr, PlotMode::LimitLine,
            [&] { limitPick(true, "C_limit(1)"); } },
        { "button 11, Start...", sample1, nullptr, PlotMode::LimitLine,
            [&] { limitPick(false, "C_limit(0)"); } },
        { "Tools > Step-function... on the rate plot", sample2, "Q - t", PlotMode::ValueReading,
            [&] { stage.Trigger("Mt_stepdq"); } },
        { "a right click on the rate plot's axis corner", sample2, "Q - t", PlotMode::ValueReading,
            rightClickOnTheAxisCorner },
    };
    for (const Case& c : cases) {
        for (const bool fix : { false, true }) {
            SCOPED_TRACE(std::string(c.Way) + (fix ? ", Fix" : ", Escape"));
            OpenWithCtrlO(stage, c.Test);
            if (c.Plot)
                ChoosePlot(stage, c.Plot);
            if (HasFatalFailure())
                return;
            const auto flags = CommandFlags(main);
            const auto windows = ShownWindows();
            c.Enter();
            if (HasFatalFailure())
                return;
            F_plot* plot = main.PlotWindow();
            ASSERT_TRUE(plot);
            ASSERT_EQ(plot->Mode(), c.Mode);
            EXPECT_EQ(CommandsOnInAMode(main), "");
            // The keys of the Choose, Analysis and Tools menus (the plot choice, the direct
            // solution, the axis properties) open nothing, and the mode goes on.
            const auto inMode = ShownWindows();
            for (const Qt::Key key : { Qt::Key_F3, Qt::Key_F7, Qt::Key_F4 }) {
                PressKey(&main, key);
                EXPECT_EQ(ShownWindows(), inMode) << QKeySequence(key).toString().toStdString();
            }
            ASSERT_EQ(plot->Mode(), c.Mode);
            // View > Fix and Escape from mode as a user gives them: enabled, by the mode.
            QAction* fixItem = main.Item(QString::fromLatin1(FixItem));
            QAction* escapeItem = main.Item(QString::fromLatin1(EscapeItem));
            if (fix) {
                // The limit line, which leaves Fix off, is fixed by Enter on the plot.
                if (fixItem->isEnabled())
                    fixItem->trigger();
                else
                    PressKey(&main, Qt::Key_Return);
                SettleAndDelete();
                if (plot->Mode() != PlotMode::None)
                    EXPECT_EQ(CommandsOnInAMode(main), "");
                else
                    EXPECT_EQ(Changed(flags, CommandFlags(main)), "");
            }
            if (plot->Mode() != PlotMode::None) {
                ASSERT_TRUE(escapeItem->isEnabled());
                escapeItem->trigger();
                SettleAndDelete();
            }
            EXPECT_EQ(plot->Mode(), PlotMode::None);
            EXPECT_EQ(Changed(flags, CommandFlags(main)), "");
            CloseWindowsSince(windows);
            stage.Services().Messages->Messages.clear();
        }
    }
}

} // namespace

// The model options, opened by the dimensions dialog's "Option" button (the dialog goes as they
// open), closed by their close box: the main window is the active window again, with the keys on
// the plane, also where the window system makes no window active as the active one goes.
TEST_F(WindowHoldsTest, TheModelOptionsClosedByTheirCloseBoxLeaveTheKeysOnThePlane)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* model = stage.Model();
    ASSERT_NE(model, nullptr);
    QWidget* plane = model->Plane();
    QTest::mouseDClick(plane, Qt::LeftButton, {}, plane->rect().center());
    SettleAndDelete();
    QWidget* dimensions = ShownForm(QStringLiteral("F_Alayer"));
    ASSERT_NE(dimensions, nullptr) << ShownForms().toStdString();
    stage.Click(dimensions, "C_option");
    SettleAndDelete();
    const QPointer<QWidget> options = ShownForm(QStringLiteral("F_aOpmod"));
    ASSERT_TRUE(options) << ShownForms().toStdString();
    ASSERT_EQ(QApplication::activeWindow(), options.data());
    options->close();
    SettleAndDelete();
    ASSERT_FALSE(options && options->isVisible());
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &stage.Main());
    EXPECT_EQ(QApplication::focusWidget(), plane);
}
