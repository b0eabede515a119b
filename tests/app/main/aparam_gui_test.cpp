// The areal model's parameters dialog, its recalculation window and the scheme chooser, on a
// window opened straight from a model folder.
#include "app/arealmodel/amodelscheme.h"
#include "app/arealmodel/f_acalc.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aparam.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::OpenModelWindow;
using quelmora::testing::SettleAndDelete;

namespace {

// Qt positions are in pixels while the expected layout is given in twips, 15 to a pixel at 96 dpi.
// The division drops the remainder, so a height of 1092 twips is compared as 72 pixels, not 72.8.
constexpr int Px(int twips) { return twips / 15; }

// Drives a box as a user would when typing and moving on. Setting the text alone does not end the
// edit, so a focus-out event is sent by hand, which needs neither real keyboard focus nor an
// active window. sendEvent returns only after the box has handled the event, so callers can check
// the corrected text at once, and the event may live on the stack.
void Leave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// The first number is what the T_km box shows and the third is T_S. The spacing, the missing
// leading zeros and the CRLF ends matter, because tests compare the saved file with this text byte
// for byte.
const char* const ParamFile
    = " 10  1  .5  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 0\r\n";

// Each test prepares files in the model or application folder, calls Open, edits boxes through
// Leave, then checks both the dialog and the files on disk. Files meant to affect loading must be
// in place before the dialog opens.
class ModelParamsDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The session is global to the process, so it is replaced here; otherwise the scheme, head
        // or language set by one test would carry over into the next.
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
        platform::AppSession().Folders.ResourceFolder = QUELMORA_SOURCE_DIR "/resources/";
        fixture.model.Write("param.am", ParamFile);
        fixture.model.Write("z.am", " 20\r\n");
    }
    void TearDown() override
    {
        // A dialog's own windows go with it: each is deleted only while it still exists.
        QList<QPointer<QWidget>> windows;
        // The windows are collected first and deleted afterwards, since deleting one can take
        // others out of the list being walked. A QPointer turns null when its widget dies, and
        // deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<F_Aparam*>(w) || qobject_cast<F_acalc*>(w)
                || qobject_cast<F_Acreate*>(w))
                windows << w;
        for (const auto& w : windows)
            delete w.data();
        if (window)
            delete window.data();
        SettleAndDelete();
        GuiTest::TearDown();
    }
    // Opens the model, sets the scheme, and opens the parameters dialog from the window.
    F_Aparam* Open(const std::string& key = "Theis", int16_t variant = 0)
    {
        // The scheme is set after the window opens and before ShowParams, so the dialog starts
        // from the requested key and variant. The result is null if either the window or the
        // dialog did not appear, hence the ASSERT_TRUE after each call.
        window = OpenModelWindow(fixture, {}, SettleAndDelete);
        if (!window)
            return nullptr;
        platform::AppSession().Analysis.SchemeKey = key;
        platform::AppSession().Analysis.SchemeVariant = variant;
        window->Links().ShowParams();
        SettleAndDelete();
        return window->findChild<F_Aparam*>();
    }
    static QStringList ShownBoxes(const QWidget* dialog)
    {
        QStringList out;
        // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
        // because of a hidden parent. T_z is left out because it holds the depth, not one of the
        // scheme's parameters. Names come in child order, which the expected lists rely on.
        for (auto* box : dialog->findChildren<QLineEdit*>())
            if (!box->isHidden() && box->objectName() != QLatin1String("T_z"))
                out << box->objectName();
        return out;
    }

    ModelFixture fixture;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
};

