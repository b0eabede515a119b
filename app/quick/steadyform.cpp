/*
 * Paints small scheme sketches and carries the shared workings of the tabbed steady-state
 * calculators. A derived form builds its window with AddTab, Input, Result and AddButtons, and
 * supplies Compute and SettingsText. An edit in an input box passes through InputChange to
 * Recompute, which hands the visible tab's index to Compute. Tabs, titles and sketches are added
 * in step, so one index serves all three. The sketches draw from their own SketchState and never
 * read the boxes.
 */
#include "steadyform.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quelmora::quick {

namespace {

// Twips to the sketch's pixels at 96 dots per inch.
constexpr double PixelsPerTwip = 1.0 / 15.0;

// Solid leaves the switch for the final return, so a value outside the three cases would also give
// a solid line.
Qt::PenStyle PenStyle(SketchLine line)
{
    switch (line) {
    case SketchLine::Dashed:
        return Qt::DashLine;
    case SketchLine::Dotted:
        return Qt::DotLine;
    case SketchLine::Solid:
        break;
    }
    return Qt::SolidLine;
}

const QColor Water(170, 210, 255);
const QColor Clay(200, 170, 120);
const QColor Ground(235, 220, 180);

void DrawWell(QPainter& p, int x, int top, int bottom)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(x, top, x, bottom);
}

void DrawScreen(QPainter& p, int x, int top, int bottom)
{
    // The bar is six pixels wide and centred on x, so it covers the well line only when painted
    // after DrawWell.
    p.fillRect(x - 3, top, 6, bottom - top, Qt::darkGray);
}

// The cross-section and the plan of a circular aquifer: the rim lines and outline show whether
// its head is held, the confining bed whether it passes no water.
void DrawCircular(QPainter& p, const SketchState& s, const QRect& r)
{
    // Offsets are fixed pixels meant for the 120-pixel height: the aquifer takes 20 to 60, the
    // lower aquifer of CircularTwoLeaky 68 to 88, and the plan's ellipse about 87 to 115.
    const int top = r.top() + 20;
    const int bottom = r.top() + 60;
    if (ConfiningBedShown(s))
        p.fillRect(r.left() + 10, top - 8, r.width() - 20, 8, Clay);
    else
        p.fillRect(r.left() + 10, top - 8, r.width() - 20, 8, Clay.lighter(130));
    p.fillRect(r.left() + 10, top, r.width() - 20, bottom - top, Ground);
    if (s.Scheme == SketchScheme::CircularTwoLeaky)
        p.fillRect(r.left() + 10, bottom + 8, r.width() - 20, 20, Ground.darker(110));
    p.setPen(QPen(Qt::blue, 1, PenStyle(RimLines(s))));
    p.drawLine(r.left() + 10, top - 10, r.left() + 10, bottom + 4);
    p.drawLine(r.right() - 10, top - 10, r.right() - 10, bottom + 4);
    const int x
        = s.Scheme == SketchScheme::CircularEccentric ? r.center().x() + 20 : r.center().x();
    DrawWell(p, x, r.top() + 4, bottom);
    if (s.Scheme == SketchScheme::CircularTwoLayer) {
        p.setPen(Qt::black);
        p.drawLine(r.left() + 10, (top + bottom) / 2, r.right() - 10, (top + bottom) / 2);
    }
    p.setPen(QPen(Qt::blue, 1, PenStyle(RimOutline(s))));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(r.center().x(), r.bottom() - 18), 30, 14);
}

void DrawRiver(QPainter& p, const SketchState& s, const QRect& r)
{
    const int top = r.top() + 30;
    p.fillRect(r.left() + 5, top, r.width() - 10, 60, Ground);
    // For RiverZones the river is a 50-pixel strip on the left and the well stands clear of it on
    // the right. In the other schemes the water spans the middle, where the well is drawn.
    const int riverLeft = s.Scheme == SketchScheme::RiverZones ? r.left() + 20 : r.left() + 30;
    const int riverRight = s.Scheme == SketchScheme::RiverZones ? r.left() + 70 : r.right() - 30;
    p.fillRect(riverLeft, top - 14, riverRight - riverLeft, 14, Water);
    // The bed is the top six pixels of the layer, so it has to be painted after the ground fill.
    if (s.Scheme != SketchScheme::RiverWell)
        p.fillRect(riverLeft, top, riverRight - riverLeft, 6, Clay);
    const int x = s.Scheme == SketchScheme::RiverZones ? r.right() - 30 : r.center().x();
    // The water is 14 pixels deep: the RiverWell line starts at its surface, the others 6 pixels
    // above it.
    const int wellTop = s.Scheme == SketchScheme::RiverWell ? top - 14 : top - 20;
    DrawWell(p, x, wellTop, top + 45);
    DrawScreen(p, x, top + 30, top + 45);
}

