/*
 * Drives the automatic matching dialog through its widgets, from loading the settings to the end
 * of a search. Start checks the boxes and opens a log window, where the search runs trial by trial
 * from the event loop, so the tests must let events run before they look for progress. A finished
 * pass waits there for Continue or End, and its result goes to the shared session and the History
 * tab. The fixture owns the session, the temporary folder and the recorded messages, and these
 * must outlive the dialog that uses them.
 */
#include "app/analysis/f_auto.h"
#include "app/analysis/f_screen.h"
#include "app/platform/recorders.h"
#include "tests/app/analysis/searchfixture.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::SearchSession;
using quelmora::testing::TempFolder;

namespace {

// Polls about once a millisecond and runs the event loop between polls, which is what lets queued
// trials and deferred deletions happen. A plain sleep would leave the search standing still.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000)
{
    for (int waited = 0; waited < milliseconds; ++waited) {
        if (done())
            return true;
        QTest::qWait(1);
    }
    // The last wait may have brought the condition about, so it is checked once more before giving
    // up.
    return done();
}

class AutoDialogTest : public GuiTest
{
protected:
    AutoDialogTest()
        : session(SearchSession(1, 3, 40))
    {
        // The settings file "mls.at" is read and written here, so each test starts without one
        // unless it writes its own.
        session.Folders.TestFolder = folder.path();
    }
    // Deletes the dialog in the body, before the members go, because it still refers to the
    // session. The pointer is already null when the dialog deleted itself on closing.
    ~AutoDialogTest() override
    {
        if (dialog)
            delete dialog.data();
    }

    // Replaces the pointer without deleting what it held, so a test that opens a second dialog
    // must delete the first one itself. Messages about the settings file come from Load and are
    // therefore recorded by the time this returns.
    F_auto* Open()
    {
        dialog = new F_auto(session);
        dialog->Load();
        return dialog;
    }
    template <typename T> T* Child(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(name); }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
    QPushButton* ScreenButton(const char* name) const
    {
        return dialog->Screen()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QStringList History() const
    {
        return Child<QPlainTextEdit>("T_history")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
    // Sends the focus-out event straight to the box, so its check runs without depending on which
    // window is active.
    static void Leave(QLineEdit* box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    // Continue is enabled only while a finished pass waits for an answer. A run that fails takes
    // its window away, so this then times out and returns false.
    bool WaitForResult() const
    {
        return WaitFor(
            [this] { return dialog->Screen() && ScreenButton("C_continue")->isEnabled(); });
    }
    bool WaitForScreenGone() const
    {
        return WaitFor([this] { return !dialog->Screen(); });
    }

    TempFolder folder;
    Session session;
    platform::RecordingServices services;
    // Becomes null by itself when the dialog is deleted, which is how the tests see that closing
    // it also destroyed it.
    QPointer<F_auto> dialog;
};

} // namespace

TEST_F(AutoDialogTest, DefaultsWithoutSettingsFileAndWrittenOnClose)
{
    Open();
    EXPECT_EQ(Box("T_start")->text(), "10000");
    EXPECT_EQ(Box("T_step")->text(), "10000");
    EXPECT_EQ(Box("T_divstep")->text(), "10");
    EXPECT_FALSE(Child<QGroupBox>("Fr_forpar")->isVisibleTo(dialog));
    Button("C_help")->click();
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 2542);
    Button("C_close")->click();
    // The dialog is deleted later, from the event loop, not inside the click.
    EXPECT_TRUE(WaitFor([this] { return dialog.isNull(); }));
    EXPECT_EQ(folder.Read("mls.at"), "10000,10000,10\r\n");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(AutoDialogTest, MalformedSettingsFileIsReportedAndDefaultsShown)
{
    // One bad field discards the whole line: the start shown below is the default 10000, not the
    // readable 500.
    folder.Write("mls.at", "500,x,3\r\n");
    Open();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const std::string shown = services.Messages->Messages[0].Shown();
    EXPECT_NE(shown.find("mls.at"), std::string::npos) << shown;
    EXPECT_NE(shown.find('1'), std::string::npos) << shown;
    EXPECT_EQ(Box("T_start")->text(), "10000");
    EXPECT_EQ(Box("T_divstep")->text(), "10");
}

TEST_F(AutoDialogTest, LeakageFactorBoxForLeakyOnly)
{
    session.Analysis.SchemeKey = "Leaky";
    session.Params.LeakageFactor = 0.0f;
    Open();
    EXPECT_TRUE(Child<QGroupBox>("Fr_forpar")->isVisibleTo(dialog));
    EXPECT_EQ(Box("T_forpar")->text(), "0");
    // Without a leakage factor Start does nothing and says nothing.
    Button("C_start")->click();
    QTest::qWait(5);
    EXPECT_EQ(dialog->Screen(), nullptr);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(dialog->isEnabled());
}

// A leakage factor typed and started with Enter is the one the search uses (and is saved, as
// leaving the box saves it), whatever the box held before.
TEST_F(AutoDialogTest, EnterStartsWithTheLeakageFactorJustTyped)
{
    TempFolder app;
    session.Folders.AppFolder = app.path();
    session.Analysis.SchemeKey = "Leaky";
    for (const float before : { 0.0f, 50.0f }) {
        SCOPED_TRACE(before);
        session.Params.LeakageFactor = before;
        Open();
        QLineEdit* box = Box("T_forpar");
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("150"));
        QTest::keyPress(box, Qt::Key_Return); // the default button; the box keeps the focus
        EXPECT_NE(dialog->Screen(), nullptr);
        EXPECT_EQ(session.Params.LeakageFactor, 150.0f);
        EXPECT_TRUE(app.Exists("param.at"));
        // The next round's Open would lose this dialog, and a file left behind would make its
        // check for "param.at" pass without a save.
        delete dialog.data();
        std::remove((app.path() + "param.at").c_str());
    }
}

// The leakage factor typed is saved once: a later Start, with the box untouched since, does not
// write "param.at" again.
TEST_F(AutoDialogTest, StartSavesTheLeakageFactorOnlyWhenTypedSince)
{
    TempFolder app;
    session.Folders.AppFolder = app.path();
    session.Analysis.SchemeKey = "Leaky";
    session.Params.LeakageFactor = 50.0f;
    Open();
    QLineEdit* box = Box("T_forpar");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("150"));
    QTest::keyPress(box, Qt::Key_Return); // Start, by the default button
    ASSERT_NE(dialog->Screen(), nullptr);
    EXPECT_TRUE(app.Exists("param.at"));
    // The run ends by its own failure or by End.
    ASSERT_TRUE(
        WaitFor([this] { return !dialog->Screen() || ScreenButton("C_continue")->isEnabled(); }));
    // If the run failed, its window is already gone and there is no End button to click.
    if (dialog->Screen())
        QTest::mouseClick(ScreenButton("C_end"), Qt::LeftButton);
    ASSERT_TRUE(WaitForScreenGone());
    services.Messages->Messages.clear();
    std::remove((app.path() + "param.at").c_str());

