// The test set-up dialogs as the main window opens them: the scheme dialog, the test
// conditions, the plot choice and the numerical parameters, on an opened test.
#include "app/dialogs/dialogrules.h"
#include "app/main/f_choise.h"
#include "app/main/f_schema.h"
#include "app/main/f_solve.h"
#include "app/main/f_type.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/testfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <array>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::StartMainWindow;
using quelmora::testing::TempFolder;
using quelmora::testing::WriteFixTest;

namespace {

// The test "fix" with two recovery-period times and no drawdown missing.
void WriteFixture(const TempFolder& f)
{
    // Runs first because the files written below replace those of the same name that it left.
    WriteFixTest(f);
    f.Write("fix.oat",
        "\"Fixture\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n2\r\n\"W1\"\r\n\"W2\"\r\n3 , 2 , 20\r\n");
    // Each row is a time and one value for each of W1 and W2. The three rows here give the
    // TimeCount of 3 expected while the pumping table is in use.
    f.Write("dd_p.at", " 1  .5  .25\r\n 10  1  .5\r\n 100  1.5  .75\r\n");
    // Two rows, so a switch to the recovery table shows as TimeCount 2 instead of 3.
    f.Write("dd_r.at", " 1  .5  .25\r\n 10  .2  .1\r\n");
    f.Write("recov.at", " 100  1.5  .75\r\n");
}

// Runs a main window on two temporary folders, one standing for the program's folder and one for
// the test's files, with recorders in place of message boxes, help and popups. Tests change the
// shared session through S() and open dialogs either by the window's commands or directly with
// DialogLinks(). The window is declared last, so it is destroyed before the recorders and folders
// it may still use.
class SetupDialogsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // These are static and would carry a window position over from a test run earlier in the
        // same process.
        F_plot::PlotWindowLeft = 0;
        F_plot::PlotWindowTop = 0;
        mf = StartMainWindow(app.path(), std::string(QUELMORA_SOURCE_DIR) + "/resources/");
        WriteFixture(folder);
    }
    void TearDown() override
    {
        // The dialogs are gathered first and held by QPointer because deleting one also deletes
        // any dialog parented to it. Its pointer then turns null and the later delete does
        // nothing. They go before the main window, which is the parent of those opened here and
        // would delete them itself.
        std::vector<QPointer<QDialog>> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                dialogs.emplace_back(d);
        for (const QPointer<QDialog>& d : dialogs)
            delete d.data();
        EndMainWindow(mf);
        GuiTest::TearDown();
    }
    // Opens the fixture and requires an empty message recorder, so a test that expects exactly one
    // message afterwards counts only what its own steps caused.
    void OpenTest()
    {
        mf->Load(folder.path() + "fix.oat");
        Settle();
        ASSERT_TRUE(mf->PlotWindow());
        ASSERT_TRUE(services.Messages->Messages.empty())
            << services.Messages->Messages.front().Shown();
    }
    // Finds a descendant by its object name and gives null when there is none of that type. The
    // brackets in names such as "C_next(1)" are part of the name, not an index worked out here.
    template <typename T> T* Child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // The label that tells which mode the window is in: "Schema" while the scheme dialog is open
    // for the analysis, "Editor" while the editor is at work, and empty once the scheme dialog has
    // gone.
    QLabel* Memory() { return Child<QLabel>(mf.get(), "L_memory"); }
    // Qt emits activated only when the user picks an item, not on setCurrentIndex, so a dialog
    // listening for that signal would miss the change. Both steps together stand for a user's
    // choice.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    Session& S() { return platform::AppSession(); }

    TempFolder app;
    TempFolder folder;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

