#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/dialogrules.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/helpwindow.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <utility>

using namespace quelmora;
using quelmora::testing::GuiTest;

namespace {

// A stand-in for the main window: menus, a tool bar, the MDI area and a status bar.
struct MainWindowFixture
{
    QMainWindow window;
    QToolBar* tools;
    QToolBar* alreadyOff;
    QMdiArea* mdi;

    MainWindowFixture()
    {
        window.setWindowTitle(QStringLiteral("QUELMORA - test"));
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
        tools = window.addToolBar(QStringLiteral("Tools"));
        tools->addAction(QStringLiteral("Plot"));
        alreadyOff = window.addToolBar(QStringLiteral("Off"));
        alreadyOff->setEnabled(false);
        mdi = new QMdiArea;
        window.setCentralWidget(mdi);
        window.statusBar()->showMessage(QStringLiteral("ready"));
        window.resize(800, 600);
        window.show();
        platform::SetMainWindow(&window);
    }
    ~MainWindowFixture() { platform::SetMainWindow(nullptr); }

    bool ControlsEnabled() const
    {
        return window.menuBar()->isEnabled() && tools->isEnabled() && mdi->isEnabled();
    }
};

class Helpers : public GuiTest
{
protected:
    void SetUp() override { platform::AppSession() = Session {}; }
    platform::RecordingServices services;
};

void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST_F(Helpers, ModalFormDisablesTheMainWindowUntilClosed)
{
    MainWindowFixture main;
    QPointer<QDialog> form = new QDialog(&main.window);
    form->resize(300, 200);
    OpenModalForm(form);

    EXPECT_FALSE(main.ControlsEnabled());
    EXPECT_FALSE(main.window.statusBar()->isEnabled());
    EXPECT_FALSE(MainWindowEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    const QRect screen = main.window.screen()->geometry();
    EXPECT_EQ(form->pos(),
        screen.topLeft() + QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 4));

    CloseModalForm(form);
    ProcessDeletes();
    EXPECT_TRUE(main.ControlsEnabled());
    EXPECT_FALSE(main.alreadyOff->isEnabled()); // disabled by its own code before
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_TRUE(form.isNull());
}

TEST_F(Helpers, EveryWayOutOfAModalFormEnablesTheMainWindow)
{
    MainWindowFixture main;
    auto* byTitleBar = new QWidget(&main.window, Qt::Window);
    byTitleBar->setAttribute(Qt::WA_DeleteOnClose);
    OpenModalForm(byTitleBar);
    EXPECT_FALSE(main.ControlsEnabled());
    byTitleBar->close();
    EXPECT_TRUE(main.ControlsEnabled());

    auto* dialog = new QDialog(&main.window);
    OpenModalForm(dialog);
    EXPECT_FALSE(main.ControlsEnabled());
    dialog->reject(); // Esc
    EXPECT_TRUE(main.ControlsEnabled());
    delete dialog;
}

// The window system reports a change of the active window after the change: the holder that just
// went may still be the active window when the main window is let go. The main window takes the
// keys all the same, whichever way the holder went.
TEST_F(Helpers, TheMainWindowTakesTheKeysFromAHolderStillReportedActive)
{
    MainWindowFixture main;
    const auto goes = [&](QWidget* holder, const std::function<void()>& leave) {
        OpenModalForm(holder);
        quelmora::testing::Settle();
        ASSERT_EQ(QApplication::activeWindow(), holder);
        leave();
        ASSERT_FALSE(holder->isVisible());
        ASSERT_TRUE(main.ControlsEnabled());
        // Qt has made no window active as the holder hid; the late report makes it active again.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(holder);
        QT_WARNING_POP
        quelmora::testing::Settle();
        EXPECT_EQ(QApplication::activeWindow(), &main.window);
    };
    QDialog dialog(&main.window);
    goes(&dialog, [&] { dialog.reject(); });
    QWidget plain(&main.window, Qt::Window);
    goes(&plain, [&] { plain.close(); });
}

// A dialog opened from a dialog: whichever way each goes, the main window comes back when the
// last one has gone, and not before. A holder deleted while shown, or one that never got shown
// because its opening failed, holds nothing.
TEST_F(Helpers, TheMainWindowComesBackWhenTheLastHoldingWindowGoes)
{
    MainWindowFixture main;
    auto* outer = new QDialog(&main.window);
    OpenModalForm(outer);
    auto* inner = new QDialog(outer);
    OpenModalForm(inner);
    QTest::keyClick(inner, Qt::Key_Escape);
    EXPECT_FALSE(inner->isVisible());
    EXPECT_FALSE(main.ControlsEnabled()) << "the outer dialog still holds it";
    auto* plain = new QWidget(outer, Qt::Window);
    plain->setAttribute(Qt::WA_DeleteOnClose);
    OpenModalForm(plain);
    plain->close();
    EXPECT_FALSE(main.ControlsEnabled());
    QTest::keyClick(outer, Qt::Key_Escape);
    EXPECT_TRUE(main.ControlsEnabled());

    // A window that handles Escape itself by hiding lets go as well.
    struct HidesOnEscape final : QWidget
    {
        using QWidget::QWidget;
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_Escape)
                hide();
        }
    };
    auto* own = new HidesOnEscape(&main.window, Qt::Window);
    HoldMainWindow(own);
    own->show();
    QTest::keyClick(own, Qt::Key_Escape);
    EXPECT_FALSE(own->isVisible());
    EXPECT_TRUE(main.ControlsEnabled());

    auto* deleted = new QDialog(&main.window);
    OpenModalForm(deleted);
    delete deleted;
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.ControlsEnabled());

    auto* failed = new QDialog(&main.window);
    HoldMainWindow(failed); // its opening stopped before it was shown
    EXPECT_FALSE(main.ControlsEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.ControlsEnabled());
    delete failed;
    delete own;
    delete outer;
}

