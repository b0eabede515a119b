#include "f_plot.h"

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/dialogrules.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/labelroom.h"
#include "app/platform/services.h"
#include "app/plot/plotprefs.h"
#include "app/plot/rateoverlay.h"
#include "axislayout.h"
#include "axisranges.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "extents.h"
#include "f_pict.h"
#include "f_value.h"
#include "maintable.h"
#include "pairwells.h"
#include "plotkinds.h"
#include "plotlabels.h"
#include "plottitles.h"
#include "transforms.h"

#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

F_plot* s_current = nullptr;

// Whether the file at path holds exactly these bytes; compared block by block as read, with no
// decoding of the text.
bool FileHolds(const std::string& path, std::string_view content)
{
    if (platform::FileLength(path) != static_cast<int64_t>(content.size()))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(size_t { 1 } << 16);
    for (size_t done = 0; done < content.size();) {
        in.read(block.data(),
            static_cast<std::streamsize>(std::min(block.size(), content.size() - done)));
        const auto n = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
        if (n == 0 || content.compare(done, n, std::string_view(block.data(), n)) != 0)
            return false;
        done += n;
    }
    return true;
}

// Twips per centimetre.
constexpr double TwipsPerCm = 567.0;
// Design top of the plot area in its container, under the caption line.
constexpr double PlotAreaTop = 420.0;
// Design height of the X axis picture before the first layout.
constexpr double AxisXDesignHeight = 700.0;

double TwipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / dpi;
}

// Banker's rounding of a pen width typed as a number.
int PenWidth(int value) { return value < 1 ? 1 : value; }

platform::PictureBox* MakePicture(QWidget* parent, const char* name)
{
    auto* p = new platform::PictureBox(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

// The axis titles sit in the axis pictures, whose fonts are the axis labels' own: a label keeps
// the font it has now whatever font its picture is given later.
void KeepOwnFont(QLabel* label)
{
    QFont own = label->font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    label->setFont(own);
}

} // namespace

int F_plot::PlotWindowLeft = 0;
int F_plot::PlotWindowTop = 0;
bool F_plot::PairsInverted = false;
int F_plot::PictureCount = 0;

F_plot::F_plot(PlotWindowLinks links, QWidget* parent)
    : QWidget(parent)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_plot"));
    s_current = this;
    // The rebuild on a change of the selected well; the type-curve mode may put its own.
    m_hooks.MakeTypeCurve = [this] { MakeTypeCurve(); };
    m_pictB = MakePicture(this, "PictB");
    m_pictG = MakePicture(m_pictB, "PictG");
    m_pictX = MakePicture(m_pictB, "PictX");
    m_pictX0 = MakePicture(m_pictB, "PictX0");
    m_pictY = MakePicture(m_pictB, "PictY");
    m_pictY0 = MakePicture(m_pictB, "PictY0");
    m_caption = new QLabel(m_pictB);
    m_caption->setObjectName(QStringLiteral("L_caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_titleX = new QLabel(m_pictX);
    m_titleX->setObjectName(QStringLiteral("L_TitleX"));
    m_titleX->setAlignment(Qt::AlignCenter);
    m_titleY = new QLabel(m_pictY0);
    m_titleY->setObjectName(QStringLiteral("L_TitleY"));
    m_titleY->setVisible(false);
    m_titleY->move(2, 0);
    for (QLabel* label : { m_caption, m_titleX, m_titleY })
        KeepOwnFont(label);
    m_text0 = new QLabel(m_pictG);
    m_text0->setObjectName(QStringLiteral("L_text(0)"));
    m_text0->setVisible(false);
    PaintBackColor();
    m_pictXHeight = Twips(AxisXDesignHeight);
    m_styles = plot::DefaultCurveStyles(1);
    MakeOverlays();
}

F_plot::~F_plot()
{
    if (s_current == this)
        s_current = nullptr;
}

F_plot* F_plot::Current() { return s_current; }

int F_plot::Twips(double twips) const
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel()));
}

float F_plot::Xgraph(float x) const { return plot::Xgraph(m_frame, x); }
float F_plot::Ygraph(float y) const { return plot::Ygraph(m_frame, y); }

// ---------------------------------------------------------------------------------------------
// Loading, size and placement

void F_plot::Load(QWidget* area)
{
    setWindowTitle(Q(plot::MainPlotCaption(S().IsEnglish)));
    m_text0->setText(S().IsEnglish ? QStringLiteral("Text") : QStringLiteral("Текст"));
    if (m_links.LoadAxisFonts)
        m_links.LoadAxisFonts();
    if (m_links.LoadTextFonts)
        m_links.LoadTextFonts();
    CreatePlot();
    LoadFilePreferPlot();
    SizePlot();
    m_area = area;
    // A main window not yet shown has no free area to fit into: that waits for the first show.
    if (area && area->isVisible())
        PlaceInArea();
}

void F_plot::Form_Activate()
{
    m_text0->setText(S().IsEnglish ? QStringLiteral("Text") : QStringLiteral("Текст"));
    if (m_links.SetToolbarEnabled)
        m_links.SetToolbarEnabled(true);
}

void F_plot::PlaceInArea()
{
    QWidget* area = m_area;
    m_area = nullptr;
    if (!area)
        return;
    QWidget* frame = parentWidget() ? parentWidget() : this;
    // A plot larger than the free area is halved, as often as needed, in each direction.
    QSize size = frame->size();
    while (size.height() > area->height() && size.height() > 1)
        size.setHeight(size.height() / 2);
    while (size.width() > area->width() && size.width() > 1)
        size.setWidth(size.width() / 2);
    frame->resize(size);
    if (PlotWindowLeft == 0 && PlotWindowTop == 0) {
        PlotWindowLeft = (area->width() - size.width()) / 2;
        PlotWindowTop = (area->height() - size.height()) / 4;
    }
    frame->move(PlotWindowLeft, PlotWindowTop);
}