    QTest::mouseClick(Button("C_start"), Qt::LeftButton);
    EXPECT_NE(dialog->Screen(), nullptr);
    EXPECT_EQ(session.Params.LeakageFactor, 150.0f);
    EXPECT_FALSE(app.Exists("param.at"));
}

TEST_F(AutoDialogTest, LeavingABoxChecksIt)
{
    Open();
    // A divisor must be above 1, so 0.5 and 1 both become 2. A decimal comma turns into a point,
    // text that is no number ends at the smallest step, and a valid "4e3" stays as typed although
    // the setting holds 4000. The divisor rows run in order, so 2.5 is the value left for the
    // checks after the loop.
    const struct
    {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        { "T_divstep", "0.5", "2" },
        { "T_divstep", "1", "2" },
        { "T_divstep", "2,5", "2.5" },
        { "T_step", "abc", "1e-30" },
        { "T_start", "4e3", "4e3" },
    };
    for (const auto& c : cases) {
        QLineEdit* box = Box(c.box);
        box->setText(QString::fromLatin1(c.typed));
        Leave(box);
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.box << " " << c.typed;
    }
    EXPECT_EQ(dialog->Settings().StepDivisor, 2.5f);
    EXPECT_EQ(dialog->Settings().StepValue, 1e-30f);
    EXPECT_EQ(dialog->Settings().StartValue, 4000.0f);
}

// A value typed and started with Enter is checked as leaving its box would.
TEST_F(AutoDialogTest, StartChecksTheBoxesFirst)
{
    Open();
    Box("T_divstep")->setText(QStringLiteral("0.5"));
    Box("T_step")->setText(QStringLiteral("-20000"));
    // click() does not move the focus, so no box is left and the checks must come from Start
    // itself.
    Button("C_start")->click();
    EXPECT_EQ(Box("T_divstep")->text(), "2");
    EXPECT_EQ(dialog->Settings().StepDivisor, 2.0f);
    EXPECT_GT(dialog->Settings().StepValue, 0.0f);
}

TEST_F(AutoDialogTest, RunContinueEndAndHistory)
{
    Open();
    Button("C_start")->click();
    ASSERT_NE(dialog->Screen(), nullptr);
    EXPECT_FALSE(dialog->isEnabled());
    ASSERT_TRUE(WaitForResult());
    const QStringList& lines = dialog->Screen()->PrintedLines();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("         a = 10000 m^2/day ")))
        << lines[0].toStdString();
    // The columns count from 0: "f =" begins at 39 and "da =" at 69, with blanks filling the gaps.
    EXPECT_EQ(lines[0].mid(39, 3), "f =");
    EXPECT_EQ(lines[0].mid(69), "da = 10000");
    ASSERT_EQ(History().size(), 1);
    EXPECT_TRUE(History()[0].startsWith("a =  ")) << History()[0].toStdString();
    EXPECT_TRUE(History()[0].contains(";   T =  ")) << History()[0].toStdString();
    EXPECT_TRUE(ScreenButton("C_end")->isEnabled());

    ScreenButton("C_continue")->click();
    // The button goes off within the click, so the wait that follows cannot be satisfied by the
    // first pass's result.
    EXPECT_FALSE(ScreenButton("C_continue")->isEnabled());
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(History().size(), 2);
    EXPECT_LT(std::fabs(session.Params.Diffusivity / quelmora::testing::TrueA - 1.0f), 1e-2f);

    ScreenButton("C_end")->click();
    EXPECT_TRUE(WaitForScreenGone());
    EXPECT_TRUE(dialog->isEnabled());

    // Each Start empties the History tab.
    Button("C_start")->click();
    // Looked at before the event loop runs again, so the new run cannot have added its first line
    // yet.
    EXPECT_TRUE(History().isEmpty());
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(History().size(), 1);
    // Closing the dialog (from its title bar: its buttons are off while the run waits) unloads
    // the log window too.
    const QPointer<F_screen> screen = dialog->Screen();
    dialog->close();
    EXPECT_TRUE(WaitFor([&] { return dialog.isNull() && screen.isNull(); }));
}