// Each dialog is closed and the events settled before the next command, because the open dialog
// disables the menu bar. The check of the menu bar at the end shows that the closings gave it
// back.
TEST_F(SetupDialogsTest, TheChooseCommandsOpenTheDialogs)
{
    OpenTest();
    mf->Item(QStringLiteral("Mch_choise(2)"))->trigger();
    auto* choise = mf->findChild<F_choise*>();
    ASSERT_TRUE(choise);
    // The number in the menu item's name picks the page: Mch_choise(2) opens the dialog on page 2.
    EXPECT_EQ(choise->Tab()->currentIndex(), 2);
    choise->close();
    Settle();
    mf->Button(6)->trigger();
    ASSERT_TRUE(mf->findChild<F_schema*>());
    EXPECT_EQ(Memory()->text().toStdString(), "Schema");
    mf->findChild<F_schema*>()->close();
    Settle();
    mf->Item(QStringLiteral("Mch_type"))->trigger();
    ASSERT_TRUE(mf->findChild<F_type*>());
    mf->findChild<F_type*>()->close();
    Settle();
    EXPECT_TRUE(mf->menuBar()->isEnabled());

    // The exchanged pair returns to list order with the captions of a new language.
    F_plot::PairsInverted = true;
    mf->ML_EngRus_Click(1);
    EXPECT_FALSE(F_plot::PairsInverted);
}

// Choices in the scheme dialog go into the session at once, before OK, so leaving it by Cancel or
// by the close box has to put back what was there on opening.
TEST_F(SetupDialogsTest, SchemeDialogCancelAndCloseBoxRestoreTheScheme)
{
    OpenTest();
    EXPECT_EQ(mf->StatusPanel(6)->text().toStdString(), "Confined aquifer: Theis solution");
    // Set before Open, so these are the values the dialog must remember. They differ from the
    // fixture's "Theis", which tells a true restore from a reload of the test's header.
    S().Analysis.SchemeKey = "Point-II-II";
    S().Analysis.BoundaryPosition = "LR";
    // The second round starts from what the first one restored, since nothing sets the scheme
    // again in between.
    for (const bool closeBox : { false, true }) {
        auto* dialog = new F_schema(mf->DialogLinks(), mf.get());
        dialog->Open();
        EXPECT_EQ(Memory()->text().toStdString(), "Schema");
        EXPECT_FALSE(mf->menuBar()->isEnabled());
        Choose(Child<QComboBox>(dialog, "Cmb_limit"), 1);
        // The session already holds the new position although OK has not been pressed.
        EXPECT_EQ(S().Analysis.BoundaryPosition, "TB");
        Choose(Child<QComboBox>(dialog, "Cmb_schema"), 2);
        Choose(Child<QComboBox>(dialog, "Cmb_kind"), 8);
        EXPECT_EQ(S().Analysis.SchemeKey, "Line-II-II-(I-I)");
        // This scheme fixes its own boundaries, so the position box that was usable a moment ago
        // is closed.
        EXPECT_FALSE(Child<QComboBox>(dialog, "Cmb_limit")->isEnabled());
        // isVisibleTo asks whether the button would show within the dialog, whatever the state of
        // the dialog on the screen.
        EXPECT_TRUE(Child<QPushButton>(dialog, "C_next(1)")->isVisibleTo(dialog));
        EXPECT_FALSE(Child<QLabel>(dialog, "Img")->pixmap().isNull());
        Child<QPushButton>(dialog, "C_help")->click();
        EXPECT_EQ(services.Help->Topics.back().Number, 23420);
        if (closeBox)
            dialog->close();
        else
            Child<QPushButton>(dialog, "C_cncl")->click();
        Settle();
        EXPECT_EQ(S().Analysis.SchemeKey, "Point-II-II") << closeBox;
        EXPECT_EQ(S().Analysis.BoundaryPosition, "LR") << closeBox;
        EXPECT_EQ(Memory()->text().toStdString(), "");
        EXPECT_TRUE(mf->menuBar()->isEnabled());
    }
}

