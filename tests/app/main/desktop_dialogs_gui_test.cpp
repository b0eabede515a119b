// Windows the toolkit shows for the program (file dialogs with their completion list, the help
// window beside a dialog) and dialogs opened over a window that holds the main window, on a real
// desktop: every key typed reaches the window it was typed into, and the keys go back where they
// came from.
#include "app/dialogs/dialoghelpers.h"
#include "app/editor/f_editor.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;
namespace fs = std::filesystem;

namespace {

const bool onDesktop = UseDesktop();

// The help window on the screen, if any.
platform::HelpWindow* ShownHelpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<platform::HelpWindow*>(w); h && h->isVisible())
            return h;
    return nullptr;
}

// The desktop's own file dialogs and help window in place of the recorders.
class ToolkitDialogsTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (HasFatalFailure())
            return;
        const platform::ServiceSet desktop = platform::DesktopServices();
        platform::ServiceSet real;
        real.FileDialogs = desktop.FileDialogs;
        real.Help = desktop.Help;
        services = std::make_unique<platform::ScopedServices>(real);
    }
    void TearDown() override
    {
        services.reset();
        DesktopTest::TearDown();
    }

    // A copy of the sample test in a folder whose path a user types without Shift.
    std::string OtherTest()
    {
        const fs::path folder
            = fs::path("/tmp") / ("quelmora" + std::to_string(getpid())) / "other";
        fs::remove_all(folder.parent_path());
        fs::create_directories(folder);
        fs::copy(fs::path(Resources) / "samples" / "sample", folder, fs::copy_options::recursive);
        made = folder.parent_path();
        return (folder / "sample.oat").string();
    }
    ~ToolkitDialogsTest() override
    {
        if (!made.empty())
            fs::remove_all(made);
    }

    // The shown file dialog that has the keys; null when none has.
    static QFileDialog* FileDialogWithTheKeys()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible() && dt::HoldsTheKeys(d))
                return d;
        return nullptr;
    }

    // Opens the file dialog by its key and types `text` into it at a user's pace once it has the
    // keys; whatever stays open after `ceilingMs` is closed, so that a lost key fails the test
    // instead of hanging it. Returns once the dialog has gone.
    void TypeIntoTheOpenDialog(const QString& text, int ceilingMs = 60000)
    {
        std::unique_ptr<dt::Typist> typist;
        // What the user saw of the completion list (shown and gone, with the time since the
        // dialog had the keys), for the message of a dialog that stays open.
        std::string seen;
        bool listShown = false;
        QElapsedTimer since;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!typist && FileDialogWithTheKeys()) {
                typist = std::make_unique<dt::Typist>(text, 120, false);
                since.start();
            }
            const QWidget* popup = QApplication::activePopupWidget();
            if (typist && (popup != nullptr) != listShown) {
                listShown = popup != nullptr;
                seen += (listShown ? " shown at " : " gone at ") + std::to_string(since.elapsed())
                    + " ms";
            }
        });
        watch.start();
        // A timer of this call's own: it goes with it.
        bool closedByTheTest = false;
        std::string stayed;
        QTimer ceiling;
        ceiling.setSingleShot(true);
        QObject::connect(&ceiling, &QTimer::timeout, [&] {
            // The dialog's own box about a name it could not find (a key lost or out of order)
            // runs inside it: closed first, else the test waits on it for good.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    stayed
                        += "the dialog said \"" + box->text().simplified().toStdString() + "\"; ";
                    box->reject();
                }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    const auto* box = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    stayed += "the name box held \""
                        + (box ? box->text().toStdString() : std::string("?"))
                        + "\"; completion list" + (seen.empty() ? " never shown" : seen)
                        + "; keys with " + FocusName() + "; active: " + ActiveName();
                    closedByTheTest = true;
                    d->reject();
                }
        });
        ceiling.start(ceilingMs);
        dt::Type(Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(dt::WaitFor(
            [&] { return typist && typist->Done() && !FileDialogWithTheKeys(); }, ceilingMs + 5000))
            << "the file dialog never had the keys, or kept them";
        EXPECT_FALSE(closedByTheTest)
            << "the file dialog stayed open: keys typed were lost (" << stayed << ")";
        watch.stop();
    }

    std::unique_ptr<platform::ScopedServices> services;
    fs::path made;
};