TEST_F(AutoDialogTest, EndDuringAPassClosesAtTheNextTrial)
{
    Open();
    // From 1 in steps of 1 the scan needs a great many trials to reach the optimum, so the pass is
    // still running when End is clicked.
    Box("T_start")->setText(QStringLiteral("1"));
    Box("T_step")->setText(QStringLiteral("1"));
    Button("C_start")->click();
    ASSERT_TRUE(WaitFor([this] { return dialog->Screen()->PrintedLines().size() > 3; }));
    ScreenButton("C_end")->click();
    EXPECT_TRUE(dialog->isEnabled()); // at once, by the button
    EXPECT_TRUE(WaitForScreenGone());
    // Only a finished pass writes to the session, so the initial value of 1 is still there.
    EXPECT_EQ(session.Params.Transmissivity, 1.0f);
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(AutoDialogTest, FailedRunShowsTheMessageAndCloses)
{
    // No search model exists for this key, so the run fails before its first trial. The dialog is
    // in Russian, yet the recorded message carries both languages and can be checked in each.
    session.Analysis.SchemeKey = "Unconf";
    session.IsEnglish = false;
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Автоматический подбор");
    Button("C_start")->click();
    EXPECT_TRUE(WaitForScreenGone());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& m = services.Messages->Messages[0];
    EXPECT_EQ(m.Text.Text(true), "Try to change parameters of mathing");
    EXPECT_EQ(m.Text.Text(false), "Измените параметры подбора");
    EXPECT_EQ(m.Title.Text(true), "Error");
    EXPECT_EQ(m.Icon, platform::MessageIcon::Error);
    EXPECT_TRUE(dialog->isEnabled());
}

// Closing the log window, or the dialog that started it, ends the search at once: the trial
// already queued for the window (which is only deleted later) touches neither the session nor
// the dialog any more.
TEST_F(AutoDialogTest, ClosingEndsTheSearchBeforeTheWindowIsDeleted)
{
    for (const bool closeDialog : { false, true }) {
        SCOPED_TRACE(closeDialog ? "dialog closed" : "log window closed");
        Open();
        Box("T_start")->setText(QStringLiteral("1"));
        Box("T_step")->setText(QStringLiteral("1"));
        Button("C_start")->click();
        ASSERT_TRUE(WaitFor([this] { return dialog->Screen()->PrintedLines().size() > 3; }));
        const QPointer<F_screen> screen = dialog->Screen();
        if (closeDialog)
            delete dialog.data();
        else
            screen->close();
        ASSERT_FALSE(screen.isNull());
        const qsizetype printed = screen->PrintedLines().size();
        // Delivers only the queued calls, which include the next trial, and leaves the deferred
        // deletion pending. Running the whole event loop here could destroy the window before its
        // line count is compared.
        QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
        ASSERT_FALSE(screen.isNull());
        EXPECT_EQ(screen->PrintedLines().size(), printed);
        EXPECT_FALSE(screen->Waiting());
        if (!closeDialog) {
            EXPECT_TRUE(dialog->isEnabled());
        }
        EXPECT_TRUE(WaitFor([&] { return screen.isNull(); }));
        // The dialog is still alive only in the round that closed the log window, and it must go
        // before the next Open.
        if (dialog)
            delete dialog.data();
    }
    EXPECT_TRUE(services.Messages->Messages.empty());
}
