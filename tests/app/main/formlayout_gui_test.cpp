// Every window of the program opened as a user opens it, at its opening size, in English and in
// Russian, on the smallest screen it must fit (1366 x 768; a second run on 1600 x 1200), the main
// window where and as large as the program opens it on that screen: no text cut by its control,
// no caption torn inside its symbol, no number box too narrow for a number, no control leaving its
// parent or lying over another, no window larger than the area it opens in or lying beyond it
// (where its tabs need more room than that area gives, its tab strip scrolls), no title cut by its
// title bar; on the plot window its caption, axis titles and text labels inside the picture, clear
// of one another, and the titles painted in their colours.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/f_aqstep.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/editor/f_logger.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/labelroom.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "app/plotstyle/f_axis.h"
#include "app/plotstyle/f_plot_v.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// The screen of this run: the smallest screen the program's windows must fit, unless the build
// names another (a second run checks a common larger screen).
#ifndef QUELMORA_LAYOUT_SCREEN_WIDTH
#define QUELMORA_LAYOUT_SCREEN_WIDTH 1366
#define QUELMORA_LAYOUT_SCREEN_HEIGHT 768
#endif
constexpr int ScreenWidth = QUELMORA_LAYOUT_SCREEN_WIDTH;
constexpr int ScreenHeight = QUELMORA_LAYOUT_SCREEN_HEIGHT;

// The screen of this test, without window frames: a window's frame is its geometry.
const bool SmallScreen = UseTestScreen({ ScreenWidth, ScreenHeight }, false);

// The main window as the program opens it on this screen (1200 x 691 on 1366 x 768), not the
// whole screen: its document area is what the windows inside it must fit.
QRect MainWindowOpening()
{
    return MainWindowOpeningGeometry(QGuiApplication::primaryScreen()->availableGeometry());
}

// Windows whose layout is being mended on other lines of work; each entry goes when that work
// is in. An empty control name leaves the whole window out.
struct Exclusion
{
    const char* Form;
    const char* Control;
};
// None at present: an entry with an empty form name leaves nothing out.
constexpr Exclusion Excluded[] = { { "", "" } };

QStringList Unexcluded(const QString& form, const QStringList& faults)
{
    QStringList kept;
    for (const QString& f : faults) {
        bool excluded = false;
        for (const Exclusion& e : Excluded)
            if (form == QLatin1String(e.Form) && *e.Control
                && f.contains(QLatin1Char('/') + QLatin1String(e.Control)))
                excluded = true;
        if (!excluded)
            kept << f;
    }
    return kept;
}

bool WholeFormExcluded(const QString& form)
{
    for (const Exclusion& e : Excluded)
        if (form == QLatin1String(e.Form) && !*e.Control)
            return true;
    return false;
}

void CheckEveryForm(bool english)
{
    ASSERT_TRUE(SmallScreen);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->availableGeometry().size(), QSize(ScreenWidth, ScreenHeight));
    FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
    for (const FormEntry& entry : Forms()) {
        if (WholeFormExcluded(entry.Name))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        if (form) {
            QStringList faults = Unexcluded(entry.Name, LayoutFaults(form) + WindowFaults(form));
            if (auto* plot = qobject_cast<F_plot*>(form))
                faults += PlotLabelFaults(plot, plot->ComposePlotPicture());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        } else {
            ADD_FAILURE() << entry.Name.toStdString()
                          << " did not open; shown: " << ShownForms().toStdString();
        }
        if (form != &stage.Main())
            CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

class FormLayoutTest : public GuiTest
{
};

TEST_F(FormLayoutTest, EveryWindowShowsItsTextsWholeInEnglish) { CheckEveryForm(true); }

TEST_F(FormLayoutTest, EveryWindowShowsItsTextsWholeInRussian) { CheckEveryForm(false); }

// A tool window of the document area left open while the language changes takes the new captions
// when it is next activated, and still shows them whole inside the document area.
TEST_F(FormLayoutTest, ToolWindowsFitTheirTextsAfterALanguageSwitch)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English, then Russian" : "Russian, then English");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        for (const char* item : { "MH_param", "MH_function", "MH_unit", "MH_unit2" }) {
            SCOPED_TRACE(item);
            stage.Trigger(item);
            stage.Main().ML_EngRus_Click(english ? 1 : 0);
            stage.Trigger(item);
            QMdiSubWindow* sub = stage.Main().MdiArea()->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            QWidget* form = sub->widget();
            const QStringList faults = LayoutFaults(form) + WindowFaults(form);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            sub->close();
            stage.Main().ML_EngRus_Click(english ? 0 : 1);
        }
        stage.Services().Messages->Messages.clear();
    }
}

