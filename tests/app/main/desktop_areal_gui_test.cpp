// The areal model and the radial grid on a real X server under a window manager: the result plot
// beside value reading on the map's plane, and the grid's companion windows among other
// programs' windows.
#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/f_textmod.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// The shown window of that name, waited for.
template <typename Form> QPointer<Form> WaitForForm(const char* name)
{
    QPointer<Form> form;
    dt::WaitFor([&] {
        form = qobject_cast<Form*>(ShownForm(QLatin1String(name)));
        return !form.isNull();
    });
    return form;
}

// ---------------------------------------------------------------------------------------------
// The result plot beside value reading on the plane

// A point of the plane from which Right can step `steps` times on the plane without coming near a
// well's marker (within `margin` pixels): a press near a well puts the cross-hair on the well,
// and a step from there would come back to it. Outside `covered` (a window above the plane, in
// screen pixels).
QPoint ClearOfTheWells(F_amodel& model, int steps, int margin, const QRect& covered = {})
{
    const amodel::ArealModel& m = model.Model();
    const platform::PictureBox& plane = *model.Plane();
    const double step = std::abs(m.StepX / plane.ScaleWidth() * plane.width());
    std::vector<QPointF> wells;
    for (int i = 1; i <= m.WellCount; ++i)
        wells.push_back(plane.ToPixel(m.XWell(i), m.YWell(i)));
    for (int i = 1; i <= m.ObsWellCount; ++i)
        wells.push_back(plane.ToPixel(m.XObsWell(i), m.YObsWell(i)));
    for (const double fy : { 0.5, 0.3, 0.7, 0.2, 0.8 })
        for (const double fx : { 0.3, 0.2, 0.4, 0.1 }) {
            const QPointF at(plane.width() * fx, plane.height() * fy);
            const QRectF path(
                at.x() - margin, at.y() - margin, steps * step + 2 * margin, 2.0 * margin);
            if (path.right() < plane.width()
                && !covered.adjusted(-margin, -margin, margin, margin)
                        .contains(plane.mapToGlobal(at.toPoint()))
                && std::none_of(wells.begin(), wells.end(),
                    [&](const QPointF& well) { return path.contains(well); }))
                return at.toPoint();
        }
    return {};
}

// Value reading on the plane by the model's value button, the cross-hair put on the plane by a
// click, and the result plot by its button: the plot shows beside the plane, which keeps the keys.
// After a restore of the main window the plane has them again: Right moves the cross-hair, and
// the plot's tabs stay as they were.
TEST_F(DesktopTest, ThePlaneKeepsValueReadingsKeysBesideTheResultPlotAfterARestore)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    QWidget* plane = model->Plane();
    auto* value = model->findChild<QAbstractButton*>(QStringLiteral("Ch_val"));
    auto* graph = model->findChild<QAbstractButton*>(QStringLiteral("C_graph"));
    auto* x = model->findChild<QLineEdit*>(QStringLiteral("T_x"));
    ASSERT_TRUE(plane && value && graph && x);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    ClickOn(value);
    ASSERT_TRUE(dt::WaitFor([&] { return value->isChecked() && graph->isEnabled(); }))
        << "value reading did not start";
    // Right is typed three times from there.
    QPoint point = ClearOfTheWells(*model, 3, 30);
    ASSERT_FALSE(point.isNull()) << "no point of the plane lies clear of the wells";
    // The press is heard before the keys are typed (the plane may have the keys already).
    const auto onThePlane = [&] {
        ClickOn(plane, point);
        return dt::ManagerAnswered()
            && dt::WaitFor([&] { return QApplication::focusWidget() == plane; });
    };
    ASSERT_TRUE(onThePlane()) << "the plane did not get the keys; with " << FocusName();
    ClickOn(graph);
    QPointer<QWidget> plot;
    ASSERT_TRUE(dt::WaitFor([&] { return (plot = ShownForm(QStringLiteral("F_aplot"))); }))
        << "the result plot did not open";
    ASSERT_TRUE(dt::WaitFor([&] { return plot && dt::WmState(plot) == 1; }));
    auto* tabs = plot->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    ASSERT_TRUE(tabs);
    const int tab = tabs->currentIndex();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Where the plot leaves the plane uncovered.
    point = ClearOfTheWells(*model, 3, 30, plot->frameGeometry());
    ASSERT_FALSE(point.isNull()) << "the result plot covers the plane";
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the result plot kept the keys as it opened; active: " << ActiveName();
    ASSERT_TRUE(onThePlane()) << FocusName();
    const auto rightMovesTheCrossHair = [&] {
        const QString before = x->text();
        dt::Type(Qt::Key_Right);
        return dt::WaitFor([&] { return x->text() != before; });
    };
    ASSERT_TRUE(rightMovesTheCrossHair())
        << "Right did not reach value reading; active: " << ActiveName() << ", keys with "
        << FocusName() << ", tab " << tabs->currentIndex();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3 && !plot->isVisible(); }));
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::WmState(&Main()) == 1 && plot && dt::WmState(plot) == 1;
        })) << "the main window or the result plot is not back";
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::HoldsTheKeys(&Main()))
            << "the result plot took the keys after the restore; active: " << ActiveName();
        EXPECT_EQ(QApplication::focusWidget(), plane) << FocusName();
        EXPECT_TRUE(rightMovesTheCrossHair())
            << "Right did not reach value reading; active: " << ActiveName() << ", keys with "
            << FocusName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_EQ(tabs->currentIndex(), tab) << "Right reached the result plot's tabs";
    }
    // Escape on the plane ends value reading; the result plot goes with it.
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !value->isChecked() && !plot; }))
        << "Escape did not end value reading";
}