void F_plot::SizePlot()
{
    QWidget* frame = parentWidget() ? parentWidget() : this;
    if (frame->isMinimized())
        return;
    const int extraHeight = frame == this ? 0 : frame->height() - height();
    const int extraWidth = frame == this ? 0 : frame->width() - width();
    const int caption
        = frame == this ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    frame->resize(Twips(m_settings.PlotWidthCm() * TwipsPerCm) + std::max(0, extraWidth),
        Twips(m_settings.PlotHeightCm() * TwipsPerCm) + std::max(caption, extraHeight));
}

// ---------------------------------------------------------------------------------------------
// Redraw cycle

void F_plot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScheduleRedraw();
}

void F_plot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_area)
        PlaceInArea();
    // Shown again by the window system (the main window restored) at the size it was drawn at:
    // nothing to draw anew, and the calculated lines and their files stay.
    if (event->spontaneous() && size() == m_drawnSize)
        return;
    ScheduleRedraw();
}

// However many resizes arrive in one turn of the event loop, the plot is laid out and drawn once,
// with the last size.
void F_plot::ScheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Drawn already by DrawPendingRedraw.
            if (!m_redrawPending)
                return;
            m_redrawPending = false;
            Form_Resize();
        },
        Qt::QueuedConnection);
}

void F_plot::DrawPendingRedraw()
{
    if (!m_redrawPending)
        return;
    m_redrawPending = false;
    Form_Resize();
}

void F_plot::RedrawPlot() { Form_Resize(); }

void F_plot::Form_Resize()
{
    // A window too small for a plot keeps its previous drawing.
    if (height() <= Twips(1900 - 340) || width() <= Twips(3450 - 80))
        return;
    // The labels' room may give the window a least size it grows to: then it is laid out again
    // at that size.
    for (int pass = 0; pass < 3 && !LayOutPlot(); ++pass) { }
    PlaceTitles();
    // The drawing starts over at the first well; a mode keeps its point.
    const int16_t well = m_frame.CurWell;
    DrawPlot();
    if (m_keyPreview)
        m_frame.CurWell = well;
    LayoutOverlays();
    // Free labels stay by the data they annotate.
    const std::vector<QLabel*> labels = TextLabels();
    for (size_t i = 0; i < labels.size() && i + 1 < TextLabelX.size(); ++i)
        labels[i]->move(static_cast<int>(std::lround(Xgraph(TextLabelX[i + 1]))),
            static_cast<int>(std::lround(Ygraph(TextLabelY[i + 1]))));
}

bool F_plot::LayOutPlot()
{
    m_drawnSize = size();
    const int T = m_settings.AxisTitle ? Twips(300) : 0;
    m_titleX->setVisible(m_settings.AxisTitle);
    m_pictB->setGeometry(0, 0, width(), height());
    const int bH = m_pictB->height();
    const int bW = m_pictB->width();
    const int gTop = GraphTop();
    const int gLeft = Twips(1080) + T;
    const int gW = bW - Twips(1400) - T;
    const int titleH = m_titleX->sizeHint().height();
    // The X axis picture holds a line of labels in its font (and the axis title beneath); the
    // plot area gives way to it.
    const int xNeed = XAxisNeed(titleH);
    const int designGH = bH - Twips(1100) - T - (gTop - Twips(PlotAreaTop));
    const int xH = std::max(bH - designGH - gTop - Twips(120), xNeed);
    const int gH = bH - gTop - xH - Twips(120);
    const int x0H = titleH + m_pictXHeight;
    const int xTop = gTop + gH;
    m_pictG->setGeometry(gLeft, gTop, gW, gH);
    m_pictY->setGeometry(0, gTop, gLeft, gH);
    m_pictY0->setGeometry(0, 0, gLeft, gTop);
    m_pictX->setGeometry(gLeft, xTop, gW, xH);
    // Within the plot's background picture, whose bottom it would otherwise pass.
    m_pictX0->setGeometry(0, xTop, gLeft, std::min(x0H, bH - xTop));
    m_pictXHeight = xH;
    FitLabelRoom(gLeft, T);
    return size() == m_drawnSize;
}

int F_plot::GraphTop() const
{
    // A caption of several lines pushes the plot area down so that it shows whole; the plot area
    // keeps some height whatever the caption.
    const int design = Twips(PlotAreaTop);
    const int T = m_settings.AxisTitle ? Twips(300) : 0;
    const int caption = m_caption->text().isEmpty() ? 0 : m_caption->sizeHint().height();
    const int spare = std::max(0, m_pictB->height() - Twips(1100) - T - Twips(300));
    // The label at the Y axis's top stands in the corner above the plot area, which is high
    // enough for it in its font.
    const int least = std::max(
        design, static_cast<int>(std::ceil(0.95 * m_pictY0->TextHeight(QStringLiteral("0")))));
    return std::clamp(Twips(60) + caption + Twips(30), least, std::max(least, design + spare));
}

int F_plot::XAxisNeed(int titleH) const
{
    // Labels stand at row 5; the title keeps its place at the picture's foot.
    const int labels
        = 5 + static_cast<int>(std::ceil(m_pictX->TextHeight(QStringLiteral("0")))) + 1;
    return labels + (m_settings.AxisTitle ? static_cast<int>(std::ceil(1.2 * titleH)) : 0);
}