// The help window belongs to the main window: a dialog that asked for it may be disabled by a
// dialog of its own and may go, and the help window still follows links and outlives it.
TEST_F(Helpers, HelpWindowStaysUsableBesideModalDialogs)
{
    quelmora::testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "help/quelmora_e");
    folder.Write("help/quelmora_e/1.html", "<html><body><a href=\"2.html\">Next</a></body></html>");
    folder.Write("help/quelmora_e/2.html", "<html><body>Second page</body></html>");
    MainWindowFixture main;
    auto* matching = new QDialog(&main.window);
    matching->resize(300, 200);
    OpenModalForm(matching);
    QPointer<platform::HelpWindow> help
        = platform::HelpWindow::Open(matching, folder.path(), "quelmora_e", 1);
    // The matching dialog opens one of its own and is disabled meanwhile; that one asks for help.
    auto* correction = new QDialog(matching);
    matching->setEnabled(false);
    OpenModalForm(correction);
    EXPECT_EQ(platform::HelpWindow::Open(correction, folder.path(), "quelmora_e", 1), help);
    QTextBrowser* browser = help->Browser();
    browser->resize(400, 300);
    QCoreApplication::processEvents();
    QTextCursor link = browser->document()->find(QStringLiteral("Next"));
    ASSERT_FALSE(link.isNull());
    link.setPosition(link.selectionStart() + 1);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Second page")));
    QTest::mouseClick(help->BackButton(), Qt::LeftButton);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Next")));

    CloseModalForm(correction);
    matching->setEnabled(true);
    CloseModalForm(matching);
    ProcessDeletes();
    ASSERT_FALSE(help.isNull()) << "the help window went with the dialog that asked for it";
    EXPECT_TRUE(help->isVisible());
    delete help.data();
}

TEST_F(Helpers, CenterInMainWindowLeavesOutTheTablePanel)
{
    MainWindowFixture main;
    auto* panel = new QWidget(&main.window);
    panel->setObjectName(QStringLiteral("P_window"));
    panel->resize(200, 100);
    QWidget child(main.mdi);
    child.resize(200, 100);
    panel->hide();
    CenterInMainWindow(&child);
    EXPECT_EQ(child.pos(), QPoint((800 - 200) / 2, (600 - 100) / 4));
    panel->show();
    CenterInMainWindow(&child);
    EXPECT_EQ(child.pos(), QPoint((800 - 200 - 200) / 2, (600 - 100) / 4));

    // A form in a sub-window of the document area moves its sub-window; one larger than the
    // free area keeps its title bar in reach.
    QMdiSubWindow* sub = main.mdi->addSubWindow(new QWidget);
    sub->resize(700, 300);
    CenterInMainWindow(sub->widget());
    EXPECT_EQ(sub->pos(), QPoint(0, (600 - 300) / 4));
}

