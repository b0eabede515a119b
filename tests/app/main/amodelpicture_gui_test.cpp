// The map picture of the areal model window: the save command (the contour run's points or the
// picture as a bitmap), the overlays painted into the picture, the picture windows with the
// clipboard, and the contour map painted onto a plane.
#include "app/arealmodel/contourpaint.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/appearance.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_pict.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::OpenModelWindow;
using quelmora::testing::Settle;

namespace {

// Runs the map picture tests against a real model window with recorders in place of message boxes,
// file dialogs and the clipboard. A test queues a dialog answer, clicks a button, then reads the
// recorded messages, the files in the temporary folders and pixels of the plane's picture. Two
// tests at the end paint on a plane of their own and never call Open, so window and area may still
// be null when the test ends.
class MapPictureTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The session is one object for the whole process, so it is replaced first; otherwise
        // folders and language set by an earlier test would carry over.
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
        platform::AppSession().Folders.TestFolder = fixture.app.path();
    }
    void TearDown() override
    {
        // The QPointer becomes null if the window has already been destroyed, which prevents a
        // second delete. The area is a plain pointer that stays null without Open, and deleting
        // null does nothing.
        if (window)
            delete window.data();
        delete area;
        Settle();
        GuiTest::TearDown();
    }
    F_amodel* Open()
    {
        area = new QMdiArea;
        area->resize(1200, 900);
        ArealModelLinks links;
        links.PictureArea = area;
        // The lambda reads the member when the window asks, not when the link is made, so a test
        // can switch the flag after the window is open.
        links.ReportInProgress = [this] { return reportInProgress; };
        window = OpenModelWindow(fixture, links);
        return window;
    }
    // The ASSERT lines return from this helper only. If the button is missing or disabled, the
    // failure is recorded but the calling test carries on with its next line.
    void Click(const char* name)
    {
        auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
        Settle();
    }
    // Queues the answer for one save dialog, so it must come before the click that opens it. The
    // entry is the filter's number counted from 1: for C_datfile 1 is the data file and 2 the
    // bitmap, while the zone's dialog is also answered with 3 and 4.
    void AnswerSave(const std::string& path, int entry)
    {
        platform::FileDialogResult r;
        r.Path = path;
        r.FileTitle = std::filesystem::path(path).filename().string();
        r.FilterIndex = entry;
        services.FileDialogs->Answers.push_back(r);
    }
    // The pixel position comes from the window's plane, so the image must have the plane's size
    // and scale, and Open must have succeeded.
    QColor PixelAt(const QImage& image, double x, double y) const
    {
        return QColor(image.pixel(window->Plane()->ToPixel(x, y).toPoint()));
    }

    ModelFixture fixture;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
    QMdiArea* area = nullptr;
    bool reportInProgress = false;
};

TEST_F(MapPictureTest, SaveValuesCopiesTheContourPointsOrWarns)
{
    ASSERT_TRUE(Open());
    const std::string out = fixture.model.path() + "values.dat";
    // No point file yet: the warning, and no file.
    AnswerSave(out, 1);
    Click("C_datfile");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(),
        "File not found: " + fixture.app.path() + "isoline.am");
    EXPECT_EQ(services.Messages->Messages[0].Title.Text(true), "Warning");
    EXPECT_FALSE(std::filesystem::exists(out));
    // This reference points into the recorder's list, so it is read before the next click adds
    // another request.
    const auto& request = services.FileDialogs->Requests.back();
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Dialog.Filter.Text(true),
        "Golden Software Data (*.dat)|*.dat|Bitmap (*.bmp)|*.bmp");
    EXPECT_EQ(request.Dialog.Title.Text(true), "Save file");

    // The first five lines (title, column count and three names) are left out of the copy. A comma
    // ends a line of output just as a line break does, so "12,5 30" comes out as "12" and then "5
    // 30".
    fixture.app.Write(
        "isoline.am", "GSLIB for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n500 300 1.5\r\n12,5 30\r\n");
    AnswerSave(out, 1);
    Click("C_datfile");
    EXPECT_EQ(fixture.model.Read("values.dat"), "500 300 1.5\r\n12\r\n5 30\r\n");
    // Cancelled: nothing more happens.
    Click("C_datfile");
    // No answer is queued for the last click, which counts as a cancelled dialog. The count stays
    // at 1 because the warning from the first click is still in the list.
    EXPECT_EQ(services.Messages->Messages.size(), 1u);
}

