#include "f_plot_v.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/labelroom.h"
#include "app/plot/axislayout.h"
#include "app/plot/curvestyle.h"
#include "core/platform/files.h"
#include "core/text/numbertext.h"
#include "f_plt_op.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quelmora {

namespace {

// Twips of the design at 15 twips a pixel.
constexpr int Px(int twips) { return (twips + 7) / 15; }

Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

QListWidgetItem* CheckItem(QListWidget* list, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The label pattern of an axis: its "Decimal digits", or more where two neighbouring labels
// would otherwise read alike; in exponent form where fixed labels would leave the plot no room.
std::string LabelPatternFor(const std::vector<float>& ticks, int digits)
{
    const bool exponential
        = !ticks.empty() && platform::LabelsNeedExponent(ticks.front(), ticks.back());
    return plotstyle::LabelPattern(static_cast<int>(plot::LabelDigits(ticks, digits, exponential)))
        + (exponential ? "e+00" : "");
}

} // namespace

F_plot_v::F_plot_v(const QString& kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(plotstyle::SmallKindOf(kind.toStdString()))
{
    setObjectName(QStringLiteral("F_plot_v"));
    // Nothing in it is typed into: the window itself holds the keys while it is worked in.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Small plot"));
    resize(Px(6345), Px(4635));
    const QColor back = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor fore = QApplication::palette().color(QPalette::WindowText);
    m_pictB = new QWidget(this);
    m_pictB->setObjectName(QStringLiteral("PictB"));
    m_pictB->setAutoFillBackground(true);
    platform::SetBackColor(m_pictB, back);
    QFont axisFont = font();
    axisFont.setPointSizeF(9.75);
    const auto area = [&](const char* name, int x, int y, int w, int h) {
        auto* p = new platform::PictureBox(m_pictB);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(Px(x), Px(y), Px(w), Px(h));
        p->SetBackColor(back);
        p->SetForeColor(fore);
        p->setFont(axisFont);
        p->installEventFilter(this);
        return p;
    };
    m_pictG = area("PictG", 1080, 240, 5052, 2760);
    m_pictX = area("PictX", 1080, 3000, 5052, 300);
    m_pictX0 = area("PictX0", 0, 3000, 1080, 300);
    m_pictY = area("PictY", 0, 240, 1092, 2760);
    m_pictY0 = area("PictY0", 0, 0, 1092, 240);

    // The settings, never shown.
    m_settings = new QFrame(this);
    m_settings->setObjectName(QStringLiteral("Fr_settings"));
    m_settings->hide();
    for (const char* name :
        { "T_minX", "T_maxX", "T_minY", "T_maxY", "T_gridX", "T_gridY", "T_digitX", "T_digitY" }) {
        auto* box = new QLineEdit(m_settings);
        box->setObjectName(QString::fromLatin1(name));
        // Never shown, so never where the keys go (the document area hands them to the first
        // control of a window it activates, shown or not): typing there would be blind.
        box->setFocusPolicy(Qt::NoFocus);
    }
    Box("T_gridX")->setText(QStringLiteral("5"));
    Box("T_gridY")->setText(QStringLiteral("5"));
    Box("T_digitX")->setText(QStringLiteral("2"));
    Box("T_digitY")->setText(QStringLiteral("2"));
    m_wells = new QListWidget(m_settings);
    m_wells->setObjectName(QStringLiteral("Lst_well"));
    m_wells->setFocusPolicy(Qt::NoFocus);
    m_times = new QListWidget(m_settings);
    m_times->setObjectName(QStringLiteral("Lst_time"));
    m_times->setFocusPolicy(Qt::NoFocus);

    Session& s = S();
    TestData& d = s.Test;
    const bool rates = plotstyle::IsRateKind(m_kind);
    const int wells = rates ? d.PumpCount : d.ObsCount;
    for (int i = 1; i <= wells; ++i) {
        const std::string& name = rates ? d.PumpNames(i) : d.ObsNames(i);
        const std::string& shown = rates ? d.PumpNamesShown(i) : d.ObsNamesShown(i);
        CheckItem(m_wells, Q(name), shown == name);
    }
    bool any = false;
    for (int j = 1; j <= d.TimeCount; ++j) {
        const bool shown = d.TimesShown(j) == d.Times(j);
        any = any || shown;
        CheckItem(m_times, Q(plotstyle::TimeText(d.Times(j))), shown);
    }
    if (!any && d.TimeCount > 0) {
        d.TimesShown(d.TimeCount) = d.Times(d.TimeCount);
        m_times->item(d.TimeCount - 1)->setCheckState(Qt::Checked);
    }
}

F_plot_v* F_plot_v::MakeNewForm(QMdiArea* area, const QString& kind, QSize size)
{
    auto* w = new F_plot_v(kind);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area ? area->addSubWindow(w) : nullptr;
    if (sub) {
        sub->resize(size);
        QObject::connect(area, &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow* active) {
            if (active == sub)
                w->LayoutPlot();
        });
    } else {
        w->resize(size);
    }
    w->setWindowTitle(kind);
    w->minmaxX();
    w->minmaxY();
    if (sub)
        sub->show();
    else
        w->show();
    w->LayoutPlot();
    return w;
}

platform::PictureBox* F_plot_v::Area(const char* name) const
{
    return m_pictB->findChild<platform::PictureBox*>(QString::fromLatin1(name));
}

QLineEdit* F_plot_v::Box(const char* name) const
{
    return m_settings->findChild<QLineEdit*>(QString::fromLatin1(name));
}

std::vector<bool> F_plot_v::SelectedWells() const
{
    std::vector<bool> wells;
    for (int i = 0; i < m_wells->count(); ++i)
        wells.push_back(m_wells->item(i)->checkState() == Qt::Checked);
    return wells;
}

int F_plot_v::GridCount(const char* name) const
{
    return static_cast<int>(text::TypedNumber(Box(name)->text().toStdString()));
}

bool F_plot_v::MatchesTest() const
{
    const TestData& d = S().Test;
    return m_times->count() == d.TimeCount && m_wells->count() == plotstyle::WellCount(S(), m_kind);
}

void F_plot_v::minmaxX()
{
    plotstyle::DefaultX(
        S(), m_kind, SelectedWells(), GridCount("T_gridX"), m_scale.Xmin, m_scale.Xmax, m_scale.dX);
    Box("T_minX")->setText(Q(plotstyle::LimitText(m_scale.Xmin)));
    Box("T_maxX")->setText(Q(plotstyle::LimitText(m_scale.Xmax)));
}

void F_plot_v::minmaxY()
{
    plotstyle::DefaultY(
        S(), m_kind, SelectedWells(), GridCount("T_gridY"), m_scale.Ymin, m_scale.Ymax, m_scale.dY);
    Box("T_minY")->setText(Q(plotstyle::LimitText(m_scale.Ymin)));
    Box("T_maxY")->setText(Q(plotstyle::LimitText(m_scale.Ymax)));
}

std::vector<plotstyle::CurveStyle> F_plot_v::CurveStyles() const
{
    const Session& s = S();
    const bool rates = plotstyle::IsRateKind(m_kind);
    return plotstyle::ReadCurveNumbers(
        platform::ResolveFile(s.Folders.TestFolder, plotstyle::CurveFileName(rates)),
        plotstyle::WellCount(s, m_kind), ScreenFontNames());
}

F_plot_v::Stamp F_plot_v::StampOf(const plotstyle::CurveStyle& c) const
{
    Stamp st;
    st.Font = m_pictG->font();
    if (c.FontIndex >= 0 && c.FontIndex < ScreenFontFamilies().size())
        st.Font.setFamily(ScreenFontFamilies()[c.FontIndex]);
    st.Font.setPointSize(std::max<int>(1, c.SymbolSize));
    st.Font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF metrics(st.Font);
    st.Symbol = Q(plotstyle::SymbolText(c.SymbolNumber));
    st.TextWidth = metrics.horizontalAdvance(st.Symbol);
    st.TextHeight = metrics.height();
    st.Ascent = metrics.ascent();
    st.Radius = c.CircleRadius * static_cast<double>(m_symbolScale);
    st.Half = static_cast<int>(std::ceil(std::max(
                  { st.Radius + c.CircleWidth, st.TextWidth / 2 + 2, st.TextHeight / 2 + 2 })))
        + 2;
    return st;
}

void F_plot_v::Plot()
{
    const auto number = [this](const char* name) {
        return static_cast<float>(text::TypedNumber(Box(name)->text().toStdString()));
    };
    // The limits lie in from the graph's edges by the largest symbol of a shown well, so that a
    // point on the frame is drawn whole.
    m_symbolScale = static_cast<float>(m_pictG->width()) / 800.0f;
    const std::vector<plotstyle::CurveStyle> styles = CurveStyles();
    const std::vector<bool> wells = SelectedWells();
    int inset = 0;
    for (size_t i = 0; i < styles.size() && i < wells.size(); ++i)
        if (wells[i] && (styles[i].CircleShown == 1 || styles[i].SymbolShown == 1))
            inset = std::max(inset, StampOf(styles[i]).Half - 2);
    const auto scale = [&] {
        m_scale = plotstyle::ScaleOf(number("T_minX"), number("T_maxX"), number("T_minY"),
            number("T_maxY"), GridCount("T_gridX"), GridCount("T_gridY"), m_pictG->width(),
            m_pictG->height(), inset);
    };
    scale();
    if (FitLabelRoom())
        scale();
    m_labels.clear();
    for (platform::PictureBox* p : { m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0 })
        p->Cls();
    DrawXAxis();
    DrawYAxis();
}

bool F_plot_v::FitLabelRoom()
{
    platform::LabelRoomNeed need;
    const std::vector<float> ys = plotstyle::AxisWalk(m_scale.Ymin, m_scale.Ymax, m_scale.dY);
    const std::string yPattern = LabelPatternFor(ys, GridCount("T_digitY"));
    for (float y : ys)
        need.YLabels.push_back(m_pictY->TextWidth(Q(plotstyle::LabelText(y, yPattern))));
    // The corner under the Y axis is as much narrower than the axis picture as in the design.
    need.CornerShort = Px(1092) - Px(1080);
    const std::vector<float> xs = plotstyle::AxisWalk(m_scale.Xmin, m_scale.Xmax, m_scale.dX);
    const std::string xPattern = LabelPatternFor(xs, GridCount("T_digitX"));
    double widestX = 0;
    for (float x : xs)
        widestX = std::max(widestX, m_pictX->TextWidth(Q(plotstyle::LabelText(x, xPattern))));
    if (!xs.empty())
        need.CornerLabels.push_back(
            m_pictX0->TextWidth(Q(plotstyle::LabelText(xs.front(), xPattern))));
    const int room = platform::LabelRoom(Px(1092), need);
    // The window is no smaller than the room and the design's margins with a plot area that
    // holds the widest X label beside the first one and two Y labels one above the other: a
    // window the labels do not fit would cut them or leave out those at the axes' ends.
    const int graphW
        = static_cast<int>(std::ceil(widestX + m_pictX->TextWidth(QStringLiteral(" ")))) + 2;
    const int graphH = static_cast<int>(std::ceil(m_pictY->TextHeight(QStringLiteral("0")))) + 2;
    platform::KeepLeastSize(this,
        QSize(room + Px(100) + Px(1400) - Px(1092) + graphW, Px(100) + Px(1100) + graphH + 1));
    return platform::KeepLabelRoom(
        room, m_pictY, m_pictY0, m_pictX0, m_pictG, m_pictX, need.CornerShort);
}

void F_plot_v::PrintLabel(
    platform::PictureBox* where, const QString& label, double left, double top)
{
    where->SetCurrentX(left);
    where->SetCurrentY(top);
    where->Print(label, false);
    const QRectF area = QRectF(where->geometry());
    m_labels.push_back({ label,
        QRectF(area.left() + left, area.top() + top, where->TextWidth(label),
            where->TextHeight(label)),
        area });
}

void F_plot_v::DrawXAxis()
{
    using plotstyle::XgraphSmall;
    using plotstyle::YgraphSmall;
    m_pictG->SetDrawWidth(1);
    const float bottom = YgraphSmall(m_scale, m_scale.Ymin);
    const float top = YgraphSmall(m_scale, m_scale.Ymax);
    // Every tick, and as many labels as keep a blank between neighbours (every second, third,
    // ... from the first, and the last, when a narrow window would make them touch).
    const std::vector<float> ticks = plotstyle::AxisWalk(m_scale.Xmin, m_scale.Xmax, m_scale.dX);
    const std::string pattern = LabelPatternFor(ticks, GridCount("T_digitX"));
    std::vector<QString> labels;
    std::vector<std::pair<double, double>> spans; // in PictX's pixels
    for (float x : ticks) {
        const QString label = Q(plotstyle::LabelText(x, pattern));
        // The label at Xmin ends at the corner picture's right edge, where PictX begins.
        const double right = x == m_scale.Xmin ? 0.0 : XgraphSmall(m_scale, x);
        const double width = (x == m_scale.Xmin ? m_pictX0 : m_pictX)->TextWidth(label);
        labels.push_back(label);
        spans.emplace_back(right - width, right);
    }
    const std::vector<bool> kept = plot::KeptLabels(spans, m_pictX->TextWidth(QStringLiteral(" ")));
    for (size_t k = 0; k < ticks.size(); ++k) {
        const float x = ticks[k];
        const float px = XgraphSmall(m_scale, x);
        m_pictG->Line(px, bottom, px, top);
        m_pictX->Line(px, 0, px, m_pictX->height() / 6.0);
        if (!kept[k])
            continue;
        const QString& label = labels[k];
        platform::PictureBox* where = x == m_scale.Xmin ? m_pictX0 : m_pictX;
        const double left = x == m_scale.Xmin ? m_pictX0->width() - m_pictX0->TextWidth(label)
                                              : px - m_pictX->TextWidth(label);
        PrintLabel(where, label, left, 1);
    }
}

void F_plot_v::DrawYAxis()
{
    using plotstyle::XgraphSmall;
    using plotstyle::YgraphSmall;
    const float left = XgraphSmall(m_scale, m_scale.Xmin);
    const float right = XgraphSmall(m_scale, m_scale.Xmax);
    const double w = m_pictY->width();
    const std::vector<float> ticks = plotstyle::AxisWalk(m_scale.Ymin, m_scale.Ymax, m_scale.dY);
    const std::string pattern = LabelPatternFor(ticks, GridCount("T_digitY"));
    // Each label sits on its grid line, the top one in the corner above the axis. As on the X
    // axis, only every second (third, ...) from the first, and the last, keep their labels where
    // neighbours would run into one another; one the axis picture's top edge would cut is not
    // printed.
    struct Row
    {
        QString Label;
        platform::PictureBox* Where;
        double Top, Height;
    };
    std::vector<Row> rows;
    std::vector<std::pair<double, double>> spans; // upwards from PictY's top edge
    for (float y : ticks) {
        const float py = YgraphSmall(m_scale, y);
        m_pictG->Line(left, py, right, py);
        m_pictY->Line(0.95 * w, py, w, py);
        const QString label = Q(plotstyle::LabelText(y, pattern));
        const bool atTop = y == m_scale.Ymax;
        platform::PictureBox* where = atTop ? m_pictY0 : m_pictY;
        const double h = where->TextHeight(label);
        const double top = atTop ? m_pictY0->height() - 0.95 * h : py - 0.95 * h;
        const double shown = atTop ? top - m_pictY0->height() : top;
        rows.push_back({ label, where, top, h });
        spans.emplace_back(-(shown + h), -shown);
    }
    const std::vector<bool> kept = plot::KeptLabels(spans, 0);
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        if (!kept[k])
            continue;
        if (r.Where == m_pictY && r.Top < 0)
            continue;
        PrintLabel(
            r.Where, r.Label, r.Where->width() - r.Where->TextWidth(r.Label) - 0.04 * w, r.Top);
    }
}