// A window shown partly beyond the screen's free area (a help window opened over a low dialog) is
// moved back inside; one larger than that area is made smaller. A sub-window is kept inside its
// document area the same way.
TEST_F(Helpers, AShownWindowIsKeptInsideTheAreaItOpensIn)
{
    FitEveryWindowOnShow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget low;
    low.setWindowTitle(QStringLiteral("Help"));
    low.resize(400, 300);
    low.move(screen.right() - 200, screen.bottom() - 100);
    low.show();
    quelmora::testing::Settle();
    EXPECT_TRUE(screen.contains(low.frameGeometry())) << low.frameGeometry().y();
    EXPECT_EQ(low.size(), QSize(400, 300));

    QWidget tall;
    tall.setWindowTitle(QStringLiteral("Import"));
    tall.resize(400, screen.height() + 200);
    tall.show();
    quelmora::testing::Settle();
    EXPECT_TRUE(screen.contains(tall.frameGeometry())) << tall.frameGeometry().height();

    MainWindowFixture main;
    QMdiSubWindow* sub = main.mdi->addSubWindow(new QWidget);
    sub->resize(200, 100);
    sub->move(main.mdi->viewport()->width() - 50, 10);
    sub->show();
    quelmora::testing::Settle();
    EXPECT_TRUE(main.mdi->viewport()->rect().contains(sub->geometry()));
}

// A form centred as it opens and then given longer texts is centred at the size the texts give
// it, unless the user has moved it meanwhile: wider for a longer caption, only taller for one
// that wraps. Its loading may set the captions of the language after it is shown, before the
// fitting its showing asks for, or a language switch sets them once the form is fitted and shown
// (centred at its size with the frame), and the form is fitted again.
TEST_F(Helpers, AModalFormIsCentredAtTheSizeItsTextsGiveIt)
{
    FitEveryWindowOnShow();
    MainWindowFixture main;
    const QRect screen = main.window.screen()->geometry();
    for (const bool wraps : { false, true })
        for (const bool fittedFirst : { false, true })
            for (const bool moved : { false, true }) {
                SCOPED_TRACE(wraps ? "a caption that wraps" : "a caption on one line");
                SCOPED_TRACE(fittedFirst ? "fitted again" : "fitted as it is shown");
                SCOPED_TRACE(moved ? "moved by the user" : "left where it opened");
                auto* form = new QDialog(&main.window);
                form->setFixedSize(200, 100);
                auto* label = new QLabel(QStringLiteral("Text"), form);
                label->setWordWrap(wraps);
                label->setGeometry(10, 10, wraps ? 100 : 60, 20);
                OpenModalForm(form);
                if (fittedFirst)
                    quelmora::testing::Settle();
                label->setText(QStringLiteral("Коэффициент фильтрации разделяющего слоя, м/сут"));
                const QPoint movedTo = form->pos() + QPoint(40, 30);
                if (moved)
                    form->move(movedTo);
                if (fittedFirst)
                    FitToTexts(form);
                quelmora::testing::Settle();
                if (wraps) {
                    ASSERT_EQ(form->width(), 200);
                    ASSERT_GT(form->height(), 100) << "the form grows to its text";
                } else {
                    ASSERT_GT(form->width(), 200) << "the form grows to its text";
                }
                const QSize size = form->frameGeometry().size();
                const QPoint centred(screen.left() + qRound((screen.width() - size.width()) / 2.0),
                    screen.top() + qRound((screen.height() - size.height()) / 4.0));
                EXPECT_EQ(form->pos(), moved ? movedTo : centred);
                CloseModalForm(form);
                ProcessDeletes();
            }
}