TEST_F(MapPictureTest, ZoneSaveCopiesTheHeadPointsOrSavesTheBurntPicture)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The contour points exist from the start, yet filter entry 1 still warns, because it looks
    // for zoneIII-2 in the model folder. Entry 3 is the one that copies these points, again
    // without the five header lines.
    fixture.app.Write("isoline.am", "GSLIB for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n500 300 1.5\r\n");
    const std::string values = fixture.model.path() + "head.dat";
    // No zone drawn yet: the warning names the zone's file.
    AnswerSave(values, 1);
    w->findChild<QAbstractButton*>(QStringLiteral("C_saveZona"))->click();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(),
        "File not found: " + fixture.model.path() + "zoneIII-2");
    // Cleared so that the check at the end, that no message was shown, covers both the point copy
    // and the bitmap.
    services.Messages->Messages.clear();
    AnswerSave(values, 3);
    w->findChild<QAbstractButton*>(QStringLiteral("C_saveZona"))->click();
    EXPECT_EQ(fixture.model.Read("head.dat"), "500 300 1.5\r\n");
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.Title.Text(true), "Save file");
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.Title.Text(false), "Сохранить файл");
    // The bitmap holds the overlays, as the side panel's save does: a visible label's text.
    const int shown = w->StartTextModel();
    QLabel* label = w->TextLabel(shown);
    label->setText(QStringLiteral("WWW"));
    QFont big = label->font();
    big.setPixelSize(20);
    label->setFont(big);
    label->resize(200, 40);
    w->PlaceLabel(1000, 900);
    label->setVisible(true);
    const std::string picture = fixture.model.path() + "zone.bmp";
    AnswerSave(picture, 4);
    w->findChild<QAbstractButton*>(QStringLiteral("C_saveZona"))->click();
    const QImage saved(QString::fromStdString(picture));
    ASSERT_FALSE(saved.isNull());
    // The loaded file has its own pixel format, so the plane's image is converted before the
    // comparison. The plane is read after the save, when its picture already holds whatever the
    // save painted into it.
    EXPECT_EQ(saved, w->Plane()->Image().convertToFormat(saved.format()));
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(MapPictureTest, BitmapHoldsTheOverlaysAndLabelLines)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    platform::PictureBox* plane = w->Plane();
    // Taken before the save at the place of the first well. The later check that this colour was
    // not red shows that the disc came into the image with the save.
    const QColor back = PixelAt(plane->Image(), 500, 300);
    // A label of two lines, right-aligned, and a hidden one.
    const int shown = w->StartTextModel();
    QLabel* label = w->TextLabel(shown);
    label->setText(QStringLiteral("WWW\r\nWWW"));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont big = label->font();
    big.setPixelSize(20);
    label->setFont(big);
    label->resize(200, 60);
    w->PlaceLabel(1000, 900);
    label->setVisible(true);
    const int hidden = w->StartTextModel();
    w->TextLabel(hidden)->setText(QStringLiteral("WWWWWWWW"));
    w->TextLabel(hidden)->setFont(big);
    w->PlaceLabel(200, 900);
    // The second label has text, font and place like the first and differs in being invisible, so
    // ink at its place would mean that visibility was ignored.
    w->TextLabel(hidden)->setVisible(false);
    Settle();

    const std::string out = fixture.model.path() + "map.bmp";
    AnswerSave(out, 2);
    Click("C_datfile");
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(out), "BMP"));
    EXPECT_EQ(saved.size(), plane->Image().size());
    // The first well's red disc is in the picture, not only over it.
    EXPECT_EQ(PixelAt(saved, 500, 300), QColor(255, 0, 0));
    EXPECT_NE(back, QColor(255, 0, 0));
    // The label's two lines: ink in the upper and the lower band, at its right edge only.
    const QRect g = label->geometry();
    // Counts dark pixels, those with a lightness below 100 of 255, in a rectangle whose right and
    // lower edges are excluded. Bands that share an edge therefore don't count a pixel twice.
    const auto inkIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += QColor(saved.pixel(x, y)).lightness() < 100;
        return n;
    };
    const int lineHeight = QFontMetrics(big).height();
    const int textWidth = QFontMetrics(big).horizontalAdvance(QStringLiteral("WWW"));
    EXPECT_GT(inkIn(g.right() - textWidth, g.right(), g.top(), g.top() + lineHeight), 0);
    EXPECT_GT(
        inkIn(g.right() - textWidth, g.right(), g.top() + lineHeight, g.top() + 2 * lineHeight), 0);
    // Right-aligned lines leave the rest of the label empty. The 2 pixels keep the edges of the
    // first letters out of the strip that must hold no ink.
    EXPECT_EQ(inkIn(g.left(), g.right() - textWidth - 2, g.top(), g.top() + 2 * lineHeight), 0);
    // The hidden label left nothing.
    const QRect h = w->TextLabel(hidden)->geometry();
    EXPECT_EQ(inkIn(h.left(), h.left() + 100, h.top(), h.top() + lineHeight), 0);
}

