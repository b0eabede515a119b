// The slug-test solution dialog: its file, the casing radius and the start of the line mode.
#include "app/analysis/f_slgln.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/platform/files.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <fstream>
#include <sstream>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

// The dialog works on the application-wide session, so the fixture replaces that session for each
// test and points its folders at temporary ones.
class SlugDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // A reference, so the assignment below resets the shared session itself and not a copy.
        Session& s = platform::AppSession();
        s = Session {};
        s.IsEnglish = true;
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Params.CasingRadius = 0.1f;
    }
    void TearDown() override
    {
        // Several tests end with a reopened dialog still on screen. It is deleted here so that the
        // next test starts without one, and the main window is enabled again whatever state the
        // dialog left it in.
        if (F_slgLn* f = F_slgLn::Current())
            delete f;
        SetMainWindowEnabled(true);
        GuiTest::TearDown();
    }
    F_slgLn* Open()
    {
        // Counting the calls lets a test tell that line mode started exactly once, or not at all.
        return F_slgLn::Open(nullptr, [this] { ++lineModes; });
    }
    // Looks a widget up by object name and type and gives null when either does not match. Callers
    // use the result unchecked, so a renamed widget crashes the test instead of failing an
    // expectation.
    template <typename T = QWidget> T* Find(QWidget* f, const char* name)
    {
        return f->findChild<T*>(QString::fromLatin1(name));
    }
    void Click(QWidget* f, const char* name) { Find<QPushButton>(f, name)->click(); }
    // Delivers the focus-out event directly, so the box's leave handling runs at once even if the
    // window is not active. The real keyboard focus does not move.
    static void Leave(QLineEdit* box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    std::string File() const { return test.path() + "slugline.opn"; }

    TempFolder app;
    TempFolder test;
    platform::RecordingServices services;
    int lineModes = 0;
};

TEST_F(SlugDialogTest, FirstUseThenAChoiceSurvivesOkAndReopening)
{
    F_slgLn* f = Open();
    // The temporary folder has no slugline.opn yet, so these are the values the dialog falls back
    // on.
    EXPECT_TRUE(Find<QRadioButton>(f, "Op_slugline(0)")->isChecked());
    EXPECT_FALSE(Find(f, "T_aniz")->isEnabled());
    EXPECT_FALSE(Find(f, "L_aniz")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(f, "T_aniz")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLineEdit>(f, "T_wcase")->text(), QStringLiteral("0.1"));

    Find<QRadioButton>(f, "Op_slugline(2)")->click();
    EXPECT_TRUE(Find(f, "T_aniz")->isEnabled());
    auto* aniz = Find<QLineEdit>(f, "T_aniz");
    // A decimal comma is accepted and becomes a point when the box is left.
    aniz->setText(QStringLiteral("0,5"));
    Leave(aniz);
    EXPECT_EQ(aniz->text(), QStringLiteral("0.5"));
    Click(f, "C_OK");
    QCoreApplication::processEvents();
    EXPECT_EQ(F_slgLn::Current(), nullptr);
    EXPECT_EQ(lineModes, 1);
    // Binary mode keeps the carriage return visible, so the line ending is checked too.
    std::ifstream in(File(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), " 2             .5 \r\n");
    EXPECT_TRUE(platform::FileExists(test.path() + "param.at"));

    // The first dialog is gone, so the choice can come back only from what OK stored.
    f = Open();
    EXPECT_TRUE(Find<QRadioButton>(f, "Op_slugline(2)")->isChecked());
    EXPECT_EQ(f->SlugMethod, 2);
    EXPECT_EQ(Find<QLineEdit>(f, "T_aniz")->text(), QStringLiteral("0.5"));
}

TEST_F(SlugDialogTest, CancelKeepsALeftCasingRadiusAndWritesNothing)
{
    F_slgLn* f = Open();
    auto* wcase = Find<QLineEdit>(f, "T_wcase");
    wcase->setText(QStringLiteral("0.25"));
    Leave(wcase);
    Click(f, "C_cncl");
    QCoreApplication::processEvents();
    // The radius goes into the session as soon as the box is left, so Cancel does not take it
    // back; it only skips the file and the line mode.
    EXPECT_EQ(platform::AppSession().Params.CasingRadius, 0.25f);
    EXPECT_FALSE(platform::FileExists(File()));
    EXPECT_EQ(lineModes, 0);

    // Letters go through the common check; what the box then shows is what is taken over.
    f = Open();
    wcase = Find<QLineEdit>(f, "T_wcase");
    wcase->setText(QStringLiteral("abc"));
    Leave(wcase);
    EXPECT_NE(wcase->text(), QStringLiteral("abc"));
    // toFloat gives 0 for text it cannot read, so an emptied box would have to match a radius of
    // 0.
    EXPECT_EQ(platform::AppSession().Params.CasingRadius, wcase->text().toFloat());
}

TEST_F(SlugDialogTest, EnterTakesOverTheValueStillBeingTyped)
{
    F_slgLn* f = Open();
    f->activateWindow();
    // setFocus gives a box the keyboard only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    Find<QRadioButton>(f, "Op_slugline(1)")->click();
    auto* aniz = Find<QLineEdit>(f, "T_aniz");
    aniz->setFocus();
    aniz->setText(QStringLiteral("3"));
    // The box has not been left at this point, so Return itself must take over the 3 before the
    // dialog closes.
    QTest::keyClick(aniz, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(F_slgLn::Current(), nullptr);
    EXPECT_EQ(lineModes, 1);
    std::ifstream in(File(), std::ios::binary);
    std::string line;
    // getline removes the line feed but leaves the carriage return, hence the \r in the expected
    // text.
    std::getline(in, line);
    EXPECT_EQ(line, " 1             3 \r");
}

TEST_F(SlugDialogTest, KeysStartOnTheSolutionInForce)
{
    GiveEveryWindowItsOpeningFocus(); // as the program does
    // Must be written before Open, which takes the solution from it. Using 2 instead of the
    // first-use 0 shows that focus follows the stored choice.
    std::ofstream(File(), std::ios::binary) << " 2             .5 \r\n";
    F_slgLn* f = Open();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QCoreApplication::processEvents();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys, Find(f, "Op_slugline(2)"));
    // The next solution is one arrow away.
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_TRUE(Find<QRadioButton>(f, "Op_slugline(3)")->isChecked());
    EXPECT_EQ(f->SlugMethod, 3);
    EXPECT_TRUE(Find(f, "T_aniz")->isEnabled());
}

} // namespace