// ---------------------------------------------------------------------------------------------
// The caption editor asked for again

// A double click as the user's mouse makes it, at the centre of a control.
void DoubleClickOn(const QWidget* w)
{
    ClickOn(w);
    ClickOn(w);
}

// The caption editor open for one scale figure and moved off the other: a double click on that
// one, which the manager answers by activating the main window, brings the editor forward with
// the keys in its text, all of it selected: a typed 9 replaces the figure, and Escape hides the
// editor and gives the keys back to the main window.
TEST_F(DesktopTest, ALabelOpenedWhileTheCaptionEditorShowsGivesItTheKeys)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    std::vector<QLabel*> figures;
    for (int i = 1; i < model->TextLabelCount(); ++i)
        if (model->Model().TypeText(i) == amodel::ScaleFigure && model->TextLabel(i)->isVisible())
            figures.push_back(model->TextLabel(i));
    ASSERT_GE(figures.size(), 2u);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    DoubleClickOn(figures[1]);
    const QPointer<F_textmod> editor = WaitForForm<F_textmod>("F_textmod");
    ASSERT_TRUE(editor) << "the caption editor did not open";
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(editor); }))
        << "the caption editor did not get the keys; active: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Moved off the other figure where it covers it.
    const QPoint figure = dt::WhereTheScreenShows(figures[0], figures[0]->rect().center());
    const QRect frame = dt::FrameOnTheScreen(editor);
    if (frame.adjusted(-20, -20, 20, 20).contains(figure)) {
        const int below = figure.y() + 60;
        const QRect main = dt::FrameOnTheScreen(&Main());
        const int y
            = below + frame.height() < main.bottom() ? below : figure.y() - 60 - frame.height();
        dt::MoveAsTheUserDoes(editor, QPoint(frame.left(), y));
        ASSERT_TRUE(dt::WaitFor([&] { return dt::FrameOnTheScreen(editor).top() == y; }))
            << "the manager did not move the editor";
        ASSERT_TRUE(dt::ManagerAnswered());
    }
    ASSERT_TRUE(dt::UppermostAt(figures[0], figure)) << "the figure is covered";
    const QString was = figures[0]->text();
    DoubleClickOn(figures[0]);
    QPlainTextEdit* box = editor->TextBox();
    ASSERT_TRUE(dt::WaitFor([&] { return box->toPlainText() == figures[0]->text(); }))
        << "the editor did not take the other figure";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(editor); }))
        << "the editor did not get the keys; active: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Type(Qt::Key_9);
    EXPECT_TRUE(dt::WaitFor([&] { return box->toPlainText() == "9"; }))
        << "the 9 did not reach the editor's text; it shows \"" << box->toPlainText().toStdString()
        << "\"; the keys with " << FocusName() << ", active: " << ActiveName();
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !editor->isVisible(); }))
        << "Escape did not cancel the editor";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys did not come back to the main window; active: " << ActiveName();
    EXPECT_EQ(figures[0]->text(), was) << "the cancelled caption changed the figure";
}