TEST_F(MapPictureTest, BoundaryLinesByKind)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    platform::PictureBox* plane = w->Plane();
    // Line k stands upright at x = 100 k over the full height, so a pixel at (100, 600) tells of
    // the first line and one at (200, 600) of the second.
    for (int k = 1; k <= 2; ++k) {
        auto& line = plane->LineNamed(QStringLiteral("Line_Bound(%1)").arg(k));
        line.SetEnds(100 * k, 0, 100 * k, 1000);
        line.SetBorderColor(QColor(0, 128, 0));
        line.SetBorderWidth(3);
    }
    const std::pair<int, bool> cases[] = { { 6, false }, { 4, true } };
    for (const auto& [code, second] : cases) {
        // Burnt lines become part of the picture. The resize comes before the burning so that
        // green left by code 6 can't pass for the result of code 4.
        w->Form_Resize();
        w->Model().BoundaryCode = static_cast<int16_t>(code);
        w->BurnPlaneShapes();
        EXPECT_EQ(PixelAt(plane->Image(), 100, 600), QColor(0, 128, 0)) << code;
        EXPECT_EQ(PixelAt(plane->Image(), 200, 600) == QColor(0, 128, 0), second) << code;
    }
}

TEST_F(MapPictureTest, PictureWindowsAndClipboard)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    Click("C_picture");
    Click("C_picture");
    const auto windows = area->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->widget()->windowTitle(), "Map  1");
    EXPECT_EQ(windows[1]->widget()->windowTitle(), "Map  2");
    ASSERT_EQ(services.Clipboard->Images.size(), 2u);
    EXPECT_EQ(services.Clipboard->Images[1].size(), w->Plane()->size());
    auto* pict = qobject_cast<F_pict*>(windows[1]->widget());
    ASSERT_TRUE(pict);
    // The picture window's image has the plane's size, so the plane's own conversion finds the
    // first well in it. Red there shows that the overlays were copied along with the background.
    EXPECT_EQ(pict->P_picture()->Image().pixel(w->Plane()->ToPixel(500, 300).toPoint()),
        QColor(255, 0, 0).rgb());
    // The picture goes through memory: no bitmap is left in (or written to) the test folder.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.app.path()))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
    // While a report is built the window closes at once; the clipboard holds the picture.
    reportInProgress = true;
    Click("C_picture");
    Settle();
    // The third picture is counted and reaches the clipboard, but its window is gone again, so the
    // area still holds the two earlier ones.
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(services.Clipboard->Images.size(), 3u);
    EXPECT_EQ(w->PictureCount(), 3);
}