void F_plot::PlaceTitles()
{
    // A caption that now needs another height moves the plot area: the whole plot is laid out
    // again, which places the titles.
    if (m_pictG->y() != GraphTop() && m_drawnSize.isValid()) {
        RedrawPlot();
        if (m_pictG->y() == GraphTop())
            return;
    }
    const QRect g = m_pictG->geometry();
    m_caption->setGeometry(g.left(), Twips(60), g.width(), g.top() - Twips(90));
    const int titleH = m_titleX->sizeHint().height();
    m_titleX->setGeometry(
        0, static_cast<int>(m_pictX->height() - 1.2 * titleH), m_pictX->width(), titleH);
}

void F_plot::DrawPlot()
{
    Session& s = S();
    ++m_drawCount;
    // Every full drawing discards the calculated lines of the previous analysis.
    platform::RemoveFile(s.Folders.AppFolder + "calc.tm");
    platform::RemoveFile(s.Folders.AppFolder + "calcparam.tm");
    for (platform::PictureBox* p : { m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0 })
        p->Cls();
    plot::SetScales(m_frame, m_pictG->width(), m_pictG->height());
    m_pictG->SetForeColor(Qt::black);
    DrawAxes();
    DrawZeroAxes();

    const std::string& name = s.Analysis.PlotName;
    const plot::PlotKind kind = plot::KindOf(name).Kind;
    if (kind == plot::PlotKind::LgS0OverS_LgF0OverF || kind == plot::PlotKind::S1OverS2_F1OverF2) {
        m_pictG->SetDrawWidth(PenWidth(m_settings.BisectorWidth));
        m_pictG->Line(Xgraph(0), Ygraph(0), Xgraph(m_frame.Xmax), Ygraph(m_frame.Ymax),
            platform::ColorFromValue(m_settings.BisectorColor));
        m_pictG->SetDrawWidth(1);
    }

    // The curves, painted in one pass over a copy of the plot area.
    const bool rates = kind == plot::PlotKind::Q_T;
    const int wells = rates ? s.Test.PumpCount : s.Test.ObsCount;
    if (m_styles.LineShown.Upper() < wells)
        OpenViewCurve();
    const std::vector<plot::PlotSeries> series = plot::PlotPoints(s, m_frame);
    m_canvas = m_pictG->Image();
    std::string points;
    {
        plot::PlotDrawing drawing(m_canvas, m_frame, m_styles, m_mark,
            platform::ColorFromValue(m_settings.BackColor), PixelScale());
        points
            = plot::DrawCurves(drawing, s, series, [this](int well) { return SymbolFont(well); });
        drawing.Finish();
    }
    m_pictG->PaintPicture(m_canvas, 0, 0);
    // A redraw of the same points (a resize, a scale) finds the file as it would write it; the
    // same bytes again would cost a write and a wait for the disk on every resize.
    const std::string pointsFile = s.Folders.AppFolder + "obs.tm";
    try {
        if (!FileHolds(pointsFile, points))
            platform::WriteFileAtomic(pointsFile, points);
    } catch (const text::FileError&) {
        // A settings folder without write access: the plot is still drawn; the analyses that
        // read the points file find the previous one or none.
    }
    m_pictG->SetForeColor(Qt::black);

    m_frame.CurWell = 1;
    if (m_frame.CurTime > s.Test.TimeCount)
        m_frame.CurTime = s.Test.TimeCount;

    if (m_settings.AxisTitle)
        VertText();
}

std::vector<plot::AxisLayout> F_plot::AxisLayouts(AxisPass pass) const
{
    const Session& s = S();
    const std::string& name = s.Analysis.PlotName;
    plot::AxisSettings a;
    a.Frame = m_settings.Frame;
    a.GridX = m_settings.GridX;
    a.GridY = m_settings.GridY;
    a.InterLines = m_settings.InterLines;
    a.AxisTitle = m_settings.AxisTitle;
    a.DigitX = m_settings.DigitX;
    a.DigitY = m_settings.DigitY;
    a.ExpX = !m_settings.FixedNotationX;
    a.ExpY = !m_settings.FixedNotationY;
    a.IntervalsX = m_settings.NdX;
    a.IntervalsY = m_settings.NdY;
    a.AxisWidth = m_pens.FrameWidth;
    a.GridWidth = m_pens.GridWidth;
    plot::AxisPictureSizes sizes;
    sizes.GWidth = m_pictG->width();
    sizes.GHeight = m_pictG->height();
    sizes.XWidth = m_pictX->width();
    sizes.XHeight = m_pictX->height();
    sizes.X0Width = m_pictX0->width();
    sizes.X0Height = m_pictX0->height();
    sizes.YWidth = m_pictY->width();
    sizes.YHeight = m_pictY->height();
    sizes.Y0Width = m_pictY0->width();
    sizes.Y0Height = m_pictY0->height();
    const plot::TextMeasure measure = [&](plot::AxisPicture p, std::string_view text) {
        const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        platform::PictureBox* box = AxisPictureOf(p);
        return plot::TextExtent { box->TextWidth(t), box->TextHeight(t) };
    };
    std::vector<plot::AxisLayout> out;
    if (pass == AxisPass::RelabelX) {
        out.push_back(plot::RelabelLogX(m_frame, a, sizes, measure));
        return out;
    }
    if (pass == AxisPass::RelabelY) {
        out.push_back(plot::RelabelLogY(m_frame, a, sizes, measure));
        return out;
    }
    if (pass == AxisPass::YOnly) {
    } else if (plot::KindOf(name).Kind == plot::PlotKind::S_Well) {
        std::vector<std::string> shown;
        for (int i = 1; i <= s.Test.ObsCount; ++i)
            if (s.Test.ObsNamesShown(i) == s.Test.ObsNames(i))
                shown.push_back(s.Test.ObsNames(i));
        out.push_back(plot::DrawWellAxisX(m_frame, a, sizes, measure, shown));
    } else if (plot::UseLogAxisX(name, m_settings.AxisClassic)) {
        out.push_back(plot::DrawLogAxisX(m_frame, a, sizes, measure));
    } else {
        out.push_back(plot::DrawAxisX(m_frame, a, sizes, measure));
    }
    if (plot::UseLogAxisY(name, m_settings.AxisClassic))
        out.push_back(plot::DrawLogAxisY(m_frame, a, sizes, measure));
    else
        out.push_back(plot::DrawAxisY(m_frame, a, sizes, measure));
    return out;
}

