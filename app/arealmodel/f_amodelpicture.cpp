// The map picture of the model window: the overlays painted into the plane's image, the save
// command (values behind the map or the picture as a bitmap), the picture window with the
// clipboard, and the copy of the contour run's points.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/mapexport.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_pict.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace quelmora {

namespace {

// Twips, fifteen to a pixel on a 96-dpi screen, as the window's layout keeps them.
int Px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Gives the names under which numbered controls are looked up: ("Line_pit", 3) becomes
// Line_pit(3). The parentheses are part of the name, so every lookup of an indexed control has to
// go through the same pattern.
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

bool English() { return platform::AppSession().IsEnglish; }

// Message(true) fills the English place and Message(false) the Russian one, the same order as the
// title pair beside them.
void Report(const text::FileError& e)
{
    platform::ShowMessage({ e.Message(true), e.Message(false) },
        { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
}

// The lines of a caption: a carriage return ends a line and the character after it (the line
// feed) is skipped; a line feed alone ends a line too, as the labels of this system keep them.
QStringList CaptionLines(const QString& caption)
{
    QStringList lines;
    // An empty caption gives no lines at all; without this return the push after the loop would
    // give one empty line, and BurnLabelText would not stop early.
    if (caption.isEmpty())
        return lines;
    QString line;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c == QLatin1Char('\r')) {
            lines.push_back(line);
            line.clear();
            // "A\r\nB" gives A and B: the carriage return closes A and this step passes over the
            // line feed, which would otherwise close an extra empty line.
            ++i;
        } else if (c == QLatin1Char('\n')) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line has no terminator of its own, so it is added here; a caption that ends in a
    // line break therefore gets an empty last line.
    lines.push_back(line);
    return lines;
}

} // namespace

// Copies the controls lying over the plane into its image, so that a saved or copied picture holds
// them. The order is the stacking order: what is painted later covers what was painted before,
// with the text labels last. Both callers run it just before they take the image.
void F_amodel::BurnPlaneShapes()
{
    platform::PictureBox& p = *m_plane;
    const amodel::ArealModel& m = m_model;
    // The draw width is a setting of the picture box, not of the single line, so it is set again
    // before each line.
    const auto drawLine = [&p](const platform::LineControl& line) {
        p.SetDrawWidth(line.BorderWidth());
        p.Line(line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderColor());
    };
    // Boundary lines by the model's boundary kind.
    if (m.BoundaryCode != 0 && p.HasControl(Indexed("Line_Bound", 1)))
        drawLine(p.LineNamed(Indexed("Line_Bound", 1)));
    // Codes 3 to 5 have a second boundary line; any other nonzero code paints the first line
    // alone, and code 0 paints none.
    if (m.BoundaryCode >= 3 && m.BoundaryCode <= 5 && p.HasControl(Indexed("Line_Bound", 2)))
        drawLine(p.LineNamed(Indexed("Line_Bound", 2)));
    // Pumping wells: a disc of the well's colour in a black ring; a well shown without fill
    // keeps its inside.
    for (int i = 1; i <= m.WellCount; ++i) {
        // A well without a marker control gets an invalid colour here and so is painted like one
        // without fill, as an open ring.
        const QColor fill = p.HasControl(Indexed("Sh_well", i))
            ? p.ShapeNamed(Indexed("Sh_well", i)).FillColor()
            : QColor();
        p.SetDrawWidth(10);
        if (fill.isValid()) {
            // The black dot of width 10 goes first and the coloured one of width 8 over it, which
            // leaves a black rim of about one on each side; in the other order the black would
            // cover the colour.
            p.PSet(m.XWell(i), m.YWell(i), Qt::black);
            p.SetDrawWidth(8);
            p.PSet(m.XWell(i), m.YWell(i), fill);
        } else {
            p.SetDrawWidth(2);
            // The radius is wanted in plane units, so 4.5 pixels are multiplied by the units in
            // one pixel: a scale width of 1000 over 500 pixels gives 2 units per pixel and a
            // radius of 9. The absolute value allows for a reversed scale, and the lower limit of
            // 1 prevents a division by zero.
            p.Circle(m.XWell(i), m.YWell(i),
                4.5 * std::fabs(p.ScaleWidth()) / std::max(1, p.width()), Qt::black);
        }
    }
    // Observation wells.
    for (int i = 1; i <= m.ObsWellCount; ++i) {
        const QColor fill = p.HasControl(Indexed("Sh_obs", i))
            ? p.ShapeNamed(Indexed("Sh_obs", i)).FillColor()
            : QColor();
        p.SetDrawWidth(7);
        // Unlike a pumping well, an observation well without a valid fill is painted as a solid
        // black dot.
        p.PSet(m.XObsWell(i), m.YObsWell(i), fill.isValid() ? fill : QColor(Qt::black));
    }
    // Scale bar.
    if (p.HasControl(Indexed("Sh_Scale", 0)) && p.ShapeNamed(Indexed("Sh_Scale", 0)).Visible()) {
        // The first half decides for both: its visibility, border width and border colour serve
        // the whole bar, while each half keeps its own fill. The second half is fetched without a
        // check, so the two must exist together.
        const platform::ShapeControl& first = p.ShapeNamed(Indexed("Sh_Scale", 0));
        p.SetDrawWidth(first.BorderWidth());
        for (int k = 0; k < 2; ++k) {
            const platform::ShapeControl& half = p.ShapeNamed(Indexed("Sh_Scale", k));
            const double x2 = half.Left() + half.Width(), y2 = half.Top() + half.Height();
            p.FilledBox(half.Left(), half.Top(), x2, y2, half.FillColor());
            p.Box(half.Left(), half.Top(), x2, y2, first.BorderColor());
        }
    }
    // Pit: its centre and drawdown point as the markers show them, then the outline.
    const auto marker = [&p](const platform::ShapeControl& s) {
        // The dot's size is set in pixels but the ring's radius in plane units, so the marker's
        // width is needed in both. With 2 units per pixel, a marker 12 units wide gets a dot 6
        // pixels across and a ring of radius 6 units, which is 3 pixels.
        const double cx = s.Left() + s.Width() / 2, cy = s.Top() + s.Height() / 2;
        const double perPixel = std::fabs(p.ScaleWidth()) / std::max(1, p.width());
        const int across = static_cast<int>(std::lround(std::fabs(s.Width()) / perPixel));
        p.SetDrawWidth(std::max(1, across));
        // A marker without fill is filled with the background colour, so the map does not show
        // through it as it does through an unfilled well.
        p.PSet(cx, cy, s.FillColor().isValid() ? s.FillColor() : p.BackColor());
        p.SetDrawWidth(1);
        p.Circle(cx, cy, std::fabs(s.Width()) / 2, s.BorderColor());
    };
    // The centre marker stands for the whole pit: while it is missing or hidden, neither the
    // drawdown point nor the outline is painted.
    if (p.HasControl(QStringLiteral("Sh_PitCenter"))
        && p.ShapeNamed(QStringLiteral("Sh_PitCenter")).Visible()) {
        marker(p.ShapeNamed(QStringLiteral("Sh_PitCenter")));
        if (p.HasControl(QStringLiteral("Sh_PitDD"))
            && p.ShapeNamed(QStringLiteral("Sh_PitDD")).Visible())
            marker(p.ShapeNamed(QStringLiteral("Sh_PitDD")));
        const platform::ShapeControl& pit = p.ShapeNamed(QStringLiteral("Sh_pit"));
        if (pit.Visible()) {
            p.SetDrawWidth(pit.BorderWidth());
            if (pit.GetKind() == platform::ShapeControl::Kind::Square)
                p.Box(pit.Left(), pit.Top(), pit.Left() + pit.Width(), pit.Top() + pit.Height(),
                    pit.BorderColor());
            else
                p.Circle(pit.Left() + pit.Width() / 2, pit.Top() + pit.Height() / 2,
                    std::fabs(pit.Width()) / 2, pit.BorderColor());
        } else {
            // With the single shape hidden, the outline is made of numbered lines. The loop ends
            // at the first missing number, so they must run from 1 without gaps.
            for (int k = 1; p.HasControl(Indexed("Line_pit", k)); ++k)
                drawLine(p.LineNamed(Indexed("Line_pit", k)));
        }
    }
    // The visible text labels.
    for (int i = 1; i < TextLabelCount(); ++i)
        if (QLabel* label = TextLabel(i); label && !label->isHidden())
            BurnLabelText(label);
    // The width goes back to 1 because it stays set on the plane after this method returns.
    p.SetDrawWidth(1);
    p.update();
}

void F_amodel::BurnLabelText(QLabel* label)
{
    const QStringList lines = CaptionLines(label->text());
    if (lines.isEmpty())
        return;
    platform::PictureBox& p = *m_plane;
    const LabelSettings look = LabelSettingsOf(label);
    // The font is set before the loop because the text is measured by the plane, not by the label.
    p.setFont(label->font());
    p.SetForeColor(platform::ColorFromValue(look.ForeColor));
    const QRect g = label->geometry();
    const double left = p.ToUserX(g.left());
    const double top = p.ToUserY(g.top());
    // The width is the difference of two converted positions, since a converted position includes
    // the origin of the scale. If the left edge is at 100 with 2 units per pixel, pixels 10 and 60
    // become 120 and 220, a width of 100.
    const double width = p.ToUserX(g.left() + g.width()) - left;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines[k];
        double x = left;
        if (look.Alignment == 1)
            x = left + width - p.TextWidth(line);
        else if (look.Alignment == 2)
            x = left + (width - p.TextWidth(line)) / 2;
        p.SetCurrentX(x);
        p.SetCurrentY(top + static_cast<double>(k) * p.TextHeight(line));
        p.Print(line, false);
    }
}