TEST_F(ModelParamsDialogTest, TheisShowsTwoBoxesAndOkWritesEveryFile)
{
    // The two folders get different option files to show which one counts: OK rewrites the
    // application's copy with four numbers and reduces the model's copy to an empty line.
    fixture.app.Write("option.am", " 1  0  1  0 \r\n");
    fixture.model.Write("option.am", "anything\r\n");
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(ShownBoxes(d), (QStringList { "T_km", "T_S" }));
    EXPECT_EQ(d->Box("T_km")->y(), Px(240));
    EXPECT_EQ(d->Box("T_S")->y(), Px(600));
    EXPECT_EQ(d->Label("L_S")->y(), Px(720));
    EXPECT_EQ(d->Label("L_S")->text(), "Storage coefficient, --");
    EXPECT_EQ(d->findChild<QGroupBox*>("Fr_parameter")->height(), Px(1092));
    EXPECT_EQ(d->Box("T_S")->text(), "0.5");
    for (const char* frame : { "Fr_Line", "Fr_Unconf", "Fr_River", "Fr_Hetero", "Fr_depth" })
        EXPECT_FALSE(d->findChild<QGroupBox*>(frame)->isEnabled()) << frame;

    // A decimal comma is accepted and shown as a point. In the saved file only the first number
    // changes; the others keep their form, such as .5 without a zero.
    Leave(d->Box("T_km"), "2,5");
    EXPECT_EQ(d->Box("T_km")->text(), "2.5");
    d->C_OK_Click();
    SettleAndDelete();
    EXPECT_EQ(fixture.model.Read("param.am"),
        " 2.5  1  .5  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 0\r\n");
    EXPECT_EQ(fixture.app.Read("param.am"), fixture.model.Read("param.am"));
    EXPECT_EQ(fixture.model.Read("option.am"), "\r\n");
    // The options of the scheme's own family only are loaded: the rest are the design ones.
    EXPECT_EQ(fixture.app.Read("option.am"), " 0  1  0  1 \r\n");
    EXPECT_EQ(fixture.model.Read("z.am"), " 20\r\n");
}

TEST_F(ModelParamsDialogTest, LineOptionSetsTheVariantAndCancelWritesNothing)
{
    fixture.app.Write("option.am", " 1  0  0  1 \r\n");
    F_Aparam* d = Open("Line", 1);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Option("Op_Line", 1)->isChecked());
    EXPECT_TRUE(d->findChild<QGroupBox*>("Fr_Line")->isEnabled());
    // The dialog was opened with variant 1, but the stored line option takes precedence and makes
    // it 4 during loading. Cancel does not put the old variant back.
    EXPECT_EQ(platform::AppSession().Analysis.SchemeVariant, 4);
    EXPECT_EQ(ShownBoxes(d), (QStringList { "T_km", "T_kz", "T_S" }));
    // Without an unsaved edit, an unwanted write on Cancel could leave the same text in the file
    // and go unnoticed.
    Leave(d->Box("T_km"), "77");
    d->findChild<QPushButton*>("C_cncl")->click();
    SettleAndDelete();
    EXPECT_EQ(platform::AppSession().Analysis.SchemeVariant, 4);
    EXPECT_EQ(fixture.app.Read("option.am"), " 1  0  0  1 \r\n");
    EXPECT_EQ(fixture.model.Read("param.am"), ParamFile);
}

TEST_F(ModelParamsDialogTest, BoxChecksAndTheDepthOfTheUnconfinedAquifer)
{
    fixture.model.Write("z.am", " 50\r\n");
    // An index of 7 selects the first option.
    fixture.app.Write("option.am", " 0  7  0  1 \r\n");
    platform::AppSession().Test.InitialHead = 40;
    F_Aparam* d = Open("Unconf", 5);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Option("Op_Unconf", 0)->isChecked());
    // The variant also follows the option here: 5 was passed in, and the first option makes it 1.
    EXPECT_EQ(platform::AppSession().Analysis.SchemeVariant, 1);
    // The loader set the head of layer.am (50); the interval is below the static level.
    EXPECT_EQ(d->findChild<QLabel*>("L_infoZ")->text(), "From-5 m\nto 45 m");
    // Loading replaced the earlier 40 with 50, so the head is set again. Leaving the box
    // recomputes the interval from the current head: 45 - 40 = 5.
    platform::AppSession().Test.InitialHead = 40;
    Leave(d->Box("T_z"), "50");
    EXPECT_EQ(d->findChild<QLabel*>("L_infoZ")->text(), "From 5 m\nto 45 m");
    // 50 lies outside 5 to 45, so the depth becomes the middle, (5 + 45) / 2 = 25. The correction
    // goes to z.am and the session immediately, without waiting for OK.
    EXPECT_EQ(d->Box("T_z")->text(), "25");
    EXPECT_EQ(fixture.model.Read("z.am"), "25\r\n");
    EXPECT_FLOAT_EQ(platform::AppSession().Test.ObsScreenDepth(1), 25);
    // The upper limit itself belongs to the interval, so 45 stays.
    Leave(d->Box("T_z"), "45");
    EXPECT_EQ(d->Box("T_z")->text(), "45");
    Leave(d->Box("T_z"), "-3");
    EXPECT_EQ(d->Box("T_z")->text(), "25"); // 0, then moved into the interval

    // T_km must be positive, so a negative entry is raised to 1e-30, while T_Dop may be negative
    // and keeps its sign.
    const struct
    {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = { { "T_km", "-3", "1e-30" }, { "T_Dop", "-3", "-3" }, { "T_S2", "2,5", "2.5" } };
    for (const auto& c : cases) {
        Leave(d->Box(c.box), c.typed);
        EXPECT_EQ(d->Box(c.box)->text(), c.shown) << c.box;
    }
    // The value must reach the parameter array as well as the box text.
    EXPECT_FLOAT_EQ(d->Values()[amodel::P_Dop], -3);
}

