// The 3D view over a finished grid run of 4 x 3 blocks and six layers (0..5): opening from the
// map, the options dialog's checks and Apply, the animation with Esc and Close, the pictures and
// the bitmap file.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_cube.h"
#include "app/arealmodel/f_opt3d.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/plot/f_pict.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GridRunWindowTest;
using quelmora::testing::Settle;

namespace {

size_t Count(
    const std::vector<amodel::CubePrimitive>& scene, amodel::CubePrimitiveKind kind, int width = 0)
{
    size_t n = 0;
    for (const auto& p : scene)
        n += p.kind == kind && (width == 0 || p.width == width) ? 1 : 0;
    return n;
}

class CubeTest : public GridRunWindowTest
{
protected:
    void TearDown() override
    {
        if (view)
            delete view.data();
        DeleteRunWindows();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<F_pict*>(w))
                delete w;
        if (F_opt3D* o = F_opt3D::Loaded())
            o->hide();
        Settle();
        GuiTest::TearDown();
    }
    // The model with its grid results shown and the 3D view opened by the map's button.
    F_cube* Open()
    {
        if (!OpenRunWindows())
            return nullptr;
        grid->findChild<QLineEdit*>("T_nx")->setText("4");
        grid->findChild<QLineEdit*>("T_ny")->setText("3");
        emit grid->findChild<QLineEdit*>("T_nx")->editingFinished();
        emit grid->findChild<QLineEdit*>("T_ny")->editingFinished();
        grid->C_run_Click();
        WaitForRun();
        auto* button = window->findChild<QAbstractButton*>("C_3D");
        if (window->L_buffer != "Mesh" || !button->isEnabled())
            return nullptr;
        button->click();
        Settle();
        view = F_cube::Opened();
        return view;
    }
    F_opt3D* Options() const { return F_opt3D::Loaded(); }
    QLineEdit* Box(const char* name) const { return Options()->Box(QLatin1String(name)); }
    void Leave(const char* name, const QString& typed)
    {
        Box(name)->setText(typed);
        emit Box(name)->editingFinished();
    }
    void WaitForAnimation()
    {
        QElapsedTimer t;
        t.start();
        while (view && view->Running() && t.elapsed() < 10000)
            QCoreApplication::processEvents();
        Settle();
    }

    QPointer<F_cube> view;
};

TEST_F(CubeTest, OpensFromTheMapWithTheWholeRangeAndDrawsBarchart)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Options());
    EXPECT_EQ(view->GridNx(), 4);
    EXPECT_EQ(view->GridNy(), 3);
    // The options start from the whole range of the file and the whole grid.
    EXPECT_FALSE(Box("T_val(0)")->text().isEmpty());
    EXPECT_EQ(Box("T_val(0)")->text(), Box("T_val(2)")->text());
    EXPECT_EQ(Box("T_val(1)")->text(), Box("T_val(3)")->text());
    EXPECT_EQ(Box("T_nx(1)")->text(), "4");
    EXPECT_EQ(Box("T_ny(1)")->text(), "3");
    // A 2000 m by 1000 m model: the longer box side along x.
    EXPECT_EQ(Box("T_X")->text(), "100");
    EXPECT_EQ(Box("T_Y")->text(), "70");
    // Barchart: three faces per block, the wells as thick points over the box.
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Face), 36u);
    EXPECT_GT(Count(view->Scene(), amodel::CubePrimitiveKind::Point, 5), 0u);
    // Something other than the background was painted.
    const QImage& picture = view->Picture();
    ASSERT_FALSE(picture.isNull());
    const QRgb back = picture.pixel(picture.width() - 1, 0);
    bool painted = false;
    for (int y = 0; y < picture.height() && !painted; y += 3)
        for (int x = 0; x < picture.width() && !painted; x += 3)
            painted = picture.pixel(x, y) != back;
    EXPECT_TRUE(painted);
    // A missing well file draws the blocks without its wells.
    std::filesystem::remove(fixture.model.path() + "well.am");
    view->Slice_3d();
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Point, 5), 0u);
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Face), 36u);
}

