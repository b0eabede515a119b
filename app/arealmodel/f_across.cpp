/*
 * Draws a vertical section through the model along a chain of grid blocks. Show hides the result
 * plot and builds the window, whose constructor copies the chain from the plot's rows; the
 * section's layers are then read once, while the computed levels and the wells are read again from
 * their files at each redraw. Changes of slider, check boxes, axis or size end in DrawProfile,
 * which clears the picture and paints it anew. Horizontal picture coordinates are distances along
 * the chain and vertical ones are depths below the top of the layers, so mouse positions need no
 * conversion. Closing the window brings the plot back.
 */
#include "f_across.h"

#include "app/arealmodel/amodelart.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/gridrun.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/quick/quickformat.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
bool English() { return platform::AppSession().IsEnglish; }
// Twips of the layout in pixels (15 twips a pixel).
int Px(int twips) { return twips / 15; }
// The value is narrowed to single precision before it is formatted, so the text is made from a
// float and not from the mouse position's double.
QString Printed(double v) { return Q(text::PrintedNumberText(static_cast<float>(v))); }

// Holds the one open profile. The window deletes itself on closing, and the QPointer then turns
// null by itself, so Current() does not return a dead window.
QPointer<F_aCross>& Open()
{
    static QPointer<F_aCross> open;
    return open;
}

// Pixels from the window's top edge to the picture. The two rows of controls must fit above it;
// the slider in the lower row ends at 32 + 24 = 56.
constexpr int PictureTop = 64;

} // namespace

F_aCross* F_aCross::Current() { return Open(); }

F_aCross* F_aCross::Show(F_aplot* plot, F_amodel* map)
{
    if (!plot || !map)
        return nullptr;
    plot->hide();
    QPointer<F_aCross>& open = Open();
    // An earlier profile is deleted, not closed: deletion does not run its closeEvent, which would
    // show its result plot again.
    if (open)
        delete open.data();
    open = new F_aCross(plot, map);
    open->show();
    platform::ActivateWindow(open);
    open->setFocus();
    return open;
}

F_aCross::F_aCross(F_aplot* plot, F_amodel* map)
    // A window of its own size and place that goes with the main window (a dialog's type carries
    // its owner to the window manager, which a plain window's does not).
    : QWidget(nullptr,
        Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::WindowSystemMenuHint | Qt::WindowTitleHint)
    , m_plot(plot)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_aCross"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window has no parent that would delete it, so the end of the map has to take it along.
    connect(map, &QObject::destroyed, this, &QObject::deleteLater);
    // The chain as the result plot's table holds it now: distance and block of each row.
    for (const amodel::PlotRow& row : plot->Rows()) {
        // A row without both block indices has no block to read a level from and is left out.
        if (row[5].empty() || row[6].empty())
            continue;
        // The two vectors grow together, so one chain row r finds its distance and its block at
        // the same index r - 1. A row added to only one of them would shift the levels and wells
        // after it.
        m_distance.push_back(static_cast<float>(quick::BoxValue(row[1])));
        m_chain.push_back({ static_cast<int>(std::lround(quick::BoxValue(row[5]))),
            static_cast<int>(std::lround(quick::BoxValue(row[6]))) });
    }
    // The order matters: Form_Load sets the slider and the picture's line made by BuildControls,
    // and Form_Activate puts texts on the controls made there.
    BuildControls();
    Form_Load();
    Form_Activate();
}

F_aCross::~F_aCross() = default;