// A window of the document area grows until its tab strip shows every tab, but never past the
// area: where the tabs need more room than that, the window keeps to the area and its strip
// scrolls through them.
TEST_F(Helpers, TabStripsScrollRatherThanWidenAWindowPastItsArea)
{
    MainWindowFixture main;
    const struct
    {
        int Tabs;
        bool AllInSight;
    } cases[] = { { 3, true }, { 12, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tabs);
        auto* form = new QWidget;
        auto* tabs = new QTabWidget(form);
        (new QVBoxLayout(form))->addWidget(tabs);
        for (int i = 0; i < c.Tabs; ++i)
            tabs->addTab(new QLabel(QStringLiteral("Page")),
                QStringLiteral("A rather long tab caption %1").arg(i));
        QMdiSubWindow* sub = main.mdi->addSubWindow(form);
        sub->setFixedSize(300, 200);
        sub->show();
        FitToTexts(form);
        quelmora::testing::Settle();
        const QTabBar* bar = tabs->tabBar();
        EXPECT_EQ(bar->sizeHint().width() <= bar->width(), c.AllInSight) << bar->width();
        EXPECT_GT(sub->width(), 300);
        EXPECT_TRUE(main.mdi->viewport()->rect().contains(sub->geometry())) << sub->width();
        EXPECT_TRUE(sub->contentsRect().contains(form->geometry()));
        EXPECT_TRUE(bar->usesScrollButtons());
        EXPECT_EQ(bar->elideMode(), Qt::ElideNone);
        delete sub;
    }
}

TEST_F(Helpers, KeyboardEntrySelectsTheWholeText)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit(QStringLiteral("12.5"));
    layout->addWidget(first);
    layout->addWidget(second);
    SelectTextOnFocusAll(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(second->selectedText(), QStringLiteral("12.5"));

    first->setFocus();
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(2, second->height() / 2));
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->hasSelectedText());
}

// The user back in the window after another window had the keys (a restore, a window above it
// closed) finds the box as it was left: the caret, a selection of part of the text, nothing
// selected. Entries into the box, from the keyboard or as its window opens again, select it all.
TEST_F(Helpers, ABoxIsAsTheUserLeftItWhenItsWindowIsActiveAgain)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QLineEdit;
    auto* next = new QLineEdit(QStringLiteral("3"));
    layout->addWidget(box);
    layout->addWidget(next);
    SelectTextOnFocusAll(&form);
    form.show();
    QWidget other;
    other.resize(100, 50);
    const auto makeActive = [](QWidget* window) {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    };
    ASSERT_TRUE(makeActive(&form));
    struct Case
    {
        const char* Left;
        int Cursor;
        int SelectionStart; // -1: nothing selected
    };
    // In "12.5": the caret after "12", or "2" selected from there by Shift+Left.
    for (const Case& c : { Case { "caret", 2, -1 }, Case { "part selected", 1, 1 } }) {
        SCOPED_TRACE(c.Left);
        box->setText(QStringLiteral("12.5"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        if (c.SelectionStart >= 0)
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_TRUE(makeActive(&other));
        ASSERT_TRUE(makeActive(&form));
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), QStringLiteral("12.5"));
        EXPECT_EQ(box->cursorPosition(), c.Cursor);
        EXPECT_EQ(box->selectionStart(), c.SelectionStart);
    }
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), QStringLiteral("19.5"));

    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("19.5")) << "entered by Shift+Tab";

    QTest::keyClick(box, Qt::Key_End);
    form.hide();
    ASSERT_TRUE(makeActive(&other));
    ASSERT_TRUE(makeActive(&form));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("19.5")) << "the window opened again";
}

