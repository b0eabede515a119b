// The data editor as the main window opens it: the load sequence and its captions, the grid, the
// series of one well, and Save, Create and OK.
#include "app/editor/f_editor.h"
#include "app/main/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class EditorWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        Session& s = platform::AppSession();
        s.Folders.AppFolder = app.path();
        s.Folders.ResourceFolder = resources.path();
        mf = std::make_unique<MF>();
        platform::SetMainWindow(mf.get());
        mf->resize(1200, 800);
        mf->show();
        folder.Write("fix.oat",
            "\"Fixture\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n2\r\n\"W1\"\r\n\"W2\"\r\n3 , 0 , 20\r\n");
        folder.Write("type.at", " 0  0  0  0 \r\n");
        folder.Write("dd_p.at", " 1  .5  .25\r\n 10  1  1E-30\r\n 100  1.5  .75\r\n");
        folder.Write("q.at", " 500  0 \r\n");
        folder.Write("distwell.at", " 10  30 \r\n");
        folder.Write("distbnd.at", " 0  0  0 \r\n");
        folder.Write("width.at", " 0  20  20 \r\n");
    }
    void TearDown() override
    {
        if (F_editor* e = Editor())
            delete e;
        mf.reset();
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }

    F_editor* Editor() const { return mf ? mf->findChild<F_editor*>("F_editor") : nullptr; }
    // Opens the fixture for analysis, then the editor from the menu.
    F_editor* OpenEditor()
    {
        mf->Load(folder.path() + "fix.oat");
        Settle();
        mf->Item("Mf_editor")->trigger();
        Settle();
        return Editor();
    }
    template <typename W> W* Child(const char* name) const
    {
        return Editor()->findChild<W*>(QString::fromLatin1(name));
    }
    QString Cell(int r, int c) const
    {
        return Editor()->Grid()->model()->index(r, c).data().toString();
    }
    // Clicks the option button of table k where its circle is.
    void Choose(int k)
    {
        auto* option = Editor()->findChild<QRadioButton*>(QStringLiteral("Op_Data(%1)").arg(k));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    void Type(int r, int c, const QString& text)
    {
        QTableView* grid = Editor()->Grid();
        grid->setCurrentIndex(grid->model()->index(r, c));
        grid->setFocus();
        QTest::keyClicks(grid, text);
    }

    TempFolder app;
    TempFolder resources;
    TempFolder folder;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

TEST_F(EditorWindowTest, OpensFromTheMenuOverTheDisabledMainWindow)
{
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(MainWindowEnabled());
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "Editor");
    EXPECT_EQ(editor->windowTitle(), "Editor for aquifer test data [fix.eat]");
    EXPECT_EQ(folder.Read("fix.eat"), folder.Read("fix.oat"));
    EXPECT_EQ(editor->Model().ShownTable, 0);
    EXPECT_TRUE(Child<QRadioButton>("Op_Data(0)")->isChecked());
    EXPECT_EQ(Child<QTabWidget>("SSTab")->currentIndex(), 0);
    auto* wells = Child<QComboBox>("Cmb_InsWell");
    ASSERT_EQ(wells->count(), 2);
    EXPECT_EQ(wells->itemText(1), "W2");
    EXPECT_EQ(Cell(0, 1), "Day");
    EXPECT_EQ(Cell(3, 3), "144000");
    EXPECT_EQ(Child<QLineEdit>("T_thick")->text(), " 20");
    EXPECT_FALSE(Child<QPushButton>("C_NewRow")->isEnabled()) << "still to come";

    // Every control the captions name exists.
    for (const char* name : { "C_load", "C_create", "C_save", "C_OK", "C_cncl", "C_help",
             "C_Schema", "L_PumpName", "Op_well(1)", "L_slope", "Op_Data(10)", "L_InsWell",
             "Cmb_dd_rec", "L_rate", "Fr_copy", "Op_how(5)", "Fr_load", "Op_Load(1)", "L_notr",
             "T_value", "P_help", "Lst_well", "T_wellname", "Cmb_nAngle", "T_notr" })
        EXPECT_TRUE(Editor()->findChild<QWidget*>(QString::fromLatin1(name))) << name;

    mf->Item("Mf_editor")->trigger();
    Settle();
    EXPECT_EQ(mf->findChildren<F_editor*>().size(), 1) << "one instance";

    QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "");
}