// The function calculator opened beside the data table of the open test, in Russian: where the
// document area is narrower than its six captions and its rows of frames, its tab strip scrolls
// with every caption whole and every tab laid out, and page 0 scrolls across to its last frame.
// Switched to English and back, and to Russian and back to English, page 0 scrolls across only
// as it does when the window opens in English.
TEST_F(FormLayoutTest, FunctionCalculatorBesideTheDataTableKeepsItsTabsAndFramesReachable)
{
    const auto frames = [](QWidget* form) {
        return form->findChild<QTabWidget*>(QStringLiteral("SSTab"))
            ->widget(0)
            ->findChild<QScrollArea*>(QStringLiteral("Sc_frames"));
    };
    const auto open = [](FormStage& stage) {
        stage.Trigger("MH_function");
        QMdiSubWindow* sub = stage.Main().MdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    bool scrollsInEnglish = true;
    {
        FormStage stage(true, QUELMORA_RESOURCES, MainWindowOpening());
        QWidget* form = open(stage);
        ASSERT_NE(form, nullptr);
        scrollsInEnglish = frames(form)->horizontalScrollBar()->isVisible();
        stage.Services().Messages->Messages.clear();
    }
    FormStage stage(false, QUELMORA_RESOURCES, MainWindowOpening());
    QWidget* form = open(stage);
    ASSERT_NE(form, nullptr);
    auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(i);
        tabs->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < tabs->count() && tabs->currentIndex() != i; ++n) {
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
            Settle();
        }
        ASSERT_EQ(tabs->currentIndex(), i);
        const QRect tab = bar->tabRect(i);
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
        EXPECT_TRUE(bar->rect().contains(tab)) << "tab " << i << " shown but out of sight";
        const QStringList faults = LayoutFaults(form) + WindowFaults(form);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    tabs->setCurrentIndex(0);
    Settle();
    QScrollArea* row = frames(form);
    auto* last = form->findChild<QWidget*>(QStringLiteral("Fr_Mub"));
    row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    Settle();
    const QRect shown(last->mapTo(row->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(row->viewport()->rect().contains(shown)) << "the last frame out of reach";

    for (const int language : { 0, 1, 0 }) {
        stage.Main().ML_EngRus_Click(language);
        form = open(stage);
        ASSERT_NE(form, nullptr);
        Settle();
    }
    EXPECT_EQ(frames(form)->horizontalScrollBar()->isVisible(), scrollsInEnglish);
    const QStringList faults = LayoutFaults(form) + WindowFaults(form);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    stage.Services().Messages->Messages.clear();
}

// Russian texts that stay after a switch to English by design, by window and control (an empty
// control: every text of the window; a name ending in "(": every element of that control array).
struct KeptInRussian
{
    const char* Form;
    const char* Control;
};
constexpr KeptInRussian KeptByDesign[] = {
    // The help window shows the book it was asked for (the Russian one here), and its buttons and
    // title follow that book's language.
    { "HelpWindow", "" },
    // The table titles are read from reference files that serve both languages: each names its
    // table in English and in Russian.
    { "F_parref", "Cmb_ref" },
    // The map's own texts on the plane (free texts, well names, the scale bar's figures with their
    // unit), written as the map was drawn and editable by the user: not the window's captions.
    { "F_amodel", "L_text(" },
    // The series plot's caption names its calculator in the language the series was made in; only
    // the next series writes it anew.
    { "F_fplot", "F_fplot" },
};

bool Kept(const QString& form, const QString& control)
{
    return std::ranges::any_of(KeptByDesign, [&](const KeptInRussian& k) {
        const QLatin1String name(k.Control);
        return form == QLatin1String(k.Form)
            && (name.isEmpty() || control == name
                || (name.endsWith(QLatin1Char('(')) && control.startsWith(name)));
    });
}

// The captions of a window (its title, labels, buttons, frames, tabs and list items; not the
// user's boxes) still in Russian: none after a switch to English once the window is active.
QStringList CaptionsInRussian(const QString& name, QWidget* form)
{
    const auto russian = [](const QString& text) {
        return std::ranges::any_of(
            text, [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
    };
    QStringList found;
    const auto note = [&](const QObject* o, const QString& text) {
        if (russian(text) && !Kept(name, o->objectName()))
            found << o->objectName() + QStringLiteral(": ") + text;
    };
    note(form, form->windowTitle());
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || w->window() != form->window())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            note(w, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            note(w, button->text());
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            note(w, frame->title());
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                note(w, bar->tabText(i));
        else if (auto* list = qobject_cast<QComboBox*>(w); list && !list->isEditable())
            for (int i = 0; i < list->count(); ++i)
                note(w, list->itemText(i));
    }
    return found;
}

// Every window that leaves the main window enabled, left open while the language changes and then
// clicked into (activated): the texts it sets for the new language show whole, the window fitted
// to them as it is when it opens in that language. A window of the document area that was the
// area's active one stays so while the main window's menu is used, so the click activates nothing
// anew: it still shows what an activation by the area would show.
TEST_F(FormLayoutTest, EveryWindowLeftOpenFitsTheNewLanguagesTextsWhenNextActivated)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English, then Russian" : "Russian, then English");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        for (const FormEntry& entry : Forms()) {
            if (WholeFormExcluded(entry.Name))
                continue;
            SCOPED_TRACE(entry.Name.toStdString());
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            // A window that holds the main window leaves no menu to switch the language with.
            if (form && form != &stage.Main() && stage.Main().isEnabled() && form->isVisible()) {
                // The language menu of the main window, made active by the click on it.
                stage.Main().activateWindow();
                static_cast<void>(QTest::qWaitForWindowActive(&stage.Main(), 1000));
                const QPointer<QWidget> keys = QApplication::focusWidget();
                // A dialog that holds the main window leaves its language menu out of reach.
                const bool menuInReach = MainWindowEnabled();
                stage.Main().ML_EngRus_Click(english ? 1 : 0);
                Settle();
                auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
                if (sub) {
                    // The keys stay where the user left them in it.
                    EXPECT_EQ(QApplication::focusWidget(), keys.data());
                    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(1, 1));
                } else if (!form->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
                    form->window()->activateWindow();
                    static_cast<void>(QTest::qWaitForWindowActive(form->window(), 1000));
                }
                Settle();
                if (form) {
                    const QStringList faults
                        = Unexcluded(entry.Name, LayoutFaults(form) + WindowFaults(form));
                    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                }
                if (form && !english && menuInReach) {
                    const QStringList left = CaptionsInRussian(entry.Name, form);
                    EXPECT_TRUE(left.isEmpty())
                        << "still in Russian: " << left.join(QStringLiteral("; ")).toStdString();
                }
                if (form && sub) {
                    const QString clicked = form->windowTitle();
                    QMdiArea* area = sub->mdiArea();
                    area->setActiveSubWindow(nullptr);
                    area->setActiveSubWindow(sub);
                    Settle();
                    if (form) {
                        EXPECT_EQ(clicked.toStdString(), form->windowTitle().toStdString())
                            << "the title as clicked into, and as activated by the area";
                    }
                }
                stage.Main().ML_EngRus_Click(english ? 0 : 1);
                Settle();
            }
            if (form && form != &stage.Main())
                CloseForm(entry, form);
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
        }
    }
}

// A drop-down the user chose an item in, that item and its text.
struct Choice
{
    QPointer<QComboBox> List;
    int Index;
    QString Text;
};