void F_plot_v::drawplot()
{
    Session& s = S();
    const TestData& d = s.Test;
    const int n = plotstyle::WellCount(s, m_kind);
    const std::vector<plotstyle::CurveStyle> styles = CurveStyles();
    m_symbolScale = static_cast<float>(m_pictG->width()) / 800.0f;
    const std::vector<bool> wells = SelectedWells();
    const auto selected = [&](int i) {
        return static_cast<size_t>(i) <= wells.size() && wells[static_cast<size_t>(i - 1)];
    };
    const auto pixel = [this](float x, float y) {
        return QPointF(plotstyle::XgraphSmall(m_scale, x), plotstyle::YgraphSmall(m_scale, y));
    };

    // The pixel points of every selected well, in time order, computed once for lines and symbols;
    // and those within the limits, which get a symbol.
    const size_t wellCount = static_cast<size_t>(std::max(0, n));
    std::vector<std::vector<QPointF>> points(wellCount);
    std::vector<std::vector<QPointF>> marked(wellCount);
    const std::vector<float> timeX = plotstyle::TimeAbscissae(s, m_kind);
    for (int i = 1; i <= n; ++i) {
        if (!selected(i))
            continue;
        std::vector<QPointF>& p = points[static_cast<size_t>(i - 1)];
        std::vector<QPointF>& m = marked[static_cast<size_t>(i - 1)];
        p.reserve(static_cast<size_t>(d.TimeCount));
        for (int j = 1; j <= d.TimeCount; ++j) {
            float x, y;
            if (!plotstyle::PointOf(s, m_kind, i, j, x, y, &timeX))
                continue;
            p.push_back(pixel(x, y));
            if (plotstyle::WithinLimits(x, m_scale.Xmin, m_scale.Xmax)
                && plotstyle::WithinLimits(y, m_scale.Ymin, m_scale.Ymax))
                m.push_back(p.back());
        }
    }

    // The frame: the limits' pixels. Nothing beyond the limits shows: lines are cut at the
    // frame, and a point beyond the limits has no symbol. The inset around the frame is room for
    // the symbol of a point on it.
    const QRectF frame
        = QRectF(pixel(m_scale.Xmin, m_scale.Ymax), pixel(m_scale.Xmax, m_scale.Ymin)).normalized();
    const QRect framePixels(QPoint(static_cast<int>(std::lround(frame.left())),
                                static_cast<int>(std::lround(frame.top()))),
        QPoint(static_cast<int>(std::lround(frame.right())),
            static_cast<int>(std::lround(frame.bottom()))));

    QImage canvas = m_pictG->Image();
    {
        QPainter painter(&canvas);
        painter.setClipRect(framePixels);
        // Lines of every well first, so that symbols lie over them.
        for (int i = 1; i <= n; ++i) {
            const plotstyle::CurveStyle& c = styles[static_cast<size_t>(i - 1)];
            const std::vector<QPointF>& p = points[static_cast<size_t>(i - 1)];
            if (c.LineShown != 1 || p.empty())
                continue;
            const QColor color = platform::ColorFromValue(c.LineColor);
            painter.setPen(QPen(color, 1));
            painter.drawPoint(p.front());
            painter.setPen(QPen(color, std::max<int>(1, c.LineWidth), Qt::SolidLine, Qt::RoundCap));
            if (p.size() > 1)
                painter.drawPolyline(p.data(), static_cast<int>(p.size()));
        }
        painter.setClipping(false);
        // Circle and symbol of a well as one stamp, put down once per pixel it lands on.
        const int width = canvas.width();
        const int height = canvas.height();
        std::vector<bool> stamped;
        for (int i = 1; i <= n; ++i) {
            const plotstyle::CurveStyle& c = styles[static_cast<size_t>(i - 1)];
            const bool circle = c.CircleShown == 1;
            const bool symbol = c.SymbolShown == 1;
            if (!selected(i) || (!circle && !symbol))
                continue;
            const Stamp st = StampOf(c);
            const QFont& font = st.Font;
            const QString& ch = st.Symbol;
            const double tw = st.TextWidth;
            const double th = st.TextHeight;
            const double radius = st.Radius;
            const int half = st.Half;
            QImage stamp(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
            stamp.fill(Qt::transparent);
            {
                QPainter p(&stamp);
                if (circle) {
                    p.setPen(QPen(
                        platform::ColorFromValue(c.CircleColor), std::max<int>(1, c.CircleWidth)));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(half, half), radius, radius);
                }
                if (symbol) {
                    p.setFont(font);
                    p.setPen(platform::ColorFromValue(c.SymbolColor));
                    const double left = half - (tw + 1) / 2 + 1;
                    const double top = half - (th - 1) / 2 + 1;
                    p.drawText(QPointF(left, top + st.Ascent), ch);
                }
            }
            stamped.assign(static_cast<size_t>(width) * static_cast<size_t>(height), false);
            for (const QPointF& at : marked[static_cast<size_t>(i - 1)]) {
                const int px = static_cast<int>(std::lround(at.x()));
                const int py = static_cast<int>(std::lround(at.y()));
                if (px >= 0 && py >= 0 && px < width && py < height) {
                    const size_t k = static_cast<size_t>(py) * static_cast<size_t>(width)
                        + static_cast<size_t>(px);
                    if (stamped[k])
                        continue;
                    stamped[k] = true;
                }
                painter.drawImage(px - half, py - half, stamp);
            }
        }
    }
    m_pictG->PaintPicture(canvas, 0, 0);
    m_pictG->SetForeColor(Qt::black);
}