TEST_F(EditorWindowTest, RussianCaptionsAndLists)
{
    app.Write("lang.opn", " 1 \r\n");
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(),
        "Редактор для ввода данных опытно-фильтрационного опробования [fix.eat]");
    EXPECT_EQ(Child<QPushButton>("C_create")->text(), "Создать");
    EXPECT_EQ(Child<QRadioButton>("Op_Data(10)")->text(), "Замеры по скв.");
    EXPECT_EQ(Child<QTabWidget>("SSTab")->tabText(1), "Данные");
    EXPECT_EQ(Child<QComboBox>("Cmb_rate")->itemText(7), "л/сек");
    EXPECT_EQ(Child<QComboBox>("Cmb_dd_rec")->itemText(1), "Восстановление");
    EXPECT_EQ(Child<QLabel>("L_InsWell")->text(), "Набл. скважина:");
    EXPECT_EQ(Cell(0, 4), "Секунда");
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    EXPECT_EQ(Cell(1, 0), "1 д");
    Editor()->Model().EdPumpTimes(1, 0) = "3";
    Editor()->ShowTimeCell(1);
    EXPECT_EQ(Cell(1, 0), "1440 м");
}

TEST_F(EditorWindowTest, TypedCellsReachTheModelWhenTheTableChanges)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    EXPECT_EQ(Cell(2, 2), "") << "the missing drawdown";
    Type(2, 2, "0,25");
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 2), "") << "the grid is a copy";
    Choose(4);
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 2), "0.25");
    EXPECT_EQ(Cell(2, 0), "W2");
    EXPECT_EQ(Cell(2, 1), "30");
}

TEST_F(EditorWindowTest, SavedEditsAreThereWhenTheEditorOpensAgain)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    Type(3, 2, "0,8");
    Child<QLineEdit>("T_PumpName")->setText("Renamed, at last");
    QTest::mouseClick(Child<QPushButton>("C_save"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(Editor());
    EXPECT_EQ(folder.Read("fix.oat").substr(0, 9), "\"Fixture\"") << "the test itself is untouched";
    mf->Item("Mf_editor")->trigger();
    Settle();
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 3), "0.8");
    EXPECT_EQ(Child<QLineEdit>("T_PumpName")->text(), "Renamed, at last");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(EditorWindowTest, SeriesOfOneWellLiveInTheirOwnFiles)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(10);
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "1.e");
    EXPECT_EQ(Editor()->Grid()->model()->rowCount(), 11) << "a new series offers ten rows";
    EXPECT_EQ(Cell(0, 5), "Drawdown");
    Child<QComboBox>("Cmb_dd_rec")->setCurrentIndex(1);
    EXPECT_TRUE(folder.Exists("1.e")) << "the old series is stored under its old name";
    Child<QComboBox>("Cmb_InsWell")->setCurrentIndex(1);
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "2r.e");
    Type(1, 5, "0,5");
    Choose(0);
    ASSERT_TRUE(folder.Exists("2r.e"));
    EXPECT_EQ(folder.Read("2r.e").substr(0, 20), "\"\",\"\",\"\",\"\",\"\",\"0.5\"");

    Child<QComboBox>("Cmb_dd_rec")->setCurrentIndex(2);
    EXPECT_EQ(Child<QLabel>("L_InsWell")->text(), "Pumping well:");
    EXPECT_EQ(Child<QComboBox>("Cmb_InsWell")->itemText(0), "PW");
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "1dQ.e");
    EXPECT_EQ(Cell(1, 5), "") << "not the recovery series of W2";
    EXPECT_EQ(Editor()->Model().ShownTable, 10);
}

