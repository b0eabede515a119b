/*
 * Drives the leaky, semi-infinite and estimation windows through their widgets and checks the
 * texts, visibility and settings files that result. A test opens a window through QuickWindows,
 * edits boxes with key events or clicks options, then reads the results from the window's own
 * boxes. The way of closing matters: Escape or the close button writes settings under openf/,
 * while closing the MDI subwindow leaves them unwritten. Reopening then shows what was stored and
 * how it is read back. Expected numbers are literals or come from the same calculators that the
 * windows display.
 */
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/recorders.h"
#include "app/quick/f_frecov.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/f_fschem6.h"
#include "app/quick/f_ftrans.h"
#include "app/quick/leaky.h"
#include "app/quick/quickwindows.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace quelmora;
using namespace quelmora::quick;
using quelmora::testing::DocumentAreaTest;
using quelmora::testing::TempFolder;

namespace {

class SchemeWindowsTest : public DocumentAreaTest<QuickWindows>
{
protected:
    SchemeWindowsTest()
        : DocumentAreaTest({ 1200, 900 })
    { }

    template <typename T> static T* Child(QWidget* form, const char* name)
    {
        // EXPECT is used because ASSERT macros need a function returning void. A missing name is
        // therefore logged and null goes back to the caller. Names such as "Op_bound(2)" are plain
        // object names matched in full, parentheses included.
        auto* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    static QLineEdit* Box(QWidget* form, const char* name) { return Child<QLineEdit>(form, name); }
    static double Value(QWidget* form, const char* name)
    {
        return Box(form, name)->text().toDouble();
    }
    static void Type(QWidget* form, const char* name, const QString& keys)
    {
        QLineEdit* box = Box(form, name);
        box->setFocus();
        // With the old text selected, the first key replaces it. Keys arrive singly, so "250"
        // takes the window through 2, 25 and 250, and QLineEdit reports them as user edits, which
        // setText does not.
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    static bool Shown(QWidget* form, const char* name)
    {
        // isVisibleTo asks whether the control would show if the form did, so the answer does not
        // depend on the form itself being on screen.
        return Child<QWidget>(form, name)->isVisibleTo(form);
    }
    static void Click(QWidget* form, const char* name)
    {
        // The common base class covers check boxes, radio buttons and push buttons. click() has no
        // effect on a disabled button, and a second click on a check box undoes the first.
        Child<QAbstractButton>(form, name)->click();
    }
    static void Esc(QWidget* form)
    {
        // The key goes to T_cQ, so this helper suits only forms that have that box; the estimation
        // test clicks C_close instead.
        QTest::keyClick(Box(form, "T_cQ"), Qt::Key_Escape);
        // Deferred deletions wait for the event loop, which a test does not return to. Flushing
        // them here destroys the closed form, so later lookups such as windows->Leaky() can report
        // that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void CloseByTitleBar(QWidget* form)
    {
        // The form's parent is its MDI subwindow; closing that takes the title bar's route, which
        // bypasses saving.
        qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Controls that steady mode hides and transient mode brings back; the leaky test walks the list in
// both directions.
constexpr const char* TransientControls[]
    = { "L_ct", "T_ct", "L_ca", "T_ca", "C_plot", "C_recovery", "L_S", "T_S", "L_Ss", "T_Ss" };

} // namespace

TEST_F(SchemeWindowsTest, LeakyDrawdownSteadyModeAndInverse)
{
    F_fschem3* f = windows->ShowLeaky();
    // The design inputs give 500 / (4 pi * 20) = 1.98944 times a well function of about 4.854,
    // hence 9.657. The box below shows k * m = 1 * 20.
    EXPECT_NEAR(Value(f, "T_dd"), 9.657, 0.0005);
    EXPECT_EQ(Box(f, "T_T")->text(), QStringLiteral("20"));

    // Drawdown is proportional to the rate, so typing 1 solves for Q = 500 / 9.657 = 51.78. The
    // typed text must survive that recalculation.
    Type(f, "T_dd", QStringLiteral("1"));
    EXPECT_NEAR(Value(f, "T_cQ"), 51.78, 0.005);
    EXPECT_EQ(Box(f, "T_dd")->text(), QStringLiteral("1"));

    Box(f, "T_cQ")->setText(QStringLiteral("500"));
    Type(f, "T_ct", QStringLiteral("2")); // the transient drawdown grows with time
    const QString transient = Box(f, "T_dd")->text();
    Click(f, "Ch_steady");
    for (const char* name : TransientControls)
        EXPECT_FALSE(Shown(f, name)) << name;
    // Default LeakyInputs match the window's inputs again because Q was put back to 500; the time
    // of 2 does not enter the steady formula.
    EXPECT_NEAR(Value(f, "T_dd"), LeakySteadyDrawdown(LeakyInputs {}), 1e-5);

    // The recovery window computes with the transient formula in either mode: opened before the
    // steady mode, it keeps working while the window shows the steady drawdown.
    Click(f, "Ch_steady");
    for (const char* name : TransientControls)
        EXPECT_TRUE(Shown(f, name)) << name;
    // Equality of the text shows that the hidden time box kept its 2 while steady mode was on.
    EXPECT_EQ(Box(f, "T_dd")->text(), transient);
    Click(f, "C_recovery");
    F_frecov* r = windows->Recovery();
    ASSERT_TRUE(r);
    Child<QCheckBox>(f, "Ch_steady")->click();
    Type(r, "T_ctr", QStringLiteral("3"));
    // The residual is s(t + tr) - s(tr), here s(5) - s(3), with t = 2 taken from the main window.
    EXPECT_NEAR(Value(r, "T_ddr"), LeakyResidual(LeakyInputs {}, 2, 3), 1e-5);

    // B = 0 empties the drawdown in both modes, and a typed drawdown then empties the rate.
    Type(f, "T_cB", QStringLiteral("0"));
    EXPECT_TRUE(Box(f, "T_dd")->text().isEmpty());
    Click(f, "Ch_steady");
    EXPECT_TRUE(Box(f, "T_dd")->text().isEmpty());
    Type(f, "T_dd", QStringLiteral("1"));
    EXPECT_TRUE(Box(f, "T_cQ")->text().isEmpty());
    EXPECT_TRUE(Box(f, "T_dd")->text().isEmpty());
}

TEST_F(SchemeWindowsTest, LeakySettingsAreKeptByCloseOnly)
{
    F_fschem3* f = windows->ShowLeaky();
    Type(f, "T_cB", QStringLiteral("250"));
    Click(f, "Ch_steady");
    CloseByTitleBar(f);
    // No file may appear, and the reopened window must show the design value 100 for B.
    EXPECT_FALSE(std::filesystem::exists(app.path() + "openf/s3.opn"));

    f = windows->ShowLeaky();
    EXPECT_EQ(Box(f, "T_cB")->text(), QStringLiteral("100"));
    Type(f, "T_cB", QStringLiteral("250"));
    Type(f, "T_ct", QStringLiteral("0.5"));
    Click(f, "Ch_steady");
    Esc(f);
    EXPECT_FALSE(windows->Leaky());
    // The first line holds Q and t, the second k, a, B, m and r. Neither the storage values nor
    // the steady mode is stored.
    EXPECT_EQ(app.Read("openf/s3.opn"), " 500  0.5\r\n 1  100000  250  20  10\r\n");

    f = windows->ShowLeaky();
    EXPECT_EQ(Box(f, "T_cB")->text(), QStringLiteral("250"));
    // Storage is derived on loading: k * m / a = 1 * 20 / 100000 = 0.0002.
    EXPECT_EQ(Box(f, "T_S")->text(), QStringLiteral("0.0002"));
    EXPECT_FALSE(Child<QCheckBox>(f, "Ch_steady")->isChecked());
    EXPECT_TRUE(Shown(f, "T_ct"));
}

TEST_F(SchemeWindowsTest, SemiinfiniteOptionsFollowEachOther)
{
    F_fschem6* f = windows->ShowSemiinfinite();
    EXPECT_NEAR(Value(f, "T_dd"), 6.392, 0.0005);
    auto* leaky = Child<QCheckBox>(f, "Ch_Leaky");
    auto* steady = Child<QCheckBox>(f, "Ch_steady");
    auto* kindIII = Child<QRadioButton>(f, "Op_bound(2)");
    EXPECT_FALSE(Box(f, "T_cB")->isEnabled());

    // Indexes 0, 1 and 2 select kinds I, II and III. Kind III and leakage exclude each other
    // because both use T_cB, as dL for the former and as B for the latter.
    Click(f, "Op_bound(2)");
    EXPECT_FALSE(leaky->isEnabled());
    EXPECT_TRUE(Box(f, "T_cB")->isEnabled());
    EXPECT_NEAR(Value(f, "T_dd"), 12.57, 0.005);

    Click(f, "Op_bound(0)");
    Click(f, "Ch_Leaky");
    EXPECT_FALSE(kindIII->isEnabled());
    EXPECT_TRUE(Box(f, "T_cB")->isEnabled());
    EXPECT_EQ(Child<QLabel>(f, "L_cB")->text(), QStringLiteral("B, m"));
    EXPECT_NEAR(Value(f, "T_dd"), 5.979, 0.0005);

    Click(f, "Ch_Leaky");
    EXPECT_TRUE(kindIII->isEnabled());
    EXPECT_FALSE(Box(f, "T_cB")->isEnabled());
    EXPECT_EQ(Child<QLabel>(f, "L_cB")->text(), QStringLiteral("dL, m"));

    // The no-flow boundary without leakage has no steady state.
    Click(f, "Ch_steady");
    EXPECT_FALSE(Shown(f, "T_ct"));
    Click(f, "Op_bound(1)");
    EXPECT_FALSE(steady->isChecked());
    EXPECT_FALSE(Shown(f, "Ch_steady"));
    EXPECT_TRUE(Shown(f, "T_ct"));
    EXPECT_NEAR(Value(f, "T_dd"), 24.31, 0.005);
    // Leakage gives the no-flow case a steady state, so the option returns.
    Click(f, "Ch_Leaky");
    EXPECT_TRUE(Shown(f, "Ch_steady"));

    // Russian captions: the leakage label keeps its first word through a language change.
    platform::AppSession().IsEnglish = false;
    f->Activate();
    EXPECT_EQ(Child<QLabel>(f, "L_cB")->text(), QString::fromUtf8("B, м"));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Полуограниченный пласт"));
}

TEST_F(SchemeWindowsTest, SemiinfiniteGeometryCheckAndInverse)
{
    F_fschem6* f = windows->ShowSemiinfinite();
    const QColor normal = platform::BackColor(Box(f, "T_cr"));
    // With Lw 20 and Lp 30, no point can be nearer the well than 30 - 20 = 10. An r of 5 turns the
    // box red but the drawdown is still computed; 10 is the limit and is accepted.
    Type(f, "T_cr", QStringLiteral("5"));
    EXPECT_EQ(platform::BackColor(Box(f, "T_cr")), QColor(0xFF0000));
    EXPECT_FALSE(Box(f, "T_dd")->text().isEmpty());
    Type(f, "T_cr", QStringLiteral("10"));
    EXPECT_EQ(platform::BackColor(Box(f, "T_cr")), normal);

    Type(f, "T_dd", QStringLiteral("1"));
    // The inverse scales linearly: 500 / 6.392 = 78.22.
    EXPECT_NEAR(Value(f, "T_cQ"), 78.22, 0.005);
    EXPECT_EQ(Box(f, "T_dd")->text(), QStringLiteral("1"));

    Type(f, "T_ck", QStringLiteral("0"));
    Type(f, "T_dd", QStringLiteral("1"));
    // With k = 0 this window shows a rate of 0, whereas the leaky window leaves the rate empty
    // when B is 0.
    EXPECT_EQ(Box(f, "T_cQ")->text(), QStringLiteral("0"));
}

TEST_F(SchemeWindowsTest, SemiinfiniteSettingsKeepKindAndLeakage)
{
    F_fschem6* f = windows->ShowSemiinfinite();
    Click(f, "Op_bound(1)");
    Click(f, "Ch_Leaky");
    Type(f, "T_cLw", QStringLiteral("15"));
    Esc(f);
    // Lines hold Q and t; k, a, m and r; Lw and Lp; the shared B or dL; the kind index; and the
    // leakage flag.
    EXPECT_EQ(app.Read("openf/s6.opn"),
        " 500  1\r\n 1  100000  20  10\r\n 15  30\r\n 100\r\n 1 \r\n 1 \r\n");
    f = windows->ShowSemiinfinite();
    EXPECT_TRUE(Child<QRadioButton>(f, "Op_bound(1)")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(f, "Ch_Leaky")->isChecked());
    EXPECT_EQ(Box(f, "T_cLw")->text(), QStringLiteral("15"));
    CloseByTitleBar(f);

    // Stored states no window can show open as the nearest one it can.
    struct Case
    {
        const char* kindAndLeakage;
        const char* checkedKind;
        bool leakage;
    };
    const Case cases[] = {
        { " 2\r\n 1\r\n", "Op_bound(0)", true }, // kind III never holds with leakage
        { " 7\r\n 0\r\n", "Op_bound(0)", false }, // an index that names no kind
        { " -1\r\n 0\r\n", "Op_bound(0)", false }, { " 2\r\n 0\r\n", "Op_bound(2)", false },
        { " 2\r\n", "Op_bound(2)", false }, // a short file keeps the design leakage
    };
    for (const Case& c : cases) {
        // The file is rewritten while no window is open, so the next one has to load it. Only the
        // last lines vary between cases.
        app.Write("openf/s6.opn",
            std::string(" 500  1\r\n 1  100000  20  10\r\n 20  30\r\n 100\r\n") + c.kindAndLeakage);
        f = windows->ShowSemiinfinite();
        EXPECT_TRUE(Child<QRadioButton>(f, c.checkedKind)->isChecked()) << c.kindAndLeakage;
        EXPECT_EQ(Child<QCheckBox>(f, "Ch_Leaky")->isChecked(), c.leakage) << c.kindAndLeakage;
        EXPECT_FALSE(Box(f, "T_dd")->text().isEmpty()) << c.kindAndLeakage;
        CloseByTitleBar(f);
    }
}

TEST_F(SchemeWindowsTest, EstimationResultsLinksAndErrorWord)
{
    F_fTrans* f = windows->ShowEstimation();
    // Design results as displayed text, so the number of digits and the lack of trailing zeros are
    // checked as well.
    const std::pair<const char*, const char*> results[] = { { "T_Trans", "12.2" },
        { "T_wst", "900" }, { "T_ws", "125000" }, { "T_wsp", "333.3333" }, { "T_R", "474.3416" },
        { "T_RQuasi", "200" }, { "T_sR", "21.07851" }, { "T_sRtMax", "9.613611" },
        { "T_wSkin", "2" }, { "T_inf_tmax", "0.7957747" }, { "T_inf_dd", "1" } };
    for (auto [name, text] : results)
        EXPECT_EQ(Box(f, name)->text(), QString::fromLatin1(text)) << name;

    // The zone typed back gives the time; the zone itself is left as typed.
    Type(f, "T_RQuasi", QStringLiteral("100"));
    EXPECT_EQ(Box(f, "T_Rt")->text(), QStringLiteral("0.25"));
    Type(f, "T_RQuasi", QStringLiteral("200"));
    EXPECT_EQ(Box(f, "T_Rt")->text(), QStringLiteral("1"));
    EXPECT_EQ(Box(f, "T_RQuasi")->text(), QStringLiteral("200"));

    // Linking: T rewrites a and leaves S; a rewrites S and leaves T.
    Type(f, "T_Rkm", QStringLiteral("20"));
    // a = T / S = 20 / 0.0001 = 200000. Typing a = 0 next makes S = T / a impossible, which is why
    // the storage box also shows the error word.
    EXPECT_EQ(Box(f, "T_Ra")->text(), QStringLiteral("200000"));
    EXPECT_EQ(Box(f, "T_RS")->text(), QStringLiteral("1e-4"));
    Type(f, "T_Ra", QStringLiteral("0"));
    for (const char* name : { "T_R", "T_RQuasi", "T_RS" })
        EXPECT_EQ(Box(f, name)->text(), QStringLiteral("Error")) << name;
    Type(f, "T_Rt", QStringLiteral("2"));
    // a is still 0 here, yet editing the time gives a radius of 0, while typing the zero into a
    // gave the error word.
    EXPECT_EQ(Box(f, "T_R")->text(), QStringLiteral("0"));
    Type(f, "T_inf_km", QStringLiteral("20"));
    EXPECT_EQ(Box(f, "T_inf_a")->text(), QStringLiteral("200000"));
    // The time of maximum drawdown is inversely proportional to a, so doubling a halves 0.7957747.
    EXPECT_EQ(Box(f, "T_inf_tmax")->text(), QStringLiteral("0.3978873"));

    Click(f, "Op_accuracy(1)");
    EXPECT_EQ(Box(f, "T_sR")->text(), QStringLiteral("12.73565"));
    EXPECT_EQ(Box(f, "T_sRtMax")->text(), QStringLiteral("2.56836"));

    // Unconfined enables the thickness; m not above s0 is an error in the current language,
    // and an error word already shown stays in the old language until its tab recomputes.
    EXPECT_FALSE(Box(f, "T_Tm")->isEnabled());
    Click(f, "Op_aquifer(1)");
    EXPECT_TRUE(Box(f, "T_Tm")->isEnabled());
    EXPECT_EQ(Box(f, "T_Trans")->text(), QStringLiteral("16.2"));
    // The drawdown s0 is 10, so a thickness equal to it already fails.
    Type(f, "T_Tm", QStringLiteral("10"));
    EXPECT_EQ(Box(f, "T_Trans")->text(), QStringLiteral("Error"));
    platform::AppSession().IsEnglish = false;
    f->Activate();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Оценочные параметры"));
    EXPECT_EQ(Box(f, "T_Trans")->text(), QStringLiteral("Error"));
    Type(f, "T_TQ", QStringLiteral("50"));
    EXPECT_EQ(Box(f, "T_Trans")->text(), QString::fromUtf8("Ошибка"));
}

TEST_F(SchemeWindowsTest, EstimationSettingsAreKeptByCloseOnly)
{
    F_fTrans* f = windows->ShowEstimation();
    Type(f, "T_TQ", QStringLiteral("200"));
    CloseByTitleBar(f);
    EXPECT_FALSE(std::filesystem::exists(app.path() + "openf/s_est.opn"));

    f = windows->ShowEstimation();
    EXPECT_EQ(Box(f, "T_TQ")->text(), QStringLiteral("100"));
    Click(f, "Op_aquifer(1)");
    Click(f, "Op_accuracy(2)");
    // A zero drawdown makes transmissivity impossible, preparing the empty result expected after
    // reopening.
    Type(f, "T_TS0", QStringLiteral("0"));
    Type(f, "T_sRa", QStringLiteral("0")); // the storage box shows the error word: stored as 0
    Click(f, "C_close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windows->Estimation());
    // One close writes six files, one per group of inputs. Option indexes close s_est.opn (aquifer
    // 1) and ri_st.opn (accuracy 2).
    const std::pair<const char*, const char*> files[] = {
        { "s_est.opn", " 100  0  20\r\n 1 \r\n" },
        { "ws.opn", " 100  0.5\r\n 0.1  1  0.0001\r\n 0.1  15\r\n" },
        { "ri.opn", " 1  100000\r\n 10  0.0001\r\n" },
        { "ri_st.opn", " 1  10  0\r\n 0.1  0.1\r\n 0\r\n 2 \r\n" },
        { "wskin.opn", " 1  0.01  0.05  0.1\r\n" },
        { "inf.opn", " 0.0001  100  100000\r\n 10  0.0001\r\n 1\r\n" },
    };
    for (auto [name, bytes] : files)
        EXPECT_EQ(app.Read(std::string("openf/") + name), bytes) << name;

    // Reopened: the saved options are back, and a result the saved inputs make impossible is
    // empty until its tab is recomputed after the window's activation set the error word.
    f = windows->ShowEstimation();
    EXPECT_TRUE(Child<QRadioButton>(f, "Op_aquifer(1)")->isChecked());
    EXPECT_TRUE(Box(f, "T_Tm")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(f, "Op_accuracy(2)")->isChecked());
    EXPECT_TRUE(Box(f, "T_Trans")->text().isEmpty());
    EXPECT_TRUE(Box(f, "T_sR")->text().isEmpty());
    Type(f, "T_TQ", QStringLiteral("50"));
    EXPECT_EQ(Box(f, "T_Trans")->text(), QStringLiteral("Error"));
}

TEST_F(SchemeWindowsTest, EstimationTimePopupsShowMinutesAsDays)
{
    F_fTrans* f = windows->ShowEstimation();
    struct Case
    {
        const char* box;
        double days;
    };
    // Slug-test times are displayed in minutes and must be divided by 1440 to give days;
    // T_inf_tmax is already in days.
    const Case cases[]
        = { { "T_sRtMax", 9.613611 / 1440 }, { "T_sRt", 1.0 / 1440 }, { "T_inf_tmax", 0.7957747 } };
    for (const Case& c : cases) {
        // The recorder accumulates popups, so it is emptied before each case to let a count of 1
        // prove that this click opened one.
        services.Popups->Shown.clear();
        QTest::mouseClick(Box(f, c.box), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(services.Popups->Shown.size(), 1u) << c.box;
        EXPECT_EQ(services.Popups->Shown.back(), TimeUnitsPopupLines(c.days, true)) << c.box;
        // Shift alone converts nothing in these boxes.
        QTest::mouseClick(Box(f, c.box), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(services.Popups->Shown.size(), 1u) << c.box;
    }
    // A blank result shows no popup.
    Type(f, "T_sRrw", QStringLiteral("0"));
    Box(f, "T_sRtMax")->setText(QStringLiteral("  "));
    services.Popups->Shown.clear();
    QTest::mouseClick(Box(f, "T_sRtMax"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(services.Popups->Shown.empty());
}
