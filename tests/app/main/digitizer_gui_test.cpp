// The plot digitizer: calibration of the picture area, the point list, the crop frame and the
// pictures that cannot be drawn.
#include "app/editor/f_digit.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

// Drives the digitizer form through its mouse handlers and boxes, without a real mouse. Each test
// starts with a shown form over a picture area of 600 x 300 pixels, sends presses in pixels and
// reads back the list cells, the dots and the crop frame. The calibration boxes decide what a
// pixel means, so a test that changes them changes later clicks too. Messages go to the recording
// services, where a test counts them or leaves an answer beforehand. Two tests open a further
// digitizer inside a document area instead.
class DigitizerTest : public GuiTest
{
protected:
    // Saves the picture but does not load it; a test that needs it calls LoadPicture. The resize
    // comes after the events of showing, so the expected values can be worked out from exactly 600
    // x 300.
    void SetUp() override
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.path() + "plot.png")));
        form = std::make_unique<F_digit>(session);
        form->show();
        QCoreApplication::processEvents();
        form->Image()->resize(600, 300);
    }
    void Click(int x, int y) { form->Img_digit_MouseDown(1, x, y); }
    // The box is found by its object name and used unchecked, so the name must exist on the form.
    void Set(const char* box, const char* text)
    {
        form->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
    }

    // Members go in reverse order: the form is destroyed before the services, the session and the
    // folder it was used with.
    TempFolder folder;
    Session session;
    platform::RecordingServices services;
    std::unique_ptr<F_digit> form;
};

TEST_F(DigitizerTest, ClicksMapThroughTheCalibration)
{
    ASSERT_TRUE(form->LoadPicture(folder.path() + "plot.png"));
    EXPECT_TRUE(services.Messages->Messages.empty());
    struct Case
    {
        int x, y;
        const char *X, *Y;
    };
    // Pixels count down from the top while Y grows upwards: (300, 150) gives 300/600 and (300 -
    // 150)/300, and pixel row 300 is Y = 0.
    const Case cases[] = { { 300, 150, "0.5", "0.5" }, { 0, 300, "0", "0" }, { 600, 0, "1", "1" } };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Click(cases[i].x, cases[i].y);
        // Row 0 is not a point; the first click fills row 1.
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(form->Cell(row, 0), QString::number(row));
        EXPECT_EQ(form->Cell(row, 1), cases[i].X);
        EXPECT_EQ(form->Cell(row, 2), cases[i].Y);
    }
    EXPECT_EQ(form->PointCount(), 3);
    EXPECT_EQ(form->Image()->Dots.size(), 3u);

    // Halfway between 1 and 1000 is 1 + 0.5 * 999 = 500.5.
    Set("T_X1", "1");
    Set("T_X2", "1000");
    Click(300, 150);
    EXPECT_EQ(form->Cell(4, 1), "500.5");

    // The answer must be waiting before the clear is asked for.
    services.Messages->Answers.push_back(platform::MessageResult::Yes);
    form->C_Clear_Click();
    EXPECT_EQ(form->PointCount(), 0);
    EXPECT_TRUE(form->Image()->Dots.empty()) << "the dots go with the list";
    Click(10, 10);
    EXPECT_EQ(form->Cell(1, 0), "1") << "the next point is row 1 again";
}

TEST_F(DigitizerTest, RefreshFollowsTheCalibrationAndZeroSpansMapNothing)
{
    // This point is stored as Y = 0.5. With Y2 = 2 that is a quarter of the span, so its dot moves
    // to 300 - 300/4 = 225.
    Click(300, 150);
    Set("T_Y2", "2");
    form->C_Refresh_Click();
    ASSERT_EQ(form->Image()->Dots.size(), 1u);
    EXPECT_DOUBLE_EQ(form->Image()->Dots[0].y(), 225) << "half its height above the bottom";

    // X1 is still 0, so the span is zero; a refresh must keep the dot it has.
    Set("T_X2", "0");
    form->C_Refresh_Click();
    EXPECT_EQ(form->Image()->Dots.size(), 1u);
    Click(100, 100);
    EXPECT_EQ(form->PointCount(), 1) << "X1 = X2: no point";
    // X2 goes back to 1 so that the missing width alone refuses the click.
    form->Image()->resize(0, 300);
    Set("T_X2", "1");
    Click(0, 100);
    EXPECT_EQ(form->PointCount(), 1) << "an area of no width: no point";
}