void F_amodel::CopyIsolineData(const std::string& path)
{
    const std::string source = platform::ResolveFile(m_links.AppFolder, "isoline.am");
    // A missing source gets a warning that names the file; failures while reading or writing come
    // as a FileError and are shown by Report.
    if (!platform::FileExists(source)) {
        platform::ShowMessage({ "File not found: " + source, "Файл не найден: " + source },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning);
        return;
    }
    // The source is read and converted before the write begins, so a failure there leaves an
    // existing target file as it was.
    try {
        platform::WriteFileAtomic(
            path, amodel::IsolineDataText(text::ReadTextFile(source), source));
    } catch (const text::FileError& e) {
        Report(e);
    }
}

void F_amodel::WriteGridValues(const std::string& path)
{
    // With no grid file open nothing is written and no message appears.
    if (!m_gridFile.IsOpen())
        return;
    const amodel::GridSelection sel = Selection();
    const amodel::ExportBlockGrid grid { sel.Grid.Nx, sel.Grid.Ny, sel.Grid.Dx, sel.Grid.Dy,
        sel.Grid.X0, sel.Grid.Y0 };
    const bool head = m_gridRun && m_gridRun->HeadSelected();
    try {
        const std::string text = amodel::GridValuesText(
            grid,
            [&](int ix, int iy) {
                // Each value is read from the grid file as the text is built. The record is found
                // with the same block counts that go into the export grid, so both must come from
                // one selection.
                return m_gridFile
                    .Read(amodel::GridRecordIndex(sel.Grid.Nx, sel.Grid.Ny, sel.Layer, ix, iy))
                    .Value;
            },
            head, m_model.InitialHead);
        platform::WriteFileAtomic(path, text);
    } catch (const text::FileError& e) {
        Report(e);
    }
}