// Every drop-down to choose from of the window (not of the windows it holds), each shown on its
// page and set to its last item as a user chooses (the key End, or Down to the last item in a
// list the user may also type into); the choices that were made.
std::vector<Choice> ChooseTheLastItems(QWidget* form)
{
    std::vector<Choice> made;
    for (const QPointer<QComboBox> list : form->findChildren<QComboBox*>()) {
        if (!list || !form || OwnWindow(list) != form || list->count() < 2)
            continue;
        // Its pages shown, outermost first, by a click on each tab.
        std::vector<std::pair<QTabWidget*, int>> pages;
        for (QWidget* w = list; w && w != form; w = w->parentWidget()) {
            QWidget* stack = w->parentWidget();
            auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            if (tabs && tabs->indexOf(w) >= 0)
                pages.emplace(pages.begin(), tabs, tabs->indexOf(w));
        }
        for (const auto& [tabs, page] : pages) {
            if (!list || tabs->currentIndex() == page || !tabs->isTabEnabled(page))
                continue;
            QTabBar* bar = tabs->tabBar();
            if (bar->isVisible() && bar->rect().contains(bar->tabRect(page).center()))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            else
                tabs->setCurrentIndex(page);
            Settle();
        }
        if (!list || !list->isVisible() || !list->isEnabled())
            continue;
        list->setFocus(Qt::TabFocusReason);
        if (list->isEditable()) {
            for (int n = list->count(); n > 0 && list && list->currentIndex() < list->count() - 1;
                 --n) {
                QTest::keyClick(list, Qt::Key_Down);
                Settle();
            }
        } else {
            QTest::keyClick(list, Qt::Key_End);
        }
        Settle();
        if (list)
            made.push_back({ list, list->currentIndex(), list->currentText() });
    }
    return made;
}

// The drop-downs whose chosen item is no longer the user's, with both items; back in the
// language of the choice, also those that show another text than the one chosen.
QStringList ChoicesLost(const std::vector<Choice>& made, bool inTheLanguageOfTheChoice = false)
{
    QStringList lost;
    for (const Choice& c : made) {
        if (c.List && c.List->currentIndex() != c.Index)
            lost << QStringLiteral("%1: item %2 chosen, %3 shown")
                        .arg(c.List->objectName())
                        .arg(c.Index)
                        .arg(c.List->currentIndex());
        else if (c.List && inTheLanguageOfTheChoice && c.List->currentText() != c.Text)
            lost << QStringLiteral("%1: \"%2\" chosen, \"%3\" shown")
                        .arg(c.List->objectName(), c.Text, c.List->currentText());
    }
    return lost;
}

// Every window that leaves the main window enabled, each of its drop-downs set to its last item,
// then the language switched from the main window's menu, the window clicked into and the
// language switched back: every drop-down still shows the item the user chose (a list refilled
// in the new language keeps it). A window that holds the main window leaves no menu to switch.
TEST_F(FormLayoutTest, EveryDropDownKeepsItsChoiceAcrossALanguageSwitch)
{
    int lists = 0;
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English, then Russian" : "Russian, then English");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        for (const FormEntry& entry : Forms()) {
            if (WholeFormExcluded(entry.Name))
                continue;
            SCOPED_TRACE(entry.Name.toStdString());
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            if (form && form != &stage.Main() && stage.Main().isEnabled() && form->isVisible()) {
                const std::vector<Choice> made = ChooseTheLastItems(form);
                lists += static_cast<int>(made.size());
                stage.Main().activateWindow();
                static_cast<void>(QTest::qWaitForWindowActive(&stage.Main(), 1000));
                stage.Main().ML_EngRus_Click(english ? 1 : 0);
                Settle();
                QStringList lost = ChoicesLost(made);
                EXPECT_TRUE(lost.isEmpty())
                    << "after the switch: " << lost.join(QLatin1String("; ")).toStdString();
                const auto clickInto = [&form] {
                    if (form && qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
                        QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(1, 1));
                    } else if (form
                        && !form->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
                        form->window()->activateWindow();
                        static_cast<void>(QTest::qWaitForWindowActive(form->window(), 1000));
                    }
                    Settle();
                };
                clickInto();
                lost = ChoicesLost(made);
                EXPECT_TRUE(lost.isEmpty())
                    << "clicked into: " << lost.join(QLatin1String("; ")).toStdString();
                // The language menu of the main window again, made active by the click on it.
                stage.Main().activateWindow();
                static_cast<void>(QTest::qWaitForWindowActive(&stage.Main(), 1000));
                stage.Main().ML_EngRus_Click(english ? 0 : 1);
                Settle();
                lost = ChoicesLost(made);
                EXPECT_TRUE(lost.isEmpty())
                    << "switched back: " << lost.join(QLatin1String("; ")).toStdString();
                // Back in the language of the choice, the item reads as it did when chosen.
                clickInto();
                lost = ChoicesLost(made, true);
                EXPECT_TRUE(lost.isEmpty())
                    << "clicked into again: " << lost.join(QLatin1String("; ")).toStdString();
            }
            if (form && form != &stage.Main())
                CloseForm(entry, form);
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
        }
    }
    EXPECT_GE(lists, 60);
}

