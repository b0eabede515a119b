// The contour map dialog on a model window opened from a model folder: the model window's command
// computes the map once and afterwards only brings the dialog forward, Apply draws over the plane
// and Clear removes it, a kriging program that fails gives a message and no map, every way of
// closing the dialog enables the main window, and the boxes keep their limits.
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::OpenModelWindow;
using quelmora::testing::Settle;
using quelmora::testing::WriteModelParams;

namespace {

void Leave(QLineEdit* box)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

class ContourDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
        main.setCentralWidget(new QWidget);
        platform::SetMainWindow(&main);
        WriteModelParams(fixture.model);
    }
    void TearDown() override
    {
        if (window)
            delete window.data();
        Settle();
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }
    void UseKriging(const char* failingScript = nullptr)
    {
        const std::string program = fixture.resources.path() + amodel::KrigingProgram;
        std::filesystem::remove(program);
        if (!failingScript) {
            std::filesystem::create_symlink(OKB2D_EXECUTABLE, program);
            return;
        }
        fixture.resources.Write(amodel::KrigingProgram, std::string("#!/bin/sh\n") + failingScript);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    F_amodel* Open()
    {
        window = OpenModelWindow(fixture);
        return window;
    }
    F_aIsoln* Command()
    {
        window->findChild<QAbstractButton*>("C_isoline")->click();
        Settle();
        return window->ContourDialog();
    }
    void Wait(F_aIsoln* dialog)
    {
        QElapsedTimer t;
        t.start();
        while (dialog->Running() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
    }
    QLineEdit* Box(const char* name)
    {
        return window->ContourDialog()->findChild<QLineEdit*>(name);
    }
    QPushButton* Button(const char* name)
    {
        return window->ContourDialog()->findChild<QPushButton*>(name);
    }

    QMainWindow main;
    ModelFixture fixture;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
};

} // namespace

TEST_F(ContourDialogTest, TheCommandComputesOnceThenOnlyBringsTheDialogForward)
{
    UseKriging();
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = Command();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(MainWindowEnabled());
    Wait(dialog);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(window->ContourDrawCount(), 1);
    EXPECT_FALSE(Box("T_Min")->text().isEmpty());
    EXPECT_TRUE(Button("C_OK")->isVisible());
    EXPECT_FALSE(dialog->findChild<QProgressBar*>("PrBar")->isVisible());
    // The 2000 m x 1000 m model: 41 x 21 lattice points and the three wells.
    EXPECT_EQ(Box("T_nx")->text(), "41");
    const std::string points = fixture.app.Read("isoline.am");
    // The wells lie on lattice points: each is written once, as the well.
    EXPECT_EQ(std::count(points.begin(), points.end(), '\n'), 5 + 41 * 21);
    // The level table was filled from the range on the way.
    EXPECT_FALSE(dialog->LevelTable().front().Value.empty());
    const std::string firstGrid = fixture.app.Read("okb2d.out");

    Button("C_cncl")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(MainWindowEnabled());
    fixture.app.Write("okb2d.out", "not touched\r\n");
    EXPECT_EQ(Command(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Running());
    EXPECT_EQ(window->ContourDrawCount(), 1);
    EXPECT_EQ(fixture.app.Read("okb2d.out"), "not touched\r\n");
    EXPECT_FALSE(firstGrid.empty());

    // Leaving an empty minimum gives "0", a range like any other: still nothing recomputed.
    Box("T_Min")->clear();
    Leave(Box("T_Min"));
    EXPECT_EQ(Box("T_Min")->text(), "0");
    window->Redraw_from();
    EXPECT_EQ(Box("T_Min")->text(), "0");

    // A new view of the plane asks for a new map.
    window->X12_Y12_fromScale(0, 0, 1000, 500);
    EXPECT_TRUE(Box("T_Min")->text().isEmpty());
    UseKriging();
    Command();
    Wait(dialog);
    EXPECT_EQ(window->ContourDrawCount(), 2);
    EXPECT_NE(fixture.app.Read("okb2d.out"), "not touched\r\n");
    // The grid follows the new window; the counts are those of the model's proportions again.
    EXPECT_NE(fixture.app.Read("okb2d.par").find("\r\n 101   0  10\r\n 51   0  10\r\n"),
        std::string::npos);
}

// Font... and OK with nothing changed in the desktop's own font dialog leave the label font file
// as it was: a family alias, bold and italic alike. The file's reader rounds the size, so a
// fraction comes back whole.
TEST_F(ContourDialogTest, LabelFontUnchangedInTheFontDialogStaysInItsFile)
{
    UseKriging();
    ASSERT_TRUE(Open());
    platform::Services().Fonts = platform::DesktopServices().Fonts;
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible() && dialog->inherits("QFontDialog"))
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    struct Case
    {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "\"Sans Serif\"\r\n12\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n255\r\n",
            "\"Sans Serif\"\r\n12\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n255\r\n" },
        { "\"Sans Serif\"\r\n8.25\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n",
            "\"Sans Serif\"\r\n8\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n" },
    };
    for (const Case& c : cases) {
        fixture.model.Write("fontl.am", c.before);
        F_aIsoln* dialog = Command();
        ASSERT_TRUE(dialog);
        Wait(dialog);
        enter.start(20);
        Button("C_font")->click();
        enter.stop();
        EXPECT_EQ(fixture.model.Read("fontl.am"), c.after);
        Button("C_cncl")->click();
    }
}