// In a plain window (no dialog, whose push buttons would take Enter themselves) the keys reach
// the buttons from a box that leaves them to its window: Return and the keypad's Enter press the
// default button, Escape the cancel button; a hidden or disabled button is never pressed, and
// the key goes on to the window's own handling.
TEST_F(Helpers, EnterAndEscapePressTheButtonsOfAPlainWindow)
{
    struct Form final : QWidget
    {
        int ownKeys = 0;
        void keyPressEvent(QKeyEvent*) override { ++ownKeys; }
    };
    enum class State { Shown, Hidden, Disabled };
    struct Row
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        State defaultButton;
        State cancelButton;
        int defaultPresses;
        int cancelPresses;
    };
    const Row rows[] = {
        { "Return", Qt::Key_Return, Qt::NoModifier, State::Shown, State::Shown, 1, 0 },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, State::Shown, State::Shown, 1, 0 },
        { "Escape", Qt::Key_Escape, Qt::NoModifier, State::Shown, State::Shown, 0, 1 },
        { "Return, default hidden", Qt::Key_Return, Qt::NoModifier, State::Hidden, State::Shown, 0,
            0 },
        { "Return, default disabled", Qt::Key_Return, Qt::NoModifier, State::Disabled, State::Shown,
            0, 0 },
        { "keypad Enter, default hidden", Qt::Key_Enter, Qt::KeypadModifier, State::Hidden,
            State::Shown, 0, 0 },
        { "keypad Enter, default disabled", Qt::Key_Enter, Qt::KeypadModifier, State::Disabled,
            State::Shown, 0, 0 },
        { "Escape, cancel hidden", Qt::Key_Escape, Qt::NoModifier, State::Shown, State::Hidden, 0,
            0 },
        { "Escape, cancel disabled", Qt::Key_Escape, Qt::NoModifier, State::Shown, State::Disabled,
            0, 0 },
    };
    for (const Row& row : rows) {
        Form form;
        auto* layout = new QVBoxLayout(&form);
        auto* box = new QLineEdit;
        auto* ok = new QPushButton(QStringLiteral("OK"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        layout->addWidget(box);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        int okPresses = 0;
        int cancelPresses = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++okPresses; });
        QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelPresses; });
        SetDefaultButtons(&form, ok, cancel);
        form.show();
        for (auto [button, state] :
            { std::pair { ok, row.defaultButton }, std::pair { cancel, row.cancelButton } }) {
            button->setVisible(state != State::Hidden);
            button->setEnabled(state != State::Disabled);
        }
        box->setFocus();
        QTest::keyClick(box, row.key, row.modifiers);
        EXPECT_EQ(okPresses, row.defaultPresses) << row.name;
        EXPECT_EQ(cancelPresses, row.cancelPresses) << row.name;
        EXPECT_EQ(form.ownKeys, row.defaultPresses + row.cancelPresses == 0 ? 1 : 0) << row.name;
    }
}

TEST_F(Helpers, ChecksRunWhenTheBoxIsLeftOrChanged)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* onLeave = new QLineEdit;
    auto* onChange = new QLineEdit;
    layout->addWidget(onLeave);
    layout->addWidget(onChange);
    ClampOnLeave(onLeave, ClampKind::Positive);
    ClampOnChange(onChange, ClampKind::PositiveLive);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    onLeave->setFocus();
    QTest::keyClicks(onLeave, QStringLiteral("-3"));
    EXPECT_EQ(onLeave->text(), QStringLiteral("-3")); // nothing while typing
    QSignalSpy replaced(onLeave, &QLineEdit::textChanged);
    QTest::keyClick(onLeave, Qt::Key_Tab);
    EXPECT_EQ(onLeave->text(), QStringLiteral("1e-30"));
    EXPECT_EQ(replaced.count(), 1);

    QTest::keyClicks(onChange, QStringLiteral("0,001"));
    EXPECT_EQ(onChange->text(), QStringLiteral("0.001"));
    EXPECT_EQ(onChange->cursorPosition(), 5);
    QTest::keyClicks(onChange, QStringLiteral("e40"));
    EXPECT_EQ(onChange->text(), QStringLiteral("1E+30"));
}

// A box destroyed while it has the focus (the frame it lies in going with a typed text in it)
// is not checked as it loses the focus: nothing of a box half destroyed is read.
TEST_F(Helpers, ABoxDestroyedWithTheFocusIsNotCheckedAsItGoes)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* frame = new QGroupBox;
    auto* inner = new QVBoxLayout(frame);
    auto* box = new QLineEdit;
    inner->addWidget(box);
    layout->addWidget(frame);
    layout->addWidget(new QLineEdit);
    ClampOnLeave(box, ClampKind::Positive);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("-3"));
    ASSERT_TRUE(box->hasFocus());
    delete frame;
    EXPECT_NE(QApplication::focusWidget(), box);
}

TEST_F(Helpers, UnitRowColoursTheSourceBox)
{
    QLineEdit metres, kilometres;
    ConvertUnitRow({ &metres, &kilometres }, { 1, 1000 }, 2, 1);
    EXPECT_EQ(metres.text(), QStringLiteral("2000"));
    EXPECT_EQ(kilometres.text(), QStringLiteral("2"));
    EXPECT_EQ(platform::BackColor(&metres), QColor(255, 255, 192));
    EXPECT_EQ(platform::BackColor(&kilometres), QColor(128, 255, 255));
}

