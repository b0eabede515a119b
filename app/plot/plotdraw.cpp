#include "plotdraw.h"

#include "app/platform/colors.h"
#include "app/plot/curvestyle.h"
#include "core/text/numbertext.h"
#include "transforms.h"

#include <QFontMetricsF>

#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quelmora::plot {

namespace {

// Distance kinds whose points of one well are not joined.
constexpr std::array UnjoinedKinds = { PlotKind::S_LgR, PlotKind::LgS_LgR, PlotKind::Sc_LgR,
    PlotKind::SQ_LgR, PlotKind::SQ_LgRe, PlotKind::S_InvD };

// Pair kinds whose single curve is headed "x", "y" in the points file.
constexpr std::array PlainHeaderKinds
    = { PlotKind::S1MinusS2_LgT, PlotKind::S1OverS2_LgT, PlotKind::S1OverS2_F1OverF2 };

template <std::size_t N> bool OneOf(const std::array<PlotKind, N>& list, PlotKind v)
{
    for (PlotKind k : list)
        if (k == v)
            return true;
    return false;
}

// Red + 256 green + 65536 blue.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr std::array<int32_t, 10> Palette
    = { Rgb(0, 0, 255), Rgb(220, 0, 0), Rgb(0, 140, 0), Rgb(200, 0, 200), Rgb(0, 140, 160),
          Rgb(230, 120, 0), Rgb(100, 60, 20), Rgb(90, 90, 90), Rgb(0, 90, 160), Rgb(150, 150, 0) };

// A darker shade of a colour, so that lines stay apart from the symbols they join.
int32_t Shade(int32_t c)
{
    const int r = (c & 0xFF) * 3 / 5;
    const int g = ((c >> 8) & 0xFF) * 3 / 5;
    const int b = ((c >> 16) & 0xFF) * 3 / 5;
    return Rgb(r + 60, g + 60, b + 60);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The painter's fill of solid pixel runs, in the Qt build the program runs on, returns with the
// upper halves of the processor's wide vector registers still marked in use. Until something
// clears them, every plain floating-point instruction that follows (the next point's pixel, its
// number text, the painter's own set-up of the next piece) pays for a change of register state;
// with one painter call per point that made the curves of a large test about a third slower.
// Clearing them after each painter call of a point costs next to nothing and leaves every value
// alone: plain floating-point code keeps its values in the lower halves.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }

void AfterPainting()
{
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (avx)
        ClearUpperHalves();
}
#else
void AfterPainting() { }
#endif

} // namespace

CurveStyles DefaultCurveStyles(int count)
{
    CurveStyles s;
    const int n = count < 1 ? 1 : count;
    s.LineShown.Redim(n);
    s.LineWidth.Redim(n);
    s.LineColor.Redim(n);
    s.CircleShown.Redim(n);
    s.CircleWidth.Redim(n);
    s.CircleRadius.Redim(n);
    s.CircleColor.Redim(n);
    s.SymbolShown.Redim(n);
    s.SymbolSize.Redim(n);
    s.SymbolColor.Redim(n);
    s.SymbolFontIndex.Redim(n);
    s.SymbolNumber.Redim(n);
    s.SymbolFontName.Redim(n);
    for (int i = 1; i <= n; ++i) {
        const int32_t color = Palette[static_cast<size_t>(i - 1) % Palette.size()];
        s.LineShown(i) = 1;
        s.LineWidth(i) = 1;
        s.LineColor(i) = Shade(color);
        s.CircleShown(i) = 1;
        s.CircleWidth(i) = 1;
        s.CircleRadius(i) = 7;
        s.CircleColor(i) = color;
        s.SymbolShown(i) = 1;
        s.SymbolSize(i) = 8;
        s.SymbolColor(i) = color;
        s.SymbolFontIndex(i) = -1;
        s.SymbolNumber(i) = '+' - 33;
    }
    return s;
}

PlotDrawing::PlotDrawing(QImage& canvas, const PlotFrame& frame, const CurveStyles& styles,
    const ExcludedMark& mark, QColor backColor, float pixelScale)
    : m_painter(&canvas)
    , m_frame(frame)
    , m_styles(styles)
    , m_mark(mark)
    , m_back(backColor)
    , m_pixelScale(pixelScale)
{
    SetCurrentWell(1);
}

void PlotDrawing::SetCurrentWell(int well)
{
    m_well = well;
    m_linePen = QPen(platform::ColorFromValue(m_styles.LineColor(well)),
        std::max<int>(1, m_styles.LineWidth(well)), Qt::SolidLine, Qt::RoundCap);
    m_circlePen = QPen(platform::ColorFromValue(m_styles.CircleColor(well)),
        std::max<int>(1, m_styles.CircleWidth(well)));
    m_radius = m_styles.CircleRadius(well) * static_cast<double>(m_pixelScale);
    m_stampReady = false;
    m_lastStamp = QPoint(INT_MIN, INT_MIN);
}

QPointF PlotDrawing::Pixel(float x, float y) const
{
    return { Xgraph(m_frame, x), Ygraph(m_frame, y) };
}

void PlotDrawing::SetSymbolFont(const QFont& font)
{
    if (m_styles.SymbolShown(m_well) != 1)
        return;
    m_font = font;
    m_font.setPointSize(std::max<int>(1, m_styles.SymbolSize(m_well)));
    m_fore = platform::ColorFromValue(m_styles.SymbolColor(m_well));
    m_stampReady = false;
}

const PlotDrawing::Stamp& PlotDrawing::SymbolStamp()
{
    if (m_stampReady)
        return m_stamp;
    m_stampReady = true;
    const bool circle = m_styles.CircleShown(m_well) == 1;
    const bool symbol = m_styles.SymbolShown(m_well) == 1;
    // The symbol's text and where it stands: its left edge at column - (w + 1) / 2 + 1, its top
    // at row - (h - 1) / 2 + 1.
    const QString ch = QString::fromStdString(plotstyle::SymbolText(m_styles.SymbolNumber(m_well)));
    QFont font = m_font;
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(ch);
    const double h = metrics.height();
    const QPointF textAt(-(w + 1) / 2 + 1, -(h - 1) / 2 + 1);
    QRectF bounds;
    const double reach = m_radius + m_circlePen.widthF() + 1;
    if (circle)
        bounds = QRectF(-reach, -reach, 2 * reach, 2 * reach);
    if (symbol)
        bounds = bounds.united(QRectF(textAt, QSizeF(w + 2, h + 2)));
    if (bounds.isEmpty()) {
        m_stamp = {};
        return m_stamp;
    }
    const QRect area = bounds.toAlignedRect();
    m_stamp.Image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    m_stamp.Image.fill(Qt::transparent);
    m_stamp.Origin = -area.topLeft();
    QPainter p(&m_stamp.Image);
    p.translate(m_stamp.Origin);
    if (circle) {
        p.setPen(m_circlePen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), m_radius, m_radius);
    }
    if (symbol) {
        p.setFont(font);
        p.setPen(m_fore);
        p.drawText(
            QRectF(textAt, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ch);
    }
    return m_stamp;
}

void PlotDrawing::DrawSymbol(float x, float y)
{
    const Stamp& stamp = SymbolStamp();
    if (stamp.Image.isNull())
        return;
    const QPointF at = Pixel(x, y);
    const QPoint pixel(
        static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    if (pixel == m_lastStamp)
        return;
    m_lastStamp = pixel;
    m_painter.drawImage(pixel - stamp.Origin, stamp.Image);
    AfterPainting();
}

void PlotDrawing::DrawExcludedMark(float x, float y)
{
    if (!m_mark.Shown)
        return;
    const QPointF at = Pixel(x, y);
    const QColor color = platform::ColorFromValue(m_mark.Color);
    if (m_mark.Width <= 1) {
        m_painter.setPen(QPen(color, 1));
        m_painter.drawPoint(at);
    } else {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(color);
        m_painter.drawEllipse(at, m_mark.Width / 2.0, m_mark.Width / 2.0);
    }
    AfterPainting();
}

void PlotDrawing::StartPolyline(float x, float y)
{
    m_position = Pixel(x, y);
    m_painter.setPen(QPen(m_back, 1));
    m_painter.drawPoint(m_position);
}

void PlotDrawing::DrawPolylineTo(float x, float y)
{
    const QPointF to = Pixel(x, y);
    m_painter.setPen(m_linePen);
    m_painter.drawLine(m_position, to);
    AfterPainting();
    m_position = to;
}

void AppendNumber(std::string& out, float v) { text::AppendNumberText(out, v, false); }

std::string PointLine(float x, float y)
{
    std::string line;
    AppendNumber(line, x);
    line += ',';
    AppendNumber(line, y);
    return line;
}

std::string DrawCurves(PlotDrawing& drawing, const Session& session,
    const std::vector<PlotSeries>& series, const std::function<QFont(int)>& fontOf)
{
    const TestData& t = session.Test;
    const CurveStyles& styles = drawing.Styles();
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    const bool rates = kind == PlotKind::Q_T;

    // Lines first; excluded points are joined like the others.
    if (rates || !OneOf(UnjoinedKinds, kind)) {
        for (const PlotSeries& s : series) {
            drawing.SetCurrentWell(s.Well);
            if (styles.LineShown(s.Well) != 1)
                continue;
            bool started = false;
            for (size_t j = 1; j < s.Points.size(); ++j) {
                const PlotPoint& p = s.Points[j];
                if (!p.Drawn())
                    continue;
                if (!started) {
                    drawing.StartPolyline(p.X, p.Y);
                    started = true;
                }
                drawing.DrawPolylineTo(p.X, p.Y);
            }
        }
    }

    // Symbols and the points file.
    std::string file;
    // One line of two numbers per point: reserved at once, so that a large test does not grow
    // (and fault in) the text many times over.
    size_t pointCount = 0;
    size_t times = 0;
    for (const PlotSeries& s : series) {
        pointCount += s.Points.size();
        times = std::max(times, s.Points.size());
    }
    file.reserve(pointCount * 32 + series.size() * 64);
    const bool plainHeader = OneOf(PlainHeaderKinds, kind);
    // The abscissa text last written for each time index. On the time kinds every well has the
    // abscissas of the first, so their digits are formed once and copied for the other wells.
    struct AbscissaText
    {
        bool Known = false;
        uint32_t Bits = 0; // the value, to the bit: 0 and -0 are written differently
        std::string Text;
    };
    std::vector<AbscissaText> abscissas(times);
    for (const PlotSeries& s : series) {
        drawing.SetCurrentWell(s.Well);
        drawing.SetSymbolFont(fontOf(s.Well));
        const std::string well = rates ? t.PumpNames(s.Well) : t.ObsNames(s.Well);
        if (plainHeader)
            file += "\"x\",\"y\"\r\n";
        else
            file += Quoted("x_" + well) + "," + Quoted("y_" + well) + "\r\n";
        for (size_t j = 1; j < s.Points.size(); ++j) {
            const PlotPoint& p = s.Points[j];
            const bool used = rates || t.PointFlags(s.Well, static_cast<int>(j)) == 1;
            if (used) {
                if (p.Drawn()) {
                    AbscissaText& a = abscissas[j];
                    const uint32_t bits = std::bit_cast<uint32_t>(p.X);
                    if (!a.Known || a.Bits != bits) {
                        a.Known = true;
                        a.Bits = bits;
                        a.Text.clear();
                        AppendNumber(a.Text, p.X);
                    }
                    file += a.Text;
                    file += ',';
                    AppendNumber(file, p.Y);
                    file += "\r\n";
                    drawing.DrawSymbol(p.X, p.Y);
                }
            } else if (p.Drawn()) {
                // Only a measured point carries the mark; a missing one has nothing to exclude.
                drawing.DrawExcludedMark(p.X, p.Y);
            }
        }
        file += "/, /\r\n";
    }
    return file;
}

} // namespace quelmora::plot
