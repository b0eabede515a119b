// The engineering tool windows on the offscreen platform: conversion on typing, the reset of the
// converters' lists on every activation, the function calculator's boxes and its Degree option,
// the parameter calculator's initial values and typed results, the reference tables and their
// picture, captions in both languages, and F1 on the tab strips.

#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/tools/f_dim.h"
#include "app/tools/f_func.h"
#include "app/tools/f_param.h"
#include "app/tools/f_parref.h"
#include "app/tools/toolwindows.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace quelmora;
using namespace quelmora::tools;
using quelmora::testing::DocumentAreaTest;
using quelmora::testing::TempFolder;

namespace {

// Drives real tool windows through their child widgets and compares the text their boxes show. A
// test first writes the resource files it needs, then opens a window through `windows`, finds
// controls by object name and types or clicks. The session flags for language and angle unit are
// shared by the program, so a test that changes the language of an open window must activate that
// window again before the new captions can be checked. Help requests land in a recorder that the
// tests read back.
class ToolWindowsTest : public DocumentAreaTest<ToolWindows>
{
protected:
    ToolWindowsTest()
        : DocumentAreaTest({ 1400, 1000 })
    { }
    // The folders of the parameter tables the tools read.
    void PrepareSession(Session&) override
    {
        // The folders must exist before WriteResource is used: an ofstream creates no folders, and
        // a failed open would go unnoticed here. Names are appended directly, so the path has to
        // end with a slash.
        std::filesystem::create_directories(resources.path() + "PARAM");
        std::filesystem::create_directories(resources.path() + "parref");
    }