TEST_F(ToolkitDialogsTest, AWholePathTypedIntoTheFileDialogWithItsCompletionListReachesIt)
{
    ASSERT_TRUE(onDesktop);
    const std::string path = OtherTest();
    // The completion list shows as soon as the first folder is typed; every later key, Enter
    // included, is the dialog's.
    TypeIntoTheOpenDialog(QString::fromStdString(path) + QStringLiteral("\n"));
    EXPECT_EQ(
        platform::AppSession().Folders.TestFolder, fs::path(path).parent_path().string() + "/")
        << "the typed test was not opened";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "active: " << ActiveName();

    // Escape closes the completion list, the next one the dialog.
    const std::string before = platform::AppSession().Folders.TestFolder;
    TypeIntoTheOpenDialog(QStringLiteral("/tm\x1b\x1b"));
    EXPECT_EQ(platform::AppSession().Folders.TestFolder, before);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "active: " << ActiveName();
}

TEST_F(ToolkitDialogsTest, HelpBesideADialogTakesTheKeysAndGivesThemBack)
{
    ASSERT_TRUE(onDesktop);
    dt::Type(Qt::Key_F3);
    QPointer<QWidget> choose;
    ASSERT_TRUE(dt::WaitFor([&] { return (choose = ShownForm(QStringLiteral("F_choise"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(choose); }));
    auto* helpButton = choose->findChild<QPushButton*>(QStringLiteral("C_help"));
    ASSERT_TRUE(helpButton);
    // Once the manager has settled the dialog it just framed, so that the click meets the button.
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(helpButton);
    QPointer<platform::HelpWindow> help;
    ASSERT_TRUE(dt::WaitFor([&] {
        help = ShownHelpWindow();
        return help && dt::HoldsTheKeys(help);
    })) << "the help window did not take the keys; active: "
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Its buttons and links work beside the dialog: Contents leaves the topic.
    const QUrl topic = help->Browser()->source();
    QPushButton* contents = help->findChild<QPushButton*>(QStringLiteral("C_contents"));
    ASSERT_TRUE(contents && contents->isEnabled());
    ClickOn(contents);
    EXPECT_TRUE(dt::WaitFor([&] { return help->Browser()->source() != topic; }))
        << "the help's Contents did nothing";
    EXPECT_TRUE(dt::HoldsTheKeys(help)) << "active: " << ActiveName();
    // Back by the keyboard: the help's own keys reach it.
    help->Browser()->setFocus();
    dt::Type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(dt::WaitFor([&] { return help->Browser()->source() == topic; }))
        << "Alt+Left did not go back in the help";
    // Escape closes it and gives the keys back to the dialog, which Escape then closes.
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !help || !help->isVisible(); }));
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(choose); }))
        << "active: " << ActiveName();
    LeaveByEscape("F_choise");
}

TEST_F(DesktopTest, TheSchemeDialogOfTheEditorClosesByEachOfItsPathsGivingTheEditorTheKeys)
{
    ASSERT_TRUE(onDesktop);
    dt::Type(Qt::Key_E, Qt::ControlModifier);
    QPointer<QWidget> editorForm;
    ASSERT_TRUE(dt::WaitFor([&] { return (editorForm = ShownForm(QStringLiteral("F_editor"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(editorForm); }));
    auto* editor = qobject_cast<F_editor*>(editorForm.data());
    ASSERT_TRUE(editor);
    auto* schemeButton = editor->findChild<QPushButton*>(QStringLiteral("C_Schema"));
    ASSERT_TRUE(schemeButton);
    enum class Path { Enter, OkClick, Escape };
    for (const Path path : { Path::Enter, Path::OkClick, Path::Escape }) {
        SCOPED_TRACE(static_cast<int>(path));
        editor->Model().EdScheme.clear();
        // Where the button is on the screen: the editor just opened may not have been told yet
        // where the manager framed it, and a click at the place the program asked for misses.
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(schemeButton);
        QPointer<QWidget> scheme;
        ASSERT_TRUE(dt::WaitFor([&] { return (scheme = ShownForm(QStringLiteral("F_schema"))); }));
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(scheme); }))
            << "active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        if (path == Path::OkClick) {
            auto* ok = scheme->findChild<QPushButton*>(QStringLiteral("C_OK"));
            ASSERT_TRUE(ok);
            ClickOn(ok);
        } else
            dt::Type(path == Path::Escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_TRUE(dt::WaitFor([&] { return !scheme || !scheme->isVisible(); }))
            << "the scheme dialog stayed open";
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(editorForm); }))
            << "active: " << ActiveName();
        EXPECT_EQ(editor->Model().EdScheme, path == Path::Escape ? "" : "Theis");
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