TEST_F(EditorWindowTest, OkSavesCreatesAndOpensTheTest)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(2);
    Child<QComboBox>("Cmb_rate")->setCurrentIndex(7); // l/s
    Type(1, 1, "100");
    QTest::mouseClick(Child<QPushButton>("C_OK"), Qt::LeftButton);
    Settle();
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Shown();
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(folder.Exists("crate.e"));
    EXPECT_EQ(folder.Read("q.at"), " 8640  0 \r\n");
    EXPECT_TRUE(mf->PlotWindow()) << "the test opened for analysis";
    EXPECT_EQ(platform::AppSession().Test.Rates(1), 8640.0f);
}

TEST_F(EditorWindowTest, CreateOpensTheTestBehindTheEditorThatStaysOpen)
{
    folder.Write("new.eat", "\"New\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n1\r\n\"W1\"\r\n2 , 0 , 2\r\n");
    mf->Load(folder.path() + "new.eat");
    Settle();
    ASSERT_TRUE(Editor()) << "a test header that is no .oat goes to the editor";
    EXPECT_FALSE(mf->PlotWindow());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Type(1, 1, "1");
    Type(2, 1, "2");
    Choose(1);
    Type(1, 1, "0.5");
    Type(2, 1, "0.7");
    Choose(2);
    Type(1, 1, "100");
    Choose(4);
    Type(1, 1, "10");
    Choose(6);
    Type(1, 1, "0");
    Type(2, 1, "0");
    QTest::mouseClick(Child<QPushButton>("C_create"), Qt::LeftButton);
    Settle();
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Shown();
    EXPECT_TRUE(Editor());
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  0 \r\n") << "kept: the fixture's own";
    EXPECT_EQ(folder.Read("new.oat"),
        "\"New\"\r\n\"Theis\"\r\n 1 \r\n\"PW\"\r\n 1 \r\n\"W1\"\r\n 2  0  2 \r\n\"TB\"\r\n");
    ASSERT_TRUE(mf->PlotWindow());
    EXPECT_EQ(platform::AppSession().Test.TimeCount, 2);
    EXPECT_EQ(platform::AppSession().Test.Drawdowns(1, 2), 0.7f);
}

TEST_F(EditorWindowTest, CreateRefusesAHoleAndWritesNothing)
{
    ASSERT_TRUE(OpenEditor());
    const std::string before = folder.Read("dd_p.at");
    Type(2, 1, " ");
    QTest::keyClick(Editor()->Grid(), Qt::Key_Backspace);
    EXPECT_EQ(Cell(2, 1), "");
    QTest::mouseClick(Child<QPushButton>("C_create"), Qt::LeftButton);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English.rfind("Table \"Time\", row 2", 0), 0u);
    EXPECT_EQ(folder.Read("dd_p.at"), before);
    EXPECT_TRUE(Editor()) << "the editor stays open";
}

TEST_F(EditorWindowTest, AMissingTableOpensTheEditorAfterTheWarning)
{
    std::filesystem::remove(folder.path() + "q.at");
    mf->Load(folder.path() + "fix.oat");
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Fill tables and press 'Create'");
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->Model().EdRates(1), "");
    EXPECT_EQ(Child<QLineEdit>("T_PumpName")->text(), "Fixture");
}

TEST_F(EditorWindowTest, AHeaderCutShortIsNamedAndTheEditorStaysClosed)
{
    folder.Write("cut.eat", "\"Cut\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n");
    mf->Load(folder.path() + "cut.eat");
    Settle();
    EXPECT_FALSE(Editor());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("cut.eat"), std::string::npos);
    EXPECT_TRUE(MainWindowEnabled());
}

} // namespace