void DrawDipole(QPainter& p, const SketchState& s, const QRect& r)
{
    const int top = r.top() + 40;
    const int bottom = r.top() + 100;
    p.fillRect(r.left() + 5, top, r.width() - 10, bottom - top, Ground);
    if (s.Scheme == SketchScheme::DipoleWells) {
        if (ConfiningLayerShown(s))
            p.fillRect(r.left() + 5, top - 8, r.width() - 10, 8, Clay);
        // The head line drops onto the water table, and the layer's top rises above it.
        const int head = top - 16 + static_cast<int>(HeadLinesShiftTwips(s) * PixelsPerTwip);
        // The two shifts have opposite signs. 480 twips are 32 pixels, so with r.top() at 0 an
        // unconfined layer moves the head line from 24 to 56 and the layer line from 40 to 8.
        const int layer = top + static_cast<int>(LayerLineShiftTwips(s) * PixelsPerTwip);
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(r.left() + 5, head, r.right() - 5, head);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(r.left() + 5, layer, r.right() - 5, layer);
        DrawWell(p, r.left() + 40, r.top() + 4, bottom);
        DrawWell(p, r.right() - 40, r.top() + 4, bottom);
        return;
    }
    // DipoleInfinite skips this block and gets no beds, as its medium has no boundaries; both
    // schemes share the well and screens below.
    if (s.Scheme == SketchScheme::DipoleScreens) {
        p.fillRect(r.left() + 5, top - 8, r.width() - 10, 8,
            ConfiningBedShown(s) ? Clay : Clay.lighter(130));
        p.fillRect(r.left() + 5, bottom, r.width() - 10, 6, Clay);
    }
    const int x = r.center().x();
    DrawWell(p, x, r.top() + 4, bottom);
    DrawScreen(p, x, top + 8, top + 18);
    DrawScreen(p, x, bottom - 20, bottom - 10);
}

} // namespace

SchemeSketch::SchemeSketch(SketchScheme scheme, QWidget* parent)
    : QWidget(parent)
{
    m_state.Scheme = scheme;
    // The drawing code uses fixed offsets, so the layout must not shrink the sketch below its size
    // hint.
    setMinimumSize(sizeHint());
}

// Replaces the whole state, Scheme included, so a caller changing one flag should start from
// State(). The repaint is queued by update(), not done here.
void SchemeSketch::SetState(const SketchState& state)
{
    m_state = state;
    update();
}

void SchemeSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    switch (m_state.Scheme) {
    case SketchScheme::RiverWell:
    case SketchScheme::RiverBed:
    case SketchScheme::RiverZones:
        DrawRiver(p, m_state, rect());
        break;
    case SketchScheme::DipoleWells:
    case SketchScheme::DipoleScreens:
    case SketchScheme::DipoleInfinite:
        DrawDipole(p, m_state, rect());
        break;
    // All circular schemes come here. A new scheme of another kind needs its own case, or it is
    // painted as a circular aquifer.
    default:
        DrawCircular(p, m_state, rect());
        break;
    }
}

// The captions are kept as a span, a view without ownership: the table behind it must outlive the
// form, because Activate reads it on each call.
SteadyForm::SteadyForm(const char* name, const char* designTitle, Titles title, int helpTopic,
    std::string settingsName, std::span<const CaptionText> captions, QWidget* parent)
    : QuickForm(parent, name, designTitle)
    , m_title(title)
    , m_helpTopic(helpTopic)
    , m_settingsName(std::move(settingsName))
    , m_captions(captions)
{
    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs);
}