TEST_F(Helpers, UnitPopupsConvertTheBox)
{
    QLineEdit box(QStringLiteral("3600"));
    services.Popups->Choices = { M1_h };
    TimeUnitsPopupText(&box);
    EXPECT_EQ(box.text(), QStringLiteral("150"));
    ASSERT_EQ(services.Popups->Shown.size(), 1u);
    EXPECT_EQ(services.Popups->Shown[0][1].caption, "Hours\t-->   Days");

    box.setText(QStringLiteral("10"));
    services.Popups->Choices = { 8 };
    AttachUnitPopups(&box, UnitKind::Rate);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(box.text(), QStringLiteral("864"));

    platform::AppSession().IsEnglish = false;
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ControlModifier); // display popup: dismissed
    EXPECT_EQ(services.Popups->Shown.back()[1].caption, "Q = 36 м ^ 3 / ч");
    EXPECT_EQ(box.text(), QStringLiteral("864"));

    box.clear();
    TimeUnitsPopupText(&box); // an empty box gives no popup
    EXPECT_EQ(services.Popups->Shown.size(), 3u);

    // Table cells and a few windows: a right press shows the value in every unit.
    QLineEdit time(QStringLiteral("1.5"));
    AttachUnitPopups(&time, UnitKind::Time, UnitPopupTrigger::RightButton);
    QTest::mouseClick(&time, Qt::RightButton);
    ASSERT_EQ(services.Popups->Shown.size(), 4u);
    EXPECT_EQ(services.Popups->Shown.back()[1].caption, "t = 36 ч");
}

TEST_F(Helpers, ListSelectPopupKeepsTheCurrentItem)
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({ "a", "b", "c" });
    list.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    list.item(0)->setSelected(true);
    list.item(2)->setSelected(true);

    ListSelectPopup(&list); // dismissed
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_FALSE(list.item(1)->isSelected());
    services.Popups->Choices = { M1_invert };
    ListSelectPopup(&list);
    EXPECT_FALSE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(1)->isSelected());
    EXPECT_FALSE(list.item(2)->isSelected());
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(services.Popups->Shown[0][2].caption, "Invert");
}

TEST_F(Helpers, CurveListAndPerWellValues)
{
    QDialog dialog;
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("Lst_curve"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    Array1D<std::string> names(5), shown(5);
    for (int i = 1; i <= 5; ++i)
        names(i) = "w" + std::to_string(i);
    shown = names;
    shown(2) = "";
    shown(4) = "";
    FillCurveList(list, names, shown, 5);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("w5"));
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 5);

    // Nothing selected: only the current well.
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QLineEdit box(QStringLiteral("-3.7"));
    Array1D<uint8_t> sizes(5);
    ApplyCurveStyle(&dialog, &box, sizes);
    EXPECT_EQ(box.text(), QStringLiteral("3"));
    EXPECT_EQ(sizes.Data(), (std::vector<uint8_t> { 0, 0, 0, 3, 0, 0 }));

    // Selected items by item data; the swatch then shows the current well's colour.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    QLabel swatch;
    Array1D<int32_t> colours(5);
    colours(3) = 65280;
    services.Colors->Answers = { QColor(255, 0, 0) };
    ChooseCurveColor(&dialog, &swatch, colours);
    EXPECT_EQ(colours.Data(), (std::vector<int32_t> { 0, 255, 0, 65280, 0, 255 }));
    EXPECT_EQ(platform::BackColor(&swatch), QColor(0, 255, 0));

    // By position: the first and third positions are wells 1 and 3.
    Array1D<float> widths(5);
    box.setText(QStringLiteral("2.5"));
    ApplyCurveWidth(&dialog, &box, widths);
    EXPECT_EQ(widths.Data(), (std::vector<float> { 0, 2.5f, 0, 2.5f, 0, 0 }));
}