platform::PictureBox* F_plot::AxisPictureOf(plot::AxisPicture p) const
{
    switch (p) {
    case plot::AxisPicture::PictG:
        return m_pictG;
    case plot::AxisPicture::PictX:
        return m_pictX;
    case plot::AxisPicture::PictX0:
        return m_pictX0;
    case plot::AxisPicture::PictY:
        return m_pictY;
    case plot::AxisPicture::PictY0:
        return m_pictY0;
    }
    return m_pictG;
}

void F_plot::DrawAxes(AxisPass pass)
{
    const auto pictureOf = [this](plot::AxisPicture p) { return AxisPictureOf(p); };
    const auto paint = [&](const plot::AxisLayout& layout) {
        for (plot::AxisPicture p : layout.Cleared)
            pictureOf(p)->Cls();
        for (const plot::AxisLine& l : layout.Lines) {
            platform::PictureBox* box = pictureOf(l.Picture);
            QColor color = platform::ColorFromValue(m_pens.FrameColor);
            if (l.Color == plot::PenColor::Grid)
                color = platform::ColorFromValue(m_pens.GridColor);
            else if (l.Color == plot::PenColor::XLabel)
                color = m_pictX0->ForeColor();
            else if (l.Color == plot::PenColor::YLabel)
                color = m_pictY0->ForeColor();
            box->SetDrawWidth(l.Width);
            box->SetDrawStyle(l.Dotted ? platform::DrawStyle::Dot : platform::DrawStyle::Solid);
            box->Line(l.X1, l.Y1, l.X2, l.Y2, color);
            box->SetDrawStyle(platform::DrawStyle::Solid);
            box->SetDrawWidth(1);
        }
        for (const plot::AxisLabel& label : layout.Labels) {
            platform::PictureBox* box = pictureOf(label.Picture);
            box->SetCurrentX(label.Left);
            box->SetCurrentY(label.Top);
            box->Print(Q(label.Text), false);
        }
    };
    if (pass == AxisPass::RelabelX)
        m_pictX->SetForeColor(m_pictX0->ForeColor());
    for (const plot::AxisLayout& layout : AxisLayouts(pass))
        paint(layout);
}

void F_plot::FitLabelRoom(int design, int lead)
{
    // The Y labels, the label at the Y axis's top and the first abscissa's label stand left of
    // the plot area, which gives way to the widest of them.
    plot::SetScales(m_frame, m_pictG->width(), m_pictG->height());
    platform::LabelRoomNeed need;
    need.YMargin = 0.1;
    need.Lead = lead;
    for (const plot::AxisLayout& layout : AxisLayouts(AxisPass::Both))
        for (const plot::AxisLabel& label : layout.Labels) {
            const QString text = Q(label.Text);
            if (label.Picture == plot::AxisPicture::PictY
                || label.Picture == plot::AxisPicture::PictY0)
                need.YLabels.push_back(AxisPictureOf(label.Picture)->TextWidth(text));
            else if (label.Picture == plot::AxisPicture::PictX0)
                need.CornerLabels.push_back(m_pictX0->TextWidth(text));
        }
    platform::KeepLabelRoom(
        platform::LabelRoom(design, need), m_pictY, m_pictY0, m_pictX0, m_pictG, m_pictX);
    // The window takes no size its labels do not fit: the widest X label (with a blank to the
    // first one) on the plot area beside the room, and two Y labels one above the other on it.
    double widestX = 0;
    for (const plot::AxisLayout& layout : AxisLayouts(AxisPass::Both))
        for (const plot::AxisLabel& label : layout.Labels)
            if (label.Picture == plot::AxisPicture::PictX
                || label.Picture == plot::AxisPicture::PictX0)
                widestX = std::max(widestX, m_pictX->TextWidth(Q(label.Text)));
    const int graphW
        = static_cast<int>(std::ceil(widestX + m_pictX->TextWidth(QStringLiteral(" ")))) + 2;
    const int graphH = static_cast<int>(std::ceil(m_pictY->TextHeight(QStringLiteral("0")))) + 2;
    const int right = m_pictB->width() - m_pictG->geometry().right() - 1;
    const int below = m_pictB->height() - m_pictX->geometry().bottom() - 1;
    platform::KeepLeastSize(this,
        QSize(
            m_pictY->width() + graphW + right, m_pictG->y() + graphH + m_pictX->height() + below));
}