QGridLayout* SteadyForm::AddTab(const char* russian, Titles tabTitle, SketchScheme scheme)
{
    auto* page = new QWidget(m_tabs);
    auto* row = new QHBoxLayout(page);
    auto* sketch = new SchemeSketch(scheme, page);
    // The name uses the count before the push below, so the first sketch is Sketch(0), matching
    // its tab index.
    sketch->setObjectName(QStringLiteral("Sketch(%1)").arg(m_sketches.size()));
    row->addWidget(sketch, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    // Joining the grid to the page's layout is what lets Input and Result find the page through
    // grid->parentWidget().
    row->addLayout(grid);
    m_tabs->addTab(page, QString::fromUtf8(russian));
    m_tabTitles.push_back(tabTitle);
    m_sketches.push_back(sketch);
    return grid;
}

// An index without a tab, negative ones included, throws std::out_of_range.
SchemeSketch* SteadyForm::Sketch(int tab) const { return m_sketches.at(static_cast<size_t>(tab)); }

// A label and its box take two grid columns, so a second pair in the same row starts at column +
// 2.
QLineEdit* SteadyForm::Input(QGridLayout* grid, int row, int column, const char* label,
    const char* text, const char* name, const char* design, Clamp clamp)
{
    QWidget* page = grid->parentWidget();
    auto* l = new QLabel(QString::fromUtf8(text), page);
    l->setObjectName(QString::fromLatin1(label));
    QLineEdit* box = NewBox(page, name, design, 15);
    grid->addWidget(l, row, column);
    grid->addWidget(box, row, column + 1);
    // Connected after NewBox, so nothing set while the box is made starts a recompute. textChanged
    // also fires when code sets a new text, so Put into an input box reaches InputChange as well.
    connect(box, &QLineEdit::textChanged, this, [this, box, clamp] { InputChange(box, clamp); });
    SelectTextOnFocus(box);
    return box;
}

// No change handler is connected, so writing a result cannot start another recompute.
QLineEdit* SteadyForm::Result(
    QGridLayout* grid, int row, int column, const char* label, const char* text, const char* name)
{
    QWidget* page = grid->parentWidget();
    auto* l = new QLabel(QString::fromUtf8(text), page);
    l->setObjectName(QString::fromLatin1(label));
    QLineEdit* box = NewBox(page, name, "", 0);
    box->setReadOnly(true);
    MarkComputed(box);
    grid->addWidget(l, row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

// The box has no parent and no connection yet: the caller must place it in a tab's layout, which
// gives it a parent, and connect its signal.
QCheckBox* SteadyForm::CheckBox(const char* name, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void SteadyForm::AddButtons()
{
    const HelpCloseRow buttons = NewHelpCloseRow("Справка...", "Закрыть");
    // The unchecked cast relies on the constructor having installed a QVBoxLayout. The row lands
    // below the tabs, which were added there first.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons.Row);
    connect(
        buttons.Help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, m_helpTopic); });
    connect(buttons.Close, &QPushButton::clicked, this, &SteadyForm::C_close_Click);
}

// Both languages of each title are kept, so a changed language setting takes effect at the next
// call.
void SteadyForm::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    SetTitle(m_title, english);
    SetCaptions(this, m_captions, english);
    for (size_t i = 0; i < m_tabTitles.size(); ++i)
        m_tabs->setTabText(static_cast<int>(i),
            QString::fromUtf8(english ? m_tabTitles[i].English : m_tabTitles[i].Russian));
}

void SteadyForm::calc2(uint8_t flag)
{
    if (flag == 0)
        Recompute();
}

// The hourglass is a named local so that it lasts until Compute returns or throws. Results on the
// hidden tabs stay as they were.
void SteadyForm::Recompute()
{
    Hourglass hourglass;
    Compute(m_tabs->currentIndex());
}

// When GuardAndClamp returns false nothing is recomputed and the old results stay in place.
void SteadyForm::InputChange(QLineEdit* box, Clamp clamp)
{
    if (GuardAndClamp(box, clamp == Clamp::NonNegative))
        Recompute();
}

// Reading and storing both use this path, so the text from SettingsText must keep the item order
// that the derived form expects from ReadItems.
std::string SteadyForm::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, m_settingsName);
}

std::vector<std::optional<float>> SteadyForm::ReadItems(int count) const
{
    return ReadSettingsItems(SettingsPath(), count);
}

void SteadyForm::Put(QLineEdit* box, float value)
{
    box->setText(QString::fromStdString(ResultText(value)));
}

void SteadyForm::Show(QLineEdit* box, float value)
{
    box->setText(QString::fromStdString(ResultText(value)));
}

// The window unloads only if the settings were stored; on failure it stays open with its boxes
// intact.
void SteadyForm::C_close_Click()
{
    if (StoreSettings(SettingsPath(), SettingsText()))
        Unload();
}

} // namespace quelmora::quick