// ---------------------------------------------------------------------------------------------
// A window a model dialog opens beside itself

// The parameter dialog's recalculation window (which opens over the dialog, its boxes under it)
// and the wells dialog's variable-rate window: a click into the dialog where the window leaves it
// uncovered (the parameters' page, the pumping-well list), which the manager raises, leaves the
// window it opened above it, in sight and usable.
TEST_F(DesktopTest, AWindowAModelDialogOpensStaysAboveTheDialogClickedInto)
{
    struct Case
    {
        const char* Window;
        const char* Dialog;
        // Ticked first where it is not: the box that enables the button.
        const char* Tick;
        const char* Button;
        // Where the click goes: the tab control's page shown, or the control of that name.
        const char* Control;
    };
    for (const Case& c : { Case { "F_acalc", "F_Aparam", nullptr, "C_calc", "SSTab" },
             Case { "F_aQstep", "F_awell", "Ch_vrate", "C_vrate", "Lst_pwell" } }) {
        SCOPED_TRACE(c.Window);
        const auto before = ShownWindows();
        const QPointer<QWidget> dialog = Entry(c.Dialog).Open(*stage);
        ASSERT_TRUE(dialog) << c.Dialog << " did not open";
        ASSERT_TRUE(dt::WaitFor([&] { return dialog && dt::HoldsTheKeys(dialog); }));
        if (c.Tick) {
            auto* tick = dialog->findChild<QAbstractButton*>(QLatin1String(c.Tick));
            ASSERT_TRUE(tick);
            if (!tick->isChecked())
                tick->click();
        }
        stage->Click(dialog, c.Button);
        QPointer<QWidget> window;
        ASSERT_TRUE(dt::WaitFor([&] {
            return (window = ShownForm(QLatin1String(c.Window))) && dt::WmState(window) == 1;
        })) << "did not open";
        QWidget* control = dialog->findChild<QWidget*>(QLatin1String(c.Control));
        if (auto* tabs = qobject_cast<QTabWidget*>(control))
            control = tabs->currentWidget();
        ASSERT_TRUE(control && control->isVisible());
        EXPECT_EQ(dt::TransientFor(window), dt::XWindow(dialog));
        ASSERT_TRUE(dt::ManagerAnswered());
        // A point of the control the screen shows clear of the window by a margin.
        QPoint at(-1, -1);
        const QRect covered = dt::FrameOnTheScreen(window).adjusted(-10, -10, 10, 10);
        for (int y = 5; y < control->height() && at.x() < 0; y += 10)
            for (int x = 5; x < control->width() && at.x() < 0; x += 10) {
                const QPoint shown = dt::WhereTheScreenShows(control, QPoint(x, y));
                if (!covered.contains(shown) && dt::UppermostAt(control, shown))
                    at = QPoint(x, y);
            }
        ASSERT_GE(at.x(), 0) << "the window covers " << ControlName(control);
        ClickOn(control, at);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "the click did not reach the dialog; active: " << ActiveName();
        const auto above = [&] {
            return window && dialog && dt::StackedAbove(dt::XWindow(window), dt::XWindow(dialog));
        };
        EXPECT_TRUE(dt::WaitFor(above)) << "the dialog came above the window it opened";
        // And so it stays once the manager and the program have done restacking.
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Pause(500);
        EXPECT_TRUE(above()) << "later the dialog stands above the window it opened";
        EXPECT_TRUE(dt::HoldsTheKeys(dialog)) << "later the keys are with " << ActiveName();
        CloseWindowsSince(before);
        SettleAndDelete();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    }
}