TEST_F(ModelParamsDialogTest, UpperAquitardMissingKeepsTheDepthInTheAquifer)
{
    // The model's one layer is the aquifer: no aquitard lies above it.
    fixture.model.Write("z.am", " 60\r\n");
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    d->C_cncl_Click();
    // The cancelled dialog has to be gone before the next one opens, or findChild could return the
    // old one.
    SettleAndDelete();
    window->findChild<QComboBox*>("Cmb_lay")->setCurrentIndex(1);
    platform::AppSession().Analysis.SchemeKey = "Multilayers2";
    window->Links().ShowParams();
    SettleAndDelete();
    d = window->findChild<F_Aparam*>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Box("T_z")->isEnabled());
    EXPECT_EQ(d->findChild<QLabel*>("L_infoZ")->text(), "From 0 m\nto 45 m");
    // The stored 60 is outside 0 to 45 and is replaced by the middle, 22.5. The file already holds
    // the new depth although OK was never pressed.
    EXPECT_EQ(d->Box("T_z")->text(), "22.5");
    EXPECT_EQ(fixture.model.Read("z.am"), "22.5\r\n");
}

TEST_F(ModelParamsDialogTest, MissingFilesAreReportedAndOkWritesCompleteFiles)
{
    std::filesystem::remove(fixture.model.path() + "param.am");
    fixture.model.Write("z.am", "");
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    // An assertion rather than an expectation, because the lines below index both messages. The
    // parameter file is reported before the depth file, and each text names its file.
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("param.am"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("param.am"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[1].Text.English.find("z.am"), std::string::npos);
    EXPECT_EQ(d->Box("T_km")->text(), "10");
    EXPECT_EQ(d->Box("T_z")->text(), "0");
    d->C_OK_Click();
    SettleAndDelete();
    // The saved text is parsed and compared as values, so this check does not depend on how the
    // numbers are formatted.
    EXPECT_EQ(amodel::ReadParamFile(fixture.model.Read("param.am")), amodel::DesignParams());
    EXPECT_EQ(fixture.model.Read("z.am"), " 0\r\n");
    // No "option.am" in the application folder: the design options.
    EXPECT_EQ(fixture.app.Read("option.am"), " 0  1  0  1 \r\n");
}

TEST_F(ModelParamsDialogTest, MissingLayerFileShowsNoIntervalAndKeepsTheDepth)
{
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    d->C_cncl_Click();
    SettleAndDelete();
    // The window was opened while layer.am still existed; only the second opening of the dialog
    // has to do without it.
    std::filesystem::remove(fixture.model.path() + "layer.am");
    platform::AppSession().Analysis.SchemeKey = "Unconf";
    window->Links().ShowParams();
    SettleAndDelete();
    d = window->findChild<F_Aparam*>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Box("T_z")->isEnabled());
    EXPECT_TRUE(d->findChild<QLabel*>("L_infoZ")->text().isEmpty());
    // With no interval there is nothing to limit the depth, so 500 stays in the box, and z.am
    // keeps its old value until OK.
    Leave(d->Box("T_z"), "500");
    EXPECT_EQ(d->Box("T_z")->text(), "500");
    EXPECT_EQ(fixture.model.Read("z.am"), " 20\r\n");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(ModelParamsDialogTest, GridResultsLockTheParametersButOkStillWrites)
{
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    d->C_cncl_Click();
    SettleAndDelete();
    // The buffer is set before ShowParams because the lock is checked on a newly opened dialog.
    window->L_buffer = QStringLiteral("Mesh");
    window->Links().ShowParams();
    SettleAndDelete();
    d = window->findChild<F_Aparam*>();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->findChild<QGroupBox*>("Fr_parameter")->isEnabled());
    // Removing the file makes the write visible: unchanged parameters would produce the same text,
    // so an existing file would prove nothing.
    std::filesystem::remove(fixture.model.path() + "param.am");
    d->C_OK_Click();
    SettleAndDelete();
    EXPECT_EQ(fixture.model.Read("param.am"), ParamFile);
}