// Every tab control of every window, each tab shown in turn by a click on it: the tab strip stays
// where it stood, so that a user clicking along the tabs finds the next one under the pointer
// (a window that shows or hides controls above its tabs per page must keep their room).
TEST_F(FormLayoutTest, EveryTabStripStaysUnderThePointerWhileItsTabsAreShown)
{
    FormStage stage(true, QUELMORA_RESOURCES, MainWindowOpening());
    int strips = 0;
    for (const FormEntry& entry : Forms()) {
        if (WholeFormExcluded(entry.Name))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (form) {
            for (const QPointer<QTabWidget>& tabs : SwitchedTabControls(form)) {
                SCOPED_TRACE(tabs->objectName().toStdString());
                ++strips;
                const QTabBar* bar = tabs->tabBar();
                const QPoint start = bar->mapToGlobal(QPoint(0, 0));
                for (int n = 0; n < tabs->count() && tabs; ++n) {
                    const int from = tabs->currentIndex();
                    const int to = TabAfter(tabs, 1);
                    if (to < 0 || !bar->rect().contains(bar->tabRect(to).center()))
                        break;
                    QTest::mouseClick(
                        tabs->tabBar(), Qt::LeftButton, {}, bar->tabRect(to).center());
                    Settle();
                    if (!tabs)
                        break;
                    const QPoint now = bar->mapToGlobal(QPoint(0, 0));
                    EXPECT_TRUE(now == start)
                        << "tab " << to << " shown from tab " << from << " moved the strip from "
                        << start.x() << "," << start.y() << " to " << now.x() << "," << now.y();
                }
            }
        }
        if (form && form != &stage.Main())
            CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
    EXPECT_GE(strips, 30);
}

// The areal model window and its grid-run window, open while the language changes, take the
// new language's texts when each is next activated, and show them whole.
TEST_F(FormLayoutTest, ModelAndGridRunWindowsTakeTheNewLanguageWhenNextActivated)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English, then Russian" : "Russian, then English");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        F_amodel* model = stage.Model();
        ASSERT_NE(model, nullptr);
        // A grid run names the value the model window shows.
        ASSERT_TRUE(RunTheModelsGrid(*model));
        QPointer<F_Amgrid> grid = model->GridRunWindow();
        ASSERT_TRUE(grid);
        const auto* valueName = model->findChild<QLabel*>(QStringLiteral("L_name"));
        ASSERT_NE(valueName, nullptr);
        EXPECT_EQ(valueName->text(),
            english ? QStringLiteral("Drawdown, m") : QStringLiteral("Понижение, м"));
        stage.Main().activateWindow();
        Settle();
        stage.Trigger(english ? "ML_EngRus(1)" : "ML_EngRus(0)");
        Settle();
        const auto activate = [](QWidget* window) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            Settle();
        };
        activate(grid);
        EXPECT_EQ(grid->windowTitle(),
            english ? QStringLiteral("Расчет аналитической модели")
                    : QStringLiteral("Run of analytical model"));
        QStringList faults = LayoutFaults(grid) + WindowFaults(grid);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        activate(&stage.Main());
        const auto* time = model->findChild<QLabel*>(QStringLiteral("L_time"));
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(
            time->text(), english ? QStringLiteral("Время, сут") : QStringLiteral("Time, day"));
        EXPECT_EQ(valueName->text(),
            english ? QStringLiteral("Понижение, м") : QStringLiteral("Drawdown, m"));
        EXPECT_TRUE(model->windowTitle().startsWith(
            english ? QStringLiteral("Аналитическая модель") : QStringLiteral("Analytical model")))
            << model->windowTitle().toStdString();
        faults = LayoutFaults(model) + WindowFaults(model);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        grid->close();
        Settle();
        stage.Services().Messages->Messages.clear();
    }
}

// The radial grid window, open while the language changes, takes the new language's captions
// when next activated and shows them whole ("Пакер (верх)" is wider than "Packer (Top)"). The
// walk over every window opens each in the language of its run; this one is seen across a switch.
TEST_F(FormLayoutTest, RadialGridWindowShowsTheNewLanguagesCaptionsWholeWhenNextActivated)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English, then Russian" : "Russian, then English");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        const auto& forms = Forms();
        const auto entry = std::find_if(forms.begin(), forms.end(),
            [](const FormEntry& e) { return e.Name == QLatin1String("F_grid"); });
        ASSERT_NE(entry, forms.end());
        const auto before = ShownWindows();
        const QPointer<QWidget> grid = entry->Open(stage);
        ASSERT_TRUE(grid);
        auto* sub = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
        ASSERT_NE(sub, nullptr);
        stage.Trigger(english ? "ML_EngRus(1)" : "ML_EngRus(0)");
        Settle();
        // Activated again, as a click into it does.
        QMdiArea* area = stage.Main().MdiArea();
        area->setActiveSubWindow(nullptr);
        area->setActiveSubWindow(sub);
        Settle();
        const auto* packer = grid->findChild<QWidget*>(QStringLiteral("Ch_well(3)"));
        ASSERT_NE(packer, nullptr);
        EXPECT_EQ(static_cast<const QAbstractButton*>(packer)->text(),
            english ? QStringLiteral("Пакер (верх)") : QStringLiteral("Packer (Top)"));
        const QStringList faults = LayoutFaults(grid) + WindowFaults(grid);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        if (grid)
            CloseForm(*entry, grid);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// The plot window with every free text a user puts on it: the axis titles, a text label, the
// parameter list and a text label after it. All lie inside the picture the plot copies and
// prints, none over another, the titles in their colours.
TEST_F(FormLayoutTest, PlotWindowKeepsItsTextsInsideThePictureAndApart)
{
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, area);
        auto* plot = qobject_cast<F_plot*>(ShownForm(QStringLiteral("F_plot")));
        ASSERT_NE(plot, nullptr);
        plot->PlotSettings().AxisTitle = true;
        plot->CaptionGraf();
        plot->RedrawPlot();
        stage.Main().Item(QStringLiteral("Mt_text"))->trigger();
        platform::AppSession().Analysis.MethodName = "Podbor";
        stage.Main().Item(QStringLiteral("Mt_textParam"))->trigger();
        stage.Main().Item(QStringLiteral("Mt_text"))->trigger();
        ASSERT_EQ(plot->TextLabels().size(), 3u);
        ASSERT_FALSE(plot->TitleXLabel()->isHidden());
        ASSERT_FALSE(plot->TitleYLabel()->text().isEmpty());
        const QStringList faults = PlotLabelFaults(plot, plot->ComposePlotPicture());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        stage.Services().Messages->Messages.clear();
    }
}

// The decimals and the format a plot's options give its tick labels, at one end of what they
// allow; where the plot has them, the point size of its axis label fonts (0: as designed) and
// limits at the ends the limit boxes allow (-1E+30 and 1E+30).
struct LabelChoice
{
    int Digits;
    bool Exponential;
    int Points = 0;
    bool Extreme = false;
};