// Space held on a picture button walks to the last (or first) picture and stops there: the steps
// beyond the end leave the picture where it is and press nothing else.
TEST_F(SetupDialogsTest, SchemePictureButtonsStopAtTheEndsUnderTheKeys)
{
    OpenTest();
    S().Analysis.SchemeKey = "Theis";
    auto* dialog = new F_schema(mf->DialogLinks(), mf.get());
    dialog->Open();
    Settle();
    // Group 9 has twelve pictures, enough to tell a walk that stops at the end from one that wraps
    // round.
    Choose(Child<QComboBox>(dialog, "Cmb_schema"), 9);
    ASSERT_EQ(S().Analysis.SchemeKey, "Multilayers");
    QLabel* number = Child<QLabel>(dialog, "L_number");
    ASSERT_EQ(number->text(), QStringLiteral("1 / 12"));
    struct Case
    {
        const char* button;
        const char* end;
    };
    for (const Case& c : { Case { "C_next(1)", "12 / 12" }, Case { "C_next(0)", "1 / 12" } }) {
        SCOPED_TRACE(c.button);
        auto* button = Child<QPushButton>(dialog, c.button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        // From 1 / 12 eleven presses reach 12 / 12, and the other two go beyond the end. The way
        // back is the same: eleven presses to 1 / 12 and two more.
        for (int i = 0; i < 13; ++i) {
            // The key goes to whatever has the focus, as on a real keyboard. Were the button
            // disabled at its end, the focus would move on and the next Space could press a
            // neighbour such as Cancel, which is why the dialog must still be visible after each
            // step.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            QTest::keyClick(focus, Qt::Key_Space);
            Settle();
            ASSERT_TRUE(dialog->isVisible()) << "step " << i + 1;
        }
        EXPECT_EQ(number->text(), QString::fromLatin1(c.end));
        EXPECT_EQ(S().Analysis.SchemeKey, "Multilayers");
        EXPECT_EQ(Memory()->text().toStdString(), "Schema");
    }
    // The keys moving on leave the button at its end disabled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(Child<QPushButton>(dialog, "C_next(0)")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "C_next(1)")->isEnabled());
    Child<QPushButton>(dialog, "C_cncl")->click();
    Settle();
    EXPECT_EQ(S().Analysis.SchemeKey, "Theis");
}

// OK is tried three ways: refused for a change to or from the slug test, refused by the boundary
// check, and accepted. A refusal leaves the dialog open, so the same dialog can go on to a valid
// choice.
TEST_F(SetupDialogsTest, SchemeDialogOkAndTheSlugTestRefusals)
{
    OpenTest();
    // Marks that an accepted scheme must clear. They stay through the refusals and become 0 and
    // empty only after the last OK.
    S().Analysis.SchemeVariant = 3;
    S().Analysis.MethodName = "Type";
    struct Case
    {
        const char* saved;
        int group;
        const char* message;
    };
    // The first case leaves a saved slug test for group 0, the second goes from Theis to group 17,
    // the slug test. Each direction has its own message.
    const Case refusals[] = {
        { "Slug test", 0, "Для замены схемы используйте редактор" },
        { "Theis", 17, "Для выбора экспресс-опробования используйте редактор" },
    };
    S().IsEnglish = false;
    for (const Case& c : refusals) {
        S().Analysis.SchemeKey = c.saved;
        auto* dialog = new F_schema(mf->DialogLinks(), mf.get());
        dialog->Open();
        Choose(Child<QComboBox>(dialog, "Cmb_schema"), c.group);
        // Cleared after the choice, so the single message counted below comes from OK alone.
        services.Messages->Messages.clear();
        Child<QPushButton>(dialog, "C_OK")->click();
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        EXPECT_EQ(services.Messages->Messages[0].Shown(), c.message);
        EXPECT_TRUE(dialog->isVisible());
        Child<QPushButton>(dialog, "C_cncl")->click();
        Settle();
    }

    // A wedge without its angle fails the boundary check: the dialog stays, nothing changes.
    S().Analysis.SchemeKey = "Theis";
    auto* dialog = new F_schema(mf->DialogLinks(), mf.get());
    dialog->Open();
    Choose(Child<QComboBox>(dialog, "Cmb_kind"), 8);
    services.Messages->Messages.clear();
    Child<QPushButton>(dialog, "C_OK")->click();
    EXPECT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    // Still the mark set at the start, so the failed check stopped before anything was reset.
    EXPECT_EQ(S().Analysis.SchemeVariant, 3);

    // The dialog that was just refused now takes group 4. Its OK stores the key, clears the
    // variant and the method, and renews the status panel, in Russian because IsEnglish is off.
    Choose(Child<QComboBox>(dialog, "Cmb_schema"), 4);
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    EXPECT_EQ(S().Analysis.SchemeKey, "Leaky");
    EXPECT_EQ(S().Analysis.SchemeVariant, 0);
    EXPECT_EQ(S().Analysis.MethodName, "");
    EXPECT_EQ(mf->StatusPanel(6)->text().toStdString(),
        "Пласт с перетеканием: постоянный напор в смежном пласте");
    EXPECT_EQ(Memory()->text().toStdString(), "");
    EXPECT_TRUE(mf->menuBar()->isEnabled());
}

// With the editor at work, the dialog takes its starting scheme from the edited file and gives the
// result to a callback instead of the session.
TEST_F(SetupDialogsTest, SchemeDialogOfTheEditorHandsTheKeyToTheEditor)
{
    OpenTest();
    // The second line is the scheme key. It differs from the loaded test's "Theis", so the list
    // standing at 17 shows that the dialog read this file. The comma within the quotes must not
    // split the title.
    folder.Write("fix.eat", "\"Edited, test\"\r\n\"Slug test\"\r\n");
    // The dialog tells its mode by this text, so it has to be set before Open.
    Memory()->setText(QStringLiteral("Editor"));
    std::vector<std::string> handed;
    int focused = 0;
    // A copy of the window's links with two callbacks replaced, so the test sees the key handed
    // over and counts how often the focus goes back.
    SetupLinks links = mf->DialogLinks();
    links.SchemEditor = [&](const std::string& key) { handed.push_back(key); };
    links.FocusEditor = [&] { ++focused; };
    auto* dialog = new F_schema(links, mf.get());
    dialog->Open();
    EXPECT_EQ(Child<QComboBox>(dialog, "Cmb_schema")->currentIndex(), 17);
    Choose(Child<QComboBox>(dialog, "Cmb_schema"), 1);
    Child<QPushButton>(dialog, "C_OK")->click();
    // Going from a slug test to another scheme is refused for an analysis but allowed here.
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(handed, std::vector<std::string> { "Point" });
    EXPECT_EQ(S().Analysis.SchemeKey, "Theis");
    EXPECT_EQ(focused, 1);
    // The dialog goes, so that the editor it held can take the keys.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Memory()->text().toStdString(), "Editor");
    dialog = new F_schema(links, mf.get());
    dialog->Open();
    Child<QPushButton>(dialog, "C_cncl")->click();
    Settle();
    // OK gave the focus back once and Cancel once more, so the editor gets the keys whichever way
    // the dialog ends.
    EXPECT_EQ(focused, 2);
    EXPECT_EQ(handed.size(), 1u) << "Cancel hands nothing";
    EXPECT_EQ(Memory()->text().toStdString(), "Editor");
}

TEST_F(SetupDialogsTest, OpeningKeepsTheTopAndBottomOfAPointSource)
{
    // A point source between a top and a bottom boundary needs no strip width: the test opens
    // for analysis with the boundaries where its header puts them.
    folder.Write("fix.oat",
        "\"Fixture\"\r\n\"Point-I-I\"\r\n1\r\n\"PW\"\r\n2\r\n\"W1\"\r\n"
        "\"W2\"\r\n3 , 2 , 20\r\n\"TB\"\r\n");
    mf->Load(folder.path() + "fix.oat");
    Settle();
    EXPECT_TRUE(services.Messages->Messages.empty()) << services.Messages->Messages[0].Shown();
    EXPECT_TRUE(mf->PlotWindow());
    EXPECT_EQ(S().Analysis.BoundaryPosition, "TB");
}

TEST_F(SetupDialogsTest, SchemeDialogWithoutResourcesShowsNoPictureAndSaysSo)
{
    // Points the resources at the temporary program folder, which holds no pictures or
    // descriptions. It must come before Open, and it needs no loaded test.
    S().Folders.ResourceFolder = app.path();
    auto* dialog = new F_schema(mf->DialogLinks(), mf.get());
    dialog->Open();
    EXPECT_TRUE(Child<QLabel>(dialog, "Img")->pixmap().isNull());
    EXPECT_EQ(Child<QTextBrowser>(dialog, "RT_info")->toPlainText().toStdString(),
        "The description is not available.");
    EXPECT_TRUE(services.Messages->Messages.empty());
    dialog->close();
    Settle();
}

// OK writes the chosen treatment as the fourth number of type.at, reads the test again with it and
// starts from the first plot.
TEST_F(SetupDialogsTest, ConditionsOkWritesTheFileReloadsAndDrawsTheFirstPlot)
{
    OpenTest();
    // A plot other than the first, so the return to "s - lg(t)" can be seen.
    S().Analysis.PlotName = "lg(s) - lg(t)";
    auto* dialog = new F_type(mf->DialogLinks(), mf.get());
    dialog->Open();
    EXPECT_FALSE(Child<QRadioButton>(dialog, "Op_nwell(1)")->isEnabled()); // one pumping well
    EXPECT_FALSE(Child<QWidget>(dialog, "Fr_delay")->isEnabled());
    Child<QRadioButton>(dialog, "Op_pump(3)")->click();
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  3 \r\n");
    EXPECT_EQ(S().Test.Treatment, 3);
    // The two rows of dd_r.at have taken the place of the three of dd_p.at.
    EXPECT_EQ(S().Test.TimeCount, 2);
    EXPECT_EQ(S().Analysis.PlotName, "s - lg(t)");
    EXPECT_EQ(Child<QLabel>(mf->PlotWindow(), "L_caption")->text().toStdString(), "s - lg(t)");
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(mf->menuBar()->isEnabled());
}

TEST_F(SetupDialogsTest, ConditionsCancelKeepsTheTreatmentOfTheLoadedTables)
{
    OpenTest();
    // Emptied after loading, so the tables in memory still come from treatment 0 while its file no
    // longer has data.
    folder.Write("dd_p.at", "");
    auto* dialog = new F_type(mf->DialogLinks(), mf.get());
    dialog->Open();
    // Opening removes the empty file, closes the choice that needs it and moves to treatment 1.
    // Closing must then bring back 0, or the session would name a treatment whose tables were
    // never loaded.
    EXPECT_FALSE(folder.Exists("dd_p.at"));
    EXPECT_FALSE(Child<QRadioButton>(dialog, "Op_pump(0)")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "Op_pump(1)")->isChecked());
    EXPECT_EQ(S().Test.Treatment, 1);
    dialog->close();
    Settle();
    EXPECT_EQ(S().Test.Treatment, 0);
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  0 \r\n");
}