// The unsaturated-zone dialog opened beside the matching dialog: a click into the matching
// dialog, which the manager raises, leaves it above, in sight.
TEST_F(DesktopTest, TheDrainageDialogStaysAboveTheMatchingDialogClickedInto)
{
    stage->RefuseDisabledCommands(false);
    const auto before = ShownWindows();
    const QPointer<QWidget> window = Entry("F_unsatur").Open(*stage);
    ASSERT_TRUE(window) << "did not open";
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dt::WaitFor([&] { return window && dt::WmState(window) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // A point of the matching dialog the screen shows clear of the drainage dialog.
    QPoint at(-1, -1);
    const QRect covered = dt::FrameOnTheScreen(window).adjusted(-10, -10, 10, 10);
    for (int y = 40; y < dialog->height() && at.x() < 0; y += 10)
        for (int x = 5; x < dialog->width() && at.x() < 0; x += 10) {
            const QPoint shown = dt::WhereTheScreenShows(dialog, QPoint(x, y));
            if (!covered.contains(shown) && dt::UppermostAt(dialog, shown))
                at = QPoint(x, y);
        }
    ASSERT_GE(at.x(), 0) << "the drainage dialog covers the matching dialog";
    ClickOn(dialog, at);
    EXPECT_TRUE(dt::WaitFor([&] { return dialog && dt::HoldsTheKeys(dialog); }))
        << "the click did not reach the matching dialog; active: " << ActiveName();
    const auto above = [&] {
        return window && dialog && dt::StackedAbove(dt::XWindow(window), dt::XWindow(dialog));
    };
    EXPECT_TRUE(dt::WaitFor(above)) << "the matching dialog came above the drainage dialog";
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Pause(500);
    EXPECT_TRUE(above()) << "later the matching dialog stands above the drainage dialog";
    CloseWindowsSince(before);
    SettleAndDelete();
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
}

// ---------------------------------------------------------------------------------------------
// The vertical profile over a grid run

// The sample model's grid run of 10 x 6 blocks on the map, the block at the plane's centre
// picked, and the result plot on the X-plot through it: its "Profile..." button is enabled.
QPointer<F_aplot> ResultPlotAlongARow(F_amodel& model)
{
    if (!RunTheModelsGrid(model))
        return nullptr;
    F_Amgrid* grid = model.GridRunWindow();
    grid->SelectLayer(1);
    model.TakeVal3(1);
    const platform::PictureBox& plane = *model.Plane();
    model.P_Plane_MouseDown(amodel::LeftButton, 0,
        static_cast<float>(plane.ScaleLeft() + plane.ScaleWidth() / 2),
        static_cast<float>(plane.ScaleTop() + plane.ScaleHeight() / 2));
    model.findChild<QAbstractButton*>(QStringLiteral("C_graph"))->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(&model);
    if (plot)
        plot->C_xplot_Click();
    return plot;
}

// "Profile..." clicked in the result plot: the profile takes the keys and the plot hides. Closed
// by Escape, the plot is back with the keys on that button, where Space opens the profile again;
// closed by its Close button, the same.
TEST_F(DesktopTest, TheProfileClosedGivesTheKeysBackToTheResultPlot)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    const QPointer<F_aplot> plot = ResultPlotAlongARow(*model);
    ASSERT_TRUE(plot) << "the result plot did not open";
    auto* button = plot->findChild<QAbstractButton*>(QStringLiteral("C_cross"));
    ASSERT_TRUE(button && button->isEnabled());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(plot) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // The set-up is the program's code, not a user's clicks: on a busy machine the grid run's
    // window may still come forward over the plot afterwards. The user clicks a button the
    // screen shows, so the plot is brought forward first where it is covered.
    const auto shown = [&] {
        return dt::UppermostAt(button, dt::WhereTheScreenShows(button, button->rect().center()));
    };
    if (!shown()) {
        plot->raise();
        plot->activateWindow();
    }
    ASSERT_TRUE(dt::WaitFor(shown)) << "the button lies under " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(button);
    for (const bool byEscape : { true, false }) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close button");
        QPointer<QWidget> profile;
        ASSERT_TRUE(dt::WaitFor([&] { return (profile = ShownForm(QStringLiteral("F_aCross"))); }))
            << "the profile did not open";
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(profile); }))
            << "the profile opened without the keys; active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        if (byEscape)
            dt::Type(Qt::Key_Escape);
        else
            ClickOn(profile->findChild<QAbstractButton*>(QStringLiteral("C_cncl")));
        ASSERT_TRUE(dt::WaitFor([&] { return !profile && plot->isVisible(); }))
            << "the profile did not close";
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(plot); }))
            << "the keys went to " << ActiveName() << ", " << FocusName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::HoldsTheKeys(plot)) << "the keys went on to " << ActiveName();
        EXPECT_EQ(QApplication::focusWidget(), button) << FocusName();
        if (byEscape)
            dt::Type(Qt::Key_Space);
    }
}