    // Finds a line edit by object name anywhere below the form. A wrong name is reported through
    // EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
    // value; null is then still returned.
    static QLineEdit* Box(QWidget* form, const QString& name)
    {
        auto* box = form->findChild<QLineEdit*>(name);
        EXPECT_TRUE(box) << name.toStdString();
        return box;
    }
    static QString Text(QWidget* form, const QString& name) { return Box(form, name)->text(); }
    // Types into the box as a user does: focused, its text replaced keystroke by keystroke.
    static void Type(QWidget* form, const QString& name, const QString& keys)
    {
        QLineEdit* box = Box(form, name);
        box->setFocus();
        box->selectAll();
        // Clearing first means the form also sees an empty box. After that its change handlers run
        // once per key, so "5E+25" passes through "5" and "5E+2" (500) before the full number
        // arrives, and the form may rewrite the text between keys.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
    }
    void WriteResource(const std::string& name, const std::string& text)
    {
        std::ofstream(resources.path() + name, std::ios::binary) << text;
    }
    // Another window of the program takes the focus, then the tool gets it back.
    void ActivateAgain(QWidget* form)
    {
        // The area wraps the label in a subwindow of its own. The tool is made active again before
        // that subwindow closes, so the activation comes from the explicit call and not from the
        // area's choice of a successor.
        auto* other = mdi->addSubWindow(new QLabel(QStringLiteral("other")));
        other->show();
        mdi->setActiveSubWindow(other);
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        other->close();
    }
};

TEST_F(ToolWindowsTest, FirstConverterConvertsOnTypingAndResetsItsListsOnActivation)
{
    F_dim* form = windows->ShowUnits();
    // Every converter shows 1 of its first unit.
    EXPECT_EQ(Text(form, "T_k(1)"), "0.04166667");
    // Results carry seven significant digits: 1/24 shows as 0.04166667 above, and the feet in a
    // metre as 3.28084.
    EXPECT_EQ(Text(form, "T_k(12)"), "3.28084");
    EXPECT_EQ(Box(form, "T_k(0)")->palette().color(QPalette::Base), QColor(128, 255, 255));
    EXPECT_EQ(Box(form, "T_k(1)")->palette().color(QPalette::Base), QColor(255, 255, 192));

    auto* pressure = form->findChild<QComboBox*>("Cmb_Press");
    // The start value stays 1 but now means one atmosphere, which is 101325 Pa, 14.69595 psi and
    // 760 mm of mercury.
    pressure->setCurrentIndex(1);
    EXPECT_EQ(Text(form, "T_P(0)"), "101325");
    EXPECT_EQ(Text(form, "T_P(5)"), "14.69595");
    EXPECT_EQ(Text(form, "T_P(8)"), "760");

    // Values above the limit are cut to 1E+20, and the start box itself is rewritten, not just the
    // results.
    Type(form, "T_kstart", "5E+25");
    EXPECT_EQ(Text(form, "T_kstart"), "1E+20");
    Type(form, "T_kstart", "-3");
    EXPECT_EQ(Text(form, "T_kstart"), "0");
    EXPECT_EQ(Text(form, "T_k(5)"), "0");
    // In this box a comma is turned into a point, so the number is 1.5 and the result with factor
    // 100 is 150.
    Type(form, "T_kstart", "1,5");
    EXPECT_EQ(Text(form, "T_kstart"), "1.5");
    EXPECT_EQ(Text(form, "T_k(4)"), "150");
    // The temperature box reads as typed: the comma ends the number.
    Type(form, "T_tempStart", "1,5");
    EXPECT_EQ(Text(form, "T_tempStart"), "1,5");
    // Only the 1 before the comma counts: 1 + 273.15 = 274.15.
    EXPECT_EQ(Text(form, "T_t(1)"), "274.15");
    Type(form, "T_tempStart", "100");
    // 100 degrees Celsius is 212 Fahrenheit, and 212 + 459.67 = 671.67 on the Rankine scale.
    EXPECT_EQ(Text(form, "T_t(4)"), "671.67");

    // The rate tab: a density of 0 changes nothing, an extreme one overflows without "nan".
    Type(form, "T_dens", "0");
    Type(form, "T_Qstart", "2");
    // Still the result for the old start value 1: while the density is 0, typing 2 recomputes
    // nothing. The next valid density brings the result to 2 * 1000 = 2000.
    EXPECT_EQ(Text(form, "T_Q(4)"), "1000");
    Type(form, "T_dens", "1E+300");
    EXPECT_EQ(Text(form, "T_Q(4)"), "2000");
    EXPECT_EQ(Text(form, "T_Q(8)"), "inf");

    // API degrees on the density tab.
    form->findChild<QComboBox*>("Cmb_dens")->setCurrentIndex(12);
    // API gravity 10 is the density of water: 141.5 / (10 + 131.5) = 1, hence 1000 in the box
    // below.
    Type(form, "T_densStart", "10");
    EXPECT_EQ(Text(form, "T_D(1)"), "1");
    EXPECT_EQ(Text(form, "T_D(0)"), "1000");

    ActivateAgain(form);
    EXPECT_EQ(pressure->currentIndex(), 0);
    // Resetting the list also recomputes: the start value 1 is again in the first unit, so the box
    // goes from 101325 back to 1.
    EXPECT_EQ(Text(form, "T_P(0)"), "1");
    EXPECT_EQ(Text(form, "T_kstart"), "1.5"); // the start texts are kept

    auto* tabs = form->findChild<QTabWidget*>("SSTab");
    tabs->setCurrentIndex(3);
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_F1);
    // ASSERT stops the test here if no topic was recorded, so that Topics[0] is not read from an
    // empty list. The number belongs to the tab chosen above, index 3.
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 6340);
}