// The largest size the font dialog lists (the plot takes it at the largest it holds).
constexpr int LargestPoints = 72;

// A plot window, the way to draw it with negative labels in a choice, and the choices its
// options allow at their ends: with fixed labels (formats chosen by the axis range where the
// options have none) and, where the options allow them, exponential ones.
struct AxisLabelCase
{
    const char* Form;
    const char* State; // how it is drawn, where a form draws more than one kind of plot
    std::vector<LabelChoice> Choices;
    // Draws the shown form with its labels in the choice, at the smallest size it takes.
    std::function<void(FormStage&, QWidget*, const LabelChoice&)> Draw;
};

// A window of the document area resized through its frame, so that the form gets `inner`, or
// as near as the frame goes: a user cannot drag the frame smaller than its least size.
void ResizeForm(QWidget* form, QSize inner)
{
    QWidget* outer = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!outer)
        outer = form;
    outer->resize((inner + (outer->size() - form->size())).expandedTo(outer->minimumSizeHint()));
    Settle();
}

void SetBox(QWidget* form, const char* name, const QString& text)
{
    auto* box = form->findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_TRUE(box) << name;
    box->setText(text);
}

void SetCheck(QWidget* form, const char* name, bool on)
{
    auto* check = form->findChild<QCheckBox*>(QLatin1String(name));
    ASSERT_TRUE(check) << name;
    check->setChecked(on);
}

// The lower and the upper limit a choice types into a plot's limit boxes.
QString LowLimit(const LabelChoice& c)
{
    return QString::fromLatin1(c.Extreme ? "-1E+30" : c.Exponential ? "-90000" : "-9000");
}

QString HighLimit(const LabelChoice& c)
{
    return QString::fromLatin1(c.Extreme ? "1E+30" : c.Exponential ? "-20000" : "-1000");
}

// Both axes of a window with the boxes of the series plot ("T_minX", "Ch_autoX", ...) typed to a
// negative range, exponential where the window writes labels so for the range's size.
void TypeNegativeRanges(QWidget* form, const LabelChoice& c)
{
    const QString digits = QString::number(c.Digits);
    for (const char* axis : { "X", "Y" }) {
        const auto name = [axis](const char* stem) { return std::string(stem) + axis; };
        SetCheck(form, name("Ch_auto").c_str(), false);
        SetCheck(form, name("Ch_Log").c_str(), false);
        SetBox(form, name("T_min").c_str(), LowLimit(c));
        SetBox(form, name("T_max").c_str(), HighLimit(c));
        SetBox(form, name("T_digit").c_str(), digits);
    }
}

// The axis label fonts of the main plot chosen in the axis dialog at a choice's size, on its tab
// "Option", which sets both axes; size 0 chooses the design's font again.
void ChooseAxisFonts(FormStage& stage, QWidget* plot, int points)
{
    auto* picture = plot->findChild<platform::PictureBox*>(QStringLiteral("PictY"));
    ASSERT_TRUE(picture);
    if (!picture->property("designFont").isValid())
        picture->setProperty("designFont", picture->font());
    QFont font = picture->property("designFont").value<QFont>();
    if (points > 0)
        font.setPointSize(points);
    stage.Services().Fonts->Answers.push_back(platform::FontChoice { font, picture->ForeColor() });
    F_axis& dialog = F_axis::Instance();
    dialog.Tabs()->setCurrentIndex(2);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("C_font"));
    ASSERT_TRUE(button);
    button->click();
}

const std::vector<LabelChoice> FixedEnds { { 0, false }, { 9, false }, { 0, false, 0, true },
    { 9, false, 0, true } };
// Exponential where the range's size asks for it, as it does at the extreme limits.
const std::vector<LabelChoice> EveryEnd { { 0, false }, { 9, false }, { 0, true }, { 9, true },
    { 0, true, 0, true }, { 9, true, 0, true } };
const std::vector<LabelChoice> MainPlotChoices { { 0, false }, { 9, false }, { 0, true },
    { 9, true }, { 0, false, 0, true }, { 9, false, 0, true }, { 9, true, 0, true },
    { 0, false, 20 }, { 9, true, 20 }, { 9, false, 20, true }, { 0, false, LargestPoints },
    { 9, true, LargestPoints }, { 9, false, LargestPoints, true } };