TEST_F(MapPictureTest, ContoursPaintedInLevelColoursWithOneLabel)
{
    platform::PictureBox plane;
    plane.resize(200, 200);
    // The negative last value makes y grow upward. Across, 200 pixels cover 100 units, so x = 25
    // lies near pixel 50 and x = 75 near pixel 150.
    plane.SetScale(0, 100, 100, -100);
    // Nodes stand 10 apart and the value equals x, so the contour of a level is the upright line
    // at that x. Both 25 and 75 fall halfway between nodes, which makes the painter interpolate.
    amodel::KrigedGrid g = amodel::KrigedGrid::Blank(11, 11);
    for (int k = 0; k <= 10; ++k)
        g.x[k] = g.y[k] = 10.0 * k;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            g.Z(i, j) = g.x[i];
    // A level holds its value, whether it gets a label, its line width and its colour. Red is the
    // lowest byte of the colour, so 0x0000FF is red and 0xFF0000 is blue.
    const std::vector<amodel::ContourLevel> levels
        = { { 25, true, 3, 0x0000FF }, { 75, false, 1, 0xFF0000 } };
    amodel::ContourLabelLook look;
    look.transparent = false;
    const auto labels = amodel::PaintContours(plane, g, levels, { 0, 0, 100, 100 }, look);
    EXPECT_EQ(QColor(plane.Image().pixel(plane.ToPixel(75, 95).toPoint())), QColor(0, 0, 255));
    EXPECT_EQ(plane.DrawWidth(), 1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, " 25.00 ");
    // Level 25 is drawn red and 3 pixels wide.
    EXPECT_EQ(QColor(plane.Image().pixel(plane.ToPixel(25, 95).toPoint())), QColor(255, 0, 0));
    EXPECT_EQ(QColor(plane.Image().pixel(plane.ToPixel(25, 95).toPoint() + QPoint(1, 0))),
        QColor(255, 0, 0));
    // The contour at x = 25 is upright, so its label is turned by 90 degrees to run along it.
    EXPECT_NEAR(labels[0].at.angle, 90, 1E-4);
}

TEST_F(MapPictureTest, LabelFontFromTheModelsFontFile)
{
    platform::PictureBox plane;
    // The plane starts from a known size and colour, so that a load that changes nothing can be
    // told from one that does.
    QFont original = plane.font();
    original.setPointSize(9);
    plane.setFont(original);
    plane.SetForeColor(Qt::black);
    // No file: the plane keeps its font and colour.
    amodel::LoadLabelFont(plane, fixture.model.path() + "fontl.am");
    EXPECT_EQ(plane.font().pointSize(), 9);
    FontSettings font;
    font.Name = "Sans";
    font.Size = 12;
    font.Bold = true;
    font.Color = 0x00FF00;
    std::string record;
    // The record is made by the program's own writer, so the loader is tested on the format in
    // which settings are stored.
    WriteFontSettings(font, record);
    fixture.model.Write("fontl.am", record);
    amodel::LoadLabelFont(plane, fixture.model.path() + "fontl.am");
    EXPECT_EQ(plane.font().pointSize(), 12);
    EXPECT_EQ(plane.ForeColor(), QColor(0, 255, 0));
    // A damaged file changes nothing.
    fixture.model.Write("fontl.am", "\"Sans\"\r\n");
    // The good file has turned the colour green. Setting it back to black lets the damaged file,
    // which holds a name and nothing more, show whether any part of it was applied.
    plane.SetForeColor(Qt::black);
    amodel::LoadLabelFont(plane, fixture.model.path() + "fontl.am");
    EXPECT_EQ(plane.ForeColor(), QColor(Qt::black));
}

} // namespace
