// The areal model window: its picture box, opening, controls, drawing of the plane, the public
// operations its dialogs call, the side panel's view buttons and the routing of its events.
#include "f_amodel.h"

#include "app/arealmodel/amodelart.h"
#include "app/arealmodel/amodelform.h"
#include "app/arealmodel/amodelscheme.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_aplot.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/desktophints.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace quelmora {

using amodel::ArealModel;
using amodel::PressAction;
using amodelform::Q;
using amodelform::Val;

namespace {

// Layout sizes are kept in twips (1/1440 inch), fifteen to a pixel on a 96-dpi screen.
constexpr double Twip = 15.0;
// The panel is 198 px wide: four icon columns of 48 px take 192 and leave 6 px spare.
constexpr double FrameWidthTwips = 2970.0;
// Marker sizes are screen sizes, turned into model units at each drawing, so a well looks equally
// large at any zoom. 200 twips make about 13.3 px, and the same width is used for the well's
// casing in the section.
constexpr double WellMarkerTwips = 200.0;
constexpr double ObsMarkerTwips = 120.0;

// Rounds to the nearest pixel: 720 twips give 48, 2970 give 198, and 200 (13.33) give 13. Sums of
// rounded parts can differ by a pixel from the rounded sum.
int Px(double twips) { return static_cast<int>(std::lround(twips / Twip)); }

// The side of an icon button, twips: the pitch of the button grid, across and down.
constexpr int IconCell = 720;

// The side panel, pixels: its first row below the panel's title band, and the gap between its
// rows. The panel and the window's status bar fit the document area of a 1366 x 768 screen under
// a window manager with a desktop panel (about 630 px for the window with its title bar), so its
// rows lie close together.
constexpr int PanelTop = 16;
// Added after each group in BuildControls, so a change here shifts all rows below the icons and
// the panel's height, from which Form_Load works out the opening height.
constexpr int PanelGap = 4;

// Takes a colour number with red in its lowest byte and blue in its third, the reverse of the
// usual RRGGBB reading: 0x808040 gives red 0x40, green 0x80, blue 0x80.
QColor FromLong(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString Indexed(const char* name, int i)
{
    // Gives names such as "Sh_well(3)". The drawing and the unloading of markers find the same
    // shape through this text, so its form must stay the same in both.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// The plane's handlers take Esc, Insert, F1, the arrows and the letters; any other key sends no
// code.
int PlaneKeyCode(const QKeyEvent& event)
{
    namespace keycode = platform::keycode;
    const int code = platform::KeyCode(event);
    // The arrows and letters are tested as ranges, which relies on their codes lying next to one
    // another, from Left to Down and from A to Z.
    const bool handled = code == amodel::KeyEscape || code == amodel::KeyInsert
        || code == amodel::KeyF1 || (code >= keycode::Left && code <= keycode::Down)
        || (code >= keycode::LetterA && code <= keycode::LetterZ);
    // PlaneBox::keyPressEvent tests the result against 0, so None has to stay zero.
    return handled ? code : keycode::None;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The plane's picture box

PlaneBox::PlaneBox(QWidget* parent)
    : PictureBox(parent)
{
    // Keys reach this box only while it has the focus; with this policy a click or the Tab key
    // gives it.
    setFocusPolicy(Qt::StrongFocus);
    // Moves are reported with no button held too, which the handler connected to MouseMove needs
    // in order to follow the pointer.
    setMouseTracking(true);
}

// One key press can send two signals: KeyDown with a key code, then KeyPress with the typed
// character. The letter "a" sends both, Esc sends KeyDown alone because its character lies below
// 32.
void PlaneBox::keyPressEvent(QKeyEvent* event)
{
    const int code = PlaneKeyCode(*event);
    if (code != 0)
        emit KeyDown(code, platform::ShiftState(event->modifiers()));
    const QString text = event->text();
    // Only a single printable ASCII character, 32 to 126, goes out as KeyPress; a Cyrillic letter
    // or a control character does not.
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() < 127)
        emit KeyPress(text.at(0).unicode());
    // Accepted even when no signal went out, so the key does not travel on to the parent window.
    // Otherwise Esc would run the plane's handler a second time through F_amodel::keyPressEvent.
    event->accept();
}

// The base class is not called here, so the second press of the pair arrives as DoubleClick and
// not as another MouseDown.
void PlaneBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press that starts a double click has already been handled as an ordinary press.
    emit DoubleClick();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Opening

F_amodel* F_amodel::Open(ArealModelLinks links, QWidget* parent)
{
    // The model is read completely before any window exists, so a file that can't be read leaves
    // no half-built window behind.
    ArealModel model;
    try {
        model = amodel::LoadModel(links.ModelFolder, links.AppFolder, links.ResourceFolder);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        // A null result means that the user has already seen the message; the caller needs only to
        // stop.
        return nullptr;
    }
    // Comes before the window is built, since Form_Load, run by the constructor, reads the scheme
    // from the application session.
    amodel::ApplyModelToSession(model, platform::AppSession());
    // The window deletes itself when closed, so a caller that keeps this pointer must hold it in a
    // way that notices the deletion, such as QPointer. The links are moved only here, after
    // LoadModel has used their folders.
    return new F_amodel(std::move(links), std::move(model), parent);
}

F_amodel::F_amodel(ArealModelLinks links, ArealModel model, QWidget* parent)
    : QWidget(parent)
    , m_links(std::move(links))
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("F_amodel"));
    // Closing destroys the object, so closeEvent is the last place where work that needs the whole
    // window can be done.
    setAttribute(Qt::WA_DeleteOnClose);
    // The default distance line: a short segment across the middle of the model.
    m_distLine = { static_cast<float>(m_model.ModelLength * 0.25),
        static_cast<float>(m_model.ModelWidth * 0.5), static_cast<float>(m_model.ModelLength * 0.5),
        static_cast<float>(m_model.ModelWidth * 0.5) };
    // Has to come before Form_Load, which looks the controls up by name and lays them out.
    BuildControls();
    Form_Load();
}

// Repeats part of closeEvent because the window can also be destroyed without being closed, for
// instance together with its parent.
F_amodel::~F_amodel()
{
    // The other windows hold on to this one, so they are ended here, while the model and the
    // controls still exist.
    CloseContourDialog();
    if (m_dist)
        m_dist->deleteLater();
    // The grid-run window outlives no model: its run stops and it goes with it.
    if (m_gridRun) {
        // StopRun waits for the worker thread, so no run is still going when the model's members
        // are destroyed after this body. deleteLater then removes the window itself once the event
        // loop runs again.
        m_gridRun->StopRun();
        m_gridRun->deleteLater();
    }
}

// Here col and row are offsets in twips, not indices: 2160 and 1440 put the button at x = 144 and
// y = 96 + 16 = 112 px. The name serves as object name and also picks the picture.
QAbstractButton* F_amodel::IconButton(const QString& name, int col, int row, bool checkable)
{
    auto* b = new QToolButton(m_frame);
    b->setObjectName(name);
    b->setIcon(amodel::SideIcon(name));
    b->setIconSize(QSize(36, 36));
    b->setCheckable(checkable);
    // One cell of the 720-twip grid each: the designed 735 let neighbours overlap by a pixel.
    b->setGeometry(Px(col), Px(row) + PanelTop, Px(IconCell), Px(IconCell));
    return b;
}

// Creates the controls and connects them, with captions left to Form_Activate. Much of the class
// finds controls through findChild with the object names set here, so each name must be unique
// within the window and be changed everywhere at once.
void F_amodel::BuildControls()
{
    // Plane and section share this parent, so Form_Resize can place both in coordinates that start
    // at the left edge of the drawing area.
    m_base = new QWidget(this);
    m_base->setObjectName(QStringLiteral("P_base"));
    m_plane = new PlaneBox(m_base);
    m_plane->setObjectName(QStringLiteral("P_plane"));
    m_cross = new platform::PictureBox(m_base);
    m_cross->setObjectName(QStringLiteral("P_cross"));
    m_cross->SetBackColor(FromLong(0xE0E0E0));

    // Shapes and lines of the plane; all but the centre and the section line hidden until used.
    auto& centre = m_plane->ShapeNamed(QStringLiteral("Sh_center"));
    centre.SetKind(platform::ShapeControl::Kind::Circle);
    centre.SetBorderColor(QColor(0, 255, 0));
    centre.SetFillColor(Qt::black);
    auto& sel = m_plane->ShapeNamed(QStringLiteral("Sh_sel"));
    sel.SetBorderStyle(platform::DrawStyle::Dot);
    sel.SetVisible(false);
    auto& circle = m_plane->ShapeNamed(QStringLiteral("Sh_circle"));
    circle.SetKind(platform::ShapeControl::Kind::Oval);
    circle.SetBorderStyle(platform::DrawStyle::Dot);
    circle.SetVisible(false);
    auto& crossLine = m_plane->LineNamed(QStringLiteral("Line_cross"));
    crossLine.SetBorderColor(Qt::blue);
    auto& dist = m_plane->LineNamed(QStringLiteral("Line_dist"));
    dist.SetBorderWidth(4);
    dist.SetVisible(false);
    for (const char* name : { "Line_v", "Line_h" })
        m_plane->LineNamed(QLatin1String(name)).SetVisible(false);
    m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
    // Boundary lines, scale bar and pit: hidden until a model, a file or a dialog places them.
    for (int k = 0; k < 3; ++k)
        m_plane->LineNamed(Indexed("Line_Bound", k)).SetVisible(false);
    // The scale bar consists of two halves, the first black and the second white; Form_Resize
    // places them again when a bar length is known.
    for (int k = 0; k < 2; ++k) {
        auto& half = m_plane->ShapeNamed(Indexed("Sh_Scale", k));
        half.SetFillColor(k == 0 ? Qt::black : Qt::white);
        half.SetVisible(false);
    }
    for (const char* name : { "Sh_pit", "Sh_PitCenter", "Sh_PointMove" })
        m_plane->ShapeNamed(QLatin1String(name)).SetVisible(false);
    for (int k = 0; k < 3; ++k)
        m_cross->LineNamed(Indexed("Line_PitD", k)).SetVisible(false);
    m_cross->ShapeNamed(QStringLiteral("Sh_pitD")).SetVisible(false);

    // The panel is not in a layout: its children have fixed pixel places, and top runs down it as
    // the rows are added.
    m_frame = new QGroupBox(QStringLiteral(" "), this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    const int panelWidth = Px(FrameWidthTwips);
    IconButton(QStringLiteral("C_lay"), 0, 0, false);
    IconButton(QStringLiteral("C_well"), 720, 0, false);
    IconButton(QStringLiteral("C_Aparam"), 1440, 0, false);
    IconButton(QStringLiteral("C_PictLoad"), 2160, 0, false);
    m_zoomIcon = IconButton(QStringLiteral("Ch_zoomIcon"), 0, 720, true);
    IconButton(QStringLiteral("C_zoom0"), 720, 720, false);
    m_xToY = IconButton(QStringLiteral("Ch_XtoY"), 1440, 720, true);
    // Proportional scaling is on from the start, so the first Form_Resize already keeps the
    // model's shape.
    m_xToY->setChecked(true);
    IconButton(QStringLiteral("C_distance"), 2160, 720, false);
    m_val = IconButton(QStringLiteral("Ch_val"), 0, 1440, true);
    // These three wait for a mode that gives them something to show; Ch_val_Click switches them.
    for (auto [name, col] :
        { std::pair { "C_graph", 720 }, { "C_defs", 1440 }, { "C_defH", 2160 } })
        IconButton(QLatin1String(name), col, 1440, false)->setEnabled(false);
    // The rows below the icons, each PanelGap below the one before.
    int top = PanelTop + Px(3 * IconCell) + PanelGap;

    auto* grid = new QGroupBox(m_frame);
    grid->setObjectName(QStringLiteral("Fr_grid"));
    // With the icons above ending at 16 + 144 px and a gap of 4, this frame starts at 164 px. It
    // is 148 px high, which puts the coordinates frame at 316.
    grid->setGeometry(0, top, panelWidth, Px(3 * IconCell) + 4);
    top += grid->height() + PanelGap;
    const char* gridNames[3][4] = { { "C_post", "C_MinMax(1)", "C_MinMax(0)", "Ch_grid" },
        { "C_class", "C_trace", "C_animat", "C_3D" },
        { "C_isoline", "C_picture", "C_datfile", "C_postClose" } };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            auto* b = new QToolButton(grid);
            const QString name = QLatin1String(gridNames[row][col]);
            b->setObjectName(name);
            b->setIcon(amodel::SideIcon(name));
            b->setIconSize(QSize(36, 36));
            b->setGeometry(Px(col * 720), Px(row * 720) + 2, Px(IconCell), Px(IconCell));
            // The whole block starts disabled. Form_Load then turns on those of its buttons that
            // have work to do without grid results.
            b->setEnabled(false);
        }

    auto* coord = new QGroupBox(m_frame);
    coord->setObjectName(QStringLiteral("Fr_coord"));
    coord->setGeometry(0, top, panelWidth, 66);
    top += coord->height() + PanelGap;
    const char* boxNames[] = { "T_x", "T_y", "T_r" };
    const char* labels[] = { "X:", "Y:", "R:" };
    QLineEdit* boxes[3];
    // X and Y side by side, R below X: each box holds a whole coordinate or distance of seven
    // digits with its sign and point.
    const int boxWidth = (Px(FrameWidthTwips) - 8) / 2 - 18;
    for (int i = 0; i < 3; ++i) {
        // This top is measured inside the coordinates frame and hides the panel's running top,
        // which must not move here. The boxes are 77 px wide, so X starts at 4, Y at 99, and R at
        // 4 again but 24 px lower.
        const int left = 4 + (i % 2) * (boxWidth + 18), top = 16 + (i / 2) * 24;
        auto* label = new QLabel(QLatin1String(labels[i]), coord);
        label->setGeometry(left, top, 16, 20);
        boxes[i] = new QLineEdit(coord);
        boxes[i]->setObjectName(QLatin1String(boxNames[i]));
        boxes[i]->setGeometry(left + 16, top, boxWidth, 20);
        // Shown but not editable until value mode, where Ch_val_Click unlocks the three boxes.
        boxes[i]->setReadOnly(true);
    }
    m_tx = boxes[0];
    m_ty = boxes[1];
    m_tr = boxes[2];
    // Disabling a group box disables its children with it, so the boxes need no switch of their
    // own at this point.
    coord->setEnabled(false);

    auto* lay = new QComboBox(m_frame);
    lay->setObjectName(QStringLiteral("Cmb_lay"));
    // Placeholder entries: Form_Activate replaces them with the layer names of the current scheme
    // and language.
    lay->addItems({ QStringLiteral("Aquifer #1"), QStringLiteral("Aquifer #2") });
    lay->setGeometry(0, top + 3, Px(1300), 22);
    lay->setEnabled(false);
    auto* block = new QGroupBox(m_frame);
    block->setObjectName(QStringLiteral("Fr_block"));
    block->setGeometry(Px(1400), top, Px(1570), Px(540));
    top += block->height() + PanelGap;
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(QStringLiteral("50"), block);
        box->setObjectName(i == 0 ? QStringLiteral("T_nx") : QStringLiteral("T_ny"));
        box->setGeometry(4 + i * 50, 14, 44, 20);
    }
    block->setEnabled(false);