const AxisLabelCase AxisLabelCases[] = {
    // The main plot: "Decimal digits" 0 to 9, "Fixed" or "Exponential", on linear axes, at the
    // least size it draws at, with the axis label fonts as designed, at 20 points and at the
    // largest size.
    { "F_plot", "", MainPlotChoices,
        [](FormStage& stage, QWidget* form, const LabelChoice& c) {
            auto* plot = qobject_cast<F_plot*>(form);
            ASSERT_TRUE(plot);
            ChooseAxisFonts(stage, plot, c.Points);
            plot::AxisRecord& a = plot->PlotSettings();
            a.AxisClassic = false;
            a.DigitX = a.DigitY = c.Digits;
            a.FixedNotationX = a.FixedNotationY = !c.Exponential;
            a.MinX = a.MinY = LowLimit(c).toStdString();
            a.MaxX = a.MaxY = HighLimit(c).toStdString();
            a.DX = a.DY = c.Extreme ? "2E+29" : "1000";
            plot->AxesUser();
            const double pixel = 1440.0 / plot->logicalDpiX();
            ResizeForm(
                plot, { static_cast<int>(3370 / pixel) + 2, static_cast<int>(1560 / pixel) + 2 });
            plot->RedrawPlot();
        } },
    // A small plot: "Decimal digits" 0 to 9, fixed labels, at the least size it lays out at.
    { "F_plot_v", "", FixedEnds,
        [](FormStage&, QWidget* form, const LabelChoice& c) {
            auto* small = qobject_cast<F_plot_v*>(form);
            ASSERT_TRUE(small);
            for (const char* axis : { "X", "Y" }) {
                const std::string a(axis);
                small->Box(("T_min" + a).c_str())->setText(LowLimit(c));
                small->Box(("T_max" + a).c_str())->setText(HighLimit(c));
                small->Box(("T_digit" + a).c_str())->setText(QString::number(c.Digits));
            }
            ResizeForm(small, { 101, 81 });
            small->LayoutPlot();
        } },
    // The series plot of a calculator (a fixed window): "Decimal digits" 0 to 9, exponential
    // labels where the range reaches 10000.
    { "F_fplot", "", EveryEnd,
        [](FormStage&, QWidget* form, const LabelChoice& c) {
            TypeNegativeRanges(form, c);
            auto* apply = form->findChild<QPushButton*>(QStringLiteral("C_apply"));
            ASSERT_TRUE(apply);
            apply->click();
        } },
    // The logger's plots (a fixed window) over pasted readings below zero: "Decimal digits" 0 to
    // 9, fixed labels; lg t runs below zero too.
    { "F_Logger", "", FixedEnds,
        [](FormStage& stage, QWidget* form, const LabelChoice& c) {
            auto* logger = qobject_cast<F_Logger*>(form);
            ASSERT_TRUE(logger);
            stage.Services().Clipboard->Content
                = "0.5\t-9000\r\n1\t-7000\r\n2\t-5000\r\n4\t-3000\r\n8\t-1000";
            logger->C_Paste_Click();
            SetBox(logger, "T_digitX", QString::number(c.Digits));
            SetBox(logger, "T_digitY", QString::number(c.Digits));
            if (c.Extreme)
                for (const char* axis : { "X", "Y" }) {
                    SetBox(logger, ("T_min" + std::string(axis)).c_str(), LowLimit(c));
                    SetBox(logger, ("T_max" + std::string(axis)).c_str(), HighLimit(c));
                }
            logger->C_Redraw_Click();
        } },
    // The areal model's result plot (a fixed window) over time and as a section along a row of
    // blocks, as the series plot.
    { "F_aplot", "over time", EveryEnd,
        [](FormStage&, QWidget* form, const LabelChoice& c) {
            TypeNegativeRanges(form, c);
            auto* apply = form->findChild<QPushButton*>(QStringLiteral("C_apply"));
            ASSERT_TRUE(apply);
            apply->click();
        } },
    { "F_aplot", "section", EveryEnd,
        [](FormStage&, QWidget* form, const LabelChoice& c) {
            auto* plot = qobject_cast<F_aplot*>(form);
            ASSERT_TRUE(plot);
            plot->C_xplot_Click();
            ASSERT_TRUE(plot->ProfileMode());
            TypeNegativeRanges(form, c);
            plot->C_apply_Click();
        } },
    // The rate steps of a well in the areal model (a fixed window): labels of two decimals, rates
    // below zero (exponential, the largest rate being 0).
    { "F_aQstep", "", { { 2, true } },
        [](FormStage&, QWidget* form, const LabelChoice&) {
            auto* steps = qobject_cast<F_aQstep*>(form);
            ASSERT_TRUE(steps);
            steps->SetRows({ { -90000, 1 }, { -30000, 2 } });
            steps->RedrawRatePlot();
        } },
    // A rate as low as a box takes and a time as long: the rate axis reaches from -1E+30 to a
    // small top, which alone would take fixed labels; the plot keeps its width beside them.
    { "F_aQstep", "rates -1E+30 and 5, times 100 and 1E+30", { { 2, false } },
        [](FormStage&, QWidget* form, const LabelChoice&) {
            auto* steps = qobject_cast<F_aQstep*>(form);
            ASSERT_TRUE(steps);
            auto* graph = form->findChild<QWidget*>(QStringLiteral("PictG"));
            ASSERT_TRUE(graph);
            steps->SetRows({ { -1, 100 }, { 5, 1000 } });
            steps->RedrawRatePlot();
            const int ordinary = graph->width();
            steps->SetRows({ { -1e30, 100 }, { 5, 1e30 } });
            steps->RedrawRatePlot();
            EXPECT_GE(graph->width(), ordinary * 3 / 4);
        } },
};