TEST_F(DigitizerTest, CropFrameTakesTheClicks)
{
    form->findChild<QPushButton*>("Ch_crop")->click();
    ASSERT_TRUE(form->Image()->CropShown);
    // A copy, because the frame itself moves below.
    const QRect crop = form->Image()->Crop;
    Click(crop.center().x(), crop.center().y());
    EXPECT_EQ(form->PointCount(), 0);
    EXPECT_EQ(form->CropDrag(), 5) << "a press inside moves the frame";
    form->Img_digit_MouseMove(1, crop.center().x() + 10, crop.center().y());
    form->Img_digit_MouseUp(0, 0);
    EXPECT_EQ(form->Image()->Crop.left(), crop.left() + 10);
    // No button is held here, so this is hovering; the edge is taken from the moved frame, not
    // from the copy.
    form->Img_digit_MouseMove(0, form->Image()->Crop.left(), crop.center().y());
    EXPECT_EQ(form->CropDrag(), 1) << "over the left edge";
}

TEST_F(DigitizerTest, MetafileIsDrawnThroughSvg)
{
    // A placeable metafile of one rectangle, 200 x 100 units.
    const char wmf[] = "\xd7\xcd\xc6\x9a\x00\x00\x00\x00\x00\x00\xc8\x00\x64\x00\xa0\x05"
                       "\x00\x00\x00\x00\x1d\x52\x01\x00\x09\x00\x00\x03\x1d\x00\x00\x00"
                       "\x00\x00\x07\x00\x00\x00\x00\x00\x05\x00\x00\x00\x0b\x02\x00\x00"
                       "\x00\x00\x05\x00\x00\x00\x0c\x02\x64\x00\xc8\x00\x07\x00\x00\x00"
                       "\x1b\x04\x5a\x00\xbe\x00\x0a\x00\x0a\x00\x03\x00\x00\x00\x00\x00";
    // The length is given because the data hold zero bytes, at which a plain C string would end;
    // the 1 taken off is the terminator.
    folder.Write("plot.wmf", std::string(wmf, sizeof wmf - 1));
    ASSERT_TRUE(form->LoadPicture(folder.path() + "plot.wmf"));
    EXPECT_TRUE(services.Messages->Messages.empty());
    ASSERT_TRUE(form->Image()->Vector);
    Click(300, 150);
    EXPECT_EQ(form->Cell(1, 1), "0.5") << "clicks map over a metafile as over a bitmap";
}

TEST_F(DigitizerTest, PicturesThatCannotBeDrawnAreReported)
{
    folder.Write("broken.png", "not a picture");
    folder.Write("broken.wmf", "not a metafile");
    for (const char* name : { "broken.png", "broken.wmf", "missing.emf" }) {
        // Emptied in each round, so the single message belongs to this picture.
        services.Messages->Messages.clear();
        EXPECT_FALSE(form->LoadPicture(folder.path() + name)) << name;
        ASSERT_EQ(services.Messages->Messages.size(), 1u) << name;
        EXPECT_TRUE(form->Image()->Picture.isNull());
        EXPECT_FALSE(form->Image()->Vector);
    }
}

// At its opening size the point list shows its three columns whole, also once the points run past
// its height and it scrolls down: no column cut, no scrolling across.
TEST_F(DigitizerTest, PointListShowsItsColumnsWholeAtTheOpeningSize)
{
    QMdiArea area;
    area.resize(1142, 680);
    area.show();
    F_digit* shown = F_digit::Show(&area, session, folder.path() + "plot.png");
    ASSERT_NE(shown, nullptr);
    quelmora::testing::Settle();
    auto* list = shown->findChild<QTableWidget*>(QStringLiteral("MSFGrid"));
    // The last of the 60 clicks is at (413, 295), still inside this area.
    shown->Image()->resize(600, 300);
    for (int i = 0; i < 60; ++i)
        shown->Img_digit_MouseDown(1, 7 * i, 5 * i);
    quelmora::testing::Settle();
    // Required first: the scroll bar narrows the viewport, which is the tight case the widths are
    // compared with.
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c)
        columns += list->columnWidth(c);
    EXPECT_LE(columns, list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

// "Close" takes the window out of the document area with its frame, so the next Help >
// "Digitize..." opens the one digitizer again.
TEST_F(DigitizerTest, CloseTakesTheWindowOutOfTheDocumentArea)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    const std::string picture = folder.path() + "plot.png";
    // The second round shows that closing left nothing behind that stops a new window from
    // opening.
    for (int round = 0; round < 2; ++round) {
        F_digit* shown = F_digit::Show(&area, session, picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(area.subWindowList().size(), 1);
        QTest::mouseClick(
            shown->findChild<QPushButton*>(QStringLiteral("C_close")), Qt::LeftButton);
        quelmora::testing::SettleAndDelete();
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

} // namespace