    auto* value = new QGroupBox(m_frame);
    value->setObjectName(QStringLiteral("Fr_value"));
    value->setGeometry(0, top, panelWidth, 72);
    top += value->height() + PanelGap;
    m_valueName = new QLabel(value);
    m_valueName->setObjectName(QStringLiteral("L_name"));
    m_valueName->setGeometry(4, 16, 88, 20);
    m_value = new QLineEdit(value);
    m_value->setObjectName(QStringLiteral("T_value"));
    m_value->setGeometry(94, 16, Px(FrameWidthTwips) - 98, 22);
    auto* timeLabel = new QLabel(value);
    timeLabel->setObjectName(QStringLiteral("L_time"));
    timeLabel->setGeometry(4, 44, 88, 20);
    m_time = new QLineEdit(value);
    m_time->setObjectName(QStringLiteral("T_time"));
    m_time->setGeometry(94, 44, Px(FrameWidthTwips) - 98, 22);
    value->setEnabled(false);

    // "WHPA", "Pit..." and "Exit" share the last row.
    auto* zone = new QToolButton(m_frame);
    zone->setObjectName(QStringLiteral("C_openSanZona"));
    zone->setGeometry(0, top, 60, 28);
    zone->setEnabled(false);
    auto* pit = new QCheckBox(m_frame);
    pit->setObjectName(QStringLiteral("Ch_drena"));
    pit->setGeometry(64, top, 70, 28);
    pit->setEnabled(false);
    auto* exitButton = new QToolButton(m_frame);
    exitButton->setObjectName(QStringLiteral("C_exit"));
    // Takes what is left of the row after the zone button and the pit box, 198 - 138 = 60 px.
    exitButton->setGeometry(138, top, panelWidth - 138, 28);
    // The height follows from the rows: the last one starts at 502 px, so the panel is 502 + 28 +
    // 4 = 534 px high. Adding a row changes the opening size of the window too.
    m_frame->resize(panelWidth, top + 28 + PanelGap);