TEST_F(ToolWindowsTest, SecondConverterAndLanguages)
{
    // Set before the window is made, so its first captions are already Russian. Further down the
    // flag changes while the window is open, and the captions follow on the next activation.
    platform::AppSession().IsEnglish = false;
    F_dim2* form = windows->ShowUnits2();
    EXPECT_EQ(
        form->windowTitle(), QString::fromUtf8("Пересчет размерности: время, длина, площадь..."));
    EXPECT_EQ(form->findChild<QLabel*>("L_S(9)")->text(), QString::fromUtf8("акр"));
    // One day in seconds. The checks below are as direct: a cubic yard holds 27 cubic feet, and an
    // acre is 0.4046856 hectares.
    EXPECT_EQ(Text(form, "T_t(3)"), "86400");
    form->findChild<QComboBox*>("Cmb_V")->setCurrentIndex(7);
    EXPECT_EQ(Text(form, "T_V(6)"), "27");
    form->findChild<QComboBox*>("Cmb_S")->setCurrentIndex(9);
    EXPECT_EQ(Text(form, "T_S(10)"), "0.4046856");
    // Text that is no number counts as 0 in the results.
    Type(form, "T_mStart", "abc");
    EXPECT_EQ(Text(form, "T_m(3)"), "0");

    platform::AppSession().IsEnglish = true;
    ActivateAgain(form);
    // Activation refills the list entries in the new language as well as returning the selection
    // to the first entry.
    EXPECT_EQ(form->findChild<QComboBox*>("Cmb_S")->itemText(9), "acre");
    EXPECT_EQ(form->findChild<QComboBox*>("Cmb_V")->currentIndex(), 0);

    auto* tabs = form->findChild<QTabWidget*>("SSTab");
    tabs->setCurrentIndex(3);
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_F1);
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 6440);
    // F1 inside a tab is not the tab strip's.
    Box(form, "T_Vstart")->setFocus();
    QTest::keyClick(Box(form, "T_Vstart"), Qt::Key_F1);
    EXPECT_EQ(services.Help->Topics.size(), 1u);
}

TEST_F(ToolWindowsTest, FunctionCalculator)
{
    // Written before the window opens, so the first formula box has a document to show; the second
    // box has no file and must stay empty.
    WriteResource("PARAM/w(u).html", "<p>W(u) = E1(u)</p>");
    F_func* form = windows->ShowFunctions();
    EXPECT_FALSE(platform::AppSession().AngleInDegrees);
    // W(1) is the exponential integral E1(1), about 0.21938. The start angle 1 is in radians,
    // giving sin 1 = 0.841471 and 57.29578 degrees.
    EXPECT_NEAR(Text(form, "T_Wu").toDouble(), 0.2194, 1e-4);
    EXPECT_EQ(Text(form, "T_sin"), "0.841471");
    EXPECT_EQ(Text(form, "T_grad"), "57.29578");
    EXPECT_TRUE(form->findChild<QTextBrowser*>("RT_f1(0)")->toPlainText().contains("E1"));
    EXPECT_TRUE(form->findChild<QTextBrowser*>("RT_f1(1)")->toPlainText().isEmpty());

    // A negative argument is replaced by 0, where W is infinite, so the result box shows the error
    // word instead of a number.
    Type(form, "T_uWu", "-3");
    EXPECT_EQ(Text(form, "T_uWu"), "0");
    EXPECT_EQ(Text(form, "T_Wu"), QString::fromUtf8("Ошибка"));
    Type(form, "T_uBess", "5E20");
    EXPECT_EQ(Text(form, "T_uBess"), "1E+18");
    Type(form, "T_uLog", "-5E20");
    EXPECT_EQ(Text(form, "T_uLog"), "-1E+18");
    // The comma ends the number here, so the argument is 1 and its logarithm 0.
    Type(form, "T_uLog", "1,5");
    EXPECT_EQ(Text(form, "T_ln"), "0");

    Type(form, "T_utrigon", "90");
    // The click reinterprets the typed 90 without converting it: sin 90 degrees is 1 and the
    // tangent has no value. Back on radians, the same 90 is shown unchanged as the radian result.
    form->findChild<QRadioButton*>("Op_arg(0)")->click();
    EXPECT_TRUE(platform::AppSession().AngleInDegrees);
    EXPECT_EQ(Text(form, "T_sin"), "1");
    EXPECT_EQ(Text(form, "T_tan"), QString::fromUtf8("Ошибка"));
    EXPECT_EQ(Text(form, "T_utrigon"), "90");
    form->findChild<QRadioButton*>("Op_arg(1)")->click();
    EXPECT_EQ(Text(form, "T_rad"), "90");

    platform::AppSession().IsEnglish = false;
    ActivateAgain(form);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Расчет функций"));
    auto* tabs = form->findChild<QTabWidget*>("SSTab");
    tabs->setCurrentIndex(4);
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_F1);
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 1150);

    // Degree is switched on again first, since the final check would prove nothing if the flag
    // were already false.
    form->findChild<QRadioButton*>("Op_arg(0)")->click();
    qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
    // Deletion requested with deleteLater waits for the event loop, which a test does not return
    // to. Sending the deferred deletions by hand finishes the window's end before the flag is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::AppSession().AngleInDegrees); // closed: reads Radian again
}

