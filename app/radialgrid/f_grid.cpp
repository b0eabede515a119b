// The radial grid window: loading, its controls and panel, activation, layout and closing,
// the parameters and their files, and the routing of the pictures' keys.
#include "f_grid.h"

#include "app/arealmodel/f_adist.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "app/plot/f_pict.h"
#include "app/radialgrid/f_gclass.h"
#include "app/radialgrid/f_ggraph.h"
#include "app/radialgrid/f_glegend.h"
#include "app/radialgrid/f_gmesh.h"
#include "app/radialgrid/f_gmodify.h"
#include "app/radialgrid/f_gtrace.h"
#include "app/radialgrid/gridart.h"
#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"
#include "app/radialgrid/gridform.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/text/fileerror.h"
#include "core/text/inputfile.h"
#include "core/text/numbertext.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <iterator>
#include <random>

namespace quelmora {

using namespace radialgrid;

using gridform::English;
using gridform::Indexed;
using gridform::Q;
using gridform::Rgb;
using gridform::Shown;
using gridform::Tr;
using gridform::Tw;
using gridform::ValueOf;

namespace {

// Layout numbers here are twips and pass through Tw before they reach a widget.
constexpr int FrameWidth = 11136;
constexpr int FrameHeight = 2652;
constexpr int PictureButton = 612;

using platform::ShiftState;

// The mesh takes the arrows and Enter; other keys go on to the focused box.
int MeshKeyCode(const QKeyEvent& event)
{
    namespace keycode = platform::keycode;
    // The range test needs the four arrow codes to be consecutive, from Left to Down. eventFilter
    // compares the result with 0, so None has to stay 0 for other keys to pass through.
    const int code = platform::KeyCode(event);
    return code == keycode::Enter || (code >= keycode::Left && code <= keycode::Down)
        ? code
        : keycode::None;
}

std::string WholeFile(const std::string& path) { return text::ReadFileBytes(path); }

struct Tip
{
    const char* Name;
    const char* English;
    const char* Russian;
};

// The picture buttons of the panel: name, place (left, top) in twips and its tooltip in both
// languages; each shows its picture (PanelIcon) and no text.
struct PanelButton
{
    // Serves as object name and as key of the picture: wire() and SetLanguageTexts find the button
    // by it and PanelIcon draws by it, so a change of name has to be made in those places too.
    const char* Name;
    int Left, Top;
    const char* English;
    const char* Russian;
};
const PanelButton PanelButtons[] = {
    { "C_undo", 9240, 0, "Undo all changes", "Отменить изменения" },
    { "C_import", 10440, 0, "Import", "Импорт" },
    { "C_trace", 9240, 600, "Trace", "Выделение" },
    { "C_modify", 9840, 600, "Modify", "Замена значений" },
    { "C_allselect", 10440, 600, "Select all", "Заменить все" },
    { "C_datfile", 9240, 1200, "Save values", "Сохранить значения" },
    { "C_psave", 9840, 1200, "Save picture", "Сохранить картинку" },
    { "C_picture", 10440, 1200, "Put picture and clipboard", "Новое окно и буфер обмена" },
    { "C_picker", 1200, 1920, "Color picker", "Взять цвет" },
    { "C_class", 1920, 1920, "Classes", "Классы" },
    { "C_animat", 2640, 1920, "Animation", "Анимация" },
    { "C_MinMax(1)", 3600, 1920, "Find maximum", "Найти максимум" },
    { "C_MinMax(0)", 4320, 1920, "Find minimum", "Найти минимум" },
    { "C_distance", 5040, 1920, "Measures distance", "Измерить расстояние" },
    { "C_graph", 5760, 1920, "Add point to plot", "График / добавить точку" },
    { "C_post", 6720, 1920, "Postprocessor", "Постпроцессор" },
    { "C_mesh", 7440, 1920, "Change mesh", "Изменить сетку" },
    { "C_legenda", 8160, 1920, "Legenda", "Легенда" },
    { "C_OK", 9240, 1920, "Save and close", "Сохранить и выйти" },
    { "C_save", 9840, 1920, "Save", "Сохранить" },
    { "C_cncl", 10440, 1920, "Cancel", "Выход без сохранения" },
};
// The glyph fills most of a 612-twip button, inside its frame.
constexpr QSize PanelIconSize(32, 32);

// The view block: 5 x 3 buttons, tops 600, 960, 1320 and lefts 120 ... 1560.
struct ViewButton
{
    const char* Name;
    int Index;
    const char* Glyph;
};
// The index is what the click handler receives. Moves count the directions row by row from the top
// left, skipping 5, since the centre holds C_zoom 0, the full view. Zoom 1 to 3 stand in the right
// column and 4 to 6 in the left.
const ViewButton ViewButtons[3][5] = {
    { { "C_zoom", 4, "+" }, { "C_move", 1, "\u2196" }, { "C_move", 2, "\u2191" },
        { "C_move", 3, "\u2197" }, { "C_zoom", 1, "-" } },
    { { "C_zoom", 5, "+z" }, { "C_move", 4, "\u2190" }, { "C_zoom", 0, "\u25A1" },
        { "C_move", 6, "\u2192" }, { "C_zoom", 2, "-z" } },
    { { "C_zoom", 6, "+x" }, { "C_move", 7, "\u2199" }, { "C_move", 8, "\u2193" },
        { "C_move", 9, "\u2198" }, { "C_zoom", 3, "-x" } },
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Loading

F_grid* F_grid::Open(GridLinks links, QWidget* parent)
{
    // A null result means the load failed and Load has already shown the reason. An opened window
    // deletes itself when it closes (WA_DeleteOnClose), so the caller must not keep using the
    // pointer after that.
    auto* form = new F_grid(std::move(links), parent);
    if (!form->Load()) {
        form->m_closed = true; // nothing of the folder was changed: no clean-up
        delete form;
        return nullptr;
    }
    return form;
}

F_grid::F_grid(GridLinks links, QWidget* parent)
    : QWidget(parent)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_grid"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // Remembered so that Form_Activate can tell whether the language has changed since the
    // captions were last set.
    m_captionsEnglish = English();
}

F_grid::~F_grid() { CloseCompanions(); }

void F_grid::CloseCompanions()
{
    // The windows go before the grid they work on; the graph window takes its line off the
    // mesh as it closes.
    const QList<QWidget*> companions { m_dist, m_classes, m_legend, m_graph, m_meshWindow, m_trace,
        m_modify };
    // Every window is closed before the first is deleted. Closing is needed as a step of its own:
    // the graph window removes its lines in closeEvent, which a plain delete would not send.
    for (QWidget* w : companions)
        if (w)
            w->close();
    for (QWidget* w : companions)
        delete w;
}

// Reads the grid, picks where working copies live, resets selection and view, and opens the first
// parameter. Each false return comes after an error message; the loading flag then stays set, as
// Open discards the form.
bool F_grid::Load()
{
    m_loading = true;
    m_changed = false;
    try {
        // The grid comes first because the well flags are read for its number of layers.
        m_grid = rzLoad(m_links.ModelFolder);
        m_flags = LoadWellFlags(m_links.ModelFolder, m_grid.NZ);
    } catch (const text::FileError& e) {
        ReportFileError(e);
        return false;
    }
    m_readOnly = !platform::IsWritableFolder(m_links.ModelFolder);
    if (m_readOnly) {
        // A grid in a folder that cannot be written is still editable: its working copies go to a
        // temporary folder, which is deleted together with m_scratch. WorkFolder tests this
        // pointer, so it must be set before a parameter is opened.
        m_scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quelmora-grid-XXXXXX");
        if (!m_scratch->isValid()) {
            ReportFileError(text::FileError(
                text::FileError::Kind::Unwritable, m_scratch->path().toStdString(), 0));
            return false;
        }
    }
    m_paint = DefaultPaintColour;
    ShowPaintColour();
    m_entry = 0.0f;
    // Columns and layers are counted from 1, so the spin ranges run to NR and NZ and the selection
    // starts at 1, 1.
    m_upDnX->SetRange(1, m_grid.NR);
    m_upDnZ->SetRange(1, m_grid.NZ);
    m_col = m_lay = 1;
    m_x0 = m_z0 = 0.0f;
    m_uniformR = m_uniformZ = true;
    minmax();
    // The measuring line starts at half height, from a quarter to three quarters of the width: on
    // a grid 100 wide and 20 high it runs from (25, 10) to (75, 10).
    m_distLine = { m_xfull / 4, m_zfull / 2, m_xfull * 3 / 4, m_zfull / 2 };
    // Setting the index from code does not emit activated, the signal Cmb_par_Click listens to, so
    // OpenParameter is called explicitly below.
    m_par->setCurrentIndex(0);
    // A hidden widget gets its resize event only when it is shown, so the layout is run by hand
    // here.
    resize(sizeHint());
    Form_Resize();
    if (!OpenParameter())
        return false;
    ShowWellFlags();
    m_loading = false;
    return true;
}

void F_grid::BuildControls()
{
    m_well = new platform::PictureBox(this);
    m_well->setObjectName(QStringLiteral("P_well"));
    m_well->setGeometry(0, 0, Tw(1332), Tw(5892));
    m_mesh = new platform::PictureBox(this);
    m_mesh->setObjectName(QStringLiteral("P_mesh"));
    m_mesh->setGeometry(Tw(1440), 0, Tw(8844), Tw(5892));
    // Strong focus lets both pictures receive keys, which eventFilter passes to P_mesh_KeyDown.
    // Tracking delivers mouse moves with no button held.
    for (platform::PictureBox* box : { m_mesh, m_well }) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->setMouseTracking(true);
        box->SetBackColor(ButtonFace());
        box->installEventFilter(this);
    }
    connect(m_mesh, &platform::PictureBox::MouseDown, this, &F_grid::P_mesh_MouseDown);
    connect(m_mesh, &platform::PictureBox::MouseMove, this, &F_grid::P_mesh_MouseMove);
    connect(m_mesh, &platform::PictureBox::MouseUp, this, &F_grid::P_mesh_MouseUp);
    connect(m_well, &platform::PictureBox::MouseDown, this, &F_grid::P_well_MouseDown);
    m_mesh->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
    // The profile line of the graph window: element 0 of each array, hidden until used.
    m_mesh->LineNamed(QStringLiteral("Line_point(0)")).SetVisible(false);
    m_mesh->LineNamed(QStringLiteral("Line_graph(0)")).SetVisible(false);
    platform::ShapeControl& sel = m_mesh->ShapeNamed(QStringLiteral("Sh_sel"));
    sel.SetBorderStyle(platform::DrawStyle::Dot);
    sel.SetVisible(false);