    // Holds the direction of the section even while hidden: checked means along Y. Layout, scales
    // and well drawing all read it from here, with no separate flag kept.
    m_crossDir = new QCheckBox(m_frame);
    m_crossDir->setObjectName(QStringLiteral("Ch_cross"));
    m_crossDir->setVisible(false);
    m_crossDir->setText(QStringLiteral("X -- X"));
    // clicked is sent for the user's clicks and not for setChecked, so code that changes a check
    // box must call its handler itself. The same holds for the zoom, value and proportion buttons.
    connect(m_crossDir, &QAbstractButton::clicked, this, &F_amodel::Ch_cross_Click);
    auto* crossVisible = new QCheckBox(m_frame);
    crossVisible->setObjectName(QStringLiteral("Ch_LineCrossVisible"));
    // Checked though hidden, because ShowCrossSectionLine draws the section line only while this
    // box is checked.
    crossVisible->setChecked(true);
    crossVisible->setVisible(false);

    m_zonePanel = new QWidget(this);
    m_zonePanel->setObjectName(QStringLiteral("Fr_ZonaSan"));
    m_zonePanel->setVisible(false);
    BuildZonePanel();
    BuildGridControls();

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatBar"));
    m_status->setSizeGripEnabled(false);
    // Eight entries for seven panels: they are numbered from 1, and entry 0 stays null.
    m_panels.assign(8, nullptr);
    for (int i = 1; i <= 7; ++i) {
        auto* label = new QLabel(m_status);
        label->setObjectName(Indexed("StatBar", i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // The seventh panel has no minimum width and takes all remaining space. The long placement
        // prompts go there, while the other six keep at least 80 px.
        label->setMinimumWidth(i == 7 ? 0 : 80);
        m_panels[static_cast<size_t>(i)] = label;
        m_status->addWidget(label, i == 7 ? 1 : 0);
    }

    // The picture box reports positions as double in the plane's own scale; the handlers work in
    // float, as the model's coordinates do.
    connect(
        m_plane, &platform::PictureBox::MouseDown, this, [this](int b, int s, double x, double y) {
            P_Plane_MouseDown(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(
        m_plane, &platform::PictureBox::MouseMove, this, [this](int b, int s, double x, double y) {
            P_Plane_MouseMove(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(
        m_plane, &platform::PictureBox::MouseUp, this, [this](int b, int s, double x, double y) {
            P_Plane_MouseUp(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(m_plane, &PlaneBox::DoubleClick, this, &F_amodel::P_Plane_DblClick);
    connect(m_cross, &platform::PictureBox::MouseDown, this,
        [this](int b, int, double, double) { CrossMouseDown(b); });
    connect(m_cross, &platform::PictureBox::MouseMove, this,
        [this](int, int, double x, double y) { CrossMouseMove(x, y); });
    // Double clicks on the section come through the event filter, which passes them to
    // CrossDblClick.
    m_cross->installEventFilter(this);
    connect(m_plane, &PlaneBox::KeyDown, this, &F_amodel::P_Plane_KeyDown);
    connect(m_plane, &PlaneBox::KeyPress, this, &F_amodel::P_Plane_KeyPress);

    // Returns null for a name that was not created above, and connecting to null makes no
    // connection. After a renaming the button would simply do nothing.
    auto button
        = [this](const char* name) { return findChild<QAbstractButton*>(QLatin1String(name)); };
    connect(button("C_zoom0"), &QAbstractButton::clicked, this, &F_amodel::C_zoom0_Click);
    connect(m_zoomIcon, &QAbstractButton::clicked, this, &F_amodel::Ch_zoomIcon_Click);
    connect(m_xToY, &QAbstractButton::clicked, this, &F_amodel::Ch_XtoY_Click);
    connect(button("C_distance"), &QAbstractButton::clicked, this, &F_amodel::C_distance_Click);
    connect(m_val, &QAbstractButton::clicked, this, &F_amodel::Ch_val_Click);
    connect(button("C_defs"), &QAbstractButton::clicked, this, &F_amodel::C_defs_Click);
    connect(button("C_defH"), &QAbstractButton::clicked, this, &F_amodel::C_defH_Click);
    // editingFinished comes on Enter as well as on loss of focus, so the handler can run twice for
    // one entry and must bear that.
    connect(m_time, &QLineEdit::editingFinished, this, &F_amodel::T_time_LostFocus);
    SelectTextOnFocus(m_time);
    m_time->installEventFilter(this);
    connect(exitButton, &QAbstractButton::clicked, this, &F_amodel::C_exit_Click);
    connect(button("C_lay"), &QAbstractButton::clicked, this, [this] {
        if (m_links.ShowDimensions)
            m_links.ShowDimensions();
    });
    // With grid results L_buffer must keep "Mesh": the layout, the section line and value mode all
    // test for that word, and overwriting it would drop them out of the grid-results state while
    // the wells window opens.
    connect(button("C_well"), &QAbstractButton::clicked, this, [this] {
        if (L_buffer != QLatin1String("Mesh"))
            L_buffer = QStringLiteral("pump");
        T_buff = QStringLiteral("1");
        if (m_links.ShowWells)
            m_links.ShowWells();
    });
    connect(button("C_Aparam"), &QAbstractButton::clicked, this, [this] {
        if (m_links.ShowParams)
            m_links.ShowParams();
    });
    connect(button("C_post"), &QAbstractButton::clicked, this, [this] {
        // Zooming ends before the grid-run window comes up. setChecked sends no clicked signal, so
        // the handler is called by hand to restore the cursor.
        m_zoomIcon->setChecked(false);
        Ch_zoomIcon_Click();
        if (m_links.ShowGridRun)
            m_links.ShowGridRun();
    });
    connect(button("C_isoline"), &QAbstractButton::clicked, this, [this] {
        if (m_links.ShowContours)
            m_links.ShowContours();
    });
    connect(button("C_datfile"), &QAbstractButton::clicked, this, &F_amodel::C_datfile_Click);
    connect(button("C_picture"), &QAbstractButton::clicked, this, &F_amodel::C_picture_Click);
    // "Load picture" is there and does nothing.
    connect(m_tx, &QLineEdit::editingFinished, this, &F_amodel::T_x_LostFocus);
    connect(m_ty, &QLineEdit::editingFinished, this, &F_amodel::T_y_LostFocus);
    connect(m_tr, &QLineEdit::editingFinished, this, &F_amodel::T_r_LostFocus);
    // m_tr0 keeps the radius text from the moment the box got the focus, and typing empties it.
    // textEdited stays silent when code sets the text, so filling the box from the program leaves
    // the kept text alone.
    connect(m_tr, &QLineEdit::textEdited, this, [this] { m_tr0.clear(); });
    for (QLineEdit* b : { m_tr, m_tx, m_ty }) {
        SelectTextOnFocus(b);
        b->installEventFilter(this);
    }
}

// Runs once, from the constructor. The order matters: hooks, then buttons, then size, then the
// first layout, and only after that the files whose contents are placed on the plane.
void F_amodel::Form_Load()
{
    m_model.CurColor = 0x808040;
    // Comes before the tests below, so a hook that it fills in counts when the buttons are
    // enabled.
    FillOwnDialogHooks();
    // The hooks given decide which of the model's windows can be opened from here.
    auto enable = [this](const char* name, bool on) {
        // A name without a button is passed over silently.
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(name)))
            b->setEnabled(on);
    };
    enable("C_lay", static_cast<bool>(m_links.ShowDimensions));
    enable("C_well", static_cast<bool>(m_links.ShowWells));
    enable("C_Aparam", static_cast<bool>(m_links.ShowParams));
    enable("C_post", static_cast<bool>(m_links.ShowGridRun));
    enable("C_isoline", static_cast<bool>(m_links.ShowContours));
    enable("C_datfile", true);
    enable("C_picture", true);
    {
        Session& s = platform::AppSession();
        auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"));
        lay->setCurrentIndex(0);
        lay->setEnabled(amodel::LayerListEnabled(s.Analysis.SchemeKey));
        amodel::OpeningSolverOptions(s.Analysis.SchemeKey, s.Solver);
    }
    // Times are numbered from 1, so the index TimeCount picks the last: with five times the box
    // starts with the fifth. Without times the box stays empty.
    if (m_model.TimeCount > 0)
        m_time->setText(Q(amodel::ShownNumber(m_model.Times(m_model.TimeCount))));
    const QMainWindow* main = platform::MainWindow();
    // Without a main window a width of 1100 px stands in for it, which opens this window 770 px
    // wide.
    const int mainWidth = main ? main->width() : 1100;
    // 0.92 of the side panel's height would cut off its lowest buttons; the window opens tall
    // enough to show the whole panel above the status bar.
    const int panelHeight = Px(120) + m_frame->height() + m_status->sizeHint().height();
    // The height covers the 8 px margin above the panel, the panel itself and the status bar. The
    // size is kept in m_openingSize as well as applied.
    m_openingSize = QSize(static_cast<int>(0.7 * mainWidth),
        std::max(static_cast<int>(0.92 * m_frame->height()), panelHeight));
    resize(m_openingSize);
    T_memoLayer = QStringLiteral("Skip");
    // Must be set before Form_Resize, which does nothing until then. Resize events that arrive
    // earlier would otherwise lay out a window whose model view is not ready.
    m_loaded = true;
    // Called directly because a window not yet shown gets its resize event later, while the reads
    // below need the plane's size and scale now.
    Form_Resize();
    ReadTextFile();
    ReadScaleBar();
    ReadPitFiles();
    // Sets the captions at once, without waiting for the window to be activated.
    Form_Activate();
    ShowCrossSectionLine();
}

// Runs at loading and again at each activation, which is how a language switch made elsewhere
// reaches an open window. Everything in it must therefore be repeatable and keep what the user has
// chosen.
void F_amodel::Form_Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    auto caption = [english](const char* en, const char* ru) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ru);
    };
    auto set = [this](const char* name, const QString& text) {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        SetControlCaption(w, text);
    };
    set("Ch_drena", caption("Pit...", "Карьер..."));
    set("C_exit", caption("Exit", "Выход"));
    set("Fr_coord", caption("Coordinates, m", "Координаты, м"));
    set("Fr_block", caption("Block", "Блок"));
    set("Fr_value", caption("Value", "Значение"));
    set("L_time", caption("Time, day", "Время, сут"));
    set("C_openSanZona", caption("WHPA", "ЗСО"));
    set("L_text(0)", caption("Text", "Текст"));
    // The protection-zone panel.
    set("Fr_flow", caption("Flow and porosity", "Поток и пористость"));
    set("L_Gradient", caption("Gradient, --", "Градиент, --"));
    set("L_Angle", caption("Angle, degree", "Угол, градус"));
    set("L_por", caption("Porosity, --", "Пористость, --"));
    set("Fr_TimeCapture", caption("Time value for capture zones", "Время расчета ЗСО"));
    set("L_ZoneII", caption("Zone II, day", "Пояс II, сут"));
    set("L_TimeCaptZone", caption("Zone III, year", "Пояс III, год"));
    set("L_accuracy", caption("Accuracy of analysis:", "Точность расчета:"));
    set("Fr_PathLine", caption("PathLine", "Перемещение частицы"));
    set("L_TimePath", caption("Time, year", "Время, год"));
    set("L_LengthPath", caption("Length, m", "Длина, м"));
    if (auto* accuracy = findChild<QComboBox*>(QStringLiteral("Cmb_accuracy"))) {
        // Replaced in place, so the chosen accuracy stays chosen.
        const char* items[4][2] = { { "Rough", "Грубый" }, { "Average", "Средний" },
            { "Accurate", "Точный" }, { "Manually", "Вручную" } };
        // Bounded by the entries the list really has, so a shorter list is not written past its
        // end.
        for (int i = 0; i < 4 && i < accuracy->count(); ++i)
            accuracy->setItemText(i, caption(items[i][0], items[i][1]));
    }
    // Each row holds an object name, the English tip and the Russian tip. Both panels are covered,
    // and rows whose control is not found are skipped.
    const char* tips[][3] = { { "C_lay", "Model size", "Размер модели" },
        { "C_well", "Wells and time", "Скважины и время" },
        { "C_Aparam", "Parameters", "Параметры" },
        { "C_PictLoad", "Load picture", "Загрузить подложку" },
        { "Ch_zoomIcon", "Zoom", "Увеличение" }, { "C_zoom0", "Full size", "Полный размер" },
        { "Ch_XtoY", "Proportional XY scaling", "Пропорциональный размер XY" },
        { "C_distance", "Measures distance", "Измерить расстояние" },
        { "Ch_val", "Value", "Значение" }, { "C_graph", "Plot", "График" },
        { "C_defs", "Drawdown", "Понижение" }, { "C_defH", "Head", "Напор" },
        { "C_post", "Run of analytical model on grid", "Рассчитать значения на модельной сетке" },
        { "C_MinMax(0)", "Find minimum // Shift", "Найти минимум // Shift" },
        { "C_MinMax(1)", "Find maximum // Shift", "Найти максимум // Shift" },
        { "Ch_grid", "Hide/show grid line", "Убрать/показать сетку" },
        { "C_class", "Classes", "Классы" }, { "C_trace", "Trace", "Выделение" },
        { "C_animat", "Animation", "Анимация" }, { "C_3D", "3D view", "3D вид" },
        { "C_isoline", "Groundwater potentiometric map", "Построение изолиний" },
        { "C_picture", "Put picture and clipboard", "Новое окно и буфер обмена" },
        { "C_datfile", "Save values/picture", "Сохранить значения / картинку" },
        { "C_postClose", "Close mesh", "Закрыть сетку" }, { "C_color", "Color", "Выбор цвета" },
        { "C_picker", "Color picker", "Взять цвет" },
        { "Ch_cross", "Change cross-section", "Поменять разрез" },
        // The protection-zone panel.
        { "C_SanZona", "Draw zones", "Нарисовать зоны" },
        { "C_Hparam", "Hydraulic parameters", "Фильтрационные параметры" },
        { "Ch_PathLine", "Particles", "Частица" }, { "C_OptionSan", "Options", "Опции" },
        { "Ch_zoomIconS", "Zoom", "Увеличение" }, { "C_zoom0S", "Full size", "Полный размер" },
        { "C_redraw", "Clear", "Очистить" },
        { "C_distanceS", "Measures distance", "Измерить расстояние" },
        { "C_Hisoline", "Isoline of head", "Постоение изолиний напора" },
        { "C_pictureSanzona", "Put picture and clipboard", "Новое окно и буфер обмена" },
        { "C_saveZona", "Save values / picture", "Сохранить значения / картинку" },
        { "C_closeSanZona", "Close", "Закрыть" } };
    for (const auto& t : tips)
        if (auto* w = findChild<QWidget*>(QLatin1String(t[0])))
            w->setToolTip(caption(t[1], t[2]));
    if (auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"))) {
        // Remembered because clear() drops the selection. Afterwards -1 becomes 0, and an index
        // beyond the new list falls to its last entry: 1 becomes 0 when the scheme has a single
        // layer.
        const int index = lay->currentIndex();
        lay->clear();
        const Session& s = platform::AppSession();
        for (const std::string& item :
            amodel::LayerListItems(s.Analysis.SchemeKey, s.Analysis.SchemeVariant, english))
            lay->addItem(Q(item));
        lay->setCurrentIndex(index < 0 ? 0 : std::min(index, lay->count() - 1));
    }
    // The name of the value shown, whichever it is, in the language of the moment.
    if (m_valueName) {
        // The label is compared with both languages of both names, since it may still be in the
        // former one. Any other text in it is left as it is.
        const std::pair<const char*, const char*> names[]
            = { { "Drawdown, m", "Понижение, м" }, { "Head, m", "Напор, м" } };
        for (const auto& [en, ru] : names)
            if (m_valueName->text() == QString::fromUtf8(en)
                || m_valueName->text() == QString::fromUtf8(ru))
                m_valueName->setText(caption(en, ru));
    }
    // The caption is set anew before the model file is appended, so it never grows.
    setWindowTitle(caption("Analytical model", "Аналитическая модель") + QStringLiteral("  [")
        + Q(m_links.ModelFolder) + Q(m_links.TestName) + QStringLiteral(".atm]"));
    // The language was switched while the window was open: it grows to the new captions.
    if (english != m_captionsEnglish && isVisible())
        FitToTexts(this);
    // Stored after the comparison above; set earlier, it would hide the switch and the window
    // would not grow.
    m_captionsEnglish = english;
}

// Refreshes the captions on activation and then hands the event on, so Qt's own handling still
// takes place. Before loading is finished the activation is ignored.
bool F_amodel::event(QEvent* event)
{
    // Activated as the window the user works in: its own window, or the main window while its
    // sub-window is the active one there (a switch between sub-windows activates it too).
    if (event->type() == QEvent::WindowActivate && m_loaded) {
        // Three cases count as active: no MDI sub-window as parent, a sub-window outside any area,
        // or the active sub-window of its area. A model window behind another one is not
        // refreshed.
        const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
        if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
            Form_Activate();
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------
// Drawing

QSizeF F_amodel::MarkerSize(double twips) const
{
    // Converts a screen size to model units for the current zoom: 200 twips are 13.33 px, and on a
    // plane 600 px wide showing 1200 m that is 26.7 m.
    const double px = twips / Twip;
    // fabs is needed because the plane's vertical scale is negative; the lower bound of 1 px
    // avoids a division by zero while the box has no size.
    return { px * std::fabs(m_plane->ScaleWidth()) / std::max(1, m_plane->width()),
        px * std::fabs(m_plane->ScaleHeight()) / std::max(1, m_plane->height()) };
}

// Gives the plane the visible window of the model. The top is Y2 and the height Y1 - Y2 is
// negative, so Y grows upwards: for Y from 0 to 1000 the scale starts at 1000 and runs -1000.
void F_amodel::SetViewScales()
{
    const ArealModel& m = m_model;
    m_plane->SetScale(
        m.X1, m.Y2, static_cast<double>(m.X2) - m.X1, static_cast<double>(m.Y1) - m.Y2);
    if (m.SectionPercent > 0) {
        // What was painted in the section belongs to the old scale and is cleared before the new
        // one is set.
        m_cross->Cls();
        // The horizontal axis of the section is the model's X or Y, over the same visible range as
        // the plane. The vertical axis is depth, growing downwards from -HeadAboveTop to the
        // model's thickness.
        const bool alongY = m_crossDir->isChecked();
        const double left = alongY ? m.Y1 : m.X1;
        const double right = alongY ? m.Y2 : m.X2;
        m_cross->SetScale(left, -m.HeadAboveTop, right - left, m.ModelThickness + m.HeadAboveTop);
    }
}

void F_amodel::PreparePlane()
{
    // Needs the boxes at their final size, and has to come before anything is drawn, since markers
    // and lines are given in model units.
    SetViewScales();
    m_plane->SetBackColor(FromLong(m_model.PlaneBackColor));
}

void F_amodel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The one full layout and redraw, used after a change of size, zoom, direction or model. It sizes
// the boxes first, then sets the scales, then draws, because every drawing step depends on the
// scale and pixel size found before it.
void F_amodel::Form_Resize()
{
    if (!m_loaded)
        return;
    // All sums here are in twips and are turned into pixels only when a control is placed.
    const double H = height() * Twip;
    const double W = width() * Twip;
    const double frameW = m_frame->width() * Twip;
    // A window this small keeps its former layout: with the 198 px panel the height must exceed
    // 200 px and the width must be at least 265 px. Above these limits the plane's width and
    // height stay positive.
    if (!(H > 3000 && frameW + 1000 < W))
        return;
    ++m_redrawCount;
    const ArealModel& m = m_model;
    const double share = m.SectionPercent;
    // The plane gets what the section leaves. With a share of 30 and H = 12000 twips it is 0.7 x
    // 11150 = 7805 high, and the section below gets 0.3 x 10000 = 3000.
    double planeH = share > 0 ? (1.0 - share / 100.0) * (H - 850) : H - 1000;
    const double available = W - frameW - 450;
    double planeW = available;
    m_frame->move(Px(available + 250), Px(120));
    // The zone panel lies exactly where the side panel does, so the two can take each other's
    // place without a new layout.
    m_zonePanel->move(m_frame->pos());
    m_base->setGeometry(Px(120), Px(120), Px(available), Px(H - 900));
    // The height is tried first and the width follows from the model's shape; if that is too wide,
    // the width rules. A view of 2000 x 1000 m with 6000 twips of height wants 12000 of width;
    // with 9000 available the plane becomes 9000 x 4500. The view must not have zero height.
    if (m_xToY->isChecked()) {
        const double dx = static_cast<double>(m.X2) - m.X1;
        const double dy = static_cast<double>(m.Y2) - m.Y1;
        planeW = dx / dy * planeH;
        if (planeW > available) {
            planeW = available;
            planeH = dy / dx * available;
        }
    }
    m_plane->setGeometry(0, 0, Px(planeW), Px(planeH));
    const double crossH = share / 100.0 * (H - 2000);
    // Along Y the section is as wide as the plane is high, so both show the model's Y range at the
    // same scale.
    const double crossW = m_crossDir->isChecked() ? planeH : planeW;
    m_cross->setGeometry(0, Px(planeH + 100), Px(crossW), std::max(0, Px(crossH)));
    const int statusH = m_status->sizeHint().height();
    // Placed by hand at the bottom edge, as the window has no layout that would do it.
    m_status->setGeometry(0, height() - statusH, width(), statusH);

    // Boxes have their new sizes now, and the scales follow; marker sizes are worked out from
    // both.
    PreparePlane();
    DrawWells();
    if (m.ObsWellCount > 0)
        DrawObsWells();
    if (m_val->isChecked()) {
        m_plane->ShapeNamed(QStringLiteral("Sh_circle")).SetVisible(false);
        // The point is taken back from the coordinate boxes, so it stays at the same place in the
        // model while its place on the screen changes.
        MoveCalcPoint(Val(m_tx), Val(m_ty));
        m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
    }
    // With grid results the underlay is left out; the results are repainted near the end of this
    // method instead.
    if (L_buffer != QLatin1String("Mesh"))
        PictShow();
    if (m_plane->HasControl(QStringLiteral("Sh_Scale(0)")) && m_bar.Length > 0)
        SetScaleBar(m_bar.Length, m_bar.XPercent, m_bar.YPercent);
    PositionLabels();
    // The pit is drawn anew only if its centre is showing, that is, if a pit was placed before.
    if (m_plane->ShapeNamed(QStringLiteral("Sh_PitCenter")).Visible())
        DrawPit();
    ReadBoundFile();
    ShowCrossSectionLine();
    if (!m_zonePanel->isHidden())
        DrawFlowArrow();
    // The grid results are repainted over the new plane. The section's level line is laid out
    // anew first, along the section drawn now: after a change of direction its blocks are those
    // across the other side of the grid, and the repaint gives them their levels.
    if (L_buffer == QLatin1String("Mesh")) {
        BuildSectionLevelLine();
        if (m_gridFile.IsOpen())
            redraw();
    }
    ContourViewChanged();
    m_plane->update();
    m_cross->update();
}

// Finds the picture pixels under the visible window, cuts them out and paints them at their model
// coordinates. The picture is taken to cover the whole model rectangle.
void F_amodel::PictShow()
{
    // Only the part of the underlay inside the visible window is stretched onto the plane, so a
    // deep zoom never asks for a picture millions of pixels wide.
    const ArealModel& m = m_model;
    const QImage& picture = amodel::Underlay();
    const double perX = picture.width() / m.ModelLength;
    const double perY = picture.height() / m.ModelWidth;
    const double top = m.ModelY0 + m.ModelWidth;
    // Rounded down here and up for the right edge, so partly visible pixels are included. With
    // 1000 px over 2000 m from X0 = 0, a view from 500 to 900 m takes pixels 250 to 450 and paints
    // them at 500 m, 400 m wide.
    const int left = std::max(0, static_cast<int>(std::floor((m.X1 - m.ModelX0) * perX)));
    const int right
        = std::min(picture.width(), static_cast<int>(std::ceil((m.X2 - m.ModelX0) * perX)));
    // Picture rows run down from the top while Y runs up, so rows are counted from the model's
    // upper edge and the view's Y2 gives the first one.
    const int upper = std::max(0, static_cast<int>(std::floor((top - m.Y2) * perY)));
    const int lower = std::min(picture.height(), static_cast<int>(std::ceil((top - m.Y1) * perY)));
    // Nothing is left to paint when the view lies outside the model, or when there is no picture:
    // its width of 0 makes both edges 0.
    if (right <= left || lower <= upper)
        return;
    const QImage part = picture.copy(left, upper, right - left, lower - upper);
    // The place is worked out from the rounded pixel edges and not from the view, so the cut-out
    // lies exactly where it would in the whole picture. The vertical position is that of its lower
    // edge.
    m_plane->PaintPicture(part, m.ModelX0 + left / perX, top - lower / perY, (right - left) / perX,
        (lower - upper) / perY);
}

void F_amodel::ShowCrossSectionLine()
{
    // The section runs through the middle of the model, or with grid results through the
    // centre of the block column or row that the section below is drawn along; it spans the
    // visible window, as the section picture does.
    const ArealModel& m = m_model;
    auto& line = m_plane->LineNamed(QStringLiteral("Line_cross"));
    // The block numbers come from the grid-run window, so without that window the middle of the
    // model is used even in the grid-results state.
    const bool grid = L_buffer == QLatin1String("Mesh") && m_gridRun;
    if (m_crossDir->isChecked()) {
        // Blocks are numbered from 1 and the line runs through the centre: with X0 = 0 and blocks
        // of 10 m, block 3 gives 2 x 10 + 5 = 25 m.
        const double x = grid
            ? m.ModelX0 + (m_gridRun->SectionBlockX() - 1) * static_cast<double>(m.BlockDx)
                + m.BlockDx / 2.0
            : m.ModelX0 + m.ModelLength / 2;
        line.SetEnds(x, m.Y1, x, m.Y2);
    } else {
        const double y = grid
            ? m.ModelY0 + (m_gridRun->SectionBlockY() - 1) * static_cast<double>(m.BlockDy)
                + m.BlockDy / 2.0
            : m.ModelY0 + m.ModelWidth / 2;
        line.SetEnds(m.X1, y, m.X2, y);
    }
    const auto* crossVisible = findChild<QCheckBox*>(QStringLiteral("Ch_LineCrossVisible"));
    // The line is hidden when the section has no share of the window, or when its check box is
    // off.
    line.SetVisible(m.SectionPercent != 0 && crossVisible && crossVisible->isChecked());
    // Line and section picture belong together, so moving the line also rebuilds the picture.
    CreateCrossSection();
}

bool F_amodel::SectionAlongY() const { return m_crossDir->isChecked(); }

void F_amodel::SetSectionAlongY(bool alongY)
{
    // An unchanged direction costs no redraw.
    if (m_crossDir->isChecked() == alongY)
        return;
    m_crossDir->setChecked(alongY);
    // setChecked does not run the handler, so the caption and the layout are brought up to date
    // here.
    Ch_cross_Click();
}

void F_amodel::Ch_cross_Click()
{
    m_crossDir->setText(
        m_crossDir->isChecked() ? QStringLiteral("Y -- Y") : QStringLiteral("X -- X"));
    Form_Resize();
    // Form_Resize ends early in a very small window; the line and the section still have to follow
    // the new direction.
    ShowCrossSectionLine();
}

// Places a marker on the plane and a casing with its screen in the section for each well. It can
// be repeated freely: shapes are found by name and moved, and one not yet there gets its looks
// first.
void F_amodel::DrawWells()
{
    ArealModel& m = m_model;
    m_wellSize = MarkerSize(WellMarkerTwips);
    const double crossPx = WellMarkerTwips / Twip;
    // The section has its own horizontal scale, so the casing's width in model units is worked out
    // apart from the marker's.
    const double crossW
        = crossPx * std::fabs(m_cross->ScaleWidth()) / std::max(1, m_cross->width());
    const bool section = m.SectionPercent != 0;
    const bool alongY = m_crossDir->isChecked();
    // Schemes whose key begins with "Unconf" or "Line", and LeakyLine, take the screen position
    // and length from the second set of well values; the others use the first.
    const bool ownScreens = m.SchemeKey.rfind("Unconf", 0) == 0 || m.SchemeKey.rfind("Line", 0) == 0
        || m.SchemeKey == "LeakyLine";
    for (int i = 1; i <= m.WellCount; ++i) {
        auto& marker = m_plane->ShapeNamed(Indexed("Sh_well", i));
        auto& casing = m_cross->ShapeNamed(Indexed("Sh_wellCross", i));
        auto& screen = m_cross->ShapeNamed(Indexed("Sh_wellScreen", i));
        // Looks that don't change are given to new shapes alone; m_shownWellMarkers tells how many
        // have them already.
        if (i > m_shownWellMarkers) {
            marker.SetKind(platform::ShapeControl::Kind::Circle);
            casing.SetFillColor(FromLong(0x808080));
            screen.SetFillColor(QColor(160, 160, 160));
            screen.SetBorderStyle(platform::DrawStyle::Dash);
        }
        // An invalid colour means no fill, which is how a transparent well is drawn.
        marker.SetFillColor(m.TransparentWell(i) == 1 ? QColor() : FromLong(m.ColWell(i)));
        const double left = m.XWell(i) - m_wellSize.width() / 2;
        // The upper edge lies above the well because Y grows upwards, and so the height passed
        // below is negative. A well at Y = 100 with a marker 20 high runs from 110 down to 90.
        const double top = m.YWell(i) + m_wellSize.height() / 2;
        marker.SetBounds(left, top, m_wellSize.width(), -m_wellSize.height());
        marker.SetVisible(true);
        casing.SetVisible(section);
        screen.SetVisible(section);
        // Along Y the horizontal axis is Y, so the left edge is the marker's lower one: YWell less
        // half the marker's height.
        const double casingLeft = alongY ? top - m_wellSize.height() : left;
        const float z = ownScreens ? m.ZWell2(i) : m.ZWell(i);
        const float l = ownScreens ? m.LWell2(i) : m.LWell(i);
        // The casing runs from the top of the section down by h, and the screen of length l
        // follows directly below. With HeadAboveTop 5, h 20 and l 10 they cover depths -5 to 15
        // and 15 to 25.
        const float h = amodel::CasingHeight(z, l, m.HeadAboveTop);
        casing.SetBounds(casingLeft, -m.HeadAboveTop, crossW, h);
        screen.SetBounds(casingLeft, -m.HeadAboveTop + h, crossW, l);
    }
    // The number does not fall when wells become fewer, so UnloadShapeWell still reaches every
    // shape made so far.
    m_shownWellMarkers = std::max<int>(m_shownWellMarkers, m.WellCount);
    DefWellCentre();
}

// Works as DrawWells does, with smaller markers and its own counter.
void F_amodel::DrawObsWells()
{
    ArealModel& m = m_model;
    m_obsSize = MarkerSize(ObsMarkerTwips);
    const double crossPx = ObsMarkerTwips / Twip;
    const double crossW
        = crossPx * std::fabs(m_cross->ScaleWidth()) / std::max(1, m_cross->width());
    const bool section = m.SectionPercent != 0;
    const bool alongY = m_crossDir->isChecked();
    const std::string& key = m.SchemeKey;
    // A longer list than for the pumping wells: LeakyCapasity and Multilayers2 also use the second
    // set here. A new scheme has to be considered in both methods.
    const bool ownScreens = key.rfind("Unconf", 0) == 0 || key.rfind("Line", 0) == 0
        || key == "LeakyCapasity" || key == "Multilayers2" || key == "LeakyLine";
    for (int i = 1; i <= m.ObsWellCount; ++i) {
        auto& marker = m_plane->ShapeNamed(Indexed("Sh_obs", i));
        auto& casing = m_cross->ShapeNamed(Indexed("Sh_owellCross", i));
        auto& screen = m_cross->ShapeNamed(Indexed("Sh_owellScreen", i));
        if (i > m_shownObsMarkers) {
            marker.SetKind(platform::ShapeControl::Kind::Circle);
            casing.SetFillColor(FromLong(0x808080));
            screen.SetBorderStyle(platform::DrawStyle::Dot);
        }
        marker.SetFillColor(FromLong(m.ColObsWell(i)));
        const double left = m.XObsWell(i) - m_obsSize.width() / 2;
        const double top = m.YObsWell(i) + m_obsSize.height() / 2;
        marker.SetBounds(left, top, m_obsSize.width(), -m_obsSize.height());
        marker.SetVisible(true);
        casing.SetVisible(section);
        screen.SetVisible(section);
        const double casingLeft = alongY ? top - m_obsSize.height() : left;
        const float z = ownScreens ? m.ZObsWell2(i) : m.ZObsWell(i);
        const float l = ownScreens ? m.LObsWell2(i) : m.LObsWell(i);
        const float h = amodel::CasingHeight(z, l, m.HeadAboveTop);
        casing.SetBounds(casingLeft, -m.HeadAboveTop, crossW, h);
        screen.SetBounds(casingLeft, -m.HeadAboveTop + h, crossW, l);
    }
    // Kept at the highest count reached, which UnloadShapeOWell relies on.
    m_shownObsMarkers = std::max<int>(m_shownObsMarkers, m.ObsWellCount);
}

// Removes each marker with both of its section shapes. The names must be those used in DrawWells.
void F_amodel::UnloadShapeWell()
{
    for (int i = 1; i <= m_shownWellMarkers; ++i) {
        m_plane->RemoveControl(Indexed("Sh_well", i));
        m_cross->RemoveControl(Indexed("Sh_wellCross", i));
        m_cross->RemoveControl(Indexed("Sh_wellScreen", i));
    }
    // Back to zero, so that the next DrawWells treats its shapes as new and sets their looks
    // again.
    m_shownWellMarkers = 0;
}

void F_amodel::UnloadShapeOWell()
{
    for (int i = 1; i <= m_shownObsMarkers; ++i) {
        m_plane->RemoveControl(Indexed("Sh_obs", i));
        m_cross->RemoveControl(Indexed("Sh_owellCross", i));
        m_cross->RemoveControl(Indexed("Sh_owellScreen", i));
    }
    // Without this reset, newly made observation markers would keep the default look.
    m_shownObsMarkers = 0;
}

// ---------------------------------------------------------------------------------------------
// Public operations

void F_amodel::XX_YY(double& xx, double& yy) const
{
    xx = m_model.ModelLength;
    yy = m_model.ModelWidth;
}

void F_amodel::X0_Y0(double& x0, double& y0) const
{
    x0 = m_model.ModelX0;
    y0 = m_model.ModelY0;
}

void F_amodel::X12_Y12(double& x10, double& y10, double& x20, double& y20) const
{
    x10 = m_model.X1;
    y10 = m_model.Y1;
    x20 = m_model.X2;
    y20 = m_model.Y2;
}

// Sets the visible window and redraws. Form_Resize divides by the differences of these values, so
// x20 must be greater than x10 and y20 greater than y10.
void F_amodel::X12_Y12_fromScale(double x10, double y10, double x20, double y20)
{
    m_model.X1 = static_cast<float>(x10);
    m_model.Y1 = static_cast<float>(y10);
    m_model.X2 = static_cast<float>(x20);
    m_model.Y2 = static_cast<float>(y20);
    Form_Resize();
}

void F_amodel::minmax() { amodel::minmax(m_model); }

void F_amodel::Redraw_from() { Form_Resize(); }

void F_amodel::ChangeWellInfo()
{
    try {
        // Both files are read into a copy. If the second fails, the wells from the first are
        // dropped as well, and the model on screen stays whole.
        ArealModel fresh = m_model;
        amodel::ReadWellFiles(fresh, m_links.ModelFolder);
        amodel::ReadObsWellFiles(fresh, m_links.ModelFolder);
        m_model = std::move(fresh);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        return;
    }
    // The view has not changed, so the markers are redrawn without a new layout.
    DrawWells();
    DrawObsWells();
    m_plane->update();
    m_cross->update();
}

// Takes over a changed model size: reads the layer file, passes the figures to the session, resets
// the view to the new size and redraws everything.
void F_amodel::ChangeDimModel()
{
    try {
        ArealModel fresh = m_model;
        amodel::ReadLayerFile(fresh, m_links.ModelFolder, m_links.AppFolder);
        m_model = std::move(fresh);
        // The session holds its own copies of the initial head and the first layer's thickness,
        // and they must follow the model.
        platform::AppSession().Test.InitialHead = m_model.InitialHead;
        platform::AppSession().Test.Thickness = m_model.LayerThickness(1);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        return;
    }
    // A contour map of the model as it was is not offered again.
    if (m_isoln)
        m_isoln->ResetRange();
    // The view is recomputed before the scales, which are set from it.
    minmax();
    PreparePlane();
    try {
        // A failure here is reported but does not stop the method, unlike one in reading the
        // layers: the new size is already in force and has to be shown.
        amodel::FitScreensToLayer(m_model, m_links.ModelFolder);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
    DrawWells();
    DrawObsWells();
    Form_Resize();
}

void F_amodel::InputTimeModel()
{
    try {
        // The copy takes whatever the reading changes, and only the times are carried over, so
        // other values of the open model are not touched.
        ArealModel fresh = m_model;
        amodel::InputTimeModel(fresh, m_links.ModelFolder);
        m_model.TimeCount = fresh.TimeCount;
        m_model.Times = fresh.Times;
        // Count and times are passed on together, so the session never pairs a new count with old
        // times.
        platform::AppSession().Test.TimeCount = m_model.TimeCount;
        platform::AppSession().Test.Times = m_model.Times;
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
}

// Returns true when the files were written or there was nothing to write. On false the message has
// already been shown, and the caller should keep its own state unchanged.
bool F_amodel::Commit(const std::vector<amodel::FileChange>& changes)
{
    if (changes.empty())
        return true;
    try {
        amodel::CommitModelFiles(m_links.ModelFolder, changes);
        return true;
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        return false;
    }
}

// A placement or a map of its own starts with the plane out of value reading and zooming.
void F_amodel::LeaveValueAndZoomModes()
{
    // The handlers are run by hand after setChecked, since they, and not the button, hide the
    // lines, lock the boxes and restore the cursor.
    if (m_val->isChecked()) {
        m_val->setChecked(false);
        Ch_val_Click();
    }
    if (m_zoomIcon->isChecked()) {
        m_zoomIcon->setChecked(false);
        Ch_zoomIcon_Click();
    }
}

void F_amodel::ModelInsWell(int pari)
{
    // The wells window goes first, so that the plane can take the clicks.
    if (m_links.UnloadWells)
        m_links.UnloadWells();
    LeaveValueAndZoomModes();
    // The side panel is blocked during placing so that no other mode can start halfway; whatever
    // ends the placement has to enable it again.
    m_frame->setEnabled(false);
    // A pari of 0 asks for a pumping well, any other value for an observation well.
    SetPanel(7,
        Q(amodel::PlacementPrompt(
            pari == 0 ? amodel::Placement::PumpWell : amodel::Placement::ObsWell,
            platform::AppSession().IsEnglish)));
    // Without the focus the plane would get no keys, Esc among them.
    m_plane->setFocus();
}

void F_amodel::EnableMainMenus(bool enabled)
{
    if (m_links.EnableMainMenus)
        m_links.EnableMainMenus(enabled);
}

void F_amodel::ModelInsBoundary()
{
    LeaveValueAndZoomModes();
    m_frame->setEnabled(false);
    SetPanel(7,
        Q(amodel::PlacementPrompt(amodel::Placement::Boundary, platform::AppSession().IsEnglish)));
    m_plane->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Side panel

void F_amodel::C_zoom0_Click()
{
    // Computes the full view first; Form_Resize then draws it, and the scale labels are written
    // last.
    minmax();
    Form_Resize();
    WriteScaleLabels(m_model.LengthScale);
    // The contour levels were worked out for the old view: the dialog starts afresh.
    CloseContourDialog();
    m_plane->setFocus();
}

void F_amodel::Ch_zoomIcon_Click()
{
    // Only brings the cursor in line with the button, so it may be called at any time, also when
    // nothing has changed.
    if (m_zoomIcon->isChecked())
        m_plane->setCursor(amodel::ZoomCursor());
    else
        m_plane->unsetCursor();
    m_plane->setFocus();
}

void F_amodel::Ch_XtoY_Click()
{
    Form_Resize();
    m_plane->setFocus();
}

void F_amodel::C_distance_Click()
{
    // The dialog is created once and shown again on later clicks. Its Unloaded signal undoes what
    // this method sets up: the line is hidden and the side panel enabled.
    if (!m_dist) {
        m_dist = new F_Adist(this);
        connect(m_dist, &F_Adist::Unloaded, this, [this] {
            m_plane->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
            m_frame->setEnabled(true);
            m_plane->update();
        });
    }
    m_dist->show();
    m_frame->setEnabled(false);
    // Copied because the calls below go through the ordinary measuring code, which may write to
    // m_distLine before the second end has been read.
    const amodel::DistanceLine line = m_distLine;
    // The stored line is drawn by replaying the user's actions: a move and a left press at the
    // first end, then a move and a right press at the second. The dialog thus gets its figures in
    // the usual way.
    P_Plane_MouseMove(0, 0, line.X1, line.Y1);
    DefDistance(line.X1, line.Y1, amodel::LeftButton, 0);
    P_Plane_MouseMove(0, 0, line.X2, line.Y2);
    DefDistance(line.X2, line.Y2, amodel::RightButton, 0);
    m_zoomIcon->setChecked(false);
    Ch_zoomIcon_Click();
    m_frame->setEnabled(false);
    m_plane->LineNamed(QStringLiteral("Line_dist")).SetVisible(true);
    m_plane->update();
    m_plane->setFocus();
}

// Switches reading values at a point on or off. It takes the state from the button, so code that
// unchecks the button calls it afterwards.
void F_amodel::Ch_val_Click()
{
    const bool on = m_val->isChecked();
    m_plane->LineNamed(QStringLiteral("Line_v")).SetVisible(on);
    m_plane->LineNamed(QStringLiteral("Line_h")).SetVisible(on);
    // The boxes can be edited only in value mode; with grid results they stay enabled for reading
    // but are locked.
    SetLockedAll(!on, { m_tx, m_ty, m_tr });
    // Head and drawdown at a point need the calculation hook, so without it these two buttons stay
    // off even in value mode.
    for (const char* name : { "C_defs", "C_defH" })
        if (auto* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(on && static_cast<bool>(m_links.CalcPointValue));
    // The grid results keep their read-out of the selected block when value mode ends. The
    // coordinate boxes are switched with their frame: leaving the grid results disables the
    // boxes themselves, not only the frame.
    const bool grid = L_buffer == QLatin1String("Mesh");
    for (const char* name :
        { "T_x", "T_y", "T_r", "Fr_coord", "C_graph", "Fr_value", "T_value", "T_time" })
        if (auto* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(on || grid);
    if (on) {
        const ArealModel& m = m_model;
        // The point starts in the middle of the visible window. The old value is emptied because
        // it belonged to another place.
        MoveCalcPoint((m.X1 + m.X2) / 2.0f, (m.Y1 + m.Y2) / 2.0f);
        m_value->clear();
    } else {
        // The plot shows the chosen point and goes with the mode.
        F_aplot::Unload(this);
        m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
        if (grid)
            element();
    }
    m_plane->ShapeNamed(QStringLiteral("Sh_circle")).SetVisible(false);
    ShowDistanceToCalcPoint();
    // Wells are numbered from 1, so 0 means that none is selected.
    m_model.SelWell = 0;
    m_model.SelObsWell = 0;
    // Zooming is ended in both directions of the switch, so a click on the plane can't mean both
    // zooming and choosing a point.
    m_zoomIcon->setChecked(false);
    Ch_zoomIcon_Click();
    m_plane->update();
}

// ---------------------------------------------------------------------------------------------
// Closing and the routing of events

void F_amodel::C_defs_Click()
{
    // The argument tells which value is wanted: 1 for drawdown, as the button's tip says, and 2
    // for head in C_defH_Click.
    CalcPointValue(1);
    m_plane->setFocus();
}

void F_amodel::C_defH_Click()
{
    CalcPointValue(2);
    m_plane->setFocus();
}

void F_amodel::T_time_LostFocus() { ClampTextPositive(m_time); }

void F_amodel::T_time_MouseDown(int shift)
{
    // The lower bit lets the popup work on the box itself, so it is refused when the box is
    // read-only. The second bit just shows the number in other units and needs a text to start
    // from.
    if ((shift & 1) != 0 && !m_time->isReadOnly())
        TimeUnitsPopupText(m_time);
    else if ((shift & 2) != 0 && !m_time->text().trimmed().isEmpty())
        TimeUnitsPopup(text::LeadingNumber(m_time->text().toStdString()));
}

void F_amodel::C_exit_Click()
{
    // Inside the main window the frame closes with the window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// Handles events of the watched controls in order: grid results first, then labels on the plane,
// the section, and the boxes. Returning true swallows the event; the focus and mouse-press
// branches fall through, so the box still reacts as usual.
bool F_amodel::eventFilter(QObject* watched, QEvent* event)
{
    if (GridEventFilter(watched, event))
        return true;
    if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == m_plane)
        if (LabelEvent(label, event))
            return true;
    if (watched == m_cross && event->type() == QEvent::MouseButtonDblClick) {
        CrossDblClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // The text on entry is kept for T_r_LostFocus; typing clears it again.
        if (watched == m_tr)
            m_tr0 = m_tr->text();
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_time) {
        T_time_MouseDown(platform::ShiftState(static_cast<QMouseEvent*>(event)->modifiers()));
    } else if (event->type() == QEvent::MouseButtonPress
        && (watched->objectName() == QLatin1String("T_TimeCaptZone")
            || watched->objectName() == QLatin1String("T_TimePath"))) {
        // Travel times are in years: the popups show them in days and the other units.
        auto* box = static_cast<QLineEdit*>(watched);
        // A travel time of 2 years goes to the display popup as 2 x 365 = 730 days. The popup that
        // works on the box itself is offered for T_TimeCaptZone alone.
        const int shift = platform::ShiftState(static_cast<QMouseEvent*>(event)->modifiers());
        if ((shift & 1) != 0 && box->objectName() == QLatin1String("T_TimeCaptZone"))
            TimeUnitsPopupYears(box);
        else if ((shift & 2) != 0 && !box->text().trimmed().isEmpty())
            TimeUnitsPopup(text::LeadingNumber(box->text().toStdString()) * 365.0);
    } else if (event->type() == QEvent::KeyPress && (watched == m_tx || watched == m_ty)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Insert counts only without modifiers and in value mode, so Shift+Insert still pastes
        // into the box.
        if (key->key() == Qt::Key_Insert && platform::ShiftState(key->modifiers()) == 0
            && m_val->isChecked()) {
            CalcPointToCentre();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void F_amodel::ShowValueName(const QString& name)
{
    m_valueName->setText(name);
    // The window grows only when it is visible and the new name doesn't fit its label; a name that
    // fits leaves the size alone.
    if (isVisible() && m_valueName->sizeHint().width() > m_valueName->width())
        FitToTexts(this);
}

void F_amodel::keyPressEvent(QKeyEvent* event)
{
    // Esc reaches the window first; it ends the key preview and goes to the plane's handler.
    if (event->key() == Qt::Key_Escape) {
        P_Plane_KeyDown(amodel::KeyEscape, platform::ShiftState(event->modifiers()));
        event->accept();
        return;
    }
    // All other keys get Qt's usual treatment.
    QWidget::keyPressEvent(event);
}

// Ends what depends on the window, in order, while all its parts still exist. The event is always
// accepted, so closing can't be refused from here.
void F_amodel::closeEvent(QCloseEvent* event)
{
    // A grid run stops before the model goes.
    if (m_gridRun) {
        // Stopped before it is closed, so that the grid-run window finds no run under way when its
        // own close handling starts.
        m_gridRun->StopRun();
        m_gridRun->close();
    }
    // Written while the labels on the plane still exist, since deletion of the window follows this
    // event.
    WriteTextFile();
    CloseOwnDialogs();
    if (m_dist)
        m_dist->close();
    T_memoLayer.clear();
    // Receivers still find a complete object here; it is deleted after the event, so they must not
    // keep the pointer.
    emit Unloaded();
    event->accept();
}

void F_amodel::GiveKeysToPlane(QWidget* from)
{
    // Inside the main window the sub-window is activated first, as focus given to a control in an
    // inactive one would not bring it the keys.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    m_plane->setFocus();
    platform::GiveBackTheKeys(window(), from);
}

} // namespace quelmora