TEST_F(Helpers, ColourDialogCancelKeepsTheColour)
{
    QLabel swatch;
    platform::SetBackColor(&swatch, QColor(1, 2, 3));
    ChooseColor(&swatch);
    EXPECT_EQ(platform::BackColor(&swatch), QColor(1, 2, 3));
    ASSERT_EQ(services.Colors->Initial.size(), 1u);
    EXPECT_EQ(services.Colors->Initial[0], QColor(1, 2, 3));
    services.Colors->Answers = { QColor(9, 8, 7) };
    ChooseColor(&swatch);
    EXPECT_EQ(platform::BackColor(&swatch), QColor(9, 8, 7));
}

TEST_F(Helpers, HelpBookFollowsTheMainCaptionAndLanguage)
{
    MainWindowFixture main;
    ShowHelpTopic(&main.window, 2620);
    platform::AppSession().IsEnglish = false;
    ShowHelpTopic(&main.window, 1010);
    main.window.setWindowTitle(QStringLiteral("Quelmora"));
    ShowHelpTopic(&main.window, 5);
    using Topic = platform::RecordingHelp::Topic;
    EXPECT_EQ(services.Help->Topics,
        (std::vector<Topic> { { "quelmora_e", 2620 }, { "quelmora", 1010 }, { "tolvara", 5 } }))
        << "the areal model's book in the interface language";
}

TEST_F(Helpers, GridTypingAndTimeColumns)
{
    QTableWidget grid(3, 5);
    GridCellTyping typing(&grid);
    QObject::connect(&typing, &GridCellTyping::CellStored, &grid,
        [&](int, int) { UpdateTimeColumns(&grid, typing.EditText()); });
    grid.setCurrentCell(1, 2);
    QTest::keyClicks(&grid, QStringLiteral("2"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("0.08333334"));
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(grid.item(1, 3)->text(), QStringLiteral("120"));
    EXPECT_EQ(grid.item(1, 4)->text(), QStringLiteral("7200"));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.item(1, 1)->text(), QString());
    EXPECT_EQ(grid.item(1, 4)->text(), QString());

    // Entering another cell starts a new edit text that replaces the old content.
    grid.setCurrentCell(2, 4);
    QTest::keyClicks(&grid, QStringLiteral("1e40"));
    EXPECT_EQ(grid.item(2, 4)->text(), QStringLiteral("1E+30"));
    grid.setCurrentCell(2, 0);
    QTest::keyClicks(&grid, QStringLiteral("7"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid.item(2, 4)->text(), QStringLiteral("1E+30")); // column 0 is no time column

    QTableWidget small(2, 3);
    const char* cells[] = { "a", "b", "c", "d", "e", "f" };
    for (int i = 0; i < 6; ++i)
        small.setItem(i / 3, i % 3, new QTableWidgetItem(QString::fromLatin1(cells[i])));
    CopyGridToClipboard(&small, 0, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\tc\r\nd\te\tf\r\n"));
    CenterGridHeader(&small);
    EXPECT_EQ(small.item(0, 1)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignTop));
    EXPECT_EQ(small.currentColumn(), 2);
}

TEST_F(Helpers, LabelAppearanceRoundTrip)
{
    QLabel label;
    const LabelSettings settings { 1, 1, "DejaVu Sans", 8.25f, true, false, true, false, 255, 2,
        204, 16777215 };
    ApplyLabelSettings(&label, settings);
    EXPECT_EQ(LabelSettingsOf(&label), settings);

    std::string out;
    WriteFontSettings(&label, out);
    QLabel other;
    text::FreeFormatReader in(out, "font.at");
    ReadFontSettings(&other, in);
    EXPECT_EQ(other.font().pointSizeF(), 8.0);
    EXPECT_TRUE(other.font().bold());
    EXPECT_EQ(platform::ForeColor(&other), QColor(255, 0, 0));
}

TEST_F(Helpers, FontListIsAppended)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("first"));
    FillFontList(&combo);
    EXPECT_GT(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("first"));
    EXPECT_NEAR(
        PixelScale(), 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 30, 1e-6);
}

