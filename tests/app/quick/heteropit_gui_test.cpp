#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fsteadyh.h"
#include "app/quick/f_pit.h"
#include "app/quick/quickwindow.h"
#include "app/quick/quickwindows.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace quelmora;
using namespace quelmora::quick;
using quelmora::testing::DocumentAreaTest;
using quelmora::testing::TempFolder;

namespace {

class SteadyWindowsTest : public DocumentAreaTest<QuickWindows>
{
protected:
    SteadyWindowsTest()
        : DocumentAreaTest({ 1400, 1000 })
    { }
    void PrepareSession(Session& s) override { s.IsEnglish = true; }

    static QLineEdit* Box(QWidget* form, const char* name)
    {
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(box) << name;
        return box;
    }
    static QString Text(QWidget* form, const char* name) { return Box(form, name)->text(); }
    static void Type(QWidget* form, const char* name, const QString& keys)
    {
        QLineEdit* box = Box(form, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    // A user's choice of a list item by its text.
    static void Choose(QWidget* form, const char* list, const QString& item)
    {
        auto* combo = form->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_TRUE(combo) << list;
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static QString Chosen(QWidget* form, const char* list)
    {
        return form->findChild<QComboBox*>(QString::fromLatin1(list))->currentText();
    }
    static bool Shown(QWidget* form, const char* name)
    {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w && w->isVisibleTo(form);
    }
    static void Close(QWidget* form)
    {
        form->findChild<QPushButton*>(QStringLiteral("C_close"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool Red(QWidget* form, const char* name)
    {
        return platform::BackColor(Box(form, name)) == QColor(255, 0, 0);
    }
};

const char* const HeteroFile = " 500\r\n 1  0.2  20\r\n 200  10  120\r\n 30  10  130\r\n 500\r\n"
                               " 1  0.1  20\r\n 200  60  120\r\n 120  150\r\n 100  210\r\n 500\r\n"
                               " 1  0.1  20\r\n 30\r\n 120  90  100\r\n45\r\n 500\r\n 20  0.1\r\n"
                               " 1  100\r\n 0.1  200\r\n 1  300\r\n 1  400\r\n 1  500\r\n"
                               " 1  600\r\n3\r\n";

} // namespace

TEST_F(SteadyWindowsTest, PitOpensWithItsDesignAndAnswersBothWays)
{
    F_pit* f = windows->ShowPit();
    EXPECT_EQ(Chosen(f, "Cmb_aquifer"), QStringLiteral("Confined"));
    EXPECT_EQ(Chosen(f, "Cmb_bound"), QStringLiteral("Infinity"));
    EXPECT_EQ(Chosen(f, "Cmb_Radius"), QStringLiteral("Custom"));
    EXPECT_EQ(Chosen(f, "Cmb_R_inv"), QStringLiteral("Custom"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("554.2036"));
    Type(f, "T_pQ", QStringLiteral("554.2036"));
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("10"));
    Type(f, "T_pso", QStringLiteral("10"));
    Choose(f, "Cmb_aquifer", QStringLiteral("Unconfined"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("461.8363"));

    // With leakage the boundary alone decides Q: choosing another one recomputes it.
    Choose(f, "Cmb_aquifer", QStringLiteral("Leaky"));
    const QString infinite = Text(f, "T_pQ");
    Type(f, "T_ro", QStringLiteral("40"));
    Choose(f, "Cmb_bound", QStringLiteral("Semi-infinity I"));
    EXPECT_NE(Text(f, "T_pQ"), infinite);
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
}

TEST_F(SteadyWindowsTest, PitSchemeInputsFollowTheLists)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_bound", QStringLiteral("Aquifer-circle II"));
    EXPECT_TRUE(Shown(f, "P_Plane(4)"));
    EXPECT_FALSE(Shown(f, "P_Plane(0)"));
    for (const char* name : { "T_RCircle", "T_LoCircleP", "T_Qdop", "Fr_transit" })
        EXPECT_TRUE(Shown(f, name)) << name;
    EXPECT_FALSE(Shown(f, "T_R_inv"));
    Choose(f, "Cmb_aquifer", QStringLiteral("Leaky"));
    EXPECT_FALSE(Shown(f, "Fr_transit"));
    EXPECT_TRUE(Shown(f, "T_pB"));

    Choose(f, "Cmb_aquifer", QStringLiteral("Confined"));
    Choose(f, "Cmb_bound", QStringLiteral("Infinity"));
    Choose(f, "Cmb_R_inv", QStringLiteral("Observation well"));
    EXPECT_TRUE(Box(f, "T_R_inv")->isReadOnly());
    EXPECT_EQ(platform::BackColor(Box(f, "T_R_inv")), QColor(255, 255, 192));
    EXPECT_EQ(Text(f, "T_R_inv"), QStringLiteral("156.9123"));
    EXPECT_TRUE(Shown(f, "T_ps") && Shown(f, "T_r"));
    // A Q typed here is written back from so after R follows; the rewrites end.
    Type(f, "T_pQ", QStringLiteral("300"));
    EXPECT_FALSE(Text(f, "T_pso").isEmpty());
    Choose(f, "Cmb_R_inv", QStringLiteral("Custom"));
    EXPECT_FALSE(Box(f, "T_R_inv")->isReadOnly());
    EXPECT_EQ(platform::BackColor(Box(f, "T_R_inv")), platform::BackColor(Box(f, "T_pQ")));

    Choose(f, "Cmb_R_inv", QStringLiteral("Transient flow"));
    EXPECT_EQ(Text(f, "T_R_inv"), QStringLiteral("5704.991"));
    Type(f, "T_R_inv", QStringLiteral("3000"));
    EXPECT_EQ(Chosen(f, "Cmb_R_inv"), QStringLiteral("Custom"));
    Choose(f, "Cmb_Radius", QStringLiteral("Non-alongated: W / L > 0.5  (Area)"));
    EXPECT_EQ(Text(f, "T_ro"), QStringLiteral("56.41896"));
    Type(f, "T_ro", QStringLiteral("100"));
    EXPECT_EQ(Chosen(f, "Cmb_Radius"), QStringLiteral("Custom"));
    EXPECT_FALSE(Shown(f, "T_param"));
    Type(f, "T_pso", QStringLiteral("10"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("554.2036"));
}

TEST_F(SteadyWindowsTest, PitSettingsAreWrittenByteForByteAndReadBack)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_Radius", QStringLiteral("Alongated: W / L <= 0.5"));
    EXPECT_EQ(Text(f, "T_ro"), QStringLiteral("66.03223"));
    Type(f, "T_eta", QStringLiteral("0.6"));
    EXPECT_TRUE(Text(f, "T_pQ").isEmpty());
    Box(f, "T_pk")->setFocus(); // leaving the box resets W / L
    EXPECT_EQ(Text(f, "T_eta"), QStringLiteral("0.5"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
    Choose(f, "Cmb_Radius", QStringLiteral("Custom"));
    Type(f, "T_ro", QStringLiteral("100"));
    Close(f);
    EXPECT_EQ(app.Read("openf/pit.opn"),
        " 554.2036  10  1\r\n 1  100\r\n 3000  100  30\r\n 100  5000  100\r\n 1000  50\r\n"
        " 1  150\r\n 0.0001  10  40\r\n 10000 400 150  0.5\r\n 100  100000\r\n 0  0  0  0 \r\n");

    f = windows->ShowPit();
    Choose(f, "Cmb_Radius", QStringLiteral("Non-alongated: W / L > 0.5  (Perimeter)"));
    EXPECT_EQ(Text(f, "T_param"), QStringLiteral("400"));
    Type(f, "T_param", QStringLiteral("-400"));
    EXPECT_TRUE(Text(f, "T_pQ").isEmpty());
    Close(f);
    f = windows->ShowPit();
    EXPECT_EQ(Chosen(f, "Cmb_Radius"), QStringLiteral("Non-alongated: W / L > 0.5  (Perimeter)"));
    EXPECT_EQ(Text(f, "T_parMemo(0)"), QStringLiteral("10000"));
    EXPECT_EQ(Text(f, "T_parMemo(1)"), QStringLiteral("-400"));
    EXPECT_EQ(Text(f, "T_parMemo(2)"), QStringLiteral("150"));
    EXPECT_EQ(Text(f, "T_eta"), QStringLiteral("0.5"));
    EXPECT_EQ(Text(f, "T_pt"), QStringLiteral("100"));
}

// An inflow too large for the unconfined aquifer empties "so"; switching back to the window
// must not recompute Q from that empty box, and "Close" keeps the Q the user typed.
TEST_F(SteadyWindowsTest, PitKeepsTheTypedInflowWhenItsDrawdownIsImpossible)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_aquifer", QStringLiteral("Unconfined"));
    Type(f, "T_pQ", QStringLiteral("1000000"));
    EXPECT_TRUE(Text(f, "T_pso").isEmpty());
    f = windows->ShowPit(); // the window activated again
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("1000000"));
    EXPECT_TRUE(Text(f, "T_pso").isEmpty());
    Close(f);
    EXPECT_EQ(app.Read("openf/pit.opn").substr(0, 13), " 1000000  0  ");

    // Reopened, the window shows the typed inflow and the empty drawdown again.
    f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("1000000"));
    EXPECT_TRUE(Text(f, "T_pso").isEmpty());

    // A drawdown typed again computes Q as always.
    Type(f, "T_pso", QStringLiteral("10"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
    EXPECT_NE(Text(f, "T_pQ"), QStringLiteral("1000000"));
}

// The closed circle with a second rate gives an inflow at a drawdown of 0. That 0 is the user's
// drawdown, not the empty box of an impossible one: reopened, the window shows it and
// recomputes the inflow from it when the inputs change.
TEST_F(SteadyWindowsTest, PitKeepsADrawdownOf0ThatTheSchemeCanHave)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_bound", QStringLiteral("Aquifer-circle II"));
    Type(f, "T_pso", QStringLiteral("0"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("8.676762"));
    Close(f);

    f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("0"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("8.676762"));
    Type(f, "T_RCircle", QStringLiteral("2000"));
    Type(f, "T_pt", QStringLiteral("50"));
    EXPECT_NEAR(Text(f, "T_pQ").toDouble(), 4.003, 5e-4);
}

// An input typed to more digits than its box shows comes back rounded when the window reopens,
// and the inflow from it differs from the stored one in the last digit: the drawdown of 0 is still
// the user's, and the inflow follows the inputs from it.
TEST_F(SteadyWindowsTest, PitKeepsADrawdownOf0BesideAnInputTypedToMoreDigitsThanItsBoxShows)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_bound", QStringLiteral("Aquifer-circle II"));
    Type(f, "T_pso", QStringLiteral("0"));
    Type(f, "T_pt", QStringLiteral("100.00004"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("8.676763"));
    Close(f);

    f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pt"), QStringLiteral("100"));
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("0"));
    Type(f, "T_RCircle", QStringLiteral("2000"));
    Type(f, "T_pt", QStringLiteral("50"));
    const double confined = Text(f, "T_pQ").toDouble();
    EXPECT_NEAR(confined, 4.003, 5e-4);
    // Unconfined, the second rate gives half the confined inflow (pi k m against 2 pi k m).
    Choose(f, "Cmb_aquifer", QStringLiteral("Unconfined"));
    EXPECT_NEAR(Text(f, "T_pQ").toDouble(), confined / 2, 5e-4);
    Choose(f, "Cmb_bound", QStringLiteral("Infinity"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("0"));
}

// Where the inflow at a drawdown of 0 is a difference of two terms, an input typed to more digits
// than its box shows moves it far beyond the last shown digit once rounded: reopened, the window
// still takes the 0 as the user's drawdown and the inflow follows the inputs from it.
TEST_F(SteadyWindowsTest, PitKeepsADrawdownOf0WhereTheRoundedInputsWouldGiveAnotherInflow)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_aquifer", QStringLiteral("Confined-unconfined"));
    Choose(f, "Cmb_bound", QStringLiteral("Aquifer-circle II"));
    Type(f, "T_pH", QStringLiteral("40"));
    Type(f, "T_pm", QStringLiteral("30"));
    Type(f, "T_Qdop", QStringLiteral("40"));
    Type(f, "T_pso", QStringLiteral("0"));
    Type(f, "T_pt", QStringLiteral("100.00004"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("3.724103"));
    Close(f);

    f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pt"), QStringLiteral("100"));
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("0"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
    Type(f, "T_pt", QStringLiteral("200"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("11.28548"));
    Type(f, "T_RCircle", QStringLiteral("2000"));
    EXPECT_TRUE(Text(f, "T_pQ").isEmpty());
    Choose(f, "Cmb_aquifer", QStringLiteral("Confined"));
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("29.10126"));
}

// The same for the aquifers whose closed circle gives an inflow at a drawdown of 0, beside one
// input typed to more digits than its box shows (H 40, m 30, Q' 40 besides): the
// confined-unconfined inflow, a difference of two terms, moves beyond its last digit for each.
TEST_F(SteadyWindowsTest, PitKeepsADrawdownOf0OfEveryAquiferBesideAnInputTypedToMoreDigits)
{
    struct Case
    {
        const char* aquifer;
        const char* box;
        const char* typed;
    };
    const Case cases[] = {
        { "Confined", "T_pt", "100.00004" },
        { "Unconfined", "T_pt", "100.00004" },
        { "Confined-unconfined", "T_pH", "40.000004" },
        { "Confined-unconfined", "T_pm", "29.999996" },
        { "Confined-unconfined", "T_pk", "1.0000004" },
        { "Confined-unconfined", "T_RCircle", "1000.0004" },
        { "Confined-unconfined", "T_pa", "100000.04" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.aquifer << ", " << c.box << " " << c.typed);
        std::filesystem::remove(app.path() + "openf/pit.opn");
        F_pit* f = windows->ShowPit();
        Choose(f, "Cmb_aquifer", QString::fromLatin1(c.aquifer));
        Choose(f, "Cmb_bound", QStringLiteral("Aquifer-circle II"));
        Type(f, "T_pH", QStringLiteral("40"));
        Type(f, "T_pm", QStringLiteral("30"));
        Type(f, "T_Qdop", QStringLiteral("40"));
        Type(f, "T_pso", QStringLiteral("0"));
        Type(f, c.box, QString::fromLatin1(c.typed));
        const QString inflow = Text(f, "T_pQ");
        ASSERT_FALSE(inflow.isEmpty());
        Close(f);

        f = windows->ShowPit();
        EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("0"));
        EXPECT_NEAR(Text(f, "T_pQ").toDouble(), inflow.toDouble(), 1e-5 * inflow.toDouble());
        Type(f, "T_Qdop", QStringLiteral("80"));
        EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
        EXPECT_GT(Text(f, "T_pQ").toDouble(), 1.5 * inflow.toDouble()) << "follows Q'";
        Close(f);
    }
}

// Water drawn down below the aquifer's base: no inflow for such a drawdown, and no such drawdown
// for an inflow. The pit drained to the base itself takes the largest inflow, both ways.
TEST_F(SteadyWindowsTest, PitTakesNoDrawdownBelowTheAquiferBase)
{
    F_pit* f = windows->ShowPit();
    Choose(f, "Cmb_aquifer", QStringLiteral("Unconfined"));
    for (const char* so : { "31", "45" }) {
        Type(f, "T_pso", QString::fromLatin1(so));
        EXPECT_TRUE(Text(f, "T_pQ").isEmpty()) << so;
    }
    Type(f, "T_pso", QStringLiteral("29.9"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
    Type(f, "T_pQ", QStringLiteral("500"));
    EXPECT_FALSE(Text(f, "T_pso").isEmpty());
    Type(f, "T_pso", QStringLiteral("30")); // m
    const QString largest = Text(f, "T_pQ");
    EXPECT_NEAR(largest.toDouble(), 3.14159265358979 * 900 / std::log(30.0), 1e-3);
    Type(f, "T_pQ", largest);
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("30"));
    Type(f, "T_pQ", QStringLiteral("832"));
    EXPECT_TRUE(Text(f, "T_pso").isEmpty());

    Choose(f, "Cmb_aquifer", QStringLiteral("Confined-unconfined"));
    Type(f, "T_pso", QStringLiteral("41")); // below H
    EXPECT_TRUE(Text(f, "T_pQ").isEmpty());
    Type(f, "T_pso", QStringLiteral("40")); // H
    EXPECT_NEAR(Text(f, "T_pQ").toDouble(), 3.14159265358979 * 1500 / std::log(30.0), 1e-3);
    Type(f, "T_pso", QStringLiteral("39"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
}

// A window standing in the corner of the document area that grows (wider with the captions and
// lists of the other language, taller with the transient frame of a boundary) is moved back inside
// by just as much as it grew.
TEST_F(SteadyWindowsTest, PitGrowingInTheCornerOfTheDocumentAreaStaysInside)
{
    F_pit* f = windows->ShowPit();
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_TRUE(sub);
    const QRect area = mdi->viewport()->rect();
    sub->move(area.bottomRight() - QPoint(sub->width(), sub->height()) + QPoint(1, 1));
    const QSize before = sub->size();

    platform::AppSession().IsEnglish = false;
    windows->ShowPit(); // the window activated in the new language
    Choose(f, "Cmb_bound", QString::fromUtf8("Пласт-круг II"));
    quelmora::testing::Settle();
    ASSERT_GT(sub->width(), before.width());
    ASSERT_GT(sub->height(), before.height());
    EXPECT_EQ(sub->geometry().bottomRight(), area.bottomRight());
}

TEST_F(SteadyWindowsTest, DamagedPitSettingsKeepTheDesignOfWhatCannotBeRead)
{
    std::filesystem::create_directories(app.path() + "openf");
    app.Write("openf/pit.opn", " 500  12  1\r\n 2  100\r\n 3000  x\r\n");
    F_pit* f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pso"), QStringLiteral("12"));
    EXPECT_EQ(Text(f, "T_pk"), QStringLiteral("2"));
    EXPECT_EQ(Text(f, "T_ro"), QStringLiteral("100"));
    EXPECT_EQ(Text(f, "T_pa"), QStringLiteral("1e5"));
    EXPECT_EQ(Chosen(f, "Cmb_bound"), QStringLiteral("Infinity"));
    EXPECT_FALSE(Text(f, "T_pQ").isEmpty());
    Close(f);

    app.Write("openf/pit.opn",
        " 500  10  1\r\n 1  100\r\n 3000  100  30\r\n 100  5000  100\r\n 1000  50\r\n"
        " 1  150\r\n 0.0001  10  40\r\n 10000 400 150  0.5\r\n 100  100000\r\n 2  17  -1  3 \r\n");
    f = windows->ShowPit();
    EXPECT_EQ(Chosen(f, "Cmb_aquifer"), QStringLiteral("Confined-unconfined"));
    EXPECT_EQ(Chosen(f, "Cmb_bound"), QStringLiteral("Infinity"));
    EXPECT_EQ(Chosen(f, "Cmb_Radius"), QStringLiteral("Custom"));
    EXPECT_EQ(Chosen(f, "Cmb_R_inv"), QStringLiteral("Observation well"));
    Close(f);

    // A drawdown of 0 beside an inflow, in a file damaged after them: the inputs that tell
    // whether the 0 is the user's keep their design too, and in the infinite aquifer no drawdown
    // of 0 gives that inflow, so the box stands empty beside it.
    app.Write("openf/pit.opn", " 8.676762  0  1\r\n 2  100\r\n 3000  x\r\n");
    f = windows->ShowPit();
    EXPECT_EQ(Text(f, "T_pQ"), QStringLiteral("8.676762"));
    EXPECT_TRUE(Text(f, "T_pso").isEmpty());
    EXPECT_EQ(Text(f, "T_pk"), QStringLiteral("2"));
    EXPECT_EQ(Text(f, "T_pa"), QStringLiteral("1e5"));
    EXPECT_EQ(Chosen(f, "Cmb_bound"), QStringLiteral("Infinity"));
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(SteadyWindowsTest, HeterogeneousWindowLoadsAllTabsAndKeepsEveryRing)
{
    std::filesystem::create_directories(app.path() + "openf");
    app.Write("openf/sH.opn", HeteroFile);
    F_fsteadyH* f = windows->ShowHeterogeneous();
    EXPECT_EQ(f->findChild<QTabWidget*>(QStringLiteral("SSTab"))->currentIndex(), 0);
    for (const char* result :
        { "T_dd1", "T_dd2", "T_Lpc_2", "T_dd1_2", "T_dd2_2", "T_Lp0_3", "T_dd1_3", "T_sw_4" })
        EXPECT_FALSE(Text(f, result).isEmpty()) << result;
    EXPECT_TRUE(Red(f, "T_r1")); // 10 < |30 - 10|, and the drawdowns are still shown
    EXPECT_EQ(Chosen(f, "Cmb_n_4"), QStringLiteral("3"));
    EXPECT_TRUE(Box(f, "T_k_4(2)")->isEnabled());
    EXPECT_FALSE(Box(f, "T_R_4(3)")->isEnabled());
    EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("L_k_4(5)"))->isEnabled());

    f->findChild<QTabWidget*>(QStringLiteral("SSTab"))->setCurrentIndex(3);
    Choose(f, "Cmb_n_4", QStringLiteral("2"));
    EXPECT_FALSE(Box(f, "T_k_4(2)")->isEnabled());
    const QString two = Text(f, "T_sw_4");
    Type(f, "T_R_4(1)", QStringLiteral("90")); // not beyond ring 1
    EXPECT_TRUE(Red(f, "T_R_4(1)"));
    EXPECT_FALSE(Text(f, "T_sw_4").isEmpty());
    EXPECT_NE(Text(f, "T_sw_4"), two);
    Type(f, "T_R_4(1)", QStringLiteral("200"));
    EXPECT_FALSE(Red(f, "T_R_4(1)"));
    Type(f, "T_Q_4", QStringLiteral("-5"));
    EXPECT_EQ(Text(f, "T_Q_4"), QStringLiteral("0"));
    EXPECT_EQ(Text(f, "T_sw_4"), QStringLiteral("0"));

    f->findChild<QTabWidget*>(QStringLiteral("SSTab"))->setCurrentIndex(1);
    Type(f, "T_Lw_2", QStringLiteral("160"));
    EXPECT_TRUE(Red(f, "T_Lwc_2"));
    for (const char* result : { "T_Lpc_2", "T_dd1_2", "T_dd2_2" })
        EXPECT_TRUE(Text(f, result).isEmpty()) << result;

    Close(f);
    const std::string saved = app.Read("openf/sH.opn");
    EXPECT_NE(saved.find(" 1  500\r\n 1  600\r\n2\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\n45\r\n 0\r\n"), std::string::npos) << saved;
}

TEST_F(SteadyWindowsTest, HeterogeneousListValueNamingNoItemLeavesItsTabEmpty)
{
    std::filesystem::create_directories(app.path() + "openf");
    std::string file = HeteroFile;
    file.replace(file.find("\r\n45\r\n"), 6, "\r\n7\r\n");
    app.Write("openf/sH.opn", file);
    F_fsteadyH* f = windows->ShowHeterogeneous();
    EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("Cmb_teta_3"))->currentIndex(), -1);
    EXPECT_TRUE(Text(f, "T_dd1_3").isEmpty());
    EXPECT_FALSE(Text(f, "T_sw_4").isEmpty());
    f->Activate();
    EXPECT_EQ(
        f->findChild<QLabel*>(QStringLiteral("L_k_4(1)"))->text(), QStringLiteral("k2, m/day"));
}

TEST_F(SteadyWindowsTest, HeterogeneousSettingsComeBackWithNoListChosen)
{
    // From the design state (no file, no shipped default) both lists have no choice; every box
    // is given its own value and must read it back, however the list lines are written.
    const char* const boxes[] = { "T_Q", "T_k1", "T_k2", "T_m", "T_L", "T_r1", "T_r2", "T_Lw",
        "T_Lp1", "T_Lp2", "T_Q_2", "T_k1_2", "T_k2_2", "T_m_2", "T_R_2", "T_r1_2", "T_r2_2",
        "T_Lw_2", "T_Lwc_2", "T_Lp1_2", "T_Lp2_2", "T_Q_3", "T_k1_3", "T_k2_3", "T_m_3", "T_r1_3",
        "T_Lw_3", "T_Lw0_3", "T_Lp_3", "T_Q_4", "T_m_4", "T_rw_4", "T_k_4(0)", "T_R_4(0)",
        "T_k_4(1)", "T_R_4(1)", "T_k_4(2)", "T_R_4(2)", "T_k_4(3)", "T_R_4(3)", "T_k_4(4)",
        "T_R_4(4)", "T_k_4(5)", "T_R_4(5)" };
    for (const bool chooseAngle : { false, true }) {
        SCOPED_TRACE(chooseAngle ? "angle chosen" : "nothing chosen");
        F_fsteadyH* f = windows->ShowHeterogeneous();
        auto* teta = f->findChild<QComboBox*>(QStringLiteral("Cmb_teta_3"));
        auto* rings = f->findChild<QComboBox*>(QStringLiteral("Cmb_n_4"));
        teta->setCurrentIndex(chooseAngle ? 1 : -1);
        rings->setCurrentIndex(-1);
        const QString angle = teta->currentText();
        int k = 0;
        for (const char* name : boxes)
            Box(f, name)->setText(QString::number(101 + k++ + (chooseAngle ? 1000 : 0)));
        Close(f);
        f = windows->ShowHeterogeneous();
        k = 0;
        for (const char* name : boxes)
            EXPECT_EQ(Text(f, name), QString::number(101 + k++ + (chooseAngle ? 1000 : 0))) << name;
        EXPECT_EQ(Chosen(f, "Cmb_teta_3"), angle);
        EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("Cmb_n_4"))->currentIndex(), -1);
        Close(f);
    }
}