void F_aCross::BuildControls()
{
    // 11115 by 5115 twips give 741 by 341 pixels. The window is still hidden, and Qt holds
    // resizeEvent back until it is shown, by which time the controls that resizeEvent places
    // exist.
    resize(Px(11115), Px(5115));
    setMinimumSize(360, 200);
    m_showPw = new QCheckBox(this);
    m_showPw->setObjectName(QStringLiteral("Ch_Show_pw"));
    m_showPw->setChecked(true);
    m_showPw->setGeometry(8, 4, 150, 22);
    m_showOw = new QCheckBox(this);
    m_showOw->setObjectName(QStringLiteral("Ch_Show_ow"));
    m_showOw->setGeometry(160, 4, 170, 22);
    m_projection = new QCheckBox(this);
    m_projection->setObjectName(QStringLiteral("Ch_Projection"));
    m_projection->setChecked(true);
    m_projection->setGeometry(336, 4, 100, 22);
    // Both buttons have the window as parent, which makes Qt treat them as one exclusive pair.
    for (int i = 0; i < 2; ++i) {
        m_op[i] = new QRadioButton(i == 0 ? QStringLiteral("X") : QStringLiteral("Y"), this);
        m_op[i]->setObjectName(QStringLiteral("Op_projection(%1)").arg(i));
        m_op[i]->setGeometry(440 + i * 40, 4, 38, 22);
    }
    m_op[0]->setChecked(true);
    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("L_time"));
    m_timeLabel->setGeometry(8, 32, 90, 22);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("T_time"));
    m_time->setReadOnly(true);
    m_time->setMaxLength(30);
    m_time->setGeometry(100, 32, 80, 22);
    // The filter catches Ctrl + left click on the box, see eventFilter.
    m_time->installEventFilter(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider"));
    // Slider positions are time layer indices counted from 0; Form_Load sets the upper end.
    m_slider->setMinimum(0);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_coord = new QLabel(this);
    m_coord->setObjectName(QStringLiteral("L_coord"));
    m_picture = new platform::PictureBox(this);
    m_picture->setObjectName(QStringLiteral("P_cross"));
    m_picture->SetBackColor(platform::ColorFromValue(0xE0E0E0));
    // Tracking reports mouse moves with no button held, which the coordinate line needs.
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
    // The visibility of this line is also the switch for measuring: the mouse handlers move its
    // ends only while it is shown.
    auto& line = m_picture->LineNamed(QStringLiteral("Line_dist"));
    line.SetBorderColor(Qt::black);
    line.SetBorderWidth(4);
    line.SetVisible(false);
    m_distanceButton = new QToolButton(this);
    m_distanceButton->setObjectName(QStringLiteral("C_distance"));
    m_distanceButton->setIcon(amodel::SideIcon(QStringLiteral("C_distance")));
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("C_cncl"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton* b : { m_distanceButton, m_cancel })
        b->setIconSize(QSize(24, 24));

    // clicked comes from the user only, so a setChecked in the code does not redraw. The slider's
    // valueChanged below does come from code too, which is why Form_Load blocks it.
    connect(m_showPw, &QCheckBox::clicked, this, &F_aCross::DrawProfile);
    connect(m_showOw, &QCheckBox::clicked, this, &F_aCross::DrawProfile);
    connect(m_projection, &QCheckBox::clicked, this, &F_aCross::Ch_Projection_Click);
    for (QRadioButton* op : m_op)
        connect(op, &QRadioButton::clicked, this, &F_aCross::DrawProfile);
    connect(m_slider, &QSlider::valueChanged, this, &F_aCross::Slider_Scroll);
    connect(m_picture, &platform::PictureBox::MouseMove, this,
        [this](int b, int s, double x, double z) { P_cross_MouseMove(b, s, x, z); });
    connect(m_picture, &platform::PictureBox::MouseDown, this,
        [this](int b, int s, double x, double z) { P_cross_MouseDown(b, s, x, z); });
    connect(m_distanceButton, &QToolButton::clicked, this, &F_aCross::C_distance_Click);
    connect(m_cancel, &QToolButton::clicked, this, &F_aCross::C_cncl_Click);
    // Escape typed into this window only: a shortcut of the window would also take the Escape of
    // the distance window it owns, and close both.
    SetDefaultButtons(this, nullptr, m_cancel);
}