TEST_F(CubeTest, OptionBoxesAreCheckedAndEnterAppliesCheckedValues)
{
    ASSERT_TRUE(Open());
    const std::pair<const char*, const char*> whole[][2] = {
        { { "T_X", "120" }, { "T_X", "100" } },
        { { "T_Y", "0.7" }, { "T_Y", "1" } },
        { { "T_Angle", "-5" }, { "T_Angle", "0" } },
        { { "T_beta", "45.9" }, { "T_beta", "45" } },
        { { "T_width", "150" }, { "T_width", "99" } },
        { { "T_nx(1)", "55" }, { "T_nx(1)", "4" } },
    };
    for (const auto& c : whole) {
        Leave(c[0].first, QString::fromLatin1(c[0].second));
        EXPECT_EQ(Box(c[1].first)->text(), QString::fromLatin1(c[1].second)) << c[0].first;
    }
    // Row limits are held in range while typed; an emptied box is 1 at once.
    Box("T_ny(1)")->setText("55");
    EXPECT_EQ(Box("T_ny(1)")->text(), "3");
    Box("T_ny(0)")->clear();
    EXPECT_EQ(Box("T_ny(0)")->text(), "1");
    // The width box is for Lines and Points only.
    auto* style = Options()->findChild<QComboBox*>("Cmb_style");
    for (const auto& [index, enabled] :
        { std::pair { 0, false }, { 1, false }, { 2, true }, { 3, true } }) {
        style->setCurrentIndex(index);
        emit style->activated(index);
        EXPECT_EQ(Box("T_width")->isEnabled(), enabled) << index;
    }
    style->setCurrentIndex(0);
    // Enter while a box is still being edited: the box's check runs before the view takes it.
    Options()->ShowFor(view);
    Settle();
    Box("T_z")->setFocus();
    Box("T_z")->setText("500");
    QTest::keyClick(Box("T_z"), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Box("T_z")->text(), "100");
    EXPECT_FALSE(Options()->isVisible());
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Face), 12u); // Surface
    // The back frame's vertical edge at the origin reaches the checked height 100.
    const amodel::CubeBox box { 100, 1, 100, 0, amodel::CubeRadians(45) };
    ASSERT_GE(view->Scene().size(), 7u);
    EXPECT_EQ(view->Scene()[6].points.at(1), amodel::CubeProject(box, 0, 0, 100));
    // Block and value limits leave blocks out; "Unrestricted" brings them back.
    Leave("T_nx(0)", "3");
    Box("T_val(1)")->setText(Box("T_val(2)")->text());
    Options()->C_apply_Click();
    const size_t limited = Count(view->Scene(), amodel::CubePrimitiveKind::Face);
    EXPECT_LT(limited, 6u);
    Options()->findChild<QAbstractButton*>("C_DefGrid")->click();
    Options()->findChild<QAbstractButton*>("C_DefVal")->click();
    Options()->C_apply_Click();
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Face), 12u);
    // A limit spin redraws at once; a new background comes with the next redraw.
    Box("T_ny(0)")->setText(QStringLiteral("2"));
    Options()->findChild<UpDown*>("UpDnY(0)")->UpArrow()->click();
    EXPECT_EQ(Box("T_ny(0)")->text(), "3");
    EXPECT_EQ(Count(view->Scene(), amodel::CubePrimitiveKind::Face), 4u);
    services.Colors->Answers.push_back(QColor(10, 20, 30));
    Options()->findChild<QAbstractButton*>("C_bcolor")->click();
    const auto corner = [&] { return view->Picture().pixel(view->Picture().width() - 1, 0); };
    EXPECT_NE(corner(), QColor(10, 20, 30).rgb());
    view->Slice_3d();
    EXPECT_EQ(corner(), QColor(10, 20, 30).rgb());
    // The close box only hides: the dialog and its settings stay.
    Options()->ShowFor(view);
    Options()->close();
    Settle();
    ASSERT_TRUE(Options());
    EXPECT_FALSE(Options()->isVisible());
    EXPECT_EQ(Box("T_z")->text(), "100");
}