void F_plot_v::LayoutPlot()
{
    if (!MatchesTest())
        return;
    const int pad = Px(100);
    m_pictB->setGeometry(0, 0, std::max(1, width() - pad), std::max(1, height() - pad));
    QRect g = m_pictG->geometry();
    if (m_pictB->height() > Px(1100))
        g.setHeight(m_pictB->height() - Px(1100));
    // The graph starts right of the Y labels' room (FitLabelRoom), so it gives up what that room
    // takes beyond the design's.
    if (m_pictB->width() > Px(1400))
        g.setWidth(std::max(1, m_pictB->width() - Px(1400) - (g.left() - Px(1080))));
    m_pictG->setGeometry(g);
    m_pictX->setGeometry(g.left(), g.top() + g.height(), g.width(), m_pictX->height());
    m_pictX0->move(m_pictX0->x(), g.top() + g.height());
    m_pictY->resize(m_pictY->width(), g.height());
    if (windowTitle() == QLatin1String("Small plot"))
        return;
    Plot();
    drawplot();
}

void F_plot_v::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPlot();
}

bool F_plot_v::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && MatchesTest()) {
        if (watched == m_pictG) {
            ShowOptions(0);
            return true;
        }
        if (watched == m_pictX || watched == m_pictY) {
            ShowOptions(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void F_plot_v::ShowOptions(int tab) { F_plt_op::Open(this, tab); }

} // namespace quelmora
