/*
 * Draws the colours of the grid as a picture of swatches, each with its value range and cell
 * count. legenda reads the entries from the working copy and then calls Draw; the orientation and
 * space boxes call Draw alone, which lays out the entries already held. After an edit of the grid
 * the list therefore stays as it was until legenda is called again. The picture is kept as a
 * member, so the copy button sends the same image the label shows.
 */
#include "f_glegend.h"

#include "app/platform/services.h"
#include "app/radialgrid/f_grid.h"
#include "core/text/numbertext.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace quelmora {

using namespace gridcompanion;

namespace {

constexpr int Swatch = 24; // pixels
constexpr int MaxSpace = 3000; // twips
// A grid painted cell by cell in random colours could hold a colour per cell: the picture shows
// the first entries and says how many more there are.
constexpr int MaxEntries = 200;

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor Rgb(uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

// A colour whose cells share one value shows it once: "5  (12)" for twelve cells of 5, "2 ... 4
// (7)" for seven between 2 and 4.
QString EntryText(const radialgrid::LegendEntry& e)
{
    const QString range
        = e.Min == e.Max ? Shown(e.Min) : Shown(e.Min) + QStringLiteral(" ... ") + Shown(e.Max);
    return range + QStringLiteral("  (%1)").arg(e.Cells);
}

} // namespace

F_glegend::F_glegend(F_grid* grid)
    : GridCompanion(grid, "F_glegend")
{
    SayTitle("Legenda", "Легенда");
    auto* layout = new QGridLayout(this);
    m_orient = new QComboBox(this);
    m_orient->setObjectName(QStringLiteral("Cmb_orient"));
    m_orient->addItems({ QString(), QString() });
    Say([this](const QString& text) { m_orient->setItemText(0, text); }, "Horizontal",
        "Горизонтально");
    Say([this](const QString& text) { m_orient->setItemText(1, text); }, "Vertical", "Вертикально");
    m_space = Box(this, "T_space", QStringLiteral("150"));
    auto* spaceLabel = Said(new QLabel(this), "Space, twips", "Интервал, твипы");
    spaceLabel->setObjectName(QStringLiteral("L_space"));
    auto* copy = Said(Button(this, "C_copy", {}), "Copy", "Копировать");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(m_orient, 0, 0);
    layout->addWidget(spaceLabel, 0, 1);
    layout->addWidget(m_space, 0, 2);
    layout->addWidget(copy, 0, 3);
    layout->addWidget(close, 0, 4);
    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("P_legend"));
    m_legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_legend);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1, 0, 1, 5);
    m_more = new QLabel(this);
    m_more->setObjectName(QStringLiteral("L_more"));
    m_more->setVisible(false);
    layout->addWidget(m_more, 2, 0, 1, 5);
    // Connected after the items are added: adding them changes the current index, and Draw would
    // run before m_legend exists.
    connect(m_orient, &QComboBox::currentIndexChanged, this, &F_glegend::Draw);
    connect(m_space, &QLineEdit::textChanged, this, &F_glegend::Draw);
    connect(copy, &QPushButton::clicked, this, &F_glegend::C_copy_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(420, 420);
}

void F_glegend::legenda(uint32_t& colour)
{
    // Drops the top byte, leaving the 24 bits that Rgb reads.
    m_marked = colour & 0xFFFFFFu;
    m_entries = radialgrid::LegendOf(m_grid->WorkingCopy(), m_grid->Grid(), m_grid->TimeIndex());
    Draw();
}

void F_glegend::Draw()
{
    // The clamp keeps typed text from giving a negative or huge gap. At 15 twips a pixel, 150
    // gives 10 pixels and the limit of 3000 gives 200.
    const int twips = std::clamp(
        static_cast<int>(text::TypedNumber(m_space->text().toStdString())), 0, MaxSpace);
    const int gap = twips / 15;
    const bool column = m_orient->currentIndex() == 1;
    const QFontMetrics metrics(font());
    const int n = std::min(static_cast<int>(m_entries.size()), MaxEntries);
    int textWidth = 0;
    for (int i = 0; i < n; ++i)
        textWidth = std::max(
            textWidth, metrics.horizontalAdvance(EntryText(m_entries[static_cast<size_t>(i)])));
    // Every item is as wide as the longest text, so the entries line up. The 8 is used up below by
    // 6 pixels before the text and 2 spare in its rectangle.
    const int itemWidth = Swatch + 8 + textWidth;
    const int itemHeight = std::max(Swatch, metrics.height());
    // There is one gap fewer than entries, and 8 covers a 4 pixel border on both sides: three
    // items of 100 with gaps of 10 make 328.
    const int width = column ? itemWidth + 8 : n * itemWidth + std::max(0, n - 1) * gap + 8;
    const int height = column ? n * itemHeight + std::max(0, n - 1) * gap + 8 : itemHeight + 8;
    m_picture = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setFont(font());
    for (int i = 0; i < n; ++i) {
        const auto& e = m_entries[static_cast<size_t>(i)];
        const int left = 4 + (column ? 0 : i * (itemWidth + gap));
        const int top = 4 + (column ? i * (itemHeight + gap) : 0);
        const QRect swatch(left, top, Swatch, Swatch);
        p.fillRect(swatch, Rgb(e.Colour));
        p.setPen(QPen(Qt::black, e.Colour == m_marked ? 3 : 1));
        p.drawRect(swatch);
        p.setPen(Qt::black);
        p.drawText(QRect(left + Swatch + 6, top, textWidth + 2, itemHeight),
            Qt::AlignLeft | Qt::AlignVCenter, EntryText(e));
    }
    // The painter has to let go of the image before it is turned into a pixmap.
    p.end();
    m_legend->setPixmap(QPixmap::fromImage(m_picture));
    // With 230 entries, 200 are drawn and the label reports 30 more.
    const int more = static_cast<int>(m_entries.size()) - n;
    m_more->setText(more > 0 ? Tr("%1 more colours", "Ещё цветов: %1").arg(more) : QString());
    m_more->setVisible(more > 0);
}

void F_glegend::C_copy_Click() { platform::Services().Clipboard->SetImage(m_picture); }

} // namespace quelmora