// Closed by a click on Cancel and brought back by the command, the dialog starts in a box of its
// tab, not on the Cancel the click left the keys on (Space would close it again).
TEST_F(ContourDialogTest, BroughtBackAfterCancelItStartsInABox)
{
    GiveEveryWindowItsOpeningFocus();
    UseKriging();
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = Command();
    ASSERT_TRUE(dialog);
    Wait(dialog);
    QTest::mouseClick(Button("C_cncl"), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(dialog->isVisible());
    ASSERT_EQ(dialog->focusWidget(), Button("C_cncl"));
    EXPECT_EQ(Command(), dialog);
    QWidget* focus = dialog->focusWidget();
    EXPECT_TRUE(qobject_cast<QLineEdit*>(focus))
        << "the keys are on " << (focus ? focus->objectName().toStdString() : "nothing");
}

// Escape presses Cancel from any control the keys may be on: the dialog hides, keeps its
// settings and gives the main window back.
TEST_F(ContourDialogTest, EscapePressesCancelFromEveryControl)
{
    UseKriging();
    ASSERT_TRUE(Open());
    const struct
    {
        int tab;
        const char* control;
    } cases[] = { { 0, "T_number" }, { 1, "T_Min" }, { 1, "C_help" }, { 2, "T_nx" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        F_aIsoln* dialog = Command();
        ASSERT_TRUE(dialog);
        Wait(dialog);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_FALSE(MainWindowEnabled());
        dialog->findChild<QTabWidget*>("SSTab")->setCurrentIndex(c.tab);
        QWidget* control = dialog->findChild<QWidget*>(c.control);
        ASSERT_TRUE(control);
        control->setFocus();
        const QString min = Box("T_Min")->text();
        QTest::keyClick(control, Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(MainWindowEnabled());
        EXPECT_EQ(Box("T_Min")->text(), min);
    }
}

TEST_F(ContourDialogTest, ApplyDrawsOverThePlaneAndClearRemovesTheMap)
{
    UseKriging();
    ASSERT_TRUE(Open());
    const QImage clean = window->Plane()->Image();
    F_aIsoln* dialog = Command();
    Wait(dialog);
    ASSERT_EQ(window->ContourDrawCount(), 1);
    const QImage map = window->Plane()->Image();
    EXPECT_NE(map, clean);
    Button("C_apply")->click();
    Button("C_apply")->click();
    EXPECT_EQ(window->ContourDrawCount(), 3);
    EXPECT_EQ(fixture.model.Read("isoln.am"), " 8388608  8388608 \r\n 0 \r\n2 100 2 10\r\n");
    Button("C_clear")->click();
    EXPECT_EQ(window->Plane()->Image(), clean);
    // Tab 2 takes OK and Apply away; Interpolation recomputes and shows tab 1.
    auto* tab = dialog->findChild<QTabWidget*>("SSTab");
    tab->setCurrentIndex(2);
    EXPECT_FALSE(Button("C_apply")->isEnabled());
    Button("C_newcalc")->click();
    EXPECT_EQ(tab->currentIndex(), 1);
    EXPECT_TRUE(Button("C_OK")->isEnabled());
    Wait(dialog);
    EXPECT_FALSE(Box("T_Min")->text().isEmpty());
    EXPECT_EQ(window->ContourDrawCount(), 3); // Calculate values draws nothing
    // New model dimensions: the range must be computed again, tab 0 comes forward.
    window->ChangeDimModel();
    EXPECT_TRUE(Box("T_Min")->text().isEmpty());
    EXPECT_EQ(tab->currentIndex(), 0);
}

TEST_F(ContourDialogTest, AFailingKrigingProgramGivesTheMessageAndNoMap)
{
    struct Case
    {
        const char* name;
        const char* script;
    } cases[] = {
        { "status 1", "exit 1\n" },
        { "no grid", "exit 0\n" },
        { "short grid", "printf 'a\\r\\nb\\r\\nc\\r\\nd\\r\\n1 0\\r\\n' > okb2d.out\n" },
    };
    for (const Case& c : cases) {
        UseKriging(c.script);
        if (!window) {
            ASSERT_TRUE(Open());
        }
        // A grid of an earlier run is never drawn as the new map.
        fixture.app.Write("okb2d.out", "a\r\nb\r\nc\r\nd\r\n" + std::string(51 * 51, '\n'));
        services.Messages->Messages.clear();
        F_aIsoln* dialog = Command();
        Wait(dialog);
        ASSERT_EQ(services.Messages->Messages.size(), 1u) << c.name;
        EXPECT_FALSE(services.Messages->Messages[0].Text.English.empty());
        EXPECT_FALSE(services.Messages->Messages[0].Text.Russian.empty());
        EXPECT_EQ(window->ContourDrawCount(), 0) << c.name;
        EXPECT_TRUE(Box("T_Min")->text().isEmpty()) << c.name;
        EXPECT_TRUE(Button("C_OK")->isVisible());
    }
}

TEST_F(ContourDialogTest, EveryWayOfClosingEnablesTheMainWindow)
{
    UseKriging("exec sleep 30\n");
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = Command();
    EXPECT_TRUE(dialog->Running());
    // The progress bar stands in for the buttons while the run goes on; Esc stops the run.
    EXPECT_TRUE(dialog->findChild<QProgressBar*>("PrBar")->isVisible());
    EXPECT_FALSE(Button("C_OK")->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    Wait(dialog);
    EXPECT_TRUE(Button("C_OK")->isVisible());
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(Box("T_Min")->text().isEmpty());
    dialog = Command();
    EXPECT_TRUE(dialog->Running());
    // The title bar while the lattice or the kriging runs: the run stops, the dialog hides.
    dialog->close();
    EXPECT_FALSE(dialog->Running());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(window->ContourDrawCount(), 0);
    dialog->show();
    Settle();
    EXPECT_FALSE(MainWindowEnabled());
    Button("C_OK")->click();
    EXPECT_TRUE(MainWindowEnabled());
    dialog->show();
    Settle();
    // Closing the model window takes the dialog with it.
    delete window.data();
    Settle();
    EXPECT_TRUE(MainWindowEnabled());
}

// A count typed with a decimal point keeps the point until the digit after it, which is then
// cut: "12.5" gives 12, typed at once or key by key with the dialog's handling in between.
TEST_F(ContourDialogTest, ACountTypedWithAFractionIsCutToItsWholePart)
{
    UseKriging("exit 1\n");
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = F_aIsoln::Open(window);
    dialog->findChild<QTabWidget*>("SSTab")->setCurrentIndex(2);
    Settle();
    struct Case
    {
        const char* box;
        const char* typed;
        const char* shown;
        const char* interval; // nullptr: a grid count, without an interval box
        const char* intervalText; // 2000 m x 1000 m: length / (count - 1)
    };
    const Case cases[] = {
        { "T_nx", "12.5", "12", "T_dx", "181.8182" },
        { "T_nx", "7.5", "7", "T_dx", "333.3333" },
        { "T_ny", "12.5", "12", "T_dy", "90.90909" },
        { "T_nxG", "12.5", "12", nullptr, nullptr },
        { "T_nyG", "7,5", "7", nullptr, nullptr },
    };
    for (const Case& c : cases)
        for (const bool slowly : { false, true }) {
            SCOPED_TRACE(std::string(c.box) + " " + c.typed + (slowly ? " key by key" : ""));
            QLineEdit* box = Box(c.box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            if (slowly) {
                for (const QChar ch : QString::fromLatin1(c.typed)) {
                    QTest::keyClicks(box, QString(ch));
                    Settle();
                }
            } else {
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
            }
            EXPECT_EQ(box->text().toStdString(), c.shown);
            if (c.interval) {
                EXPECT_EQ(Box(c.interval)->text().toStdString(), c.intervalText);
            }
        }
    // The point stays while the number is whole.
    QTest::keyClick(Box("T_nx"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Box("T_nx"), QStringLiteral("12."));
    EXPECT_EQ(Box("T_nx")->text().toStdString(), "12.");
    EXPECT_EQ(Box("T_dx")->text().toStdString(), "181.8182");
}

// "Enter lines" lies on the "Values" page and brings the table's page forward: the keys it had go
// on to the count above the table with its text selected, so that a count typed at once replaces
// the one just made instead of joining it ("9", not "49"), after a click as after Space.
TEST_F(ContourDialogTest, EnterLinesHandsTheKeysToTheCountSelected)
{
    UseKriging("exit 1\n");
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = F_aIsoln::Open(window);
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab");
    for (const bool bySpace : { false, true }) {
        SCOPED_TRACE(bySpace ? "Space on the button" : "a click on the button");
        tabs->setCurrentIndex(1);
        Box("T_Min")->setText("0");
        Box("T_Max")->setText("3");
        Box("T_interval")->setText("1");
        QApplication::setActiveWindow(dialog);
        Settle();
        QPushButton* enterLines = Button("C_EnterClass");
        if (bySpace) {
            enterLines->setFocus(Qt::TabFocusReason);
            QTest::keyClick(enterLines, Qt::Key_Space);
        } else {
            QTest::mouseClick(enterLines, Qt::LeftButton);
        }
        Settle();
        ASSERT_EQ(tabs->currentIndex(), 0);
        ASSERT_EQ(Box("T_number")->text().toStdString(), "4");
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, Box("T_number"))
            << "the keys are on " << (focus ? focus->objectName().toStdString() : "nothing");
        QTest::keyClick(focus, Qt::Key_9);
        EXPECT_EQ(Box("T_number")->text().toStdString(), "9");
    }
    dialog->hide();
}

TEST_F(ContourDialogTest, TheBoxesAndTheLevelTableKeepTheirLimits)
{
    UseKriging("exit 1\n");
    ASSERT_TRUE(Open());
    F_aIsoln* dialog = F_aIsoln::Open(window);
    EXPECT_EQ(Box("T_xx")->text(), "2000");
    EXPECT_EQ(Box("T_dx")->text(), "50");
    Box("T_nx")->setText("0");
    EXPECT_EQ(Box("T_nx")->text(), "1");
    EXPECT_EQ(Box("T_dx")->text(), "");
    Leave(Box("T_nx"));
    EXPECT_EQ(Box("T_nx")->text(), "2");
    EXPECT_EQ(Box("T_dx")->text(), "2000");
    Box("T_nxG")->setText("300");
    EXPECT_EQ(Box("T_nxG")->text(), "150");
    const std::pair<const char*, const char*> leaving[][2] = {
        { { "T_Indent", "60" }, { "T_Indent", "1" } },
        { { "T_Digit", "9" }, { "T_Digit", "7" } },
        { { "T_Skip", "-3.7" }, { "T_Skip", "3" } },
        { { "T_Lw", "0" }, { "T_Lw", "1" } },
    };
    for (const auto& c : leaving) {
        Box(c[0].first)->setText(c[0].second);
        Leave(Box(c[0].first));
        EXPECT_EQ(Box(c[1].first)->text(), c[1].second) << c[0].first;
    }

    // Enter lines from a typed range, then Insert, Delete and the cells.
    Box("T_Min")->setText("0");
    Box("T_Max")->setText("3");
    Box("T_interval")->setText("1");
    Box("T_Lw")->setText("2");
    Button("C_EnterClass")->click();
    EXPECT_EQ(Box("T_number")->text(), "4");
    auto* grid = dialog->findChild<QTableWidget*>("MSFGrid");
    ASSERT_EQ(grid->rowCount(), 5);
    // Shift on a colour button takes the other button's colour.
    services.Colors->Answers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(dialog->findChild<QPushButton*>("C_color(1)"), Qt::LeftButton);
    QTest::mouseClick(
        dialog->findChild<QPushButton*>("C_color(0)"), Qt::LeftButton, Qt::ShiftModifier);
    Box("T_interval")->setText("3");
    Button("C_EnterClass")->click();
    Box("T_interval")->setText("1");
    EXPECT_EQ(dialog->LevelTable().front().Colour, 255);
    Button("C_EnterClass")->click();
    EXPECT_EQ(grid->item(2, 1)->text(), "1");
    grid->setCurrentCell(3, 1);
    Button("C_Line_insert")->click();
    EXPECT_EQ(Box("T_number")->text(), "5");
    EXPECT_EQ(grid->item(3, 1)->text(), "1.5");
    grid->setCurrentCell(3, 3);
    QTest::keyClicks(grid, "150");
    EXPECT_EQ(grid->item(3, 3)->text(), "99");
    grid->setCurrentCell(3, 1);
    QTest::keyClicks(grid, "7.25");
    EXPECT_EQ(grid->item(3, 1)->text(), "7.25");
    services.Colors->Answers.push_back(QColor(0, 0, 0));
    emit grid->cellDoubleClicked(3, 4);
    EXPECT_EQ(dialog->LevelTable()[2].Colour, 1);
    emit grid->cellDoubleClicked(3, 2);
    EXPECT_EQ(grid->item(3, 2)->text(), "X");
    Box("T_number")->setText("7");
    Leave(Box("T_number"));
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->item(7, 1)->text(), grid->item(5, 1)->text());
    for (int k = 0; k < 6; ++k)
        Button("C_Line_del")->click();
    EXPECT_EQ(Box("T_number")->text(), "1");
    EXPECT_EQ(grid->rowCount(), 2);
    dialog->hide();
}