TEST_F(SetupDialogsTest, ConditionsOkThatCannotReadTheTestKeepsThePreviousOne)
{
    OpenTest();
    // Two observation wells need a time and two values, so the reading itself fails, before any
    // check of the times.
    folder.Write("dd_r.at", " 1  .5\r\n"); // a short row
    auto* dialog = new F_type(mf->DialogLinks(), mf.get());
    dialog->Open();
    Child<QRadioButton>(dialog, "Op_pump(3)")->click();
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Shown().find("The test conditions were not changed"),
        std::string::npos);
    // File, treatment and tables must agree again: type.at ends in 0, and the count is 3 from the
    // pumping table rather than 1 from the short file.
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  0 \r\n");
    EXPECT_EQ(S().Test.Treatment, 0);
    EXPECT_EQ(S().Test.TimeCount, 3);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    Settle();
}

// Unlike a short row, this file can be read in full and fails only in the check that follows, when
// the new tables are already in. The previous ones have to come back.
TEST_F(SetupDialogsTest, ConditionsThatFailTheCheckGoBackToThePreviousTreatment)
{
    OpenTest();
    folder.Write("dd_r.at", " 10  .5  .25\r\n 1  .2  .1\r\n"); // recovery times going back
    auto* dialog = new F_type(mf->DialogLinks(), mf.get());
    dialog->Open();
    Child<QRadioButton>(dialog, "Op_pump(3)")->click();
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    // Compares just the 14 characters of the rule and leaves out the rest of the message.
    EXPECT_EQ(services.Messages->Messages[0].Shown().substr(0, 14), "t2 must be > t");
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  0 \r\n");
    EXPECT_EQ(S().Test.Treatment, 0);
    EXPECT_EQ(S().Test.TimeCount, 3);
    // The dialog's own choice goes back too, so pressing OK again would not repeat the failed
    // treatment.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "Op_pump(0)")->isChecked());
    EXPECT_TRUE(dialog->isVisible());
    Child<QPushButton>(dialog, "C_help")->click();
    EXPECT_EQ(services.Help->Topics.back().Number, 2300);
    dialog->close();
    Settle();
}