void F_plot::DrawZeroAxes()
{
    if (!m_settings.ZeroAxes)
        return;
    const QColor color = platform::ColorFromValue(m_settings.ZeroColor);
    m_pictG->SetDrawStyle(platform::DrawStyle::Solid);
    m_pictG->SetDrawWidth(PenWidth(m_settings.ZeroWidth));
    if (plot::KindOf(S().Analysis.PlotName).Kind != plot::PlotKind::S_Well)
        m_pictG->Line(Xgraph(0), Ygraph(m_frame.Ymin), Xgraph(0), Ygraph(m_frame.Ymax), color);
    m_pictG->Line(Xgraph(m_frame.Xmin), Ygraph(0), Xgraph(m_frame.Xmax), Ygraph(0), color);
    m_pictG->SetDrawWidth(1);
}

void F_plot::Plot()
{
    DrawPlot();
    FillMainTable();
    m_frame.CurWell = 1;
}

// ---------------------------------------------------------------------------------------------
// A new plot, caption and titles

void F_plot::CreatePlot()
{
    Session& s = S();
    const plot::PlotKindInfo& kind = plot::KindOf(s.Analysis.PlotName);
    if (kind.PairKind) {
        int first = 0, second = 0;
        plot::GetDifferenceWells(s.Test, PairsInverted, first, second);
        m_frame.Well1 = static_cast<int16_t>(first);
        m_frame.Well2 = static_cast<int16_t>(second);
    }
    // The bisecting-line kinds take their window from the times the pair has a theoretical
    // value at; where it has none (a number of reflections that serves no time of the test) the
    // window stays as it was: the points are named to the user, and a window of no extent has
    // nothing to show.
    bool keepWindow = false;
    if (kind.Kind == plot::PlotKind::S1OverS2_F1OverF2
        || kind.Kind == plot::PlotKind::LgS0OverS_LgF0OverF) {
        plot::PlotFrame probe = m_frame;
        plot::DataExtentX(s, probe);
        keepWindow = probe.Xmin == 1e30f && probe.Xmax == -1e30f;
    }
    if (!keepWindow && (!m_settings.FixX || m_settings.FixXMarker.empty()))
        minmaxX();
    if (!keepWindow && (!m_settings.FixY || m_settings.FixYMarker.empty()))
        minmaxY();
    OpenViewCurve();
    // Text labels placed on the former plot go; label 0 stays as the template.
    for (QLabel* label : m_pictG->findChildren<QLabel*>())
        if (label != m_text0 && label->objectName().startsWith(QStringLiteral("L_text(")))
            delete label;
    TextLabelX.assign(1, 0.0f);
    TextLabelY.assign(1, 0.0f);
    m_frame.CurTime = 1;
}

void F_plot::AxesUser()
{
    const Settings& a = m_settings;
    plot::AxesUser(m_frame, { a.MinX, a.MaxX, a.DX }, { a.MinY, a.MaxY, a.DY });
}

void F_plot::PlotX_to_Axis()
{
    const plot::AxisTexts t = plot::PlotX_to_Axis(m_frame);
    m_settings.MinX = CommaToDot(t.Min);
    m_settings.MaxX = CommaToDot(t.Max);
    m_settings.DX = CommaToDot(t.Step);
}

void F_plot::PlotY_to_Axis()
{
    const plot::AxisTexts t = plot::PlotY_to_Axis(m_frame);
    m_settings.MinY = CommaToDot(t.Min);
    m_settings.MaxY = CommaToDot(t.Max);
    m_settings.DY = CommaToDot(t.Step);
}

void F_plot::minmaxX()
{
    plot::minmaxX(S(), m_frame, { m_settings.TenPr == "1", m_settings.AxisClassic });
    PlotX_to_Axis();
}

void F_plot::minmaxY()
{
    plot::minmaxY(S(), m_frame, { m_settings.TenPr == "1", m_settings.AxisClassic });
    PlotY_to_Axis();
}

void F_plot::OpenViewCurve()
{
    const Session& s = S();
    int n = 0;
    std::string file;
    CurveFileForPlot(s, n, file);
    const std::vector<plotstyle::CurveStyle> styles
        = plotstyle::OpenCurveStyles(platform::ResolveFile(s.Folders.TestFolder, file),
            platform::ResolveFile(s.Folders.AppFolder, "curve.opn"), n, ScreenFontNames());
    SetViewCurves(styles);
}

void F_plot::SetViewCurves(const std::vector<plotstyle::CurveStyle>& styles)
{
    // The drawing keeps one entry at least, so that a plot without curves needs no test.
    const int n = std::max<int>(1, static_cast<int>(styles.size()));
    m_styles = plot::DefaultCurveStyles(n);
    for (int i = 1; i <= static_cast<int>(styles.size()); ++i) {
        const plotstyle::CurveStyle& c = styles[static_cast<size_t>(i - 1)];
        m_styles.SymbolShown(i) = c.SymbolShown;
        m_styles.LineShown(i) = c.LineShown;
        m_styles.CircleShown(i) = c.CircleShown;
        m_styles.SymbolSize(i) = c.SymbolSize;
        m_styles.SymbolColor(i) = c.SymbolColor;
        m_styles.SymbolFontIndex(i) = c.FontIndex;
        m_styles.SymbolNumber(i) = c.SymbolNumber;
        m_styles.LineWidth(i) = c.LineWidth;
        m_styles.LineColor(i) = c.LineColor;
        m_styles.CircleWidth(i) = c.CircleWidth;
        m_styles.CircleRadius(i) = c.CircleRadius;
        m_styles.CircleColor(i) = c.CircleColor;
        m_styles.SymbolFontName(i) = c.FontName;
    }
}