// "OK" gives the keys back to the view's control that had them (the slider the user steps the
// times with), not to the view's window itself, where the arrows act on nothing.
TEST_F(CubeTest, OkGivesTheKeysBackToTheControlOfTheViewThatHadThem)
{
    F_cube* cube = Open();
    ASSERT_TRUE(cube);
    auto* slider = cube->findChild<QSlider*>(QStringLiteral("Slider"));
    ASSERT_TRUE(slider);
    slider->setFocus(Qt::MouseFocusReason);
    Settle();
    F_opt3D::Load(cube)->ShowFor(cube);
    Settle();
    ASSERT_TRUE(Options() && Options()->isVisible());
    Options()->findChild<QPushButton*>(QStringLiteral("C_OK"))->click();
    Settle();
    EXPECT_EQ(cube->focusWidget(), slider);
}

// The options are only hidden between openings: each one starts in the first box of the tab shown
// with its text selected, never on the button it was closed by, so a digit typed at once replaces
// the box's value and Space presses nothing.
TEST_F(CubeTest, EachOpeningOfTheOptionsStartsInTheFirstBoxOfTheTabShown)
{
    GiveEveryWindowItsOpeningFocus(); // as the program does
    F_cube* cube = Open();
    ASSERT_TRUE(cube);
    auto* options = cube->findChild<QAbstractButton*>(QStringLiteral("C_option"));
    ASSERT_TRUE(options);
    const auto open = [&] {
        options->click();
        Settle();
        return Options() && Options()->isVisible() && QTest::qWaitForWindowActive(Options());
    };
    ASSERT_TRUE(open());
    auto* tabs = Options()->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    for (const char* button : { "C_OK", "C_apply" }) {
        SCOPED_TRACE(button);
        QTest::mouseClick(Options()->findChild<QPushButton*>(button), Qt::LeftButton);
        if (Options()->isVisible())
            Options()->close();
        Settle();
        ASSERT_FALSE(Options()->isVisible());
        ASSERT_TRUE(open());
        ASSERT_EQ(Options()->focusWidget(), Box("T_nx(0)"));
        QTest::keyClick(Box("T_nx(0)"), Qt::Key_3);
        EXPECT_EQ(Box("T_nx(0)")->text(), "3");
        QTest::keyClick(Box("T_nx(0)"), Qt::Key_Space);
        Settle();
        EXPECT_TRUE(Options()->isVisible());
    }
}

TEST_F(CubeTest, AnimationStartsOverFromTheLastLayerAndEscStopsIt)
{
    ASSERT_TRUE(Open());
    auto* slider = view->findChild<QSlider*>("Slider");
    ASSERT_EQ(view->TimeCount(), 5);
    slider->setValue(5);
    EXPECT_EQ(view->Layer(), 5);
    view->C_animat_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Layer(), 0);
    EXPECT_EQ(slider->value(), 0);
    WaitForAnimation();
    EXPECT_EQ(view->Layer(), 5);
    // From a layer inside the range it starts there; Esc keeps the layer last drawn.
    slider->setValue(2);
    view->C_animat_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Layer(), 2);
    QTest::keyClick(view, Qt::Key_Escape);
    WaitForAnimation();
    EXPECT_EQ(view->Layer(), 2);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(view->findChild<QLineEdit*>("T_time")->text(), "0.5");
}

TEST_F(CubeTest, ClosingDuringTheAnimationCompletesAndEmptiesTheValueLimits)
{
    ASSERT_TRUE(Open());
    view->findChild<QSlider*>("Slider")->setValue(0);
    view->C_animat_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->Running());
    view->C_cncl_Click();
    EXPECT_TRUE(view); // the frame being drawn is finished first
    WaitForAnimation();
    Settle();
    EXPECT_FALSE(view);
    EXPECT_FALSE(F_cube::Opened());
    for (const char* name : { "T_val(0)", "T_val(1)", "T_val(2)", "T_val(3)" })
        EXPECT_TRUE(Box(name)->text().isEmpty()) << name;
    // The next opening finds the range again.
    window->findChild<QAbstractButton*>("C_3D")->click();
    Settle();
    view = F_cube::Opened();
    ASSERT_TRUE(view);
    EXPECT_FALSE(Box("T_val(0)")->text().isEmpty());
    // Closing the grid-run window takes the view along.
    grid->C_close_Click();
    Settle();
    EXPECT_FALSE(view);
}