// Walks one open dialog through its pages. Apply keeps it open, so each step builds on the plot
// and settings left by the one before.
TEST_F(SetupDialogsTest, PlotChoiceApplyUnitsAndHelp)
{
    OpenTest();
    auto* dialog = new F_choise(mf->DialogLinks(), mf.get());
    dialog->Open();
    auto* wells = Child<QListWidget>(dialog, "Lst_well");
    ASSERT_EQ(wells->count(), 2);
    // With no well ticked Apply shows them all, hence both names are expected below. ObsNamesShown
    // counts from 1.
    for (int i = 0; i < 2; ++i)
        wells->item(i)->setCheckState(Qt::Unchecked);
    auto* kind = Child<QRadioButton>(dialog, "Op_plot(4)");
    // Makes sure the button number still stands for this plot before the test relies on it.
    ASSERT_EQ(kind->text().toStdString(), "lg(s) - lg(t)");
    kind->click();
    EXPECT_TRUE(kind->font().bold());
    Child<QPushButton>(dialog, "C_apply")->click();
    EXPECT_EQ(S().Analysis.PlotName, "lg(s) - lg(t)");
    EXPECT_EQ(S().Test.ObsNamesShown(1), "W1");
    EXPECT_EQ(S().Test.ObsNamesShown(2), "W2");
    EXPECT_EQ(Child<QLabel>(mf->PlotWindow(), "L_caption")->text().toStdString(), "lg(s) - lg(t)");

    for (const auto& [page, topic] : { std::pair { 0, 2412 }, { 1, 2414 }, { 2, 2416 } }) {
        dialog->Tab()->setCurrentIndex(page);
        Child<QPushButton>(dialog, "C_help")->click();
        ASSERT_FALSE(services.Help->Topics.empty());
        EXPECT_EQ(services.Help->Topics.back().Number, topic);
    }
    // "Fix axis" survives where the axis quantity stays: lg(t) on X, not lg(s) on Y.
    F_plot::Settings& axis = mf->PlotWindow()->PlotSettings();
    axis.FixX = axis.FixY = true;
    Child<QRadioButton>(dialog, "Op_plot(0)")->click();
    Child<QPushButton>(dialog, "C_apply")->click();
    EXPECT_EQ(axis.FixXMarker, "1");
    EXPECT_EQ(axis.FixYMarker, "");
    axis.FixX = axis.FixY = false;

    // The power: below 0.05 becomes 1 when the box is left.
    auto* degree = Child<QLineEdit>(dialog, "T_degree");
    degree->setText(QStringLiteral("0.01"));
    // Sent straight to the box, so the check does not depend on the window really being active.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(degree, &out);
    EXPECT_EQ(degree->text().toStdString(), "1");
    EXPECT_EQ(S().Analysis.TimePower, 1.0f);

    Choose(Child<QComboBox>(dialog, "Cmb_time"), 1);
    // The second time is 10 in dd_p.at and is listed as 14400, that is 10 x 1440, in the unit
    // chosen.
    EXPECT_EQ(Child<QListWidget>(dialog, "Lst_time")->item(1)->text().toStdString(), "14400");
    Child<QPushButton>(dialog, "C_cncl")->click();
    Settle();
    // The time unit stays after Cancel, unlike the scheme in its dialog.
    EXPECT_EQ(S().TimeUnitIndex, 1);
    EXPECT_TRUE(mf->menuBar()->isEnabled());
}