void F_aCross::Form_Load()
{
    CenterOnScreen(this);
    if (m_map)
        if (F_Amgrid* grid = m_map->GridRunWindow()) {
            const auto* list = grid->findChild<QListWidget*>(QStringLiteral("Lst_time"));
            // Without the blocker, setting the slider would run Slider_Scroll and draw the section
            // before its layers are loaded.
            const QSignalBlocker block(m_slider);
            // A list of 12 times gives positions 0 to 11; an empty or missing list gives the
            // single position 0. A selection below 0 also starts the slider at 0.
            m_slider->setMaximum(std::max(list ? list->count() - 1 : 0, 0));
            m_slider->setValue(std::max(grid->SelectedLayer(), 0));
        }
    // Called by hand because the blocked slider did not announce its new value.
    ShowTime();
    LoadSectionLayers();
    // The measuring line starts across the middle of the section.
    const float d = ChainLength(), t = m_layers.thickness;
    // The line takes the middle half of the length at half the thickness, so it needs the layers
    // loaded just before. With a length of 400 and a thickness of 20 it runs from (100, 10) to
    // (300, 10).
    m_distLine = { d / 4, t / 2, 3 * d / 4, t / 2 };
    m_picture->LineNamed(QStringLiteral("Line_dist"))
        .SetEnds(m_distLine.X1, m_distLine.Y1, m_distLine.X2, m_distLine.Y2);
    resize(width(), width() / 2);
}

// Rereads the interface language and the grid window's time unit, both of which can change while
// another window is active. changeEvent calls it whenever this window becomes active.
void F_aCross::Form_Activate()
{
    const bool en = English();
    setWindowTitle(en ? QStringLiteral("Profile") : QStringLiteral("Разрез"));
    // Stays the unit when the grid window, its unit box or a text in that box is missing.
    QString unit = QStringLiteral("day");
    if (m_map)
        if (F_Amgrid* grid = m_map->GridRunWindow())
            if (const auto* dim = grid->findChild<QComboBox*>(QStringLiteral("Cmb_timedim")))
                if (!dim->currentText().isEmpty())
                    unit = dim->currentText().toLower();
    m_timeLabel->setText((en ? QStringLiteral("Time") : QStringLiteral("Время"))
        + QStringLiteral(" (") + unit + QStringLiteral(")"));
    m_showPw->setText(en ? QStringLiteral("Pumping wells") : QStringLiteral("Опытные скважины"));
    m_showOw->setText(
        en ? QStringLiteral("Observation wells") : QStringLiteral("Наблюдательные скважины"));
    m_projection->setText(en ? QStringLiteral("Projection") : QStringLiteral("Проекция"));
    m_distanceButton->setToolTip(
        en ? QStringLiteral("Measures distance") : QStringLiteral("Измерить расстояние"));
    m_cancel->setToolTip(en ? QStringLiteral("Close") : QStringLiteral("Закрыть окно"));
}

void F_aCross::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void F_aCross::LoadSectionLayers()
{
    if (!m_map)
        return;
    const std::string folder = m_map->Links().ModelFolder;
    try {
        const std::string path = platform::ResolveFile(folder, "layer.am");
        m_layers = amodel::ReadProfileLayers(text::ReadTextFile(path), "layer.am");
    } catch (const text::FileError&) {
        // Without a readable "layer.am" the section shows the model's thickness and static level
        // and no layers.
        m_layers = {};
        m_layers.thickness = static_cast<float>(m_map->Model().ModelThickness);
        m_layers.initialHead = m_map->Model().InitialHead;
    }
}

void F_aCross::ShowTime()
{
    const Session& s = platform::AppSession();
    const int t = m_slider->value();
    // A slider position outside the session's time array shows time 0 and does not index past its
    // end.
    const float days = t >= 0 && t <= s.Test.Times.Upper() ? s.Test.Times(t) : 0.0F;
    // The stored time is multiplied by the unit's factor for display: with a factor of 24, 0.5 is
    // shown as 12. eventFilter divides by the same factor to get back, so the two must stay in
    // step.
    const auto factor = static_cast<float>(TimeUnitFactor(s.TimeUnitIndex));
    m_time->setText(Q(text::GeneralNumberText(days * factor)));
}

void F_aCross::Slider_Scroll()
{
    DrawProfile();
    ShowTime();
}

void F_aCross::Ch_Projection_Click()
{
    // The axis matters only while projection is on; LocateWellOnProfile ignores the two buttons
    // otherwise.
    SetEnabledAll(m_projection->isChecked(), std::initializer_list<QWidget*> { m_op[0], m_op[1] });
    DrawProfile();
}