    m_frame = new QGroupBox(QStringLiteral(" "), this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setGeometry(0, Tw(6000), Tw(FrameWidth), Tw(FrameHeight));
    // The panel is laid out in small controls: its texts in a small font to fit them.
    QFont small = m_frame->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_frame->setFont(small);
    BuildPanel();
}

void F_grid::BuildPanel()
{
    QWidget* f = m_frame;
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
    };
    // Labels are made without text; SetLanguageTexts finds them by this name and fills in the
    // caption.
    auto label = [&](QWidget* parent, const char* name, int left, int top, int width) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        place(l, left, top, width, 240);
        return l;
    };
    auto box = [&](QWidget* parent, const char* name, int left, int top, int width) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        place(b, left, top, width, 288);
        SelectTextOnFocus(b);
        return b;
    };

    auto* wellFrame = new QGroupBox(f);
    wellFrame->setObjectName(QStringLiteral("Fr_well"));
    place(wellFrame, 0, 0, 1332, 1812);
    for (int k = 1; k <= 4; ++k) {
        auto* c = new QCheckBox(wellFrame);
        c->setObjectName(Indexed("Ch_well", k));
        place(c, 60, (k - 1) * 480 + 60, 1260, 372);
        // The filter sees the press with its mouse button and modifiers, which the clicked signal
        // does not carry.
        c->installEventFilter(this);
        connect(c, &QCheckBox::clicked, this, [this, k] { Ch_well_Click(k); });
        // Stored under 1 to 4 to match the box names; the loops in eventFilter use the same
        // numbers.
        m_wellBoxes[static_cast<size_t>(k)] = c;
    }

    auto* view = new QGroupBox(f);
    view->setObjectName(QStringLiteral("Fr_view"));
    place(view, 1440, 0, 2052, 1812);
    const char* viewNames[] = { "R", "Z" };
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(QLatin1String(viewNames[i]), view);
        c->setObjectName(Indexed("Ch_view", i));
        place(c, 120 + 600 * i, 240, 612, 300);
        c->setChecked(true);
        // clicked reports the user's action only, so setChecked from code does not run the
        // handler.
        connect(c, &QCheckBox::clicked, this, [this, i] { Ch_view_Click(i); });
        m_viewBoxes[static_cast<size_t>(i)] = c;
    }
    m_gridBox = new QCheckBox(QStringLiteral("#"), view);
    m_gridBox->setObjectName(QStringLiteral("Ch_grid"));
    place(m_gridBox, 1320, 240, 612, 300);
    connect(m_gridBox, &QCheckBox::clicked, this, &F_grid::Ch_grid_Click);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const ViewButton& b = ViewButtons[row][col];
            auto* button = new QPushButton(QString::fromUtf8(b.Glyph), view);
            button->setObjectName(Indexed(b.Name, b.Index));
            // Without focus of their own, the view buttons leave the keyboard where it was, so the
            // arrows go on working in the mesh after a click.
            button->setFocusPolicy(Qt::NoFocus);
            place(button, 120 + 360 * col, 600 + 360 * row, 372, 372);
            const int index = b.Index;
            // The table mixes two button families, and the name decides which handler gets the
            // index.
            if (QLatin1String(b.Name) == QLatin1String("C_zoom"))
                connect(
                    button, &QPushButton::clicked, this, [this, index] { C_zoom_Click(index); });
            else
                connect(
                    button, &QPushButton::clicked, this, [this, index] { C_move_Click(index); });
        }

    label(f, "L_par", 3600, 0, 2652);
    m_par = new QComboBox(f);
    m_par->setObjectName(QStringLiteral("Cmb_par"));
    place(m_par, 3600, 240, 2652, 315);
    for (int i = 0; i < EditableParameterCount; ++i)
        m_par->addItem(Q(radialgrid::DescribeParameter(i)->Entry.English));
    m_par->setItemText(6, QStringLiteral("UCODE zone"));
    connect(m_par, &QComboBox::activated, this, &F_grid::Cmb_par_Click);

    auto* valueFrame = new QGroupBox(f);
    valueFrame->setObjectName(QStringLiteral("Fr_value"));
    place(valueFrame, 3600, 720, 2652, 1092);
    m_value = box(valueFrame, "T_value", 120, 240, 1452);
    m_value->setReadOnly(true);
    m_name = label(valueFrame, "L_name", 1680, 300, 900);
    m_name->setText(QStringLiteral("Cell value"));
    m_memo = box(valueFrame, "T_memo", 120, 600, 1452);
    m_memo->setText(QStringLiteral("0"));
    label(valueFrame, "L_memo", 1680, 640, 900);
    connect(m_memo, &QLineEdit::editingFinished, this, &F_grid::T_memo_LostFocus);
    // Enter gives the keyboard back to the mesh, so the arrows move the selection again.
    connect(m_memo, &QLineEdit::returnPressed, m_mesh, [this] { m_mesh->setFocus(); });

    // Builds the column frame and the layer frame from one pattern and hands the new widgets back
    // through the reference parameters, which are members. The fourth letter of the index name
    // picks the spin button's name: "T_nx" gives "UpDnX", "T_nz" gives "UpDnZ".
    auto sizeFrame = [&](const char* frameName, int left, const char* index, const char* size,
                         const char* sizeLabel, const char* readLabel, const char* read,
                         QLineEdit*& indexBox, UpDown*& upDown, QLineEdit*& sizeBox,
                         QLabel*& readout) {
        auto* fr = new QGroupBox(f);
        fr->setObjectName(QLatin1String(frameName));
        place(fr, left, 0, 1332, 1812);
        indexBox = box(fr, index, 120, 240, 800);
        indexBox->setText(QStringLiteral("1"));
        upDown
            = new UpDown(indexBox, QLatin1String(index[3] == 'x' ? "UpDnX" : "UpDnZ"), 1, 1, 1, fr);
        place(upDown, 940, 240, 300, 288);
        label(fr, sizeLabel, 120, 600, 1200);
        sizeBox = box(fr, size, 120, 840, 1100);
        label(fr, readLabel, 120, 1200, 1200);
        readout = label(fr, read, 120, 1440, 1200);
    };
    sizeFrame("Fr_radius", 6360, "T_nx", "T_dx", "L_dx", "L_x0", "L_x", m_nx, m_upDnX, m_dx, m_lx);
    sizeFrame("Fr_lay", 7800, "T_nz", "T_dz", "L_dz", "L_z0", "L_z", m_nz, m_upDnZ, m_dz, m_lz);
    // A typed number and a step of the spin buttons end in the same Apply slot, so both select a
    // column or layer by the same rules.
    connect(m_nx, &QLineEdit::editingFinished, this, &F_grid::T_nx_Apply);
    connect(m_nz, &QLineEdit::editingFinished, this, &F_grid::T_nz_Apply);
    connect(m_dx, &QLineEdit::editingFinished, this, &F_grid::T_dx_Apply);
    connect(m_dz, &QLineEdit::editingFinished, this, &F_grid::T_dz_Apply);
    for (QLineEdit* b : { m_nx, m_nz, m_dx, m_dz })
        connect(b, &QLineEdit::returnPressed, m_mesh, [this] { m_mesh->setFocus(); });
    connect(m_upDnX, &UpDown::Stepped, this, &F_grid::T_nx_Apply);
    connect(m_upDnZ, &UpDown::Stepped, this, &F_grid::T_nz_Apply);

    // A picture check box: a button that stays down while copy mode is on.
    m_copy = new QPushButton(f);
    m_copy->setObjectName(QStringLiteral("Ch_copy"));
    m_copy->setIcon(PanelIcon(QStringLiteral("Ch_copy")));
    m_copy->setIconSize(PanelIconSize);
    m_copy->setCheckable(true);
    place(m_copy, 9840, 0, PictureButton, PictureButton);
    connect(m_copy, &QPushButton::clicked, this, &F_grid::Ch_copy_Click);

    m_color = new QPushButton(f);
    m_color->setObjectName(QStringLiteral("C_color"));
    place(m_color, 0, 1920, 1092, PictureButton);
    connect(m_color, &QPushButton::clicked, this, &F_grid::C_color_Click);

    for (const PanelButton& b : PanelButtons) {
        auto* button = new QPushButton(f);
        button->setObjectName(QLatin1String(b.Name));
        button->setIcon(PanelIcon(QLatin1String(b.Name)));
        button->setIconSize(PanelIconSize);
        place(button, b.Left, b.Top, PictureButton, PictureButton);
    }
    // Looks the button up by name, so it can be used only after the loop above has made the
    // buttons, and each name must be one of that table.
    auto wire = [this](const char* name, void (F_grid::*slot)()) {
        auto* button = m_frame->findChild<QPushButton*>(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    wire("C_undo", &F_grid::C_undo_Click);
    wire("C_import", &F_grid::C_import_Click);
    wire("C_allselect", &F_grid::C_allselect_Click);
    wire("C_datfile", &F_grid::C_datfile_Click);
    wire("C_psave", &F_grid::C_psave_Click);
    wire("C_picture", &F_grid::C_picture_Click);
    m_picker = wire("C_picker", &F_grid::C_picker_Click);
    m_picker->installEventFilter(this);
    wire("C_distance", &F_grid::C_distance_Click);
    wire("C_OK", &F_grid::C_OK_Click);
    // Connected apart from the others because C_save_Click returns a bool and does not fit the
    // pointer type wire() takes.
    connect(m_frame->findChild<QPushButton*>(QStringLiteral("C_save")), &QPushButton::clicked, this,
        &F_grid::C_save_Click);
    wire("C_cncl", &F_grid::C_cncl_Click);
    for (int i = 0; i < 2; ++i) {
        auto* button = m_frame->findChild<QPushButton*>(Indexed("C_MinMax", i));
        connect(button, &QPushButton::clicked, this, [this, i] { C_MinMax_Click(i); });
    }
    // The animation and the post-processor show results of the external model: their buttons
    // work once their windows are attached.
    const std::pair<const char*, bool> attachedOnly[] = {
        { "C_animat", bool(m_links.ShowAnimation) },
        { "C_post", bool(m_links.ShowPost) },
    };
    for (const auto& [name, attached] : attachedOnly)
        m_frame->findChild<QPushButton*>(QLatin1String(name))->setEnabled(attached);
    wire("C_class", &F_grid::C_class_Click);
    wire("C_legenda", &F_grid::C_legenda_Click);
    wire("C_graph", &F_grid::C_graph_Click);
    wire("C_mesh", &F_grid::C_mesh_Click);
    wire("C_trace", &F_grid::C_trace_Click);
    wire("C_modify", &F_grid::C_modify_Click);
    wire("C_animat", &F_grid::C_animat_Click);
    wire("C_post", &F_grid::C_post_Click);

    m_buffer = label(f, "L_buffer", 480, 2400, 1200);
    m_buffer->setText(QStringLiteral("Empty"));
    m_buffer->setVisible(false);
    // Only the texts: the main toolbar is left alone until the window is loaded and activated,
    // so that a grid that fails to load leaves it as it was.
    SetLanguageTexts();
}

// ---------------------------------------------------------------------------------------------
// Activation, layout, closing

void F_grid::Form_Activate()
{
    // The link is optional and is tested before the call, as the animation and post links are
    // tested for their buttons.
    if (m_links.SetToolbarEnabled)
        m_links.SetToolbarEnabled(false);
    SetLanguageTexts();
    // The language was switched while the window was open: it grows to the new captions.
    const bool english = English();
    // The window grows only when the captions really changed language; a plain activation leaves
    // the size the user chose.
    if (english != m_captionsEnglish && isVisible())
        FitToTexts(this);
    m_captionsEnglish = english;
}

// Sets each text by object name. It runs at the end of BuildPanel, so the controls must already
// exist, and again at every activation. The last call refreshes the title and unit of the
// parameter, which also depend on the language.
void F_grid::SetLanguageTexts()
{
    const Tip captions[] = {
        { "Ch_well(1)", "Well", "Скважина" },
        { "Ch_well(2)", "Screen", "Фильтр" },
        { "Ch_well(3)", "Packer (Top)", "Пакер (верх)" },
        { "Ch_well(4)", "Packer (Bottom)", "Пакер (низ)" },
        { "Fr_view", "View", "Вид" },
        { "L_par", "Parameter for view and change:", "Параметр для изменения:" },
        { "Fr_value", "Value", "Значение" },
        { "L_memo", "Value entry", "Память" },
        { "Fr_radius", "Radius", "Радиус" },
        { "L_dx", "Block size, m", "Блок, м" },
        { "L_x0", "Radius, m", "Радиус, м" },
        { "Fr_lay", "Lay", "Слой" },
        { "L_dz", "Thickness, m", "Мощность, м" },
        { "L_z0", "Z, m", "Z, м" },
    };
    for (const Tip& c : captions) {
        QWidget* w = findChild<QWidget*>(QLatin1String(c.Name));
        SetControlCaption(w, Tr(c.English, c.Russian));
    }
    for (const PanelButton& b : PanelButtons)
        findChild<QWidget*>(QLatin1String(b.Name))->setToolTip(Tr(b.English, b.Russian));
    m_gridBox->setToolTip(Tr("Hide/show grid line", "Убрать/показать сетку"));
    m_copy->setToolTip(Tr("Copy on/off", "Копирование включить/выключить"));
    m_color->setToolTip(Tr("Color", "Выбор цвета"));
    // The tips follow the numbering of the view buttons: 0 is the full mesh, 1 to 3 carry a minus
    // sign and 4 to 6 a plus sign.
    for (int i = 0; i <= 6; ++i) {
        const QString tip = i == 0 ? Tr("Full mesh", "Отменить перемещение сетки")
            : i <= 3               ? Tr("Zoom out", "Уменьшить окно")
                                   : Tr("Zoom in", "Увеличить окно");
        findChild<QWidget*>(Indexed("C_zoom", i))->setToolTip(tip);
    }
    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9 })
        findChild<QWidget*>(Indexed("C_move", i))->setToolTip(Tr("Move", "Сдвинуть сетку"));
    for (int i = 0; i < EditableParameterCount; ++i)
        m_par->setItemText(i, Q(radialgrid::DescribeParameter(i)->Entry.Text(English())));
    DescribeParameter();
}