// The select popup of the check-box lists: what it chooses is what Apply reads, the ticks.
TEST_F(SetupDialogsTest, SelectPopupOnTheCheckBoxListsChangesTheirTicks)
{
    OpenTest();
    mf->Item(QStringLiteral("Mch_choise(1)"))->trigger();
    auto* dialog = mf->findChild<F_choise*>();
    ASSERT_TRUE(dialog);
    auto* wells = Child<QListWidget>(dialog, "Lst_well");
    ASSERT_EQ(wells->count(), 2);
    // One character a row, '1' for ticked: "10" means W1 ticked and W2 not.
    const auto ticks = [](const QListWidget* list) {
        std::string t;
        for (int i = 0; i < list->count(); ++i)
            t += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
        return t;
    };
    // Queues one answer and sends a context-menu event at the first row, in the viewport's
    // coordinates. The queue being empty afterwards proves that the popup was asked for; otherwise
    // the answer would be left for the next call.
    const auto popup = [this](QListWidget* list, int choice) {
        services.Popups->Choices = { choice };
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QContextMenuEvent press(
            QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at), Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        EXPECT_TRUE(services.Popups->Choices.empty()) << "no popup on a right click";
    };
    // Joins the names the session shows after Apply. A hidden well has an empty name, so "|W2"
    // means that W1 is hidden.
    const auto apply = [&] {
        Child<QPushButton>(dialog, "C_apply")->click();
        return S().Test.ObsNamesShown(1) + "|" + S().Test.ObsNamesShown(2);
    };
    // The user unticks W2 (Space on the current item) and takes the highlight off it (Ctrl and a
    // click), then uses the popup, which changes neither the current row nor the highlight.
    wells->setCurrentRow(1);
    QTest::keyClick(wells, Qt::Key_Space);
    ASSERT_EQ(ticks(wells), "10");
    QTest::mouseClick(wells->viewport(), Qt::LeftButton, Qt::ControlModifier,
        wells->visualItemRect(wells->item(1)).center());
    ASSERT_EQ(ticks(wells), "10");
    ASSERT_TRUE(wells->selectedItems().isEmpty());
    // The rows run in order on the same list, each from the ticks the last one left: "10" inverted
    // is "01", then all "11", then none "00", and a dismissed popup leaves "00".
    const struct
    {
        int choice;
        const char* ticks;
        const char* shown; // the wells the plot shows after Apply
    } cases[] = {
        { M1_invert, "01", "|W2" }, { M1_selectAll, "11", "W1|W2" },
        { M1_deselectAll, "00", "W1|W2" }, // none ticked shows them all
        { -1, "00", "W1|W2" }, // dismissed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        popup(wells, c.choice);
        EXPECT_EQ(ticks(wells), c.ticks);
        EXPECT_EQ(wells->currentRow(), 1);
        EXPECT_TRUE(wells->selectedItems().isEmpty());
        EXPECT_EQ(apply(), c.shown);
    }
    // The pumping wells and the times are check-box lists too.
    for (const char* name : { "Lst_pwell", "Lst_time" }) {
        SCOPED_TRACE(name);
        auto* list = Child<QListWidget>(dialog, name);
        ASSERT_GT(list->count(), 0);
        // Clearing first makes the result of the inversion the same whatever was ticked when the
        // dialog opened.
        popup(list, M1_deselectAll);
        EXPECT_EQ(ticks(list), std::string(static_cast<size_t>(list->count()), '0'));
        popup(list, M1_invert);
        EXPECT_EQ(ticks(list), std::string(static_cast<size_t>(list->count()), '1'));
    }
    Child<QPushButton>(dialog, "C_cncl")->click();
    Settle();
}