void F_amodel::C_datfile_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Save file", "Сохранить файл" };
    request.Filter = { "Golden Software Data (*.dat)|*.dat|Bitmap (*.bmp)|*.bmp",
        "Golden Software Data (*.dat)|*.dat|Bitmap (*.bmp)|*.bmp" };
    request.OverwritePrompt = true;
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
        const bool mesh = L_buffer == QLatin1String("Mesh");
        // The filter index counts from 1, so 2 is the bitmap entry and any other index writes
        // data. The choice rests on the filter, not on the extension in the path.
        if (chosen->FilterIndex != 2) {
            if (mesh)
                WriteGridValues(chosen->Path);
            else
                CopyIsolineData(chosen->Path);
        } else {
            // The selection highlight is taken off first, so overlays in that block stay.
            if (mesh)
                RepaintCurrentBlock();
            BurnPlaneShapes();
            if (!WriteBitmapFile(m_plane->Image(), chosen->Path))
                ReportUnsavedPicture(chosen->Path);
            if (mesh)
                element();
        }
    }
    // The plane takes the focus back on every path, a cancelled dialog included, so that its keys
    // go on working.
    m_plane->setFocus();
}

void F_amodel::C_picture_Click() { PreparePicture_amodel(); }

void F_amodel::PreparePicture_amodel()
{
    ++m_pictureCount;
    const QString number = QStringLiteral(" %1").arg(m_pictureCount);
    auto* window = new F_pict;
    window->SetTitles(QStringLiteral("Map ") + number, QStringLiteral("Карта ") + number);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The picture window goes into the linked area if there is one, otherwise into the area that
    // holds this window; with neither it stays a window of its own and sub remains null.
    QMdiArea* mdi = m_links.PictureArea;
    if (!mdi)
        if (auto* own = qobject_cast<QMdiSubWindow*>(parentWidget()))
            mdi = own->mdiArea();
    QMdiSubWindow* sub = nullptr;
    if (mdi) {
        sub = mdi->addSubWindow(window);
        // The subwindow is a separate widget around the picture window, so it needs its own delete
        // flag to disappear when it is closed.
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The picture is copied in memory; no file is written for it.
    const bool mesh = L_buffer == QLatin1String("Mesh");
    if (mesh)
        RepaintCurrentBlock();
    BurnPlaneShapes();
    // The copy is taken while the overlays are in the image and the highlight is off, before
    // element() runs for the mesh view.
    const QImage picture = m_plane->Image().copy();
    if (mesh)
        element();
    // From here on frame is the outermost widget, whichever case applies, and it is the one to
    // size, show and close.
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    frame->resize(m_plane->width() + Px(90), m_plane->height() + Px(450));
    // The picture box gets the plane's size before painting, so the picture put at its corner fits
    // it exactly.
    window->P_picture()->resize(m_plane->size());
    window->P_picture()->PaintPicture(picture, 0, 0);
    window->MakePicture2(window->P_picture());
    frame->showNormal();
    // The clipboard must be filled before the close below, because closing discards the window
    // whose image is taken.
    platform::Services().Clipboard->SetImage(window->P_picture()->Image());
    // While a report is being built it takes the picture from the clipboard; no window stays.
    if (m_links.ReportInProgress && m_links.ReportInProgress())
        frame->close();
}

} // namespace quelmora