QFont F_plot::SymbolFont(int well) const
{
    QFont font = m_pictG->font();
    const int index = m_styles.SymbolFontIndex(well);
    if (m_links.SymbolFontFamily) {
        if (const auto family = m_links.SymbolFontFamily(index))
            font.setFamily(*family);
    } else if (index >= 0 && index < ScreenFontFamilies().size()) {
        font.setFamily(ScreenFontFamilies()[index]);
    }
    return font;
}

void F_plot::LoadFilePreferPlot()
{
    const std::string& folder = S().Folders.AppFolder;
    const std::string prefer = platform::ResolveFile(folder, "prefer.opn");
    if (!platform::FileExists(prefer))
        return;
    const auto read = [](const std::string& path) {
        try {
            return text::ReadTextFile(path);
        } catch (const text::FileError&) {
            return std::string();
        }
    };
    plotstyle::PlotPreferences p;
    plotstyle::ReadPreferFile(p, read(prefer));
    const std::string delpoint = platform::ResolveFile(folder, "delpoint.opn");
    if (platform::FileExists(delpoint))
        plotstyle::ReadDelPointFile(p, read(delpoint));
    m_settings.BackColor = p.BackColor;
    PaintBackColor();
    using plotstyle::PreferLine;
    const std::pair<const char*, PreferLine> lines[] = { { "Line_et(0)", plotstyle::TypeCurveLine },
        { "Line_s_h", plotstyle::MatchCrossLine }, { "Line_s_v", plotstyle::MatchCrossLine },
        { "Line_L", plotstyle::MethodLine }, { "Line_only", plotstyle::FreeLine },
        { "Line_h", plotstyle::CrossHairLine }, { "Line_v", plotstyle::CrossHairLine } };
    for (const auto& [name, kind] : lines) {
        platform::LineControl& l = Overlay(name);
        l.SetBorderWidth(p.Width[kind]);
        l.SetBorderColor(platform::ColorFromValue(p.Color[kind]));
    }
    m_pens.FrameWidth = p.Width[plotstyle::FrameLine];
    m_pens.FrameColor = p.Color[plotstyle::FrameLine];
    m_pens.GridWidth = p.Width[plotstyle::GridLine];
    m_pens.GridColor = p.Color[plotstyle::GridLine];
    m_settings.AxisTitle = p.AxisTitle;
    m_settings.AxisClassic = p.AxisClassic;
    m_settings.PlotHeightText = CommaToDot(text::GeneralNumberText(p.PlotHeight));
    m_settings.PlotWidthText = CommaToDot(text::GeneralNumberText(p.PlotWidth));
    m_mark.Shown = p.DelPointShow;
    m_mark.Width = p.DelPointWidth;
    m_mark.Color = p.DelPointColor;
}

void F_plot::PaintBackColor()
{
    const QColor back = platform::ColorFromValue(m_settings.BackColor);
    for (platform::PictureBox* p : { m_pictB, m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0 })
        p->SetBackColor(back);
    for (QLabel* label : { m_caption, m_titleX })
        platform::SetBackColor(label, back);
}

void F_plot::PlotSize_to_Axis()
{
    const auto cm = [](int pixels) {
        return CommaToDot(
            text::GeneralNumberText(static_cast<float>(pixels * TwipsPerPixel() / TwipsPerCm)));
    };
    m_settings.PlotHeightText = cm(height());
    m_settings.PlotWidthText = cm(width());
}

std::string F_plot::TitleYText() const { return m_titleY->text().toStdString(); }

void F_plot::SetTitleYText(const std::string& title) { m_titleY->setText(Q(title)); }

void F_plot::CaptionGraf()
{
    const Session& s = S();
    const plot::PlotTitles titles = plot::CaptionGraf(s.Analysis.PlotName, s.Analysis.SchemeKey,
        s.Analysis.TimePower, { s.IsEnglish, m_settings.AxisClassic, m_settings.AxisTitle });
    m_caption->setText(Q(titles.Caption));
    m_titleX->setText(Q(titles.XTitle));
    m_titleY->setText(Q(titles.YTitle));
}

// ---------------------------------------------------------------------------------------------
// The main data table

void F_plot::FillMainTable()
{
    QTableView* grid = m_links.DataTable;
    auto* model = grid ? qobject_cast<plot::MainTableModel*>(grid->model()) : nullptr;
    if (!model)
        return;
    const QModelIndex current = grid->currentIndex();
    const int width0 = grid->columnWidth(0);
    const int width = grid->columnWidth(1);
    model->Fill(S());
    // Column 0 keeps its width; every other column gets the width of column 1.
    grid->setColumnWidth(0, width0);
    for (int c = 1; c < model->columnCount(); ++c)
        grid->setColumnWidth(c, width);
    // The current cell comes back unselected: selected, it would show the selection colour
    // over the back colour of value reading's point. Putting it back does not scroll the table:
    // a table filled while hidden would otherwise scroll to it when shown again, by the widths of
    // a panel not yet laid out, and leave its well columns under the fixed time column.
    if (current.isValid() && current.row() < model->rowCount()
        && current.column() < model->columnCount()) {
        const bool autoScroll = grid->hasAutoScroll();
        grid->setAutoScroll(false);
        grid->selectionModel()->setCurrentIndex(
            model->index(current.row(), current.column()), QItemSelectionModel::NoUpdate);
        grid->setAutoScroll(autoScroll);
    }
}

// ---------------------------------------------------------------------------------------------
// Picture export

