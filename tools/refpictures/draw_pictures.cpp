// Draws the two pictures of the reference tables into resources/parref/: "k.bmp", the ranges
// of hydraulic conductivity by rock type on a logarithmic scale, and "gransostav.bmp", porosity
// and specific yield against grain size. The values are those of the tables k1, n1 and Sy1
// (Freeze & Cherry 1979, Johnson 1967). Run by make_pictures.sh; never linked into the program.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

// Both ends must be above zero, since they are placed by their logarithm, and Low must not exceed
// High or the bar gets a negative width.
struct Range
{
    const char* Name;
    double Low; // m/day
    double High;
};

// Works from back to front: title, decade grid, then one bar per range, so the bars cover the grid
// lines.
void DrawConductivity(const QString& path)
{
    QImage image(1005, 405, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    const Range ranges[] = { { "Gravel", 90, 9e4 }, { "Clean sand", 0.1, 900 },
        { "Silty sand", 0.01, 90 }, { "Silt, loess", 1e-4, 1 }, { "Glacial till", 1e-7, 0.1 },
        { "Unweathered marine clay", 1e-7, 1e-4 }, { "Shale", 1e-8, 1e-4 },
        { "Sandstone", 1e-5, 0.1 }, { "Limestone and dolomite", 1e-4, 1 },
        { "Karst limestone", 0.1, 900 }, { "Permeable basalt", 0.01, 900 },
        { "Fractured igneous and metamorphic rock", 1e-3, 10 },
        { "Unfractured igneous and metamorphic rock", 1e-9, 1e-5 } };
    const int left = 300;
    const int right = 985;
    const double lgMin = -9;
    const double lgMax = 5;
    // Maps a conductivity to a pixel column, about 48.9 pixels per decade. For 1 m/day the
    // logarithm is 0, so x = 300 + 9 / 14 * 685, about 740. Values outside 1E-9 to 1E5 would land
    // beyond the grid.
    auto x = [&](double v) {
        return left + (std::log10(v) - lgMin) / (lgMax - lgMin) * (right - left);
    };
    const int top = 30;
    const int rowHeight = 26;
    p.drawText(QRect(0, 2, 1005, 20), Qt::AlignCenter,
        QStringLiteral("Hydraulic conductivity, m/day / Коэффициент фильтрации, м/сут"));
    // The loop limits repeat lgMin and lgMax, and the 13 below is the number of ranges; change
    // them together, or the grid no longer fits the bars. The pen is switched for each label
    // because drawText uses the pen colour.
    for (int e = -9; e <= 5; ++e) {
        const double px = x(std::pow(10.0, e));
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(px, top), QPointF(px, top + 13 * rowHeight));
        p.setPen(Qt::black);
        p.drawText(QRectF(px - 25, top + 13 * rowHeight + 4, 50, 16), Qt::AlignCenter,
            QStringLiteral("1E%1").arg(e));
    }
    int row = 0;
    for (const Range& r : ranges) {
        const int y = top + row * rowHeight;
        p.setPen(Qt::black);
        p.drawText(QRect(4, y, left - 10, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
            QString::fromUtf8(r.Name));
        p.setBrush(QColor(70, 130, 180));
        // The width is a difference of two mapped positions, so it shows the ratio High / Low:
        // gravel, 90 to 9E4, spans three decades, about 147 pixels.
        p.drawRect(QRectF(x(r.Low), y + 6, x(r.High) - x(r.Low), rowHeight - 12));
        ++row;
    }
    // Painting has to be finished before the image is converted and saved.
    p.end();
    image.convertToFormat(QImage::Format_Indexed8).save(path, "BMP");
}

void DrawGrainSize(const QString& path)
{
    QImage image(800, 575, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    // Average specific yield (Johnson 1967); porosity within the ranges of Freeze & Cherry
    // (1979), finer grains towards the upper end of a range.
    struct Material
    {
        const char* Name;
        double Porosity;
        double SpecificYield;
    };
    const Material materials[] = { { "Clay", 0.55, 0.02 }, { "Silt", 0.43, 0.18 },
        { "Fine sand", 0.40, 0.21 }, { "Medium sand", 0.38, 0.26 }, { "Coarse sand", 0.35, 0.27 },
        { "Fine gravel", 0.33, 0.25 }, { "Medium gravel", 0.32, 0.23 },
        { "Coarse gravel", 0.30, 0.22 } };
    const int left = 70;
    const int bottom = 480;
    const int top = 50;
    // The 700.0 keeps the division in floating point: 87.5 pixels per material, where integers
    // would give 87.
    const double width = 700.0 / 8;
    p.drawText(QRect(0, 8, 800, 20), Qt::AlignCenter,
        QStringLiteral("Porosity and specific yield / Пористость и гравитационная водоотдача"));
    for (int i = 0; i <= 6; ++i) {
        const double v = 0.1 * i;
        // The full scale 0.6 appears here and in the bar height below; both must stay equal for
        // bars to read correctly against the grid.
        const double y = bottom - v / 0.6 * (bottom - top);
        p.setPen(QColor(210, 210, 210));
        p.drawLine(QPointF(left, y), QPointF(left + 700, y));
        p.setPen(Qt::black);
        p.drawText(QRectF(10, y - 8, 50, 16), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(v, 'f', 1));
    }
    for (int i = 0; i < 8; ++i) {
        const Material& m = materials[i];
        const double x0 = left + i * width + 10;
        // Bars grow up from the zero line: clay's porosity 0.55 gives h = 0.55 / 0.6 * 430, about
        // 394, so its top is at y = 86.
        auto bar = [&](double value, double dx, QColor colour) {
            const double h = value / 0.6 * (bottom - top);
            p.setPen(Qt::black);
            p.setBrush(colour);
            p.drawRect(QRectF(x0 + dx, bottom - h, 30, h));
        };
        bar(m.Porosity, 0, QColor(120, 160, 210));
        bar(m.SpecificYield, 34, QColor(230, 170, 90));
        // Subtracting 10 returns to the left edge of the material's slot, centring the name in its
        // full width.
        p.drawText(QRectF(x0 - 10, bottom + 6, width, 40), Qt::AlignHCenter | Qt::TextWordWrap,
            QString::fromUtf8(m.Name));
    }
    // The legend repeats the bar colours by value, so a change to either must be made in both
    // places.
    p.setBrush(QColor(120, 160, 210));
    p.drawRect(QRect(200, 540, 14, 14));
    p.drawText(QRect(220, 538, 200, 18), Qt::AlignVCenter, QStringLiteral("Porosity (n)"));
    p.setBrush(QColor(230, 170, 90));
    p.drawRect(QRect(430, 540, 14, 14));
    p.drawText(QRect(450, 538, 250, 18), Qt::AlignVCenter, QStringLiteral("Specific yield (Sy)"));
    p.end();
    image.convertToFormat(QImage::Format_Indexed8).save(path, "BMP");
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, as Qt's fonts depend on it. It also removes Qt's own
    // options from argc and argv, so the check below counts what remains.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_pictures <parref folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/");
    DrawConductivity(folder + QStringLiteral("k.bmp"));
    DrawGrainSize(folder + QStringLiteral("gransostav.bmp"));
    return 0;
}
