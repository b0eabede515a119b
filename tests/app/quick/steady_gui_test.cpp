/*
 * Drives the river, dipole and circular steady-state windows through their own controls and checks
 * the texts they show. A form is opened through the shared QuickWindows object, its boxes are
 * found by object name, and typing or clicking recomputes the results. Closing writes the inputs
 * to a file under openf, which the next opening reads, so the round trips depend on the order
 * close, read the file, open again. A suffix such as _2 or _3 in an object name tells the tab.
 */
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fsteadyc.h"
#include "app/quick/f_fsteadyd.h"
#include "app/quick/f_fsteadyr.h"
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
#include <QTabWidget>
#include <QTest>

#include <algorithm>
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

    template <typename T = QLineEdit> static T* Get(QWidget* form, const char* name)
    {
        // A missing name is reported as a failure but the null pointer is still returned, so a
        // caller that uses it at once depends on the exact name. The search goes down through all
        // tabs, shown or not.
        auto* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QString Text(QWidget* form, const char* name) { return Get(form, name)->text(); }
    // An empty box reads as 0, so a comparison with a non-zero number also fails when the result
    // was cleared.
    static double Value(QWidget* form, const char* name) { return Text(form, name).toDouble(); }
    static void Type(QWidget* form, const char* name, const QString& keys)
    {
        QLineEdit* box = Get(form, name);
        box->setFocus();
        // With the old text selected, the first key replaces it. The keys arrive one at a time, so
        // the form also sees 4 on the way to 40.
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    static void Select(SteadyForm* form, int tab) { form->Tabs()->setCurrentIndex(tab); }
    // Every result box of the form with its text.
    static std::vector<std::pair<QString, QString>> Results(QWidget* form)
    {
        std::vector<std::pair<QString, QString>> out;
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (box->isReadOnly())
                out.emplace_back(box->objectName(), box->text());
        // Sorted by name, two snapshots of a form can be compared position by position.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The stored inputs: not the drawdown that takes a typed value for the rate.
    static std::vector<std::pair<QString, QString>> Inputs(QWidget* form)
    {
        std::vector<std::pair<QString, QString>> out;
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (!box->isReadOnly() && !box->objectName().startsWith(QStringLiteral("T_dd")))
                out.emplace_back(box->objectName(), box->text());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void Close(QWidget* form)
    {
        Get<QPushButton>(form, "C_close")->click();
        // A deferred delete waits for the event loop, which the test does not run by itself.
        // Sending it here destroys the form at once, so the next opening builds a new one; the old
        // pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void CloseByTitleBar(QWidget* form)
    {
        qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string Settings(const char* name) const { return app.Read(std::string("openf/") + name); }
    static int Lines(const std::string& text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

} // namespace

TEST_F(SteadyWindowsTest, RiverOpensOnThreeZonesWithEveryTabComputed)
{
    F_fsteadyR* f = windows->ShowSteadyRiver();
    // The window starts on the third tab, yet the boxes of the other two are filled already.
    EXPECT_EQ(f->Tabs()->currentIndex(), 2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Pumping near river (steady-state)"));
    EXPECT_EQ(f->Tabs()->tabText(1), QStringLiteral("Well under river bed"));
    EXPECT_EQ(Text(f, "T_dd"), QStringLiteral("63.21335"));
    EXPECT_EQ(Text(f, "T_dd_2"), QStringLiteral("23.35516"));
    EXPECT_EQ(Text(f, "T_dd2_3"), QStringLiteral("3.005832"));
    EXPECT_EQ(Text(f, "T_dd3_3"), QStringLiteral("4.266903"));

    // A point at the well empties the drawdowns and keeps the bed resistance.
    const QString dL = Text(f, "T_dL");
    auto before = Results(f);
    Type(f, "T_cLp1_3", QStringLiteral("40"));
    EXPECT_EQ(Text(f, "T_dL"), dL);
    EXPECT_TRUE(Text(f, "T_dd1_3").isEmpty() && Text(f, "T_dd3_3").isEmpty());
    // The other tabs keep their results; switching tabs changes none.
    const auto after = Results(f);
    // Both snapshots hold the same boxes in the same order, so one index serves both. Results of
    // the edited tab are skipped by their suffix.
    for (size_t i = 0; i < after.size(); ++i)
        if (!after[i].first.endsWith(QStringLiteral("_3"))) {
            EXPECT_EQ(after[i], before[i]);
        }
    Select(f, 0);
    Select(f, 1);
    EXPECT_EQ(Results(f), after);

    Select(f, 0);
    Type(f, "T_cLfw", QStringLiteral("2"));
    EXPECT_EQ(Text(f, "T_dd"), QStringLiteral("42.17566"));
    const auto inputs = Inputs(f);
    Close(f);
    EXPECT_FALSE(windows->SteadyRiver());
    EXPECT_EQ(Lines(Settings("sR.opn")), 11);
    f = windows->ShowSteadyRiver();
    EXPECT_EQ(Inputs(f), inputs);
    // The first tab was selected at closing: the choice of tab is not restored.
    EXPECT_EQ(f->Tabs()->currentIndex(), 2);
}

TEST_F(SteadyWindowsTest, DipoleRateForATypedDrawdownAndTheInfiniteAquiferFormulas)
{
    F_fsteadyD* f = windows->ShowSteadyDipole();
    EXPECT_EQ(f->Tabs()->currentIndex(), 0);
    EXPECT_EQ(Text(f, "T_dd"), QStringLiteral("4.371239"));
    EXPECT_NEAR(Value(f, "T_dd1_2"), 159.07, 0.005);
    // isHidden tells whether the box itself was hidden. isVisible would be false for anything on a
    // tab that is not selected.
    EXPECT_TRUE(Get(f, "T_cB_2")->isHidden());

    // The drawdown box also works backwards: 500 gives 4.371239, so 2 needs 500 * 2 / 4.371239 =
    // 228.768. The typed 2 must survive the change of the rate it causes.
    Type(f, "T_dd", QStringLiteral("2"));
    EXPECT_EQ(Text(f, "T_cQ"), QStringLiteral("228.7681"));
    EXPECT_EQ(Text(f, "T_dd"), QStringLiteral("2"));
    Type(f, "T_cQ", QStringLiteral("500"));
    Get<QCheckBox>(f, "Ch_unconf")->click();
    EXPECT_TRUE(f->Sketch(0)->State().Unconfined);
    EXPECT_EQ(Text(f, "T_dd"), QStringLiteral("4.994987"));
    Type(f, "T_dd", QStringLiteral("2"));
    // Not 500 * 2 / 4.994987, about 200.2: the rate is scaled from the drawdown of a trial rate of
    // 100, and a water table does not respond in proportion.
    EXPECT_EQ(Text(f, "T_cQ"), QStringLiteral("223.6537"));

    Select(f, 1);
    Get<QCheckBox>(f, "Ch_Leaky")->click();
    EXPECT_FALSE(Get(f, "T_cB_2")->isHidden());
    EXPECT_TRUE(f->Sketch(1)->State().Leaky);
    // Leakage takes only about 0.01 off 159.07, which is why the tolerance is so small.
    EXPECT_NEAR(Value(f, "T_dd1_2"), 159.06, 0.005);

    Select(f, 2);
    EXPECT_TRUE(Text(f, "T_dd_3").isEmpty()); // z is empty at design time
    Type(f, "T_cz_3", QStringLiteral("8"));
    EXPECT_EQ(Text(f, "T_cz2_3"), QStringLiteral("15"));
    EXPECT_NEAR(Value(f, "T_dd_3"), 0.1053, 5e-5);
    EXPECT_NEAR(Value(f, "T_sw_3"), 161.59, 5e-3);
    Get<QRadioButton>(f, "Op_3(0)")->click();
    EXPECT_NEAR(Value(f, "T_sw_3"), 154.63, 5e-3);

    const auto inputs = Inputs(f);
    Close(f);
    const std::string saved = Settings("sD.opn");
    EXPECT_EQ(Lines(saved), 12);
    // The check boxes' lines: the value with a blank before and after it.
    std::vector<std::string> lines;
    // Cuts at each CR LF and steps 2 past it; a rest without a line end is left out.
    for (size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(saved.substr(at, end - at));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3], " 1 ");
    EXPECT_EQ(lines[7], " 1 ");
    f = windows->ShowSteadyDipole();
    EXPECT_EQ(Inputs(f), inputs);
    EXPECT_TRUE(Get<QCheckBox>(f, "Ch_unconf")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(f, "Ch_Leaky")->isChecked());
    // Option 0 was chosen before closing, but the choice is not stored: the window opens on option
    // 1 again.
    EXPECT_TRUE(Get<QRadioButton>(f, "Op_3(1)")->isChecked());
    EXPECT_TRUE(f->Sketch(0)->State().Unconfined);

    // A file written before, with no blank after the check boxes' values, reads alike.
    CloseByTitleBar(f);
    std::string older;
    // Only the check boxes' lines, the fourth and the eighth, lose their last blank. The CR LF cut
    // off by the splitting is put back on each line.
    for (size_t i = 0; i < lines.size(); ++i)
        older += (i == 3 || i == 7 ? std::string(" 1") : lines[i]) + "\r\n";
    app.Write("openf/sD.opn", older);
    f = windows->ShowSteadyDipole();
    EXPECT_EQ(Inputs(f), inputs);
    EXPECT_TRUE(Get<QCheckBox>(f, "Ch_unconf")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(f, "Ch_Leaky")->isChecked());
}

// Each check box has its own line in "sD.opn": with only one of them checked, the file tells
// which, and the window reads back that one alone.
TEST_F(SteadyWindowsTest, DipoleStoresEachCheckBoxOnItsOwnLine)
{
    struct Case
    {
        bool unconfined, leaky;
        const char* line4;
        const char* line8;
    };
    for (const Case& c :
        { Case { true, false, " 1 ", " 0 " }, Case { false, true, " 0 ", " 1 " } }) {
        SCOPED_TRACE(c.unconfined ? "unconfined" : "leaky");
        F_fsteadyD* f = windows->ShowSteadyDipole();
        auto* unconf = Get<QCheckBox>(f, "Ch_unconf");
        auto* leaky = Get<QCheckBox>(f, "Ch_Leaky");
        // A click toggles, and the window opens with what the pass before has saved, so only a box
        // in the other state is clicked.
        if (unconf->isChecked() != c.unconfined)
            unconf->click();
        if (leaky->isChecked() != c.leaky)
            leaky->click();
        Close(f);
        const std::string saved = Settings("sD.opn");
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(saved.substr(at, end - at));
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ(lines[3], c.line4);
        EXPECT_EQ(lines[7], c.line8);

        f = windows->ShowSteadyDipole();
        EXPECT_EQ(Get<QCheckBox>(f, "Ch_unconf")->isChecked(), c.unconfined);
        EXPECT_EQ(Get<QCheckBox>(f, "Ch_Leaky")->isChecked(), c.leaky);
        EXPECT_EQ(f->Sketch(0)->State().Unconfined, c.unconfined);
        // The restored check must also have shown or hidden the box that depends on it.
        EXPECT_EQ(Get(f, "T_cB_2")->isHidden(), !c.leaky);
        CloseByTitleBar(f);
    }
}

TEST_F(SteadyWindowsTest, CircularLeakageAndRimRules)
{
    F_fsteadyC* f = windows->ShowSteadyCircular();
    EXPECT_EQ(f->Tabs()->currentIndex(), 0);
    EXPECT_NEAR(Value(f, "T_dd"), 9.887, 5e-4);
    auto* leaky = Get<QCheckBox>(f, "Ch_Leaky");
    auto* rimI = Get<QRadioButton>(f, "Op_bound(0)");
    auto* rimII = Get<QRadioButton>(f, "Op_bound(1)");
    // A closed rim without leakage would leave the well no steady supply, so that choice is open
    // only while leakage is on.
    EXPECT_FALSE(rimII->isEnabled());
    EXPECT_TRUE(Get(f, "T_cB")->isHidden());

    leaky->click();
    EXPECT_TRUE(rimII->isEnabled());
    EXPECT_FALSE(Get(f, "T_cB")->isHidden() || Get<QLabel>(f, "L_cB")->isHidden());
    EXPECT_FALSE(ConfiningBedShown(f->Sketch(0)->State()));
    EXPECT_NEAR(Value(f, "T_dd"), 8.745, 5e-4);
    rimII->click();
    EXPECT_EQ(RimLines(f->Sketch(0)->State()), SketchLine::Solid);
    EXPECT_NEAR(Value(f, "T_dd"), 12.08, 5e-3);
    EXPECT_NEAR(Value(f, "T_sw"), 30.37, 5e-3);

    // Taking leakage away while the no-flow rim is chosen has to move the choice to constant head,
    // hide the leakage factor and bring back the first result, 9.887.
    leaky->click();
    EXPECT_TRUE(rimI->isChecked());
    EXPECT_FALSE(rimII->isEnabled());
    EXPECT_TRUE(Get(f, "T_cB")->isHidden() && Get<QLabel>(f, "L_cB")->isHidden());
    const SketchState sketch = f->Sketch(0)->State();
    EXPECT_TRUE(ConfiningBedShown(sketch));
    EXPECT_EQ(RimLines(sketch), SketchLine::Dashed);
    EXPECT_EQ(RimOutline(sketch), SketchLine::Dotted);
    EXPECT_NEAR(Value(f, "T_dd"), 9.887, 5e-4);

    // Typing on one tab leaves the others' results as they were.
    const auto before = Results(f);
    Select(f, 3);
    EXPECT_EQ(Text(f, "T_B2_4"), QStringLiteral("158.1139"));
    Type(f, "T_cr_4", QStringLiteral("130"));
    EXPECT_TRUE(Text(f, "T_dd_4").isEmpty());
    // The calculation itself gives no B2 once r lies beyond the rim; the box keeps the text it
    // had.
    EXPECT_EQ(Text(f, "T_B2_4"), QStringLiteral("158.1139"));
    for (const auto& [name, text] : Results(f))
        if (!name.endsWith(QStringLiteral("_4"))) {
            const auto was = std::find_if(
                before.begin(), before.end(), [&](const auto& b) { return b.first == name; });
            EXPECT_EQ(text, was->second) << name.toStdString();
        }
}

TEST_F(SteadyWindowsTest, CircularRatePopupsOnlyWhereTheyBelong)
{
    F_fsteadyC* f = windows->ShowSteadyCircular();
    // A Ctrl click opens a popup on the rate boxes of the first and third tabs; Shift on the third
    // and either key on the fourth open none.
    const struct
    {
        int tab;
        const char* box;
        Qt::KeyboardModifier key;
        size_t popups;
    } cases[] = {
        { 3, "T_cQ_4", Qt::ShiftModifier, 0 },
        { 3, "T_cQ_4", Qt::ControlModifier, 0 },
        { 2, "T_cQ_3", Qt::ShiftModifier, 0 },
        { 2, "T_cQ_3", Qt::ControlModifier, 1 },
        { 0, "T_cQ", Qt::ControlModifier, 1 },
    };
    for (const auto& c : cases) {
        // The recorder keeps adding up, so earlier popups must go before a count.
        services.Popups->Shown.clear();
        Select(f, c.tab);
        QTest::mouseClick(Get(f, c.box), Qt::LeftButton, c.key);
        EXPECT_EQ(services.Popups->Shown.size(), c.popups) << c.box << " " << c.key;
    }
}

TEST_F(SteadyWindowsTest, CircularUncheckedFileOptionOpensConstantHeadAndIsRewritten)
{
    std::filesystem::create_directories(app.path() + "openf");
    // The fourth line, 0 and 1, stores a no-flow rim without leakage, a pair the window itself
    // does not allow. The ninth, 1 and 1, is the second tab's allowed pair and must stay.
    app.Write("openf/sC.opn",
        " 500\r\n 1  100  20\r\n 120  0.1  10\r\n 0  1 \r\n 500\r\n 1  100  20\r\n"
        " 120  0.1  10\r\n 10  20\r\n 1  1 \r\n 1\r\n 1  100  20\r\n 120  0.1  10\r\n"
        " 1  0 \r\n 500\r\n 1  100  20  50\r\n 120  10\r\n 500\r\n 5  10  1  30\r\n"
        " 120  0.1\r\n");
    F_fsteadyC* f = windows->ShowSteadyCircular();
    EXPECT_FALSE(Get<QCheckBox>(f, "Ch_Leaky")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>(f, "Op_bound(0)")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>(f, "Op_bound(1)")->isEnabled());
    EXPECT_TRUE(Get<QRadioButton>(f, "Op_bound_2(1)")->isChecked());
    EXPECT_EQ(f->Sketch(1)->State().Rim, RimKind::NoFlow);
    // Every tab shows what the file gives.
    EXPECT_NEAR(Value(f, "T_dd"), 9.887, 5e-4);
    EXPECT_FALSE(Text(f, "T_dd_2").isEmpty());
    EXPECT_NEAR(Value(f, "T_dd_3"), 0.3235, 5e-4);
    EXPECT_NEAR(Value(f, "T_sw_5"), 7.053, 5e-4);
    // The mean of the two layers weighted by thickness: (5 * 10 + 1 * 30) / 40 = 2.
    EXPECT_EQ(Text(f, "T_kav_5"), QStringLiteral("2"));
    Close(f);
    const std::string stored = Settings("sC.opn");
    EXPECT_EQ(Lines(stored), 19);
    EXPECT_NE(stored.find("10\r\n 0  0 \r\n 500"), std::string::npos) << stored;
    EXPECT_NE(stored.find(" 10  20\r\n 1  1 \r\n"), std::string::npos) << stored;
}