void F_plot::BurnOverlayLines()
{
    const auto burn = [this](const QString& name) {
        const platform::LineControl& line = m_pictG->LineNamed(name);
        m_pictG->SetDrawWidth(line.BorderWidth());
        m_pictG->Line(line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderColor());
    };
    for (const char* name : { "Line_v", "Line_h", "Line_L", "Line_only" }) {
        const QString n = QString::fromLatin1(name);
        if (m_pictG->HasControl(n) && m_pictG->LineNamed(n).Visible())
            burn(n);
    }
    // A type curve: its match-point cross, shown or not, and every segment.
    if (m_pictG->HasControl(QStringLiteral("Line_et(1)"))) {
        for (const char* name : { "Line_s_h", "Line_s_v" })
            if (m_pictG->HasControl(QString::fromLatin1(name)))
                burn(QString::fromLatin1(name));
        for (int i = 1; m_pictG->HasControl(QStringLiteral("Line_et(%1)").arg(i)); ++i)
            burn(QStringLiteral("Line_et(%1)").arg(i));
    }
    m_pictG->SetDrawWidth(1);
}

QImage F_plot::ComposePlotPicture()
{
    QImage image(m_pictB->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(m_pictB->BackColor());
    QPainter p(&image);
    for (platform::PictureBox* box : { m_pictX, m_pictX0, m_pictY0, m_pictY, m_pictG })
        p.drawImage(box->pos(), box->Image());
    DrawPlotLabel(p, m_caption);
    if (m_settings.AxisTitle)
        DrawPlotLabel(p, m_titleX);
    for (const QLabel* label : TextLabels())
        if (!label->isHidden())
            DrawPlotLabel(p, label);
    return image;
}

void F_plot::DrawPlotLabel(QPainter& p, const QLabel* label)
{
    const LabelSettings look = LabelSettingsOf(label);
    p.setFont(label->font());
    p.setPen(platform::ColorFromValue(look.ForeColor));
    const QFontMetrics metrics(label->font());
    // The X title is aligned over its own width from the caption's left edge and stands where it
    // stands on screen, in the X axis picture; free labels lie in the plot area.
    const bool titleX = label == m_titleX;
    const double left = titleX ? m_caption->x() : label->x();
    QPoint origin;
    if (titleX)
        origin = QPoint(0, m_pictX->y());
    else if (label != m_caption)
        origin = m_pictG->pos();
    int line = 0;
    for (const std::string& text : plot::SplitLabelLines(label->text().toStdString())) {
        const QString t = QString::fromStdString(text);
        const double x
            = plot::LabelLineX(look.Alignment, left, label->width(), metrics.horizontalAdvance(t));
        const int y = label->y() + metrics.height() * line;
        p.drawText(QPoint(origin.x() + qRound(x), origin.y() + y + metrics.ascent()), t);
        ++line;
    }
}

QLabel* F_plot::StartText()
{
    QLabel* label = AddPlotTextLabel();
    const size_t k = TextLabelX.size() - 1;
    TextLabelX[k] = PixelToX(static_cast<float>(label->x()));
    TextLabelY[k] = PixelToY(static_cast<float>(label->y()));
    return label;
}

void F_plot::DefCoordTextLoadProject()
{
    const std::vector<QLabel*> labels = TextLabels();
    TextLabelX.resize(labels.size() + 1, 0.0f);
    TextLabelY.resize(labels.size() + 1, 0.0f);
    for (size_t i = 0; i < labels.size(); ++i) {
        TextLabelX[i + 1] = PixelToX(static_cast<float>(labels[i]->x()));
        TextLabelY[i + 1] = PixelToY(static_cast<float>(labels[i]->y()));
    }
}

void F_plot::DropTextLabel(int index, float x, float y, float offsetX, float offsetY)
{
    const std::vector<QLabel*> labels = TextLabels();
    if (index < 1 || index > static_cast<int>(labels.size())
        || index >= static_cast<int>(TextLabelX.size()))
        return;
    QLabel* label = labels[static_cast<size_t>(index - 1)];
    const float left = x - offsetX;
    const float top = y - offsetY;
    label->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
    TextLabelX[static_cast<size_t>(index)] = PixelToX(left);
    TextLabelY[static_cast<size_t>(index)] = PixelToY(top);
    label->unsetCursor();
    if (m_dragged == label)
        m_dragged = nullptr;
}

void F_plot::YtitleChange()
{
    // The Y pictures without the title, which VertText adds.
    m_pictY->Cls();
    m_pictY0->Cls();
    DrawAxes(AxisPass::YOnly);
    DrawZeroAxes();
}

void F_plot::RelabelLogX() { DrawAxes(AxisPass::RelabelX); }

void F_plot::RelabelLogY()
{
    m_pictY->Cls();
    m_pictY0->Cls();
    DrawAxes(AxisPass::RelabelY);
    if (m_settings.AxisTitle)
        VertText();
}

void F_plot::VertText()
{
    const QString title = m_titleY->text();
    if (title.isEmpty())
        return;
    // The face is the system's: only size and style come from the title's font.
    const QFont own = m_titleY->font();
    QFont font;
    font.setPixelSize(std::max(
        1, static_cast<int>(std::lround(20.0 * std::round(own.pointSizeF()) / TwipsPerPixel()))));
    font.setWeight(own.bold() ? QFont::Black : QFont::Normal);
    font.setItalic(own.italic());
    font.setUnderline(own.underline());
    font.setStrikeOut(own.strikeOut());
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(title);
    const int h = m_pictY->height();
    double y = h / 2.0 + width / 2.0;
    if (TitleYAlignment == 0)
        y = h;
    else if (TitleYAlignment == 1)
        y = width;
    QImage image = m_pictY->Image();
    {
        QPainter p(&image);
        p.setFont(font);
        // The title's own colour: drawn while a dialog holds the main window, the label's
        // current palette group would be the disabled grey, burnt into the picture.
        p.setPen(platform::ForeColor(m_titleY));
        p.translate(m_titleY->x(), y);
        p.rotate(-90);
        p.drawText(0, metrics.ascent(), title);
    }
    m_pictY->PaintPicture(image, 0, 0);
}

QLabel* F_plot::AddPlotTextLabel()
{
    const int k = static_cast<int>(TextLabels().size()) + 1;
    auto* label = new QLabel(m_pictG);
    label->setObjectName(QStringLiteral("L_text(%1)").arg(k));
    label->setFont(m_text0->font());
    label->setPalette(m_text0->palette());
    label->setAlignment(m_text0->alignment());
    // Frame, transparency and background too: a new label looks as the template does.
    ApplyLabelSettings(label, LabelSettingsOf(m_text0));
    label->setText(m_text0->text().trimmed().isEmpty() ? QStringLiteral("Текст") : m_text0->text());
    label->installEventFilter(this);
    label->adjustSize();
    label->raise();
    label->setVisible(true);
    label->move(FreeTextSpot(label));
    TextLabelX.resize(static_cast<size_t>(k) + 1, 0.0f);
    TextLabelY.resize(static_cast<size_t>(k) + 1, 0.0f);
    TextLabelX[static_cast<size_t>(k)] = static_cast<float>(label->x());
    TextLabelY[static_cast<size_t>(k)] = static_cast<float>(label->y());
    return label;
}

QPoint F_plot::FreeTextSpot(const QLabel* label) const
{
    const QRect middle(
        QPoint(m_pictG->width() / 2 - label->width() / 2, m_pictG->height() / 2), label->size());
    QRect spot = middle;
    // Each step moves the spot strictly down, so the search ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QLabel* other : TextLabels())
            if (other != label && !other->isHidden() && other->geometry().intersects(spot)) {
                spot.moveTop(other->geometry().bottom() + 1);
                moved = true;
            }
    }
    // Below the plot area it could not be seen: covering a label is the lesser harm.
    return spot.bottom() < m_pictG->height() ? spot.topLeft() : middle.topLeft();
}