TEST_F(SetupDialogsTest, ARestoredPlotIsAppliedWithoutADialog)
{
    OpenTest();
    S().Analysis.PlotName = "lg(s) - lg(t)";
    // An empty name is how the session marks a well as hidden. LoadProjectPlot must draw the plot
    // with it still hidden, not fill the name in again.
    S().Test.ObsNamesShown(1).clear();
    F_choise::LoadProjectPlot(mf->DialogLinks());
    Settle();
    EXPECT_EQ(S().Analysis.PlotName, "lg(s) - lg(t)");
    EXPECT_EQ(S().Test.ObsNamesShown(1), "");
    EXPECT_EQ(S().Test.ObsNamesShown(2), "W2");
    EXPECT_EQ(Child<QLabel>(mf->PlotWindow(), "L_caption")->text().toStdString(), "lg(s) - lg(t)");
    EXPECT_EQ(mf->findChild<QDialog*>(QStringLiteral("F_choise")), nullptr);
    EXPECT_TRUE(mf->menuBar()->isEnabled());
}

TEST_F(SetupDialogsTest, NumericalParametersDefaultThenOk)
{
    // Under the name come two lines: the current values, then the defaults. They differ in the
    // last three items, so Default has something to change.
    app.Write("solve.opn",
        "WHI\r\n\"0\",\"-1e30\",\"100\",\"20\",\"8\"\r\n\"0\",\"-1e30\",\"200\",\"30\",\"6\"\r\n");
    auto* dialog = new F_Solve(mf.get());
    // Names the section to read, so it must be set before Open.
    dialog->SolveFunction1 = "WHI";
    dialog->Open();
    auto* box1 = Child<QLineEdit>(dialog, "T_Solve(1)");
    // The item "-1e30" marks a parameter that is not used: its box and label are empty and the box
    // is closed.
    EXPECT_FALSE(box1->isEnabled());
    EXPECT_EQ(box1->text().toStdString(), "");
    EXPECT_EQ(Child<QLabel>(dialog, "L_Solve(1)")->text().toStdString(), "");
    EXPECT_EQ(Child<QLabel>(dialog, "L_Solve(4)")->text().toStdString(), "NS (8)");
    EXPECT_FALSE(Child<QWidget>(dialog, "Fr_Solve(1)")->isEnabled());
    Child<QPushButton>(dialog, "C_Default")->click();
    EXPECT_EQ(Child<QLineEdit>(dialog, "T_Solve(2)")->text().toStdString(), "200");
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    // The current line now equals the defaults. The unused item is written back as "-1e30"
    // although its box was empty.
    EXPECT_EQ(app.Read("solve.opn"),
        "WHI\r\n\"0\",\"-1e30\",\"200\",\"30\",\"6\"\r\n\"0\",\"-1e30\",\"200\",\"30\",\"6\"\r\n");
    const auto& v = S().Solver.Values;
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 1e-9); // an empty box leaves its value
    EXPECT_EQ(v[2], 200.0);
    EXPECT_EQ(v[4], 6.0);
}

} // namespace