TEST_F(Helpers, AFormThatRefusesToCloseKeepsTheMainWindowDisabled)
{
    struct Stubborn final : QWidget
    {
        using QWidget::QWidget;
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    MainWindowFixture main;
    auto* form = new Stubborn(&main.window, Qt::Window);
    OpenModalForm(form);
    form->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(main.ControlsEnabled());
    form->hide(); // hidden for a while, not closed
    EXPECT_FALSE(main.ControlsEnabled());
    OpenModalForm(form);
    CloseModalForm(form);
    EXPECT_TRUE(main.ControlsEnabled());
    delete form;
}

TEST_F(Helpers, ToolWindowsStayAboveTheMainWindow)
{
    MainWindowFixture main;
    QWidget* value = new QWidget;
    value->setGeometry(40, 50, 120, 80);
    SetAlwaysOnTop(value, true);
    EXPECT_EQ(value->parentWidget(), &main.window);
    EXPECT_EQ(value->windowType(), Qt::Tool);
    // Above its owner only, not above other programs; it goes with its owner, so it has no
    // minimise or maximise button of its own.
    EXPECT_FALSE(value->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(value->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(value->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(value->size(), QSize(120, 80));
    EXPECT_EQ(value->pos(), QPoint(40, 50));

    // A window with an owner keeps it, and its own window hints; one never placed is left to
    // the window system.
    QWidget owner;
    auto* distance = new QDialog(&owner, Qt::WindowCloseButtonHint);
    SetAlwaysOnTop(distance, true);
    EXPECT_EQ(distance->parentWidget(), &owner);
    EXPECT_EQ(distance->windowType(), Qt::Tool);
    EXPECT_FALSE(distance->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(distance->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(distance->isVisible());
    EXPECT_FALSE(distance->testAttribute(Qt::WA_Moved));
}

// Keys typed quickly while a completion list shows: the toolkit hands keys already on their way
// to the list's window to that window even after an earlier one has closed the list. The second
// Escape closes the dialog, and Enter presses its default button, as when typed slowly.
TEST_F(Helpers, KeysForACompletionListAnEarlierKeyClosedReachTheWindowBelow)
{
    MainWindowFixture main;
    for (const Qt::Key second : { Qt::Key_Escape, Qt::Key_Return }) {
        SCOPED_TRACE(second);
        QDialog dialog(&main.window);
        auto* box = new QLineEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* completer
            = new QCompleter(QStringList { QStringLiteral("/tmp"), QStringLiteral("/tm2") }, box);
        box->setCompleter(completer);
        dialog.show();
        dialog.activateWindow();
        box->setFocus();
        quelmora::testing::Settle();
        QTest::keyClicks(box, QStringLiteral("/t"));
        quelmora::testing::Settle();
        ASSERT_TRUE(completer->popup()->isVisible());
        QWindow* list = completer->popup()->windowHandle();
        ASSERT_TRUE(list);
        // Both keys reach the list's window: the second one after the first has closed it.
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_FALSE(completer->popup()->isVisible());
        QTest::keyClick(list, second);
        quelmora::testing::Settle();
        EXPECT_FALSE(completer->popup()->isVisible());
        EXPECT_FALSE(dialog.isVisible()) << "the second key was lost";
        EXPECT_EQ(
            dialog.result(), second == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Not from a menu: its command may have opened a window the next key is meant for, which the
// toolkit has not made active yet. A key that reaches the window of a menu an earlier key has
// closed never reaches the window the menu was opened from (a second Escape closing the dialog,
// an Enter pressing its button).
TEST_F(Helpers, AKeyForAMenuAnEarlierKeyClosedStaysAwayFromTheWindowBelow)
{
    MainWindowFixture main;
    for (const Qt::Key second : { Qt::Key_Escape, Qt::Key_Return }) {
        SCOPED_TRACE(second);
        QDialog dialog(&main.window);
        auto* box = new QLineEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* menu = new QMenu(&dialog);
        menu->addAction(QStringLiteral("Open"));
        dialog.show();
        dialog.activateWindow();
        box->setFocus();
        quelmora::testing::Settle();
        menu->popup(box->mapToGlobal(QPoint(0, box->height())));
        quelmora::testing::Settle();
        ASSERT_TRUE(menu->isVisible());
        QWindow* list = menu->windowHandle();
        ASSERT_TRUE(list);
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
        ASSERT_EQ(QApplication::activeWindow(), &dialog);
        QTest::keyClick(list, second);
        quelmora::testing::Settle();
        EXPECT_TRUE(dialog.isVisible()) << "the key for the menu reached the dialog";
    }
}