// Value reading's window closed from its title bar ends the reading as Escape does: the window
// goes, the menus the mode disabled are back and the plot has the keys.
// In value reading: the File menu opened by a click and closed by Escape, then the value window
// made active by the manager (a drag of its title bar): once the main window is active again, the
// plot has the keys (an arrow moves the cross-hair), not the menu bar the menu was opened from.
TEST_F(DesktopTest, TheKeysComeBackToThePlotNotTheMenuBarAfterAMenuClosedByEscape)
{
    ASSERT_TRUE(onDesktop);
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    const QPointer<QWidget> picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    ClickOn(picture, QPoint(picture->width() / 2, picture->height() / 2));
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
    stage->Trigger("Mt_value");
    QPointer<QWidget> value;
    ASSERT_TRUE(dt::WaitFor([&] { return (value = ShownForm(QStringLiteral("F_value"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return value && dt::WmState(value) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
    QMenuBar* bar = Main().menuBar();
    QAction* file = bar->actions().value(0);
    ASSERT_TRUE(file && file->menu());
    ClickOn(bar, bar->actionGeometry(file).center());
    ASSERT_TRUE(dt::WaitFor([&] { return file->menu()->isVisible(); })) << "the menu did not open";
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !file->menu()->isVisible(); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // The user goes to it (a drag of its title bar, a click into it).
    ClickOn(value, QPoint(value->width() / 2, 3));
    ASSERT_TRUE(dt::WaitFor([&] { return value && value->isActiveWindow(); })) << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::FocusGoesTo(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return Main().isActiveWindow(); })) << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }))
        << "the keys are with " << FocusName();
    std::string seen;
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(KeyActsOn(picture, seen)) << seen;
    dt::Type(Qt::Key_Escape);
}

TEST_F(DesktopTest, TheValueWindowsCloseBoxEndsValueReading)
{
    ASSERT_TRUE(onDesktop);
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    QAction* choose = Main().Item(QStringLiteral("M0_choise"));
    ASSERT_TRUE(choose && choose->isEnabled());
    stage->Trigger("Mt_value");
    QPointer<QWidget> value;
    ASSERT_TRUE(dt::WaitFor([&] { return (value = ShownForm(QStringLiteral("F_value"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return value && dt::WmState(value) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    ASSERT_FALSE(choose->isEnabled()) << "value reading did not start";
    dt::PressCloseBox(value);
    EXPECT_TRUE(dt::WaitFor([&] { return !ShownForm(QStringLiteral("F_value")); }))
        << "the close box did not close it";
    EXPECT_TRUE(dt::WaitFor([&] { return choose->isEnabled(); })) << "value reading went on";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
}

} // namespace

// The help window of a window opened beside a modal dialog (the variable-rate window beside the
// wells dialog, the recalculation window beside the parameters dialog), or of a modal dialog
// over a plot mode's tool window: across a restore it keeps the keys and stays on top, and its
// Escape gives the keys back to that window, which stands above the dialog it was opened from.
TEST_F(DesktopTest, AHelpWindowKeepsTheKeysAcrossARestoreAndGivesThemBackToItsOpener)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    // The desktop's help window; the files the model asks for still come from the recorder.
    platform::ServiceSet help;
    help.Help = platform::DesktopServices().Help;
    const platform::ScopedServices realHelp(help);
    struct Case
    {
        const char* Form;
        bool OverValueReading;
    };
    // The settings first: the areal model's cases leave the plot.
    for (const Case c :
        { Case { "F_prefer", true }, Case { "F_aQstep", false }, Case { "F_acalc", false } }) {
        SCOPED_TRACE(c.Form);
        const auto before = ShownWindows();
        if (c.OverValueReading) {
            stage->Trigger("Mt_value");
            QPointer<QWidget> tool;
            ASSERT_TRUE(dt::WaitFor([&] { return (tool = ShownForm(QStringLiteral("F_value"))); }));
            ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(tool) == 1; }));
        }
        const QPointer<QWidget> form = Entry(c.Form).Open(*stage);
        ASSERT_TRUE(form);
        const QPointer<QWidget> window = form->window();
        // The modal dialog it was opened from, if any.
        const QString openerName = Entry(c.Form).Opener;
        const QPointer<QWidget> opener = openerName.isEmpty() ? nullptr : ShownForm(openerName);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        auto* helpButton = form->findChild<QPushButton*>(QStringLiteral("C_help"));
        ASSERT_TRUE(helpButton);
        ClickOn(helpButton);
        QPointer<platform::HelpWindow> help;
        ASSERT_TRUE(dt::WaitFor([&] {
            help = ShownHelpWindow();
            return help && dt::HoldsTheKeys(help);
        })) << "the help window did not take the keys; active: "
            << ActiveName();
        ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
        EXPECT_TRUE(dt::WaitFor([&] { return help && dt::HoldsTheKeys(help); }))
            << "after the restore the keys are with " << ActiveName();
        // The modal dialog stays above the main window it holds.
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        EXPECT_TRUE(dt::WaitFor([&] {
            return modal && dt::StackedAbove(dt::XWindow(modal->window()), dt::XWindow(&Main()));
        })) << "the main window stands above the modal dialog";
        EXPECT_TRUE(dt::WaitFor([&] {
            return help && window && dt::StackedAbove(dt::XWindow(help), dt::XWindow(window));
        })) << "the help window stands below "
            << c.Form;
        if (opener && opener->isVisible()) {
            EXPECT_TRUE(dt::WaitFor([&] {
                return window && dt::StackedAbove(dt::XWindow(window), dt::XWindow(opener));
            })) << c.Form
                << " stands below the dialog it was opened from, beside the help";
        }
        // And so it stays once the program and the manager have done restacking.
        dt::Pause(4000);
        EXPECT_TRUE(modal && dt::StackedAbove(dt::XWindow(modal->window()), dt::XWindow(&Main())))
            << "later the main window stands above the modal dialog";
        EXPECT_TRUE(help && window && dt::StackedAbove(dt::XWindow(help), dt::XWindow(window)))
            << "later the help window stands below " << c.Form;
        if (opener && opener->isVisible()) {
            EXPECT_TRUE(window && dt::StackedAbove(dt::XWindow(window), dt::XWindow(opener)))
                << "later " << c.Form << " stands below the dialog it was opened from";
        }
        EXPECT_TRUE(help && dt::HoldsTheKeys(help)) << "later the keys are with " << ActiveName();
        // The greyed value window, back with the main window, stands above it.
        if (c.OverValueReading) {
            const QPointer<QWidget> value = ShownForm(QStringLiteral("F_value"));
            EXPECT_TRUE(value && dt::StackedAbove(dt::XWindow(value), dt::XWindow(&Main())))
                << "later the value window stands below the main window";
        }
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return !help || !help->isVisible(); }));
        EXPECT_TRUE(dt::WaitFor([&] { return window && dt::HoldsTheKeys(window); }))
            << "the keys went to " << ActiveName();
        if (opener && opener->isVisible()) {
            EXPECT_TRUE(dt::WaitFor([&] {
                return window && dt::StackedAbove(dt::XWindow(window), dt::XWindow(opener));
            })) << c.Form
                << " stands below the dialog it was opened from";
        }
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(window && dt::HoldsTheKeys(window)) << "the keys went to " << ActiveName();
        CloseForm(Entry(c.Form), form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
}

namespace {

// The program's own message boxes in place of the recorder.
class MessageBoxTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::ServiceSet real;
        real.Messages = platform::DesktopServices().Messages;
        services = std::make_unique<platform::ScopedServices>(real);
    }
    void TearDown() override
    {
        services.reset();
        DesktopTest::TearDown();
    }
    std::unique_ptr<platform::ScopedServices> services;
};