void F_plot::FitNewTextLabel(QLabel* label)
{
    label->adjustSize();
    label->move(FreeTextSpot(label));
    const std::vector<QLabel*> labels = TextLabels();
    const auto it = std::find(labels.begin(), labels.end(), label);
    const auto k = static_cast<size_t>(it - labels.begin()) + 1;
    if (it == labels.end() || k >= TextLabelX.size())
        return;
    TextLabelX[k] = PixelToX(static_cast<float>(label->x()));
    TextLabelY[k] = PixelToY(static_cast<float>(label->y()));
}

std::vector<QLabel*> F_plot::TextLabels() const
{
    std::vector<QLabel*> labels;
    for (int i = 1;; ++i) {
        auto* label = m_pictG->findChild<QLabel*>(
            QStringLiteral("L_text(%1)").arg(i), Qt::FindDirectChildrenOnly);
        if (!label)
            return labels;
        labels.push_back(label);
    }
}

void F_plot::PreparePicture()
{
    BurnOverlayLines();
    ++PictureCount;
    const QString number = QString::number(PictureCount);
    const QImage picture = ComposePlotPicture();

    QMdiArea* mdi = m_links.PictureArea;
    auto* window = new F_pict;
    window->SetTitles(QStringLiteral("Plot ") + number, QStringLiteral("График ") + number);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    if (mdi) {
        sub = mdi->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    frame->resize(parentWidget() ? parentWidget()->size() : size());
    window->P_picture()->resize(picture.size());
    window->P_picture()->PaintPicture(picture, 0, 0);
    window->MakePicture2(window->P_picture());
    frame->show();
    platform::Services().Clipboard->SetImage(window->P_picture()->Image());

    // While a report is being built it takes the picture from the clipboard; no window stays.
    if (m_links.ReportInProgress && m_links.ReportInProgress())
        frame->close();
}

void F_plot::MakeBMPfile(const std::string& path)
{
    BurnOverlayLines();
    if (!WriteBitmapFile(ComposePlotPicture(), path))
        ReportUnsavedPicture(path);
}

// ---------------------------------------------------------------------------------------------
// Closing

void F_plot::closeEvent(QCloseEvent* event)
{
    // The tool windows of a mode go with the plot, and the menus come back from the mode. The
    // step-function window goes too: the next test must neither show nor save this one's steps.
    CloseValueWindow();
    CloseLineWindow();
    if (m_hooks.CloseStepFunction)
        m_hooks.CloseStepFunction();
    // Nor does value reading's point stay marked in the table for the next test.
    ClearHighlight();
    if (m_keyPreview) {
        SetKeyPreview(false);
        // The Line command a mode took away comes back, as the mode's own Escape gives it.
        EnableCommand("Mt_line", true);
    }
    m_settings.FixX = false;
    m_settings.FixY = false;
    if (s_current == this)
        s_current = nullptr;
    emit Closed();
    QWidget::closeEvent(event);
}

void F_plot::BisectCalcFile()
{
    Session& s = S();
    try {
        platform::WriteFileAtomic(
            s.Folders.AppFolder + "calc.tm", plot::BisectBlockText(m_frame.Xmax, m_frame.Ymax));
    } catch (const text::FileError&) {
        // As with the points file: a settings folder without write access keeps the plot, and
        // the exports find no bisector.
    }
}

} // namespace quelmora