QSize F_grid::sizeHint() const { return { Tw(FrameWidth + 60), 3 * Tw(FrameHeight) }; }

void F_grid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void F_grid::Form_Resize()
{
    // A window too small for the panel keeps its old layout.
    if (height() <= Tw(FrameHeight + 900) || width() <= Tw(300))
        return;
    // The panel keeps its size at the bottom; the two pictures share the height left above it, the
    // well at its fixed width and the mesh with the rest.
    const int left = m_well->width() + Tw(50);
    const int h = height() - Tw(450) - Tw(FrameHeight);
    m_mesh->setGeometry(left, 0, width() - Tw(110) - left, h);
    m_well->setGeometry(0, 0, m_well->width(), h);
    m_frame->move(0, m_mesh->y() + h + Tw(50));
    // With no grid loaded there is no view to scale to; a resize before that only places the
    // widgets.
    if (m_grid.NR < 1)
        return;
    // The negative height makes Z grow upward. The well picture gets the same vertical scale over
    // a width of 1, so a layer stands at the same height in both pictures.
    m_mesh->SetScale(
        m_view.XMIN, m_view.ZMAX, m_view.XMAX - m_view.XMIN, -(m_view.ZMAX - m_view.ZMIN));
    m_well->SetScale(0, m_view.ZMAX, 1, -(m_view.ZMAX - m_view.ZMIN));
    redraw();
}