TEST_F(ModelParamsDialogTest, RecalculationFollowsTheBoxes)
{
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    platform::AppSession().Test.Thickness = 20;
    d->findChild<QPushButton*>("C_calc")->click();
    SettleAndDelete();
    F_acalc* c = d->Recalculation();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isVisible());
    // With T_km = 10, thickness 20 and T_S = 0.5, the results are 10 * 20 = 200, 200 / 0.5 = 400
    // and 0.5 / 20 = 0.025.
    EXPECT_EQ(c->Box("T_km")->text(), "200");
    EXPECT_EQ(c->Box("T_a")->text(), "400");
    EXPECT_EQ(c->Box("T_Ss")->text(), "0.025");
    EXPECT_TRUE(c->Box("T_km2")->isHidden());
    EXPECT_EQ(c->height(), Px(2562));
    // Zero is raised to 1e-30, and the window that is already open follows at once. The quotient
    // 200 / 1e-30 = 2e32 is over the limit, so 0 is shown instead.
    Leave(d->Box("T_S"), "0");
    EXPECT_EQ(d->Box("T_S")->text(), "1e-30");
    EXPECT_EQ(c->Box("T_a")->text(), "0"); // the quotient above 1E+30
    // Eight rows, and the Russian captions.
    platform::AppSession().Analysis.SchemeKey = "LeakyUnconst";
    platform::AppSession().IsEnglish = false;
    c->ShowListParam2(1);
    EXPECT_EQ(c->findChild<QGroupBox*>("Fr_parameter")->height(), Px(3252));
    // Each row takes 360 twips. The window grows from 2562 to 4362, which is 1800 twips or five
    // more rows.
    EXPECT_EQ(c->height(), Px(4362));
    EXPECT_EQ(c->Label("L_B2")->text(), "Параметр перетекания (смежный пласт), м");
    // The title is checked after the window is shown again, whereas the captions above changed
    // with ShowListParam2 alone.
    c->hide();
    c->show();
    EXPECT_EQ(c->windowTitle(), "Перерасчет параметров");
    // Closing the parameters dialog closes the window.
    QPointer<F_acalc> guard = c;
    d->C_cncl_Click();
    SettleAndDelete();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ModelParamsDialogTest, SchemeViewShowsTheFixedModelAndKeepsTheHead)
{
    F_Aparam* d = Open();
    ASSERT_TRUE(d);
    // A head different from the 50 shown in the view makes it possible to tell whether opening the
    // view overwrites the session.
    platform::AppSession().Test.InitialHead = 33;
    d->findChild<QPushButton*>("C_scheme")->click();
    SettleAndDelete();
    F_Acreate* v = d->SchemeView();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), "Conceptual scheme");
    const struct
    {
        const char* box;
        const char* text;
    } cases[] = { { "T_X0", "0" }, { "T_Y0", "0" }, { "T_xx", "2000" }, { "T_yy", "1000" },
        { "T_zz", "45" }, { "T_head", "50" } };
    for (const auto& c : cases)
        EXPECT_EQ(v->Box(c.box)->text(), c.text) << c.box;
    EXPECT_EQ(v->PictureKey(), "Theis-A");
    EXPECT_TRUE(v->PictureShown());
    EXPECT_FALSE(v->findChild<QGroupBox*>("Fr_bound")->isEnabled());
    EXPECT_TRUE(v->findChild<QPushButton*>("C_create")->isHidden());
    EXPECT_FALSE(v->findChild<QPushButton*>("C_close")->isHidden());
    // The open model's static level is left alone.
    EXPECT_FLOAT_EQ(platform::AppSession().Test.InitialHead, 33);
    v->findChild<QPushButton*>("C_close")->click();
    SettleAndDelete();
    EXPECT_TRUE(d->isVisible());
}