TEST_F(ToolWindowsTest, FormulaDocumentsSpeakTheInterfaceLanguage)
{
    // Copies the project's own formula documents into the temporary resources, so their real text
    // is tested. The source folder must hold plain files only, as copy_file throws on a directory.
    for (const auto& entry :
        std::filesystem::directory_iterator(QUELMORA_SOURCE_DIR "/resources/PARAM"))
        std::filesystem::copy_file(
            entry.path(), resources.path() + "PARAM/" + entry.path().filename().string());
    // The windows are made in English; each activation shows the documents again.
    const QList<QWidget*> forms { windows->ShowFunctions(), windows->ShowParameters() };
    // The letters ё and Ё lie outside the ranges а-я and А-Я in Unicode and have to be named
    // separately.
    const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
    // Two words of three letters or more in a row, in a line without a Russian word, are
    // English; formulas, numbers and the authors' names in brackets are not.
    const QRegularExpression englishWords(QStringLiteral("[A-Za-z]{3,}[ ,-]+[A-Za-z]{3,}"));
    // Russian comes first because the windows were made in English: this way both passes really
    // switch the language.
    for (const bool english : { false, true }) {
        platform::AppSession().IsEnglish = english;
        for (QWidget* form : forms) {
            ActivateAgain(form);
            for (QTextBrowser* box : form->findChildren<QTextBrowser*>()) {
                const QString text = box->toPlainText();
                // An empty document would pass the line checks below without showing anything, so
                // emptiness is a failure of its own.
                EXPECT_FALSE(text.isEmpty()) << box->objectName().toStdString();
                for (const QString& line : text.split(QLatin1Char('\n'))) {
                    if (english)
                        EXPECT_FALSE(line.contains(cyrillic)) << line.toStdString();
                    else
                        EXPECT_TRUE(line.contains(cyrillic) || !line.contains(englishWords))
                            << line.toStdString();
                }
            }
        }
    }
    // Reads the box afresh on each call, as activation replaces its text.
    const auto theis
        = [&] { return forms[0]->findChild<QTextBrowser*>("RT_f1(0)")->toPlainText(); };
    EXPECT_TRUE(theis().contains(QStringLiteral("Theis well function"))) << theis().toStdString();
    platform::AppSession().IsEnglish = false;
    ActivateAgain(forms[0]);
    EXPECT_TRUE(theis().contains(QStringLiteral("Функция скважины Theis")))
        << theis().toStdString();
    platform::AppSession().IsEnglish = true;
}

TEST_F(ToolWindowsTest, ParameterCalculatorInitialValues)
{
    F_param* form = windows->ShowParameters();
    // The figures hang together. B = sqrt(T * m' / k') = sqrt(100 * 10 / 0.01) = 316.2278; T_press
    // is 101325 Pa plus 10 m of water, 10 * 1000 * 9.81 = 98100, giving 199425; T_darcy is T_calc
    // divided by 9.86923E-13, the square metres in one darcy.
    const std::pair<const char*, const char*> expected[] = {
        { "T_B", "316.2278" },
        { "T_a", "100000" },
        { "T_a1", "2000" },
        { "T_dL", "4001.667" },
        { "T_dL2", "8000.833" },
        { "T_com", "1.26321E-08" },
        { "T_com2", "1.010568E-08" },
        { "T_calc", "1.179824E-12" },
        { "T_darcy", "1.195457" },
        { "T_press", "199425" },
        { "T_alphaB", "15" },
        { "T_alphaN", "16.02715" },
        { "T_dens", "1021" },
    };
    for (const auto& [box, text] : expected)
        EXPECT_EQ(Text(form, box), text) << box;
    // Compared as a number with a tolerance, so the exact digits of the text do not matter.
    EXPECT_NEAR(Text(form, "T_com_Ss").toDouble(), 1e-4, 1e-10);
    EXPECT_EQ(form->ErrorText(), "Error");
    for (int i : { 0, 1, 2, 3, 4, 5, 7 })
        EXPECT_TRUE(form->findChild<QLabel*>(Indexed("L_symb", i))) << i;
}