// Every plot that draws tick labels shows each of them whole, its sign included, and apart from
// the others, at the least size its window takes, at both ends of the decimals and with every
// format its options allow, at the largest axis label font and at the limit boxes' extremes where
// the plot has them.
TEST_F(FormLayoutTest, EveryPlotDrawsItsAxisLabelsWhole)
{
    FormStage stage(true, QUELMORA_RESOURCES, MainWindowOpening());
    for (const AxisLabelCase& plotCase : AxisLabelCases) {
        SCOPED_TRACE(std::string(plotCase.Form) + " " + plotCase.State);
        const auto entry = std::find_if(Forms().begin(), Forms().end(),
            [&](const FormEntry& e) { return e.Name == QLatin1String(plotCase.Form); });
        ASSERT_NE(entry, Forms().end());
        const auto before = ShownWindows();
        QWidget* form = entry->Open(stage);
        ASSERT_TRUE(form) << "did not open; shown: " << ShownForms().toStdString();
        for (const LabelChoice& choice : plotCase.Choices) {
            SCOPED_TRACE(std::to_string(choice.Digits) + " digits"
                + (choice.Exponential ? ", exponential" : ", fixed")
                + (choice.Points ? ", " + std::to_string(choice.Points) + " pt" : "")
                + (choice.Extreme ? ", limits -1E+30 and 1E+30" : ""));
            const platform::ScopedPrintWatch watch;
            plotCase.Draw(stage, form, choice);
            QStringList labels;
            const QStringList faults = AxisLabelFaults(form, watch, &labels);
            EXPECT_FALSE(labels.filter(QRegularExpression(QStringLiteral("^-\\d"))).isEmpty())
                << labels.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            // At the extreme limits, typed on both axes, each axis keeps the labels of both ends
            // whatever the thinning leaves out between them.
            for (const QString& end : { LowLimit(choice), HighLimit(choice) }) {
                if (!choice.Extreme)
                    break;
                const double limit = end.toDouble();
                const auto reads = [limit](const QString& label) {
                    bool ok = false;
                    const double v = label.toDouble(&ok);
                    return ok && std::fabs(v - limit) <= 1e-6 * std::fabs(limit);
                };
                EXPECT_GE(std::count_if(labels.begin(), labels.end(), reads), 2)
                    << end.toStdString() << ": " << labels.join(QLatin1Char(' ')).toStdString();
            }
        }
        CloseForm(*entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// "Recalculate..." opens the calculation window on the screen beside the matching dialog's
// parameter boxes, which the user reads while recalculating, not over them: also where the
// matching dialog stands so far right that only the room left of its boxes holds the window at
// the size its texts give it (in Russian larger than it is made), which its fitting after it is
// shown must not grow it over.
TEST_F(FormLayoutTest, CalculationWindowLeavesTheParameterBoxesInSight)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3 x %4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    };
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, area.size());
        const auto before = ShownWindows();
        const FormEntry* entry = nullptr;
        for (const FormEntry& e : Forms())
            if (e.Name == QLatin1String("F_calcB"))
                entry = &e;
        ASSERT_NE(entry, nullptr);
        QWidget* calc = entry->Open(stage);
        ASSERT_NE(calc, nullptr);
        QWidget* podbor = ShownForm(QStringLiteral("F_podbor"));
        ASSERT_NE(podbor, nullptr);
        auto* boxes = podbor->findChild<QWidget*>(QStringLiteral("Fr_parameter"));
        ASSERT_TRUE(boxes && boxes->isVisible());
        const QRect boxesFrame(boxes->mapToGlobal(QPoint(0, 0)), boxes->size());
        EXPECT_FALSE(calc->frameGeometry().intersects(boxesFrame))
            << text(calc->frameGeometry()) << " over " << text(boxesFrame);
        EXPECT_TRUE(area.contains(calc->frameGeometry())) << text(calc->frameGeometry());
        const int width = calc->frameGeometry().width();
        CloseForm(*entry, calc);

        podbor->move(podbor->pos() + QPoint(area.left() + width + 8 - boxesFrame.left(), 0));
        QTest::mouseClick(
            podbor->findChild<QPushButton*>(QStringLiteral("C_calcB")), Qt::LeftButton);
        Settle();
        calc = ShownForm(QStringLiteral("F_calcB"));
        ASSERT_NE(calc, nullptr);
        const QRect boxesMoved(boxes->mapToGlobal(QPoint(0, 0)), boxes->size());
        EXPECT_LT(calc->frameGeometry().right(), boxesMoved.left())
            << text(calc->frameGeometry()) << " beside " << text(boxesMoved);
        EXPECT_TRUE(area.contains(calc->frameGeometry())) << text(calc->frameGeometry());
        CloseForm(*entry, calc);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

const FormEntry& EntryNamed(const char* name)
{
    for (const FormEntry& e : Forms())
        if (e.Name == QLatin1String(name))
            return e;
    throw std::logic_error(std::string(name) + " has no entry in the list of forms");
}

// The well-system generator's labels change with the layout chosen ("Number of wells for row"
// on a rectangle or a parallelogram, "Diameter, m" on a circle): each shows whole.
TEST_F(FormLayoutTest, GeneratorShowsTheLabelsOfEveryLayoutWhole)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        const FormEntry& entry = EntryNamed("F_Asyswell");
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        ASSERT_NE(form, nullptr);
        for (int layout = 0; layout < 4; ++layout) {
            SCOPED_TRACE(layout);
            auto* option
                = form->findChild<QRadioButton*>(QStringLiteral("Op_well(%1)").arg(layout));
            // On its mark: a short caption leaves the middle of the button outside what a click
            // hits.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
            Settle();
            ASSERT_TRUE(option->isChecked());
            const QStringList faults = LayoutFaults(form) + WindowFaults(form);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// The variable-rate dialog opens with its three columns (number, time, rate) whole inside its
// table, none behind a horizontal scroll bar.
TEST_F(FormLayoutTest, VariableRateTableShowsEveryColumnAsItOpens)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        const FormEntry& entry = EntryNamed("F_aQstep");
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        ASSERT_NE(form, nullptr);
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("MSFGrid"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->columnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            const int right = table->columnViewportPosition(c) + table->columnWidth(c);
            EXPECT_LE(right, table->viewport()->width()) << table->item(0, c)->text().toStdString();
        }
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        const QStringList faults = LayoutFaults(form) + WindowFaults(form);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// The scheme chooser refills its sub-scheme list for each group chosen: whichever group the user
// picks, every sub-scheme shows whole, with no horizontal scroll bar, in either language.
TEST_F(FormLayoutTest, SchemeChooserShowsTheSubSchemesOfEveryGroupWhole)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainWindowOpening());
        const FormEntry& entry = EntryNamed("F_Acreate");
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        ASSERT_NE(form, nullptr);
        auto* groups = form->findChild<QListWidget*>(QStringLiteral("Lst_schema"));
        auto* list = form->findChild<QListWidget*>(QStringLiteral("Lst_subSchema"));
        ASSERT_TRUE(groups && list);
        ASSERT_GT(groups->count(), 1);
        for (int g = 0; g < groups->count(); ++g) {
            const QRect item = groups->visualItemRect(groups->item(g));
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, item.center());
            ASSERT_EQ(groups->currentRow(), g);
            ASSERT_GT(list->count(), 0);
            // The list lays its items out later by itself: lay them out now.
            list->doItemsLayout();
            for (int i = 0; i < list->count(); ++i) {
                const QRect r = list->visualItemRect(list->item(i));
                EXPECT_LE(r.x() + list->sizeHintForIndex(list->model()->index(i, 0)).width(),
                    list->viewport()->width())
                    << list->item(i)->text().toStdString();
            }
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0)
                << groups->item(g)->text().toStdString();
        }
        CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// A message box as the desktop shows one: until it is answered, its own event loop runs what the
