/*
 * Shows a small tool window that lists the current plot's curves, one row each: a sample of the
 * line, circle and symbol, then the curve's name. Show makes or reuses the single window and ends
 * in Activate, which takes the plot's background colour, counts the rows and calls DrawLegend.
 * Activation by the user runs the same path, while a resize only redraws with the count already
 * held. The row count sets the vertical scale, so it has to be up to date before drawing.
 */
#include "f_legend0.h"

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/dialogrules.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/plot/curvestyle.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace quelmora {

namespace {

// The pointer turns null by itself when the window is destroyed, so the next Show builds a new
// one.
QPointer<F_Legend0>& Instance()
{
    static QPointer<F_Legend0> legend;
    return legend;
}

// The margins of the picture in the window, pixels (left and top 120 / 15 twips).
constexpr int Margin = 8;

} // namespace

F_Legend0* F_Legend0::Current() { return Instance().data(); }

F_Legend0* F_Legend0::Show()
{
    F_plot* plot = F_plot::Current();
    if (!plot)
        return nullptr;
    if (!Instance()) {
        auto* legend = new F_Legend0(plot, platform::MainWindow());
        Instance() = legend;
        // Placed right of the centre, a quarter down the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            // On a 1920 by 1080 available area a 220 by 160 window lands at x = 1700 / 1.05 =
            // 1619, y = 920 / 4 = 230.
            legend->move(static_cast<int>((r.width() - legend->width()) / 1.05),
                (r.height() - legend->height()) / 4);
        }
        SetAlwaysOnTop(legend, true);
    }
    F_Legend0* legend = Instance();
    legend->SetTitle();
    legend->show();
    legend->raise();
    // Called directly because the window is shown without activation, so no activation event can
    // be relied on to fill it.
    legend->Activate();
    return legend;
}