TEST_F(ToolWindowsTest, ParameterCalculatorTypedResultsAndChecks)
{
    WriteResource("PARAM/B2.html", "<p>two aquitards</p>");
    F_param* form = windows->ShowParameters();
    const QString error = QStringLiteral("Error");

    auto* second = form->findChild<QCheckBox*>("Ch_aquitard2");
    second->click();
    EXPECT_TRUE(Box(form, "T_k2")->isEnabled());
    // The second aquitard adds its leakage: 1/B² grows from 1E-5 to 1.05E-5, so B falls from
    // 316.2278 to 308.6067.
    EXPECT_EQ(Text(form, "T_B"), "308.6067");
    EXPECT_TRUE(form->findChild<QTextBrowser*>("RT_B")->toPlainText().contains("two"));
    Type(form, "T_B", "200");
    // Typing B solves for the second aquitard's k: 1/200² = 2.5E-5, less 1E-5 for the first
    // aquitard, leaves 1.5E-5, which takes 0.03.
    EXPECT_EQ(Text(form, "T_k2"), "0.03");
    Type(form, "T_B", "400");
    // 1/400² = 6.25E-6 is less than the first aquitard's share of 1E-5 alone, so the second would
    // need a negative k.
    EXPECT_EQ(Text(form, "T_k2"), error);
    EXPECT_EQ(Text(form, "T_B"), "400"); // never recomputed while typed
    second->click();
    EXPECT_FALSE(Box(form, "T_k2")->isEnabled());
    EXPECT_EQ(Text(form, "T_B"), "316.2278");
    Type(form, "T_B", "200");
    // With one aquitard the typed B is solved for k' instead: 100 * 10 / 200² = 0.025.
    EXPECT_EQ(Text(form, "T_k"), "0.025");

    Type(form, "T_aS", "0");
    EXPECT_EQ(Text(form, "T_aSs"), "0");
    // T_aSs is merely 0 for a storage of 0, but T_a divides by it.
    EXPECT_EQ(Text(form, "T_a"), error);
    Type(form, "T_com_por", "1");
    EXPECT_EQ(Text(form, "T_com"), error);
    EXPECT_EQ(Text(form, "T_com2"), error);
    Type(form, "T_m2_grav", "0");
    EXPECT_EQ(Text(form, "T_calc"), error);
    Type(form, "T_calc", "1E-12");
    EXPECT_EQ(Text(form, "T_darcy"), "1.01325");
    // The gravity box still holds 0. The change to darcies does not need gravity and works, while
    // T_m2_k does and shows the error.
    EXPECT_EQ(Text(form, "T_m2_k"), error);
    Type(form, "T_press", "101325");
    // 101325 Pa is the atmospheric pressure alone, which leaves no water column above the point.
    EXPECT_EQ(Text(form, "T_pr_h"), "0");
    Type(form, "T_alKz", "5E40");
    EXPECT_EQ(Text(form, "T_alKz"), "1E+30");
    Type(form, "T_alKz", "-3");
    EXPECT_EQ(Text(form, "T_alKz"), "0");
    EXPECT_EQ(Text(form, "T_alphaN"), error);

    // Leaving a box of the first tab with 0 rewrites it. The box is no longer the focused
    // control then, so an own-change box (k') computes nothing from its rewritten text, while
    // another box (m') recomputes B.
    Type(form, "T_k", "0");
    EXPECT_EQ(Text(form, "T_B"), error);
    Box(form, "T_km")->setFocus();
    EXPECT_EQ(Text(form, "T_k"), "1e-30");
    EXPECT_EQ(Text(form, "T_B"), error);
    // B needs a usable k' again before m' can be tested, since the error from k' = 1e-30 would
    // otherwise remain.
    Type(form, "T_k", "0.01");
    Type(form, "T_m", "0");
    EXPECT_EQ(Text(form, "T_B"), "0");
    Box(form, "T_km")->setFocus();
    EXPECT_EQ(Text(form, "T_m"), "1e-30");
    // The rewritten m' enters the formula: sqrt(100 * 1e-30 / 0.01) = 1E-13.
    EXPECT_EQ(Text(form, "T_B"), "1E-13");
}