float F_aCross::ChainLength() const
{
    // The distance of the last row counts as the length. The result must stay above zero, because
    // it is the width of the picture's scale.
    const float d = m_distance.empty() ? 0.0F : m_distance.back();
    // A chain of one place still gets a picture one metre wide.
    return d > 0 ? d : 1.0F;
}

void F_aCross::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 360 twips are the 12 pixel margins on both sides, so a window 741 wide gets a picture 717
    // wide.
    const int w = std::max(width() - Px(360), 100);
    int h = 100;
    if (height() > Px(2000))
        h = std::max(height() - PictureTop - Px(540), 40);
    // The height leaves out the 64 pixels of controls above and 36 below. At the minimum window
    // height of 200 that makes 200 - 64 - 36 = 100. The coordinate line set further down lies in
    // the lower strip.
    m_picture->setGeometry(Px(180), PictureTop, w, h);
    m_slider->setGeometry(Px(180) + 190, 32, w - 190, 24);
    m_cancel->setGeometry(Px(180) + w - 32, 2, 32, 28);
    m_distanceButton->setGeometry(Px(180) + w - 32 - Px(120) - 32, 2, 32, 28);
    m_coord->setGeometry(Px(180), PictureTop + h + 4, w, 20);
    DrawProfile();
}

// Painting goes from back to front: layer fills, boundaries, base, static level, computed level,
// wells. A fill drawn later would cover the lines.
void F_aCross::DrawProfile()
{
    platform::PictureBox* p = m_picture;
    p->ResetScale();
    p->Cls();
    // DrawWellLine fills this list again during the redraw, so it matches what is on the picture.
    m_drawn.clear();
    const float t = m_layers.thickness, ho = m_layers.initialHead;
    const float d = ChainLength();
    const amodel::ProfileRange range = amodel::ProfileDepthRange(t, ho);
    p->SetScaleCorners(0, range.top, d, range.bottom);

    p->SetDrawStyle(platform::DrawStyle::Solid);
    p->SetDrawWidth(1);
    float sum = 0;
    for (const amodel::ProfileLayer& layer : m_layers.layers) {
        // sum is the depth of the current layer's bottom, so layers 4 and 6 thick fill 0 to 4 and
        // 4 to 10.
        sum += layer.thickness;
        p->FilledBox(0, sum - layer.thickness, d, sum, platform::ColorFromValue(layer.colour));
    }
    p->SetDrawWidth(2);
    for (float z : amodel::ProfileBoundaries(m_layers))
        p->Line(0, z, d, z, Qt::black);
    p->SetDrawWidth(4);
    p->Line(0, t, d, t, Qt::black);
    p->SetDrawWidth(1);
    p->SetDrawStyle(platform::DrawStyle::Dot);
    // Head is measured up from the base and the picture's vertical axis down from the top, hence t
    // - ho: a thickness of 20 and a head of 15 put the line at depth 5. A head of 25 gives -5,
    // above the top.
    p->Line(0, t - ho, d, t - ho, QColor(0, 0, 255));
    p->SetDrawStyle(platform::DrawStyle::Solid);
    DrawComputedLevel();
    DrawProfileWells();
    p->SetDrawWidth(1);
    p->update();
}