void F_grid::closeEvent(QCloseEvent* event)
{
    // The flag lets the clean-up and Unloaded happen once, even if closing is asked for again. The
    // companions go first because they work on the grid, and the working file is closed before its
    // folder or copies are removed. Edits that were not saved go with those copies.
    if (!m_closed) {
        m_closed = true;
        CloseCompanions();
        m_work.Close();
        if (m_readOnly)
            m_scratch.reset();
        else
            RemoveWorkingCopies(m_links.ModelFolder);
        emit Unloaded();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Parameters and files

std::string F_grid::WorkFolder() const
{
    // The model folder is joined to file names as it stands, so it has to end with a separator;
    // the scratch path gets one added.
    return m_scratch ? m_scratch->path().toStdString() + "/" : m_links.ModelFolder;
}

std::string F_grid::WorkingPath() const { return WorkFolder() + WorkingCopyName(m_file); }

std::string F_grid::ParameterPath() const
{
    // The stored file is used for a writable grid, for "Post", and whenever it has content. Only a
    // read-only grid whose file is absent or empty turns to the scratch folder, where
    // OpenParameter can have one made without touching the model folder.
    const std::string stored = m_links.ModelFolder + m_file;
    if (!m_readOnly || m_key == "Post" || platform::FileLength(stored) > 0)
        return stored;
    return WorkFolder() + m_file;
}

void F_grid::DescribeParameter()
{
    const auto info = radialgrid::DescribeParameter(m_par->currentIndex());
    // For an unknown index the title and unit are emptied, while m_key and m_file keep the
    // previous parameter.
    if (!info) {
        setWindowTitle(QString());
        m_name->setText(QString());
        return;
    }
    m_key = info->Key;
    m_file = info->File;
    setWindowTitle(Q(info->Caption.Text(English())));
    m_name->setText(Q(info->Unit.Text(English())));
}

void F_grid::OpenWorkingCopy()
{
    // The old copy is closed before its file may be overwritten. Edits then go to the new copy
    // alone, and the stored file stays as it was until a save. In the read-only case the bytes are
    // read and written out to the scratch folder.
    m_work.Close();
    if (m_readOnly)
        platform::WriteScratchFile(WorkingPath(), WholeFile(ParameterPath()));
    else
        platform::CopyFileAtomic(ParameterPath(), WorkingPath());
    m_work.Open(WorkingPath());
}

bool F_grid::OpenParameter()
{
    // Asked before DescribeParameter, while m_file and m_key still name the parameter being left:
    // the combo box has already moved on, but C_save_Click writes by these two members. Answering
    // No drops the edits, because OpenWorkingCopy replaces the copy.
    if (m_changed) {
        const auto answer = platform::ShowMessage({ "Save changes?", "Сохранить изменения?" },
            { "QUELMORA", "QUELMORA" }, platform::MessageIcon::None,
            platform::MessageButtons::YesNo, this);
        if (answer == platform::MessageResult::Yes)
            C_save_Click();
    }
    m_changed = false;
    DescribeParameter();
    try {
        // Indexes from EditableParameterCount on take their time step from the link, or 0 when
        // none is attached. They skip EnsureParameterFile, which is called for editable parameters
        // alone.
        if (m_par->currentIndex() >= EditableParameterCount) {
            m_time = m_links.PostTimeIndex ? m_links.PostTimeIndex() : 0;
        } else {
            m_time = 0;
            if (EnsureParameterFile(ParameterPath(), m_grid, m_paint)) {
                m_memo->setText(QStringLiteral("0"));
                m_entry = 0.0f;
            }
        }
        // Comes after EnsureParameterFile, since the copy is made from the file that call sees to.
        OpenWorkingCopy();
    } catch (const text::FileError& e) {
        ReportFileError(e);
        return false;
    }
    redraw();
    m_memo->setText(m_value->text());
    return true;
}

// activated also fires when the same entry is picked again, which opens the parameter afresh and
// asks first if there are changes.
void F_grid::Cmb_par_Click(int) { OpenParameter(); }

// Tells whether the files were written; C_OK_Click closes the window only on true. A read-only
// grid gets an explanation and false, and its edits stay in the scratch copy.
bool F_grid::C_save_Click()
{
    bool saved = false;
    if (m_readOnly) {
        const std::string& folder = m_links.ModelFolder;
        platform::ShowMessage(
            { "This grid's folder cannot be written, so the grid was opened read-only and "
              "nothing was saved:\n"
                    + folder
                    + "\nWrite the values elsewhere with \"Save values\", or copy the folder to "
                      "one you can write and open the grid there.",
                "В папку этой сетки нельзя записывать, поэтому сетка открыта только для чтения "
                "и ничего не сохранено:\n"
                    + folder
                    + "\nЗапишите значения в другое место кнопкой «Сохранить значения» или "
                      "скопируйте папку туда, где можно записывать, и откройте сетку там." },
            { "Save", "Сохранить" }, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
            this);
    } else {
        try {
            // Left empty for "Post", so that only the grid and well flags are saved; the Post file
            // is written by SaveClass. Any other parameter is handed over as the full bytes of its
            // working copy.
            std::optional<ParameterCommit> parameter;
            if (m_key != "Post")
                parameter = ParameterCommit { m_file, WholeFile(WorkingPath()) };
            SaveGridFiles(m_links.ModelFolder, m_grid, m_flags, parameter);
            // Reached only when SaveGridFiles did not throw, so after a failed save the edits
            // still count as unsaved.
            m_changed = false;
            saved = true;
        } catch (const text::FileError& e) {
            ReportFileError(e);
        }
    }
    m_mesh->setFocus();
    return saved;
}

// Writes the Post working copy back over the stored file and does nothing for other parameters.
// The copy is closed while it is read; if copying fails before the reopening, WriteGuarded opens
// it again.
void F_grid::SaveClass()
{
    if (m_key != "Post")
        return;
    WriteGuarded([this] {
        m_work.Close();
        platform::CopyFileAtomic(WorkingPath(), m_links.ModelFolder + m_file);
        m_work.Open(WorkingPath());
    });
}

void F_grid::C_OK_Click()
{
    // A grid that could not be saved stays open, so its edits are not lost with the window.
    if (C_save_Click())
        CloseWindow();
}

void F_grid::C_cncl_Click() { CloseWindow(); }

void F_grid::CloseWindow()
{
    // Inside the document area the sub-window closes, which closes this window first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Moves the display to time step t. Reads and ChangeCells use m_time, so edits made from then on
// go to that step as well.
void F_grid::TakeVal(int t)
{
    m_time = t;
    redraw();
    update();
}

void F_grid::MakeRadialGrid(const std::vector<float>& dx, const std::vector<float>& dzFromTop)
{
    // Takes as many sizes as both the grid and the list have; the remaining columns keep theirs.
    for (int i = 1; i <= m_grid.NR && i <= static_cast<int>(dx.size()); ++i)
        m_grid.dx(i) = dx[static_cast<size_t>(i - 1)];
    // The list starts at the top while the grid counts layers from the bottom: with NZ of 3 and
    // thicknesses 10, 20, 30, layer 3 gets 10, layer 2 gets 20 and layer 1 gets 30.
    for (int i = 1; i <= m_grid.NZ && m_grid.NZ - i < static_cast<int>(dzFromTop.size()); ++i)
        m_grid.dz(i) = dzFromTop[static_cast<size_t>(m_grid.NZ - i)];
    // The extents and the corner of the selected cell depend on the sizes just set, so they are
    // worked out again before Form_Resize scales the pictures and redraws.
    minmax();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    Form_Resize();
}

void F_grid::MakeRadialGrid()
{
    // The sizes live in the tables of the mesh window, so without that window there is nothing to
    // take.
    if (!m_meshWindow)
        return;
    const QTableWidget* r = m_meshWindow->MSFGrid_r();
    const QTableWidget* l = m_meshWindow->MSFGrid_L();
    const auto number = [](const QTableWidget* table, int row) {
        return static_cast<float>(
            text::TypedNumber(gridcompanion::TextMatrix(table, row, 1).toStdString()));
    };
    std::vector<float> dx, dzFromTop;
    // Starts at table row 1, past the hidden caption row, and stops at the shorter of grid and
    // table.
    for (int i = 1; i <= m_grid.NR && i < r->rowCount(); ++i)
        dx.push_back(number(r, i));
    for (int i = 1; i <= m_grid.NZ && i < l->rowCount(); ++i)
        dzFromTop.push_back(number(l, i));
    MakeRadialGrid(dx, dzFromTop);
}

int64_t F_grid::ChangeCells(
    const std::function<std::optional<BlockRecord>(const BlockRecord&)>& change)
{
    // Assigned only when RewriteCells returns, so a failed write is reported to the user and
    // counts as 0 cells for the caller. Only the records of the current time step are offered to
    // the function.
    int64_t written = 0;
    WriteGuarded([&] { written = RewriteCells(m_work, m_grid, m_time, change); });
    return written;
}

void F_grid::ReportFileError(const std::exception& error)
{
    platform::Bilingual text;
    // A FileError carries its message in both languages; any other exception has one text, shown
    // for both.
    if (const auto* f = dynamic_cast<const text::FileError*>(&error))
        text = { f->Message(true), f->Message(false) };
    else
        text = { error.what(), error.what() };
    platform::ShowMessage(text, { "Error", "Ошибка" }, platform::MessageIcon::Error,
        platform::MessageButtons::Ok, this);
}

// Runs an action on files and turns a FileError into a message and false; other exceptions pass on
// to the caller.
bool F_grid::WriteGuarded(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const text::FileError& e) {
        ReportFileError(e);
        // Some actions close the working copy before replacing it and may fail before opening it
        // again, so it is reopened here to keep the window usable. A second failure stays silent,
        // as the first has just been shown.
        if (!m_work.IsOpen() && !m_file.empty()) {
            try {
                m_work.Open(WorkingPath());
            } catch (const text::FileError&) { }
        }
        return false;
    }
}

namespace {

const platform::Bilingual ImportFilter {
    "Binary QUELMORA data (*.bin)|*.bin|ASCII DATA (*.*)|*.*|Golden Software Data (*.dat)|*.dat",
    "Binary QUELMORA data (*.bin)|*.bin|ASCII DATA (*.*)|*.*|Golden Software Data (*.dat)|*.dat"
};

// The filter index counts from 1 in the order of the filter text: 1 binary, 2 ASCII, 3 the dat
// format. The switches in C_import_Click and C_datfile_Click rely on that order.
platform::FileDialogRequest ImportRequest()
{
    platform::FileDialogRequest r;
    r.Title = { "Import of file", "Import of file" };
    r.Filter = ImportFilter;
    r.FilterIndex = 1;
    r.OverwritePrompt = true;
    r.FileMustExist = true;
    return r;
}

} // namespace

void F_grid::C_import_Click()
{
    const auto chosen = platform::Services().FileDialogs->Open(this, ImportRequest(), English());
    if (!chosen || chosen->Path.empty())
        return;
    m_changed = true;
    bool done = true;
    WriteGuarded([&] {
        switch (chosen->FilterIndex) {
        case 2:
            ImportAscii(chosen->Path, m_grid, m_work, m_paint);
            break;
        case 3:
            // Too little data is told by a false result, not by an exception, so it gets its own
            // message, and done ends the method before the redraw.
            if (!ImportDat(chosen->Path, m_grid, m_work, m_paint)) {
                platform::ShowMessage(
                    { "Insufficient data in file", "Недостаточно данных в файле" },
                    { "Error", "Ошибка" }, platform::MessageIcon::Error,
                    platform::MessageButtons::Ok, this);
                done = false;
            }
            break;
        default:
            // The binary format replaces the whole working copy, so the file is closed during the
            // copy and opened again afterwards.
            m_work.Close();
            platform::CopyFileAtomic(chosen->Path, WorkingPath());
            m_work.Open(WorkingPath());
            break;
        }
    });
    if (!done)
        return;
    redraw();
    m_mesh->setFocus();
}

void F_grid::C_datfile_Click()
{
    platform::FileDialogRequest request = ImportRequest();
    // The shared request is made for opening; a file to save into need not exist yet.
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
        // The export takes the working copy, so edits not yet saved are included. It leaves
        // m_changed alone: writing elsewhere does not count as saving the grid.
        WriteGuarded([&] {
            switch (chosen->FilterIndex) {
            case 2:
                platform::WriteFileAtomic(chosen->Path, ExportAsciiText(m_grid, m_work));
                break;
            case 3:
                platform::WriteFileAtomic(chosen->Path, ExportDatText(m_grid, m_work));
                break;
            default:
                platform::CopyFileAtomic(WorkingPath(), chosen->Path);
                break;
            }
        });
    }
    m_mesh->setFocus();
}

bool F_grid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mesh || watched == m_well) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = MeshKeyCode(*k);
            // A handled key stops here; any other goes on to the picture. Both pictures share the
            // handler, so the arrows work from the well too.
            if (code != 0) {
                P_mesh_KeyDown(code, ShiftState(k->modifiers()));
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_mesh) {
            // The press of the double click selects the cell first.
            QTimer::singleShot(0, this, &F_grid::P_mesh_DblClick);
        }
    } else if (watched == m_picker && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The state must be exactly 1, so a further modifier held with it does not count. The
        // shown value becomes the entry, and the slot is called directly because setText does not
        // emit editingFinished.
        if (ShiftState(k->modifiers()) == 1) {
            m_memo->setText(m_value->text());
            T_memo_LostFocus();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The zero timer waits until the box has dealt with the release and its click handler has
        // run; refreshing at once would show the flags from before the click.
        for (int k = 1; k <= 4; ++k)
            if (watched == m_wellBoxes[static_cast<size_t>(k)])
                QTimer::singleShot(0, this, [this] {
                    // A release off the box toggles nothing: the boxes follow the flags again.
                    m_wellPressSeen = false;
                    ShowWellFlags();
                });
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 4; ++k)
            if (watched == m_wellBoxes[static_cast<size_t>(k)]) {
                // Handed on before the box itself sees the press. The event is not consumed, so
                // the box still toggles as usual.
                auto* m = static_cast<QMouseEvent*>(event);
                Ch_well_MouseDown(
                    k, platform::PressedButton(m->button()), ShiftState(m->modifiers()));
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