// windows behind it have queued.
class MessagesWithTheirOwnLoop final : public platform::MessageService
{
public:
    platform::MessageResult Show(QWidget*, const platform::Bilingual&, const platform::Bilingual&,
        platform::MessageIcon, platform::MessageButtons, bool, platform::MessageDefault) override
    {
        ++Shown;
        QCoreApplication::processEvents();
        return platform::MessageResult::Ok;
    }
    int Shown = 0;
};

// A window that cannot save a setting while it loads (its file cannot be written) says so in a
// message box and still opens fitted to its texts, as wide as it opens when the file is written.
TEST_F(FormLayoutTest, AWindowThatReportsALoadingFailureStillFitsItsTexts)
{
    FormStage stage(true, QUELMORA_RESOURCES, MainWindowOpening());
    for (const char* name : { "F_Ucode", "F_podbor" }) {
        SCOPED_TRACE(name);
        const FormEntry* entry = nullptr;
        for (const FormEntry& e : Forms())
            if (e.Name == QLatin1String(name))
                entry = &e;
        ASSERT_NE(entry, nullptr);
        const std::string blocked = platform::AppSession().Folders.AppFolder + "nlay.at";
        std::optional<int> writtenWidth;
        for (const bool writable : { true, false }) {
            SCOPED_TRACE(writable ? "writable" : "cannot be written");
            std::filesystem::remove_all(blocked);
            if (!writable)
                std::filesystem::create_directory(blocked); // no file can take its place
            auto messages = std::make_shared<MessagesWithTheirOwnLoop>();
            platform::ServiceSet set;
            set.Messages = messages;
            const auto before = ShownWindows();
            QWidget* form = nullptr;
            {
                const platform::ScopedServices scope(set);
                form = entry->Open(stage);
            }
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(messages->Shown > 0, !writable);
            const QStringList faults = LayoutFaults(form);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            if (writable)
                writtenWidth = form->width();
            else
                EXPECT_EQ(form->width(), writtenWidth);
            CloseForm(*entry, form);
            CloseWindowsSince(before);
        }
        std::filesystem::remove_all(blocked);
    }
}

// What a user can work on in a window: each named control of its own that is enabled, with the
// number of values its arrows or its slider can take (1 for any other control).
std::map<QString, int> EnabledControls(QWidget* form)
{
    std::map<QString, int> controls;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->window() != form->window() || !w->isEnabled())
            continue;
        int values = 1;
        if (auto* upDown = qobject_cast<UpDown*>(w))
            values = upDown->Maximum() - upDown->Minimum() + 1;
        else if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            values = slider->maximum() - slider->minimum() + 1;
        controls[w->objectName()] = std::max(controls[w->objectName()], values);
    }
    return controls;
}

// Each opening in another state earns its place in the walks: it enables a control that the
// window's first opening leaves disabled, or gives arrows or a slider more values to take.
TEST_F(FormLayoutTest, EveryOpeningInAnotherStateReachesControlsTheFirstOpeningDoesNot)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(true);
    const auto enabledIn = [&stage](const FormEntry& entry) {
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        std::map<QString, int> controls;
        if (form)
            controls = EnabledControls(form);
        else
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        return controls;
    };
    ASSERT_FALSE(FormsInOtherStates().empty());
    for (const FormEntry& state : FormsInOtherStates()) {
        SCOPED_TRACE(state.Name.toStdString() + " " + state.State.toStdString());
        EXPECT_FALSE(state.State.isEmpty());
        const auto first = std::find_if(Forms().begin(), Forms().end(),
            [&](const FormEntry& e) { return e.Name == state.Name; });
        ASSERT_NE(first, Forms().end());
        const std::map<QString, int> before = enabledIn(*first);
        QStringList more;
        for (const auto& [name, values] : enabledIn(state)) {
            const auto it = before.find(name);
            if (it == before.end() || values > it->second)
                more << name;
        }
        EXPECT_FALSE(more.isEmpty()) << "enables nothing its first opening leaves out";
    }
}

// Every window class of the program (a class named F_..., the main window and the help window)
// has its entry in the list of forms, so the check above cannot leave a new window out.
TEST(FormRegistryTest, ListsEveryWindowOfTheProgram)
{
    const QRegularExpression declaration(
        QStringLiteral(R"(\bclass\s+(F_\w+|MF|HelpWindow)\s+(final\s+)?:\s*public)"));
    std::set<std::string> declared;
    for (const auto& entry :
        std::filesystem::recursive_directory_iterator(std::string(QUELMORA_SOURCE_DIR) + "/app")) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto it = declaration.globalMatch(QString::fromStdString(text.str()));
        while (it.hasNext())
            declared.insert(it.next().captured(1).toStdString());
    }
    std::set<std::string> listed;
    for (const FormEntry& entry : Forms())
        listed.insert(entry.Name.toStdString());
    for (const Exclusion& e : Excluded)
        if (*e.Form)
            listed.insert(e.Form);
    for (const std::string& name : declared)
        EXPECT_TRUE(listed.count(name)) << name << " has no entry in the list of forms";
    for (const std::string& name : listed)
        EXPECT_TRUE(declared.count(name)) << name << " is listed but declared nowhere";
    EXPECT_GT(declared.size(), 60u);
}

} // namespace

namespace {

// Every window of the list carries its keyboard contract, which the real-desktop walk checks,
// and no contract names a window the list does not have.
TEST(FormRegistryTest, EveryWindowHasItsKeyboardContract)
{
    std::set<std::string> listed;
    for (const FormEntry& entry : Forms())
        listed.insert(entry.Name.toStdString());
    for (const std::string& name : listed)
        EXPECT_TRUE(KeyContractOf(QString::fromStdString(name)))
            << name << " has no keyboard contract";
    std::set<std::string> contracts;
    for (const KeyContract& c : KeyContracts()) {
        EXPECT_TRUE(listed.count(c.Form)) << c.Form << " has a contract but no entry";
        EXPECT_TRUE(contracts.insert(c.Form).second) << c.Form << " has two contracts";
        EXPECT_FALSE(c.Selected && *c.FocusOnOpening == '-')
            << c.Form << ": a window that takes no keys as it opens selects no text";
    }
}

} // namespace