std::optional<float> F_aCross::ProfileLevelDepth(int r) const
{
    if (!m_map || r < 1 || r > static_cast<int>(m_chain.size()) || !m_map->GridFile().IsOpen())
        return std::nullopt;
    F_Amgrid* grid = m_map->GridRunWindow();
    if (!grid)
        return std::nullopt;
    // Chain rows count from 1, the vector from 0; the check above keeps r within 1 to n.
    const amodel::ProfileBlock& b = m_chain[static_cast<size_t>(r - 1)];
    // The record depends on the grid's size, the time layer and the block, so moving the slider
    // alone changes which value is read.
    const int64_t rec
        = amodel::GridRecordIndex(grid->GridNx(), grid->GridNy(), m_slider->value(), b.ix, b.iy);
    try {
        // The value is read from the file on each call and not kept. A read that fails gives no
        // depth for this row, and the other rows are still tried.
        const float v = m_map->GridFile().Read(rec).Value;
        return amodel::ProfileLevelDepth(m_layers.thickness, m_layers.initialHead, v);
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

void F_aCross::DrawComputedLevel()
{
    if (m_chain.empty())
        return;
    // The first row decides for the whole curve: without a value there, nothing is drawn, even if
    // later rows have one. It also gives the starting point for LineTo.
    const auto first = ProfileLevelDepth(1);
    if (!first)
        return; // no results to draw the level from
    platform::PictureBox* p = m_picture;
    p->SetDrawWidth(2);
    p->SetCurrentX(m_distance.front());
    p->SetCurrentY(*first);
    for (int r = 1; r <= static_cast<int>(m_chain.size()); ++r)
        if (const auto z = ProfileLevelDepth(r))
            p->LineTo(m_distance[static_cast<size_t>(r - 1)], *z, QColor(0, 0, 255));
}

amodel::ProfileWellPlace F_aCross::LocateWellOnProfile(float x, float y) const
{
    F_Amgrid* grid = m_map ? m_map->GridRunWindow() : nullptr;
    if (!grid)
        return {};
    // Projection switched off wins over the axis buttons; with it on, the second button means Y
    // and otherwise X is taken.
    const amodel::ProfileProjection projection = !m_projection->isChecked()
        ? amodel::ProfileProjection::None
        : m_op[1]->isChecked() ? amodel::ProfileProjection::Y
                               : amodel::ProfileProjection::X;
    return amodel::LocateWellOnProfile(m_chain, grid->BlockDx(), grid->BlockDy(), x, y, projection);
}

void F_aCross::DrawProfileWells()
{
    if (!m_map)
        return;
    double x0 = 0, y0 = 0;
    // The well files and the section have different origins. LocateWellOnProfile expects
    // coordinates from the model origin, so with an origin x of 1000 a well at 1250 is passed as
    // 250.
    m_map->X0_Y0(x0, y0);
    const std::string folder = m_map->Links().ModelFolder;
    const auto draw = [&](const char* name, int skipped, int kind) {
        const std::string path = platform::ResolveFile(folder, name);
        // A model without this file simply has no wells of that kind to draw.
        if (!platform::FileExists(path))
            return;
        std::vector<amodel::ProfileWellPoint> wells;
        try {
            wells = amodel::ReadProfileWells(text::ReadTextFile(path), name, skipped);
        } catch (const text::FileError&) {
            return; // an unreadable well file draws no wells of its kind
        }
        for (const amodel::ProfileWellPoint& w : wells) {
            const amodel::ProfileWellPlace place
                = LocateWellOnProfile(w.x - static_cast<float>(x0), w.y - static_cast<float>(y0));
            // Chain rows count from 1; row 0 means the well has no place on this section.
            if (place.row > 0)
                DrawWellLine(place, kind);
        }
    };
    // Pumping wells come first, so an observation well at the same place is drawn over them with
    // its thinner line.
    if (m_showPw->isChecked())
        draw("well.am", 2, 1);
    if (m_showOw->isChecked())
        draw("obswell.am", 1, 0);
}

void F_aCross::DrawWellLine(const amodel::ProfileWellPlace& place, int kind)
{
    m_drawn.push_back({ place, kind });
    platform::PictureBox* p = m_picture;
    p->SetDrawWidth(kind == 1 ? 5 : 3);
    // Grey marks a well moved onto the section by projection, black one that lies on the chain.
    const QColor colour = place.projected ? QColor(175, 175, 175) : QColor(Qt::black);
    // The offset is taken off the row's distance: a row at 120 with an offset of 3 puts the well
    // at 117.
    const float x = m_distance[static_cast<size_t>(place.row - 1)] - place.offset;
    const float t = m_layers.thickness;
    // The well's height is the picture's horizontal extent; what stands above the top is
    // clipped.
    p->Line(x, t - static_cast<float>(p->ScaleWidth()), x, t, colour);
}

void F_aCross::P_cross_MouseMove(int buttons, int shift, double x, double z)
{
    const float t = m_layers.thickness, ho = m_layers.initialHead;
    const auto zf = static_cast<float>(z);
    // z is depth, h the height above the base and s the drop below the static level. With a
    // thickness of 20, a static head of 15 and z = 8, h is 12 and s is 15 - 20 + 8 = 3.
    m_coord->setText(QStringLiteral("X = ") + Printed(x) + QStringLiteral(",  Z = ") + Printed(zf)
        + QStringLiteral(",  h = ") + Printed(t - zf) + QStringLiteral(",  s = ")
        + Printed(ho - t + zf));
    // Dragging needs exactly one of the two buttons. With none held only the text changes, and
    // with both held it is unclear which end is meant.
    const bool one = buttons == amodel::LeftButton || buttons == amodel::RightButton;
    if (one && m_picture->LineNamed(QStringLiteral("Line_dist")).Visible())
        DefDistance(static_cast<float>(x), zf, buttons, shift);
}

void F_aCross::P_cross_MouseDown(int button, int shift, double x, double z)
{
    if (m_picture->LineNamed(QStringLiteral("Line_dist")).Visible())
        DefDistance(static_cast<float>(x), static_cast<float>(z), button, shift);
}

void F_aCross::DefDistance(float x, float z, int button, int shift)
{
    // Changes m_distLine in place according to button and shift; the drawn line and the distance
    // window are then brought up to date from it.
    amodel::DefDistanceEnds(m_distLine, x, z, button, shift);
    m_picture->LineNamed(QStringLiteral("Line_dist"))
        .SetEnds(m_distLine.X1, m_distLine.Y1, m_distLine.X2, m_distLine.Y2);
    m_picture->update();
    // Null while no distance window exists, as that window deletes itself on closing.
    if (!m_dist)
        return;
    const bool first = button == amodel::LeftButton;
    // Left fills boxes 1 and 3, the first point's; another button fills 2 and 4, the second
    // point's. The new texts make the distance window work out the length itself.
    m_dist->T_xy(first ? 1 : 2)
        ->setText(Q(amodel::ShownNumber(first ? m_distLine.X1 : m_distLine.X2)));
    m_dist->T_xy(first ? 3 : 4)
        ->setText(Q(amodel::ShownNumber(first ? m_distLine.Y1 : m_distLine.Y2)));
}

void F_aCross::C_distance_Click()
{
    // An open distance window is used again; after it has closed, the QPointer is null and a new
    // one is made and connected.
    if (!m_dist) {
        m_dist = new F_Adist(this);
        // Hiding the line also ends measuring, since the mouse handlers look at its visibility.
        connect(m_dist, &F_Adist::Unloaded, this, [this] {
            m_picture->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
            m_picture->update();
        });
    }
    m_dist->show();
    m_dist->SetVerticalCaption(QStringLiteral("Z"));
    // A copy, because DefDistance writes to m_distLine and the second end is still needed after
    // the first call.
    const amodel::DistanceLine line = m_distLine;
    // Both ends go through the mouse's own path, left button for the first and right for the
    // second, which fills the four boxes. The moves carry no button, so they only set the
    // coordinate text.
    P_cross_MouseMove(0, 0, line.X1, line.Y1);
    DefDistance(line.X1, line.Y1, amodel::LeftButton, 0);
    P_cross_MouseMove(0, 0, line.X2, line.Y2);
    DefDistance(line.X2, line.Y2, amodel::RightButton, 0);
    m_picture->LineNamed(QStringLiteral("Line_dist")).SetVisible(true);
    m_picture->update();
    m_picture->setFocus();
}

void F_aCross::C_cncl_Click() { close(); }

void F_aCross::closeEvent(QCloseEvent* event)
{
    // Closed first, while this window and its picture still exist for the Unloaded handler.
    if (m_dist)
        m_dist->close();
    if (m_plot)
        m_plot->show();
    QWidget::closeEvent(event);
}

bool F_aCross::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::Leave)
        m_coord->clear(); // the mouse left the picture
    if (watched == m_time && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
            const Session& s = platform::AppSession();
            const double factor = TimeUnitFactor(s.TimeUnitIndex);
            // The box shows the time in the chosen unit; dividing by the factor turns it back, for
            // example 12 with a factor of 24 into 0.5.
            TimeUnitsPopup(quick::BoxValue(m_time->text().toStdString()) / factor);
            // The click ends here, so the box itself does not handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