TEST_F(ToolWindowsTest, ParameterCalculatorKinematicViscosity)
{
    F_param* form = windows->ShowParameters();
    const QString ko = Text(form, "T_calc");
    form->findChild<QRadioButton*>("Op_visc(1)")->click();
    // Kinematic viscosity is the dynamic one divided by density, 0.001 / 1000 = 1E-06. Density is
    // then already contained in it, so its box is disabled and the permeability must come out the
    // same.
    EXPECT_EQ(Text(form, "T_m2_visc"), "1E-06");
    EXPECT_FALSE(Box(form, "T_m2_dens")->isEnabled());
    EXPECT_EQ(Text(form, "T_calc"), ko);
    EXPECT_EQ(Text(form, "T_m2_k"), "1");
}

TEST_F(ToolWindowsTest, ReferenceTables)
{
    // A table file holds its caption, the number of rows, and then two lines for each row: the
    // rock and its value.
    WriteResource("parref/k1", "Table one\n3\nGravel\n100 - 1000\nSand\n1 - 100\nClay\n1E-5\n");
    WriteResource("parref/k2", "Table two\n2\nSilt\n0.01\nLoam\n0.1\n");
    // There is no k3, and the list is expected to hold two tables, so k4 beyond the gap is not
    // offered.
    WriteResource("parref/k4", "Table four\n1\nx\ny\n");
    F_parref* form = windows->ShowTables();
    auto* tables = form->findChild<QComboBox*>("Cmb_ref");
    auto* grid = form->findChild<QTableWidget*>("MSFGrid");
    ASSERT_EQ(tables->count(), 2);
    EXPECT_EQ(tables->itemText(1), "Table two");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 1)->text(), "1E-5");
    tables->setCurrentIndex(1);
    // The grid must shrink from three rows to two, leaving no row of the earlier table behind.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), "Loam");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Rock");

    auto* picture = form->findChild<QPushButton*>("C_Picture");
    EXPECT_TRUE(picture->isVisibleTo(form));
    auto* parameters = form->findChild<QComboBox*>("Cmb_par");
    parameters->setCurrentIndex(1); // no table, no picture
    EXPECT_FALSE(picture->isVisibleTo(form));
    EXPECT_EQ(tables->count(), 0);
    EXPECT_EQ(grid->rowCount(), 0);
    parameters->setCurrentIndex(2);
    picture->click(); // the picture file is missing: an empty picture window
    ASSERT_TRUE(form->PictureWindow());
    EXPECT_TRUE(form->PictureWindow()->Picture()->pixmap().isNull());
    // The picture label keeps its width of 800 even without a pixmap.
    EXPECT_EQ(form->PictureWindow()->Picture()->width(), 800);
    // The window's caption is its fixed bibliographic reference.
    EXPECT_TRUE(form->PictureWindow()->windowTitle().startsWith(
        "Bear J., Cheng A. H.-D. Modeling Groundwater Flow and Contaminant Transport. 2010"))
        << form->PictureWindow()->windowTitle().toStdString();
    // A document area smaller than the picture: the window fits the area, the picture scrolls.
    window.resize(600, 450);
    // Lets the resize reach the document area before the second click fits the picture window to
    // it.
    QCoreApplication::processEvents();
    picture->click();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->PictureWindow()->parentWidget());
    ASSERT_TRUE(sub);
    // A subwindow's geometry is relative to the area's viewport, so the rectangle to compare with
    // starts at 0, 0.
    EXPECT_TRUE(QRect(QPoint(0, 0), mdi->viewport()->size()).contains(sub->geometry()))
        << sub->geometry().width() << " x " << sub->geometry().height();
    // The picture is not scaled down: at 800 it is wider than the 600 of the main window.
    EXPECT_EQ(form->PictureWindow()->Picture()->width(), 800);
    window.resize(1400, 1000);
    QCoreApplication::processEvents();

    platform::AppSession().IsEnglish = false;
    // The parameter list and the grid's headers change language on activation, not when the flag
    // is set.
    ActivateAgain(form);
    EXPECT_EQ(parameters->itemText(0), QString::fromUtf8("Коэффициент фильтрации, м/сут"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8("Значение"));
}

} // namespace