// The chooser is opened without a parent or a model folder, so the test deletes it itself. The
// QPointer covers a dialog that has already gone by then.
class SchemeChooserTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
        platform::AppSession().Folders.ResourceFolder = QUELMORA_SOURCE_DIR "/resources/";
    }
    void TearDown() override
    {
        delete dialog.data();
        SettleAndDelete();
        GuiTest::TearDown();
    }
    platform::RecordingServices services;
    QPointer<F_Acreate> dialog;
};

TEST_F(SchemeChooserTest, LayerSettingsAnisotropyAndBoxes)
{
    dialog = F_Acreate::Show(nullptr);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("C_create")->isEnabled());
    dialog->Lst_schema_Click(2);
    auto* next = dialog->findChild<QPushButton*>("C_next");
    EXPECT_EQ(next->text(), "Layer settings: 1 / 3");
    EXPECT_TRUE(next->isEnabled());
    // The scheme starts at the first of three pictures, so three clicks show the second, the third
    // and then the first again, and the caption returns to 1 / 3.
    const char* keys[] = { "Leaky_const-A2", "Leaky_const-A3", "Leaky_const-A" };
    for (const char* key : keys) {
        next->click();
        EXPECT_EQ(dialog->PictureKey(), key);
        EXPECT_TRUE(dialog->PictureShown()) << key;
    }
    EXPECT_EQ(next->text(), "Layer settings: 1 / 3");
    // Read where they lie: no copy is written beside them.
    EXPECT_FALSE(
        std::filesystem::exists(QUELMORA_SOURCE_DIR "/resources/PICTURE/Leaky_const-A.gif"));
    // Anisotropy switches to a picture set with a single entry, so there is nothing to step
    // through and the button is disabled.
    dialog->findChild<QCheckBox*>("Ch_aniz(1)")->click();
    EXPECT_EQ(dialog->PictureKey(), "Leaky_aniz-A");
    EXPECT_EQ(next->text(), "Layer settings: 1 / 1");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(dialog->findChild<QRadioButton*>("Op_bound(3)")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("Op_bound(0)")->isChecked());

    // Sizes and the head have a positive minimum, which even an empty size box receives. Origin
    // coordinates may be zero or negative: a tiny 1e-35 becomes 0, and -1e31 is cut to the limit
    // of -1E+30.
    const struct
    {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = { { "T_xx", "", "0.01" }, { "T_head", "0", "1e-30" }, { "T_X0", "1e-35", "0" },
        { "T_Y0", "-1e31", "-1E+30" } };
    for (const auto& c : cases) {
        Leave(dialog->Box(c.box), c.typed);
        EXPECT_EQ(dialog->Box(c.box)->text(), c.shown) << c.box;
    }
}

TEST_F(SchemeChooserTest, EveryPictureKeyExistsAndLoads)
{
    for (const auto& key : amodel::SchemePictureKeys()) {
        QImageReader reader(QString::fromStdString(F_Acreate::PicturePath(key)));
        // The format is taken from the file's content instead of its extension, so a picture loads
        // even when the two disagree. A failed read gives a null image, and the loop goes on to
        // name every bad key.
        reader.setDecideFormatFromContent(true);
        EXPECT_FALSE(reader.read().isNull()) << key;
    }
}

} // namespace