// "1 / n =" typed and taken by Enter: the plot is drawn with the power the box shows, as Apply
// draws it, and the plot saved in that state comes back on the same axes.
TEST_F(SetupDialogsTest, PowerTakenByEnterDrawsThePlotWithIt)
{
    OpenTest();
    // The four axis limits as one value, so two drawings can be compared exactly. The plot window
    // is asked for anew each time rather than kept.
    const auto limits = [this] {
        const plot::PlotFrame& f = mf->PlotWindow()->Frame();
        return std::array<float, 4> { f.Xmin, f.Xmax, f.Ymin, f.Ymax };
    };
    // Opens the dialog by its menu command and returns the visible one, since a closed dialog may
    // still be among the window's children. Gives null when none is shown.
    const auto open = [this] {
        mf->Item(QStringLiteral("Mch_choise(0)"))->trigger();
        Settle();
        for (auto* d : mf->findChildren<F_choise*>())
            if (d->isVisible())
                return d;
        return static_cast<F_choise*>(nullptr);
    };
    F_choise* dialog = open();
    ASSERT_TRUE(dialog);
    QRadioButton* kind = nullptr;
    // Looked up by its text, so the test does not depend on the button's number.
    for (auto* b : dialog->findChildren<QRadioButton*>())
        if (b->text() == QLatin1String("s - t ^ n"))
            kind = b;
    ASSERT_TRUE(kind);
    kind->click();
    Child<QPushButton>(dialog, "C_apply")->click();
    const auto withOne = limits();

    dialog->Tab()->setCurrentIndex(2);
    dialog->activateWindow();
    // A box gets the real keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* degree = Child<QLineEdit>(dialog, "T_degree");
    // Focus by Tab selects the whole text of a line edit, so the "2" typed next replaces the old
    // power instead of being added to it.
    degree->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(degree, QStringLiteral("2"));
    // One key does two things: it takes the typed power and accepts the dialog. The plot must be
    // drawn with the new power, not the one from before.
    QTest::keyClick(degree, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(S().Analysis.TimePower, 2.0f);
    const auto drawn = limits();
    // Without this the equalities below would also hold if the power had no effect on the axes at
    // all.
    EXPECT_NE(drawn, withOne) << "drawn with the power before";
    mf->SavePlot("power.sat");

    // The same power applied with the mouse draws the same axes.
    dialog = open();
    ASSERT_TRUE(dialog);
    Child<QPushButton>(dialog, "C_OK")->click();
    Settle();
    const auto applied = limits();
    EXPECT_EQ(drawn, applied);

    mf->LoadPlotFromList("power.sat");
    Settle();
    EXPECT_EQ(S().Analysis.TimePower, 2.0f);
    EXPECT_EQ(limits(), applied);
}