// The shown message box; null when none shows.
QMessageBox* ShownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

// Every title a message box of the program shows, in both languages, is shown whole by each
// manager: the box, with the shortest text and one button, is at least as wide as the title in the
// manager's title font (as the test's managers are set up: openbox's bold 8 pt, icewm's 12 pt,
// fluxbox's 8 pt) and the buttons its title bar draws beside it (openbox: window menu, minimise,
// maximise, close; icewm: window menu, restore, close; fluxbox: two).
TEST_F(MessageBoxTest, EveryTitleShowsWhole)
{
    ASSERT_TRUE(onDesktop);
    const QByteArray wm = qgetenv("QUELMORA_DESKTOP_WM");
    QFont font(QStringLiteral("DejaVu Sans"), 8, wm == "openbox" ? QFont::Bold : QFont::Normal);
    int buttons = 2 * 20 + 12;
    if (wm == "openbox")
        buttons = 4 * 20 + 16;
    else if (wm == "icewm") {
        font.setPointSize(12);
        buttons = 3 * 20 + 8;
    }
    const QFontMetrics metrics(font);
    const std::pair<const char*, const char*> titles[] = { { "Error", "Ошибка" },
        { "Warning", "Предупреждение" }, { "Warning", "Внимание" },
        { "Analytical model", "Аналитическая модель" },
        { "Run of analytical model", "Расчет аналитической модели" },
        { "Finish", "Окончание расчета" }, { "Delete", "Удаление" }, { "QUELMORA", "QUELMORA" },
        { "Quelmora", "Quelmora" }, { "Insert well data", "Вставить данные по скважине" },
        { "Digital", "Digital" }, { "Scale", "Масштаб" }, { "Plot", "График" },
        { "Model dimensions", "Модель" }, { "Model parameters", "Параметры модели" },
        { "Classed post map properties", "Выделение зон" }, { "Caption", "Надпись" },
        { "Save", "Сохранить" }, { "Undo all changes", "Отменить все изменения" },
        { "Change mesh", "Изменить сетку" }, { "Value", "Значение" }, { "Straight line", "Прямая" },
        { "Type curve", "Эталонная кривая" }, { "Matching parameters", "Подбор параметров" },
        { "Inverse solution (UCODE)", "Обратное решение (UCODE)" },
        { "Bisecting line method", "Способ биссектрисы" },
        { "Groundwater potentiometric map", "Построение изолиний" } };
    for (const auto& [english, russian] : titles)
        for (const bool inEnglish : { true, false }) {
            const QString title = QString::fromUtf8(inEnglish ? english : russian);
            SCOPED_TRACE(title.toStdString());
            int width = 0;
            bool shown = false;
            QTimer user;
            user.setInterval(50);
            QObject::connect(&user, &QTimer::timeout, [&] {
                QMessageBox* box = ShownBox();
                if (shown || !box || !dt::HoldsTheKeys(box))
                    return;
                shown = true;
                // The frame as the screen shows it, once the manager has settled the box.
                if (dt::ManagerAnswered())
                    width = dt::FrameOnTheScreen(box).width();
                box->reject();
            });
            user.start();
            platform::Services().Messages->Show(&Main(), { "?", "?" }, { english, russian },
                platform::MessageIcon::None, platform::MessageButtons::Ok, inEnglish);
            user.stop();
            EXPECT_GE(width, metrics.horizontalAdvance(title) + buttons);
        }
}