F_Legend0::F_Legend0(F_plot* plot, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_plot(plot)
{
    setObjectName(QStringLiteral("F_Legend0"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The keys stay with the plot.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A window manager reads the title as the window is mapped (which placing it on top does
    // at once) and may keep it.
    SetTitle();
    // The widget is still hidden, so Qt holds back the resize event; resizeEvent therefore finds
    // m_legend already made.
    resize(220, 160);
    m_legend = new platform::PictureBox(this);
    m_legend->setObjectName(QStringLiteral("P_Legend"));
    m_legend->setGeometry(Margin, Margin, width() - 2 * Margin, height() - 2 * Margin);
    // Closed with the plot window.
    connect(plot, &QObject::destroyed, this, &QWidget::close);
    connect(plot, &F_plot::Closed, this, &QWidget::close);
}

// Maps -0.25..2 across the picture's width. At 204 pixels, 0 gives 22.6, 1 gives 112.8 and 1.1,
// where names start, gives 121.8.
float F_Legend0::Xgraph(float x) const
{
    return (x + 0.25f) * static_cast<float>(m_legend->width() - 1) / 2.25f;
}

// Maps 0..m_count down the picture's height; the lower bound of 1 avoids dividing by zero when no
// curve is listed.
float F_Legend0::Ygraph(float y) const
{
    return y * static_cast<float>(m_legend->height() - 1)
        / static_cast<float>(std::max(1, m_count));
}

void F_Legend0::SetTitle()
{
    setWindowTitle(QString::fromUtf8(platform::AppSession().IsEnglish ? "Legend" : "Легенда"));
}

void F_Legend0::Activate()
{
    const Session& s = platform::AppSession();
    SetTitle();
    m_legend->SetBackColor(platform::ColorFromValue(m_plot->PlotSettings().BackColor));
    const bool rates = s.Analysis.PlotName == "Q - t";
    const TestData& d = s.Test;
    // A curve counts when its shown name equals its own name. DrawLegend repeats this test, and
    // the two must agree or the rows won't fill the height.
    m_count = 0;
    const int n = rates ? d.PumpCount : d.ObsCount;
    for (int i = 1; i <= n; ++i)
        if ((rates ? d.PumpNamesShown(i) : d.ObsNamesShown(i))
            == (rates ? d.PumpNames(i) : d.ObsNames(i)))
            ++m_count;
    DrawLegend();
}

bool F_Legend0::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_plot)
        Activate();
    return QWidget::event(event);
}

void F_Legend0::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window too small keeps the picture's size in that direction.
    int w = m_legend->width();
    int h = m_legend->height();
    // Integer division makes the limits 26 and 46 pixels, so the margins can be subtracted without
    // reaching zero.
    if (width() > 400 / 15)
        w = width() - 2 * Margin;
    if (height() > 700 / 15)
        h = height() - 2 * Margin;
    m_legend->resize(std::max(1, w), std::max(1, h));
    DrawLegend();
}

void F_Legend0::DrawLegend()
{
    m_legend->Cls();
    const Session& s = platform::AppSession();
    int n = 0;
    std::string file;
    CurveFileForPlot(s, n, file);
    const bool rates = file == plotstyle::CurveFileName(true);
    const TestData& d = s.Test;
    // The picture has been cleared by now, so with nothing to list it stays blank.
    if (m_count == 0 || n == 0)
        return;
    const std::vector<plotstyle::CurveStyle> styles = plotstyle::ReadCurveNumbers(
        platform::ResolveFile(s.Folders.TestFolder, file), n, ScreenFontNames());
    const QStringList& fonts = ScreenFontFamilies();
    const float scale = PixelScale();
    QImage canvas = m_legend->Image();
    {
        // The inner block ends the painter before the canvas is handed to PaintPicture.
        QPainter p(&canvas);
        QFont nameFont = m_legend->font();
        nameFont.setPointSize(12);
        const QFontMetricsF nameMetrics(nameFont);
        int row = 0;
        for (int i = 1; i <= n; ++i) {
            const std::string& name = rates ? d.PumpNames(i) : d.ObsNames(i);
            if ((rates ? d.PumpNamesShown(i) : d.ObsNamesShown(i)) != name)
                continue;
            ++row;
            // Styles go by curve number, not by row: with curve 2 of 3 hidden, curve 3 takes row 2
            // but still uses styles[2].
            const plotstyle::CurveStyle& c = styles[static_cast<size_t>(i - 1)];
            // Half a row back puts the sample in the middle of its row: row 1 of 4 lies at 0.5.
            const float y = Ygraph(static_cast<float>(row) - 0.5f);
            const float x = Xgraph(0.5f);
            if (c.LineShown == 1) {
                p.setPen(
                    QPen(platform::ColorFromValue(c.LineColor), std::max<int>(1, c.LineWidth)));
                p.drawLine(QPointF(Xgraph(0), y), QPointF(Xgraph(1), y));
            }
            if (c.CircleShown == 1) {
                p.setPen(
                    QPen(platform::ColorFromValue(c.CircleColor), std::max<int>(1, c.CircleWidth)));
                p.setBrush(Qt::NoBrush);
                const double r = c.CircleRadius * static_cast<double>(scale);
                p.drawEllipse(QPointF(x, y), r, r);
            }
            if (c.SymbolShown == 1) {
                QFont font = m_legend->font();
                // An index outside the font list leaves the picture's own font family in place.
                if (c.FontIndex >= 0 && c.FontIndex < fonts.size())
                    font.setFamily(fonts[c.FontIndex]);
                font.setPointSize(std::max<int>(1, c.SymbolSize));
                const QFontMetricsF m(font);
                const QString ch = QString::fromStdString(plotstyle::SymbolText(c.SymbolNumber));
                const double w = m.horizontalAdvance(ch);
                const double h = m.height();
                p.setFont(font);
                p.setPen(platform::ColorFromValue(c.SymbolColor));
                // Centres the symbol on the sample; the ascent is added because drawText expects
                // the baseline. With w = 9 and h = 21 the text box starts at x - 4, y - 9.
                p.drawText(QPointF(x - (w + 1) / 2 + 1, y - (h - 1) / 2 + 1 + m.ascent()), ch);
            }
            p.setFont(nameFont);
            p.setPen(Qt::black);
            p.drawText(QPointF(Xgraph(1.1f), y - nameMetrics.height() / 2 + nameMetrics.ascent()),
                QString::fromStdString(name));
        }
    }
    m_legend->PaintPicture(canvas, 0, 0);
}

} // namespace quelmora