// The profile open and the animation window beside the map, the user working in the profile
// (a click on its slider): after a minimise and restore of the main window the profile has the
// keys on its slider, and Left moves that slider, not the animation's step.
TEST_F(DesktopTest, TheProfileKeepsItsSlidersKeysBesideTheAnimationAfterARestore)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    const QPointer<F_aplot> plot = ResultPlotAlongARow(*model);
    ASSERT_TRUE(plot) << "the result plot did not open";
    // Opened by the button's command: how it opens is not what is looked at here.
    plot->findChild<QAbstractButton*>(QStringLiteral("C_cross"))->click();
    const QPointer<F_aCross> profile = WaitForForm<F_aCross>("F_aCross");
    ASSERT_TRUE(profile) << "the profile did not open";
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(profile); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // The profile covers the map's panel: the button is clicked where it lies.
    auto* animate = model->findChild<QAbstractButton*>(QStringLiteral("C_animat"));
    ASSERT_TRUE(animate && animate->isEnabled());
    QTest::mouseClick(animate, Qt::LeftButton);
    const QPointer<QWidget> animation = WaitForForm<QWidget>("F_Aanimat");
    ASSERT_TRUE(animation) << "the animation window did not open";
    auto* step = animation->findChild<QSlider*>(QStringLiteral("Slider"));
    QSlider* slider = profile->Slider();
    ASSERT_TRUE(step && slider);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(animation) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // Left moves the slider from where it stands.
    slider->setValue(slider->maximum());
    ClickOn(slider, QPoint(slider->width() - 4, slider->height() / 2));
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == slider; }))
        << "a click on the profile's slider left the keys with " << FocusName();
    ASSERT_TRUE(dt::ManagerAnswered());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(profile); }))
            << "after the restore the keys are with " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_EQ(QApplication::focusWidget(), slider) << FocusName();
        const int was = slider->value();
        const int stepWas = step->value();
        dt::Type(Qt::Key_Left);
        EXPECT_TRUE(dt::WaitFor([&] { return slider->value() != was; }))
            << "Left did not move the profile's slider; keys with " << FocusName();
        EXPECT_EQ(step->value(), stepWas) << "Left moved the animation's step";
    }
}

// ---------------------------------------------------------------------------------------------
// The radial grid's companion windows

// Each companion window, shown by its button of the grid window: a tool window of the grid's
// window, off the taskbar and above that window only, so that another program's window made
// active comes above it.
TEST_F(DesktopTest, TheGridsCompanionWindowsStayAboveTheGridOnly)
{
    stage->RefuseDisabledCommands(false);
    QPointer<QWidget> grid = Entry("F_grid").Open(*stage);
    ASSERT_TRUE(grid) << "the grid window did not open";
    for (const auto& [name, button] : { std::pair { "F_gmesh", "C_mesh" },
             { "F_gclass", "C_class" }, { "F_glegend", "C_legenda" }, { "F_gtrace", "C_trace" },
             { "F_gmodify", "C_modify" }, { "F_ggraph", "C_graph" } }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(grid);
        stage->Click(grid, button);
        QPointer<QWidget> companion;
        ASSERT_TRUE(dt::WaitFor([&] {
            return (companion = ShownForm(QLatin1String(name))) && dt::WmState(companion) == 1;
        })) << "did not open";
        const QStringList states = dt::NetWmStates(companion);
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            << states.join(' ').toStdString();
        EXPECT_FALSE(states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
            << states.join(' ').toStdString();
        EXPECT_EQ(dt::TransientFor(companion), dt::XWindow(grid));
        // It takes the keys as it opens (the toolkit asks for them once it is on the screen):
        // the user goes to the other program after that.
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(companion); }))
            << "opened without the keys; active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        {
            dt::OtherProgram other(companion->frameGeometry().adjusted(-20, -20, 20, 20));
            ASSERT_TRUE(dt::WaitFor([&] { return dt::ActiveXWindow() == other.Window(); }))
                << "the other program's window did not become active; active: " << ActiveName();
            EXPECT_TRUE(dt::WaitFor([&] {
                return dt::StackedAbove(other.Window(), dt::XWindow(companion));
            })) << "the companion stays above another program's active window";
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::StackedAbove(other.Window(), dt::XWindow(companion)))
                << "the companion came back above another program's active window";
        }
        CloseForm(companion);
        SettleAndDelete();
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    }
}

} // namespace