TEST_F(CubeTest, PicturesGoToNumberedWindowsTheClipboardAndABitmapFile)
{
    ASSERT_TRUE(Open());
    const int before = F_cube::PictureCount();
    view->C_Picture_Click();
    view->C_Picture_Click();
    Settle();
    std::vector<F_pict*> pictures;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<F_pict*>(w))
            pictures.push_back(p);
    ASSERT_EQ(pictures.size(), 2u);
    QStringList captions;
    for (F_pict* p : pictures)
        captions << p->windowTitle();
    captions.sort();
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("3D  %1").arg(before + 1),
            QStringLiteral("3D  %1").arg(before + 2) }));
    ASSERT_EQ(services.Clipboard->Images.size(), 2u);
    F_pict* second = pictures[0]->windowTitle().endsWith(QString::number(before + 2)) ? pictures[0]
                                                                                      : pictures[1];
    EXPECT_EQ(services.Clipboard->Images.back(), second->P_picture()->Image());
    EXPECT_EQ(second->P_picture()->Image().copy(QRect(QPoint(0, 0), view->Picture().size())),
        view->Picture().convertToFormat(second->P_picture()->Image().format()));

    const std::string path = fixture.model.path() + "cube";
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { path, "cube", 1 });
    view->C_psave_Click();
    ASSERT_TRUE(std::filesystem::exists(path + ".bmp"));
    EXPECT_EQ(fixture.model.Read("cube.bmp").substr(0, 2), "BM");
    view->C_psave_Click(); // cancelled: nothing written
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + ".bmp"));
}

} // namespace

namespace {

// Faces are filled and outlined straight into the picture's pixels; points and lines go through
// the painter. A box seen from the front (both angles 0) maps picture units onto pixels 1:1 here.
TEST_F(CubeTest, PaintingFillsOutlinesAndKeepsTheBackground)
{
    const amodel::CubeBox box { 20, 1, 10, 0, 0 }; // 21 x 10 units: 21 x 10 pixels at 1:1
    QImage picture(21, 10, QImage::Format_RGB32);
    const std::int32_t red = 255, green = 255 << 8;
    std::vector<amodel::CubePrimitive> scene;
    scene.push_back({ amodel::CubePrimitiveKind::Face, { { 2, 2 }, { 12, 2 }, { 12, 7 }, { 2, 7 } },
        red, 0, 1 });
    // A later face covers the earlier one where they overlap.
    scene.push_back({ amodel::CubePrimitiveKind::Face,
        { { 10, 1 }, { 18, 1 }, { 18, 4 }, { 10, 4 } }, green, green, 1 });
    PaintCubeScene(picture, scene, box, Qt::white);
    const auto at = [&](int x, int y) { return QColor(picture.pixel(x, y)); };
    // Picture point (px, py) is pixel (px, 10 - py): y runs upward.
    const std::tuple<int, int, QColor> cases[] = {
        { 0, 0, Qt::white },
        { 5, 5, Qt::red },
        { 2, 5, Qt::black }, // left edge
        { 6, 3, Qt::black }, // bottom edge (py 7 is row 3)
        { 11, 7, Qt::green }, // in both: the later face
        { 16, 8, Qt::green },
        { 19, 5, Qt::white },
        { 5, 9, Qt::white },
    };
    for (const auto& [x, y, colour] : cases)
        EXPECT_EQ(at(x, y), colour) << x << "," << y;

    // Both angles at 90 degrees: the box shrinks to an upright line at the left edge, still
    // painted.
    amodel::CubeOptions edgeOn;
    edgeOn.box = { 100, 70, 50, amodel::CubeRadians(90), amodel::CubeRadians(90) };
    edgeOn.levels = amodel::CubeHeightLevels(0, 1);
    edgeOn.style = amodel::CubeStyle::Barchart;
    edgeOn.c2 = edgeOn.r2 = 2;
    const amodel::CubeLayer layer { 2, 2, { 0, 0.5F, 1, 0.25F }, { red, red, green, green } };
    QImage wide(200, 100, QImage::Format_RGB32);
    PaintCubeScene(wide, amodel::CubeScene(edgeOn, layer), edgeOn.box, Qt::white);
    int painted = 0;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            painted += wide.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
    EXPECT_GT(painted, 0);
}

} // namespace
