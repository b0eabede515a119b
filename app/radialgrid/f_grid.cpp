#include "f_grid.h"

#include "app/arealmodel/f_adist.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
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
#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

namespace quelmora {

using namespace radialgrid;

namespace {

// Places are given in twips, fifteen to a pixel.
constexpr int Tw(int twips) { return twips / 15; }
constexpr int FrameWidth = 11136;
constexpr int FrameHeight = 2652;
constexpr int PictureButton = 612;

bool English() { return platform::AppSession().IsEnglish; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Tr(const char* english, const char* russian)
{
    return English() ? QString::fromUtf8(english) : QString::fromUtf8(russian);
}

QColor Rgb(uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

uint32_t ValueOf(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) + 256u * static_cast<uint32_t>(c.green())
        + 65536u * static_cast<uint32_t>(c.blue());
}

QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

using platform::ShiftState;

// The mesh takes the arrows and Enter; other keys go on to the focused box.
int MeshKeyCode(const QKeyEvent& event)
{
    namespace keycode = platform::keycode;
    const int code = platform::KeyCode(event);
    return code == keycode::Enter || (code >= keycode::Left && code <= keycode::Down)
        ? code
        : keycode::None;
}

QString Shown(float value) { return Q(text::GeneralNumberText(value)); }

std::string WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw text::FileError(text::FileError::Kind::Missing, path, 0);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct Tip
{
    const char* Name;
    const char* English;
    const char* Russian;
};

// The picture buttons of the panel: name, place (left, top) in twips, the glyph it shows and
// its tooltip in both languages.
struct PanelButton
{
    const char* Name;
    int Left, Top;
    const char* Glyph;
    const char* English;
    const char* Russian;
};
const PanelButton PanelButtons[] = {
    { "C_undo", 9240, 0, "\u21B6", "Undo all changes", "Отменить изменения" },
    { "C_import", 10440, 0, "Imp", "Import", "Импорт" },
    { "C_trace", 9240, 600, "Tr", "Trace", "Выделение" },
    { "C_modify", 9840, 600, "Mod", "Modify", "Замена значений" },
    { "C_allselect", 10440, 600, "All", "Select all", "Заменить все" },
    { "C_datfile", 9240, 1200, "Val", "Save values", "Сохранить значения" },
    { "C_psave", 9840, 1200, "Bmp", "Save picture", "Сохранить картинку" },
    { "C_picture", 10440, 1200, "Pic", "Put picture and clipboard", "Новое окно и буфер обмена" },
    { "C_picker", 1200, 1920, "Pick", "Color picker", "Взять цвет" },
    { "C_class", 1920, 1920, "Cls", "Classes", "Классы" },
    { "C_animat", 2640, 1920, "Anim", "Animation", "Анимация" },
    { "C_MinMax(1)", 3600, 1920, "Max", "Find maximum", "Найти максимум" },
    { "C_MinMax(0)", 4320, 1920, "Min", "Find minimum", "Найти минимум" },
    { "C_distance", 5040, 1920, "Dist", "Measures distance", "Измерить расстояние" },
    { "C_graph", 5760, 1920, "Gr", "Add point to plot", "График / добавить точку" },
    { "C_post", 6720, 1920, "Post", "Postprocessor", "Постпроцессор" },
    { "C_mesh", 7440, 1920, "Mesh", "Change mesh", "Изменить сетку" },
    { "C_legenda", 8160, 1920, "Leg", "Legenda", "Легенда" },
    { "C_OK", 9240, 1920, "OK", "Save and close", "Сохранить и выйти" },
    { "C_save", 9840, 1920, "Save", "Save", "Сохранить" },
    { "C_cncl", 10440, 1920, "Exit", "Cancel", "Выход без сохранения" },
};

// The view block: 5 x 3 buttons, tops 600, 960, 1320 and lefts 120 ... 1560.
struct ViewButton
{
    const char* Name;
    int Index;
    const char* Glyph;
};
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
}

F_grid::~F_grid() { CloseCompanions(); }

void F_grid::CloseCompanions()
{
    // The windows go before the grid they work on; the graph window takes its line off the
    // mesh as it closes.
    const QList<QWidget*> companions { m_dist, m_classes, m_legend, m_graph, m_meshWindow, m_trace,
        m_modify };
    for (QWidget* w : companions)
        if (w)
            w->close();
    for (QWidget* w : companions)
        delete w;
}

bool F_grid::Load()
{
    m_loading = true;
    m_changed = false;
    try {
        m_grid = rzLoad(m_links.ModelFolder);
        m_flags = LoadWellFlags(m_links.ModelFolder, m_grid.NZ);
    } catch (const text::FileError& e) {
        ReportFileError(e);
        return false;
    }
    m_paint = DefaultPaintColour;
    ShowPaintColour();
    m_entry = 0.0f;
    m_upDnX->setRange(1, m_grid.NR);
    m_upDnZ->setRange(1, m_grid.NZ);
    m_col = m_lay = 1;
    m_x0 = m_z0 = 0.0f;
    m_uniformR = m_uniformZ = true;
    minmax();
    m_distLine = { m_xfull / 4, m_zfull / 2, m_xfull * 3 / 4, m_zfull / 2 };
    m_par->setCurrentIndex(0);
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
        c->installEventFilter(this);
        connect(c, &QCheckBox::clicked, this, [this, k] { Ch_well_Click(k); });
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
            button->setFocusPolicy(Qt::NoFocus);
            place(button, 120 + 360 * col, 600 + 360 * row, 372, 372);
            const int index = b.Index;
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
    connect(m_memo, &QLineEdit::returnPressed, m_mesh, [this] { m_mesh->setFocus(); });

    auto sizeFrame
        = [&](const char* frameName, int left, const char* index, const char* size,
              const char* sizeLabel, const char* readLabel, const char* read, QLineEdit*& indexBox,
              QSpinBox*& upDown, QLineEdit*& sizeBox, QLabel*& readout) {
              auto* fr = new QGroupBox(f);
              fr->setObjectName(QLatin1String(frameName));
              place(fr, left, 0, 1332, 1812);
              indexBox = box(fr, index, 120, 240, 800);
              indexBox->setText(QStringLiteral("1"));
              upDown = new QSpinBox(fr);
              upDown->setObjectName(QLatin1String(index[2] == 'x' ? "UpDnX" : "UpDnZ"));
              upDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
              place(upDown, 940, 240, 300, 288);
              upDown->setRange(1, 1);
              label(fr, sizeLabel, 120, 600, 1200);
              sizeBox = box(fr, size, 120, 840, 1100);
              label(fr, readLabel, 120, 1200, 1200);
              readout = label(fr, read, 120, 1440, 1200);
          };
    sizeFrame("Fr_radius", 6360, "T_nx", "T_dx", "L_dx", "L_x0", "L_x", m_nx, m_upDnX, m_dx, m_lx);
    sizeFrame("Fr_lay", 7800, "T_nz", "T_dz", "L_dz", "L_z0", "L_z", m_nz, m_upDnZ, m_dz, m_lz);
    connect(m_nx, &QLineEdit::editingFinished, this, &F_grid::T_nx_Apply);
    connect(m_nz, &QLineEdit::editingFinished, this, &F_grid::T_nz_Apply);
    connect(m_dx, &QLineEdit::editingFinished, this, &F_grid::T_dx_Apply);
    connect(m_dz, &QLineEdit::editingFinished, this, &F_grid::T_dz_Apply);
    for (QLineEdit* b : { m_nx, m_nz, m_dx, m_dz })
        connect(b, &QLineEdit::returnPressed, m_mesh, [this] { m_mesh->setFocus(); });
    connect(m_upDnX, &QSpinBox::valueChanged, this, [this](int v) {
        m_nx->setText(QString::number(v));
        T_nx_Apply();
    });
    connect(m_upDnZ, &QSpinBox::valueChanged, this, [this](int v) {
        m_nz->setText(QString::number(v));
        T_nz_Apply();
    });

    // A picture check box: a button that stays down while copy mode is on.
    m_copy = new QPushButton(QStringLiteral("Copy"), f);
    m_copy->setObjectName(QStringLiteral("Ch_copy"));
    m_copy->setCheckable(true);
    place(m_copy, 9840, 0, PictureButton, PictureButton);
    connect(m_copy, &QPushButton::clicked, this, &F_grid::Ch_copy_Click);

    m_color = new QPushButton(f);
    m_color->setObjectName(QStringLiteral("C_color"));
    place(m_color, 0, 1920, 1092, PictureButton);
    connect(m_color, &QPushButton::clicked, this, &F_grid::C_color_Click);

    for (const PanelButton& b : PanelButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.Glyph), f);
        button->setObjectName(QLatin1String(b.Name));
        place(button, b.Left, b.Top, PictureButton, PictureButton);
    }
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
    wire("C_save", &F_grid::C_save_Click);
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
    if (m_links.SetToolbarEnabled)
        m_links.SetToolbarEnabled(false);
    SetLanguageTexts();
}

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
    const int left = m_well->width() + Tw(50);
    const int h = height() - Tw(450) - Tw(FrameHeight);
    m_mesh->setGeometry(left, 0, width() - Tw(110) - left, h);
    m_well->setGeometry(0, 0, m_well->width(), h);
    m_frame->move(0, m_mesh->y() + h + Tw(50));
    if (m_grid.NR < 1)
        return;
    m_mesh->SetScale(
        m_view.XMIN, m_view.ZMAX, m_view.XMAX - m_view.XMIN, -(m_view.ZMAX - m_view.ZMIN));
    m_well->SetScale(0, m_view.ZMAX, 1, -(m_view.ZMAX - m_view.ZMIN));
    redraw();
}

void F_grid::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        CloseCompanions();
        m_work.Close();
        RemoveWorkingCopies(m_links.ModelFolder);
        emit Unloaded();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Parameters and files

std::string F_grid::WorkingPath() const { return m_links.ModelFolder + WorkingCopyName(m_file); }

void F_grid::DescribeParameter()
{
    const auto info = radialgrid::DescribeParameter(m_par->currentIndex());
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
    m_work.Close();
    platform::CopyFileAtomic(m_links.ModelFolder + m_file, WorkingPath());
    m_work.Open(WorkingPath());
}

bool F_grid::OpenParameter()
{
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
        if (m_par->currentIndex() >= EditableParameterCount) {
            m_time = m_links.PostTimeIndex ? m_links.PostTimeIndex() : 0;
        } else {
            m_time = 0;
            if (EnsureParameterFile(m_links.ModelFolder + m_file, m_grid, m_paint)) {
                m_memo->setText(QStringLiteral("0"));
                m_entry = 0.0f;
            }
        }
        OpenWorkingCopy();
    } catch (const text::FileError& e) {
        ReportFileError(e);
        return false;
    }
    redraw();
    m_memo->setText(m_value->text());
    return true;
}

void F_grid::Cmb_par_Click(int) { OpenParameter(); }

void F_grid::C_save_Click()
{
    try {
        std::optional<ParameterCommit> parameter;
        if (m_key != "Post")
            parameter = ParameterCommit { m_file, WholeFile(WorkingPath()) };
        SaveGridFiles(m_links.ModelFolder, m_grid, m_flags, parameter);
        m_changed = false;
    } catch (const text::FileError& e) {
        ReportFileError(e);
    }
    m_mesh->setFocus();
}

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
    C_save_Click();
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

void F_grid::TakeVal(int t)
{
    m_time = t;
    redraw();
    update();
}

void F_grid::MakeRadialGrid(const std::vector<float>& dx, const std::vector<float>& dzFromTop)
{
    for (int i = 1; i <= m_grid.NR && i <= static_cast<int>(dx.size()); ++i)
        m_grid.dx(i) = dx[static_cast<size_t>(i - 1)];
    for (int i = 1; i <= m_grid.NZ && m_grid.NZ - i < static_cast<int>(dzFromTop.size()); ++i)
        m_grid.dz(i) = dzFromTop[static_cast<size_t>(m_grid.NZ - i)];
    minmax();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    Form_Resize();
}

void F_grid::MakeRadialGrid()
{
    if (!m_meshWindow)
        return;
    const QTableWidget* r = m_meshWindow->MSFGrid_r();
    const QTableWidget* l = m_meshWindow->MSFGrid_L();
    const auto number = [](const QTableWidget* table, int row) {
        return static_cast<float>(
            text::TypedNumber(gridcompanion::TextMatrix(table, row, 1).toStdString()));
    };
    std::vector<float> dx, dzFromTop;
    for (int i = 1; i <= m_grid.NR && i < r->rowCount(); ++i)
        dx.push_back(number(r, i));
    for (int i = 1; i <= m_grid.NZ && i < l->rowCount(); ++i)
        dzFromTop.push_back(number(l, i));
    MakeRadialGrid(dx, dzFromTop);
}

int64_t F_grid::ChangeCells(
    const std::function<std::optional<BlockRecord>(const BlockRecord&)>& change)
{
    int64_t written = 0;
    WriteGuarded([&] { written = RewriteCells(m_work, m_grid, m_time, change); });
    return written;
}

void F_grid::ReportFileError(const std::exception& error)
{
    platform::Bilingual text;
    if (const auto* f = dynamic_cast<const text::FileError*>(&error))
        text = { f->Message(true), f->Message(false) };
    else
        text = { error.what(), error.what() };
    platform::ShowMessage(text, { "Error", "Ошибка" }, platform::MessageIcon::Error,
        platform::MessageButtons::Ok, this);
}

bool F_grid::WriteGuarded(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const text::FileError& e) {
        ReportFileError(e);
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
            if (!ImportDat(chosen->Path, m_grid, m_work, m_paint)) {
                platform::ShowMessage(
                    { "Insufficient data in file", "Недостаточно данных в файле" },
                    { "Error", "Ошибка" }, platform::MessageIcon::Error,
                    platform::MessageButtons::Ok, this);
                done = false;
            }
            break;
        default:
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
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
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

// ---------------------------------------------------------------------------------------------
// Drawing

QColor F_grid::ButtonFace() const { return palette().color(QPalette::Button); }

int64_t F_grid::RecordOf(int column, int layer) const
{
    return CellRecordNumber(m_grid.NR, m_grid.NZ, m_time, layer, column);
}

BlockRecord F_grid::CurrentRecord() const { return m_work.Read(RecordOf(m_col, m_lay)); }

void F_grid::minmax()
{
    m_xfull = FullExtent(m_grid.dx, m_grid.NR, m_uniformR);
    m_zfull = FullExtent(m_grid.dz, m_grid.NZ, m_uniformZ);
    m_view = { 0.0f, m_xfull, 0.0f, m_zfull };
}

void F_grid::DrawMeshCell(int column, int layer, float x, float z, uint32_t colour)
{
    const float w = DrawnSize(column, m_grid.dx, m_uniformR);
    const float h = DrawnSize(layer, m_grid.dz, m_uniformZ);
    const QColor fill = Rgb(colour);
    m_mesh->FilledBox(x, z, x + w, z + h, fill);
    m_mesh->Box(x, z, x + w, z + h, m_gridBox->isChecked() ? fill : QColor(Qt::black));
}

void F_grid::DrawWellLayer(int layer, float z, uint32_t colour)
{
    const float h = DrawnSize(layer, m_grid.dz, m_uniformZ);
    const QColor c = colour == SelectionBlue ? Rgb(colour) : ButtonFace();
    m_well->FilledBox(0, z, 0.1, z + h, c);
    m_well->FilledBox(0.9, z, 1, z + h, c);
}

void F_grid::DrawWellColumn()
{
    m_well->Cls();
    if (m_well->width() < 1 || m_well->height() < 1)
        return;
    QImage canvas(m_well->Image().size(), QImage::Format_RGB32);
    canvas.fill(m_well->BackColor());
    QPainter p(&canvas);
    const bool gridChecked = m_gridBox->isChecked();
    auto rect = [this](float x1, float z1, float x2, float z2) {
        return QRectF(m_well->ToPixel(x1, z1), m_well->ToPixel(x2, z2)).normalized();
    };
    const int nz = m_grid.NZ;
    float z = 0.0f;
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        const QColor fill = m_flags(FlagWell, r) == 1
            ? ButtonFace()
            : Rgb(m_work.Read(static_cast<int64_t>(r - 1) * m_grid.NR + 1).Colour);
        p.setPen(gridChecked ? fill : QColor(Qt::black));
        p.setBrush(fill);
        p.drawRect(rect(0.15f, z, 0.85f, z + h));
        z += h;
    }
    z = 0.0f;
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        if (m_flags(FlagScreen, r) == 1) {
            p.setPen(gridChecked ? ButtonFace() : QColor(Qt::black));
            p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
            p.drawRect(rect(0.15f, z, 0.85f, z + h));
        }
        z += h;
    }
    z = 0.0f;
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        auto line = [&](float x1, float z1, float x2, float z2, const QColor& c, int width) {
            p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(m_well->ToPixel(x1, z1), m_well->ToPixel(x2, z2));
        };
        if (m_flags(FlagPackerTop, r) == 1)
            line(0.15f, z + h, 0.85f, z + h, Qt::white, 3);
        if (m_flags(FlagPackerBottom, r) == 1)
            line(0.15f, z, 0.85f, z, Qt::white, 3);
        if (m_flags(FlagWell, r) == 1) {
            line(0.13f, z, 0.13f, z + h, QColor(128, 0, 0), 5);
            line(0.87f, z, 0.87f, z + h, QColor(128, 0, 0), 5);
        }
        z += h;
    }
    p.end();
    m_well->PaintPicture(canvas, m_well->ScaleLeft(), m_well->ScaleTop());
}

void F_grid::redraw()
{
    if (m_grid.NR < 1 || m_mesh->width() < 1 || m_mesh->height() < 1)
        return;
    setCursor(Qt::WaitCursor);
    // One painter over the whole grid, cells filled as whole pixels between the pixel edges of
    // the columns and layers: a redraw of a large grid stays well below a frame. Without "#" the
    // grid is first filled black and every cell leaves its one-pixel outline.
    QImage canvas(m_mesh->Image().size(), QImage::Format_RGB32);
    canvas.fill(m_mesh->BackColor());
    {
        const int nr = m_grid.NR, nz = m_grid.NZ;
        std::vector<int> xs(static_cast<size_t>(nr) + 1), zs(static_cast<size_t>(nz) + 1);
        float edge = 0.0f;
        xs[0] = qRound(m_mesh->ToPixel(0, 0).x());
        for (int c = 1; c <= nr; ++c) {
            edge += DrawnSize(c, m_grid.dx, m_uniformR);
            xs[static_cast<size_t>(c)] = qRound(m_mesh->ToPixel(edge, 0).x());
        }
        edge = 0.0f;
        zs[0] = qRound(m_mesh->ToPixel(0, 0).y());
        for (int r = 1; r <= nz; ++r) {
            edge += DrawnSize(r, m_grid.dz, m_uniformZ);
            zs[static_cast<size_t>(r)] = qRound(m_mesh->ToPixel(0, edge).y());
        }
        const bool outline = !m_gridBox->isChecked();
        const int width = canvas.width(), height = canvas.height();
        QPainter p(&canvas);
        if (outline)
            p.fillRect(
                QRect(QPoint(xs.front(), zs.back()), QPoint(xs.back(), zs.front())), Qt::black);
        // A cell covers the pixels from its left edge up to the next column's edge, and from its
        // top edge down to the next layer's; with the outline its first column and row of
        // pixels stay black.
        const int inset = outline ? 1 : 0;
        for (int r = 1; r <= nz; ++r) {
            const int bottom = zs[static_cast<size_t>(r - 1)], top = zs[static_cast<size_t>(r)];
            if (top > height || bottom < 0)
                continue;
            for (int c = 1; c <= nr; ++c) {
                const int left = xs[static_cast<size_t>(c - 1)], right = xs[static_cast<size_t>(c)];
                if (left > width || right < 0)
                    continue;
                const QRect cell(QPoint(left + inset, top + inset), QPoint(right - 1, bottom - 1));
                if (cell.isValid())
                    p.fillRect(cell, Rgb(m_work.Read(RecordOf(c, r)).Colour));
            }
        }
    }
    m_mesh->Cls();
    m_mesh->PaintPicture(canvas, m_mesh->ScaleLeft(), m_mesh->ScaleTop());
    DrawWellColumn();
    DrawWellLayer(m_lay, m_z0, CurrentRecord().Colour);
    element();
    unsetCursor();
}

void F_grid::ShowCellBoxes()
{
    m_nx->setText(QString::number(m_col));
    m_nz->setText(QString::number(m_lay));
    m_dx->setText(Shown(m_grid.dx(m_col)));
    m_dz->setText(Shown(m_grid.dz(m_lay)));
    const QSignalBlocker bx(m_upDnX), bz(m_upDnZ);
    m_upDnX->setValue(m_col);
    m_upDnZ->setValue(m_lay);
}

void F_grid::element()
{
    if (m_grid.NR < 1)
        return;
    ShowCellBoxes();
    m_value->setText(Shown(CurrentRecord().Value));
    DrawMeshCell(m_col, m_lay, m_x0, m_z0, SelectionBlue);
    DrawWellLayer(m_lay, m_z0, SelectionBlue);
    m_lx->setText(Shown(CellCentre(m_col, m_grid.dx)));
    m_lz->setText(Shown(CellCentre(m_lay, m_grid.dz)));
    // A profile on the mesh: the graph window marks the value of the new cell.
    if (m_graph && LinePointCount() >= 2
        && m_mesh->LineNamed(QStringLiteral("Line_point(1)")).Visible()) {
        m_graph->Line_grid().SetVisible(true);
        m_graph->ValueOnGraph();
    }
}

void F_grid::UnmarkCell()
{
    const uint32_t colour = CurrentRecord().Colour;
    DrawMeshCell(m_col, m_lay, m_x0, m_z0, colour);
    DrawWellLayer(m_lay, m_z0, colour);
}

void F_grid::MoveToColumn()
{
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    element();
}

void F_grid::MoveToLayer()
{
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    element();
}

void F_grid::ShowWellFlags()
{
    for (int k = 1; k <= 4; ++k) {
        QCheckBox* box = m_wellBoxes[static_cast<size_t>(k)];
        const QSignalBlocker block(box);
        box->setChecked(m_flags(k, m_lay) == 1);
    }
}

void F_grid::ShowReadout(double x, double z)
{
    m_lx->setText(Shown(Readout(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR)));
    m_lz->setText(Shown(Readout(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ)));
}

void F_grid::Ch_grid_Click()
{
    redraw();
    m_mesh->setFocus();
}

void F_grid::Ch_view_Click(int index)
{
    (index == 0 ? m_uniformR : m_uniformZ) = m_viewBoxes[static_cast<size_t>(index)]->isChecked();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    minmax();
    Form_Resize();
    m_mesh->setFocus();
}

// ---------------------------------------------------------------------------------------------
// View buttons, extremes, pictures

void F_grid::C_zoom_Click(int index)
{
    m_view = Zoom(m_view, index, m_xfull, m_zfull);
    Form_Resize();
    m_mesh->setFocus();
}

void F_grid::C_move_Click(int index)
{
    m_view = Pan(m_view, index);
    Form_Resize();
    m_mesh->setFocus();
}

void F_grid::GoToCell(int column, int layer)
{
    m_nx->setText(QString::number(column));
    T_nx_Apply();
    m_nz->setText(QString::number(layer));
    T_nz_Apply();
}

void F_grid::C_MinMax_Click(int index)
{
    setCursor(Qt::WaitCursor);
    const Cell found = FindExtreme(m_work, m_grid, m_time, index == 1);
    GoToCell(found.Column, found.Layer);
    unsetCursor();
    m_mesh->setFocus();
}

void F_grid::C_picture_Click()
{
    ++m_pictures;
    auto* window = new F_pict;
    window->setWindowTitle(Tr("Grid ", "Сетка ") + QStringLiteral(" %1").arg(m_pictures));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    if (m_links.PictureArea) {
        sub = m_links.PictureArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    frame->resize(m_mesh->width() + Tw(80), height() - m_frame->height() + Tw(50));
    // The picture is copied in memory; no file is written for it.
    const QImage picture = m_mesh->ComposedImage();
    window->P_picture()->resize(m_mesh->size());
    window->P_picture()->PaintPicture(picture, 0, 0);
    window->MakePicture2(window->P_picture());
    frame->showNormal();
    platform::Services().Clipboard->SetImage(window->P_picture()->Image());
}

void F_grid::C_psave_Click()
{
    UnmarkCell();
    platform::FileDialogRequest request;
    request.Title = { "Save picture as BMP-file", "Сохранить картинку в виде BMP-файла" };
    request.Filter = { "*.bmp|*.bmp", "*.bmp|*.bmp" };
    request.DefaultExt = "bmp";
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_mesh->ComposedImage().save(&buffer, "BMP");
        WriteGuarded([&] {
            platform::WriteFileAtomic(chosen->Path,
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        });
    }
    element();
    m_mesh->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Distance tool

bool F_grid::DistanceShown() const
{
    return m_mesh->HasControl(QStringLiteral("Line_dist"))
        && m_mesh->LineNamed(QStringLiteral("Line_dist")).Visible();
}

void F_grid::C_distance_Click()
{
    if (!m_dist) {
        m_dist = new F_Adist(this);
        m_dist->SetVerticalCaption(QStringLiteral("Z"));
        connect(m_dist, &F_Adist::Unloaded, this, [this] {
            m_mesh->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
            m_frame->setEnabled(true);
            m_mesh->update();
        });
    }
    m_dist->show();
    m_frame->setEnabled(false);
    const amodel::DistanceLine line = m_distLine;
    ShowReadout(line.X1, line.Y1);
    SetDistancePoint(line.X1, line.Y1, 1, 0);
    ShowReadout(line.X2, line.Y2);
    SetDistancePoint(line.X2, line.Y2, 2, 0);
    m_mesh->LineNamed(QStringLiteral("Line_dist")).SetVisible(true);
    m_mesh->update();
    m_mesh->setFocus();
}

void F_grid::SetDistancePoint(double x, double z, int button, int shift)
{
    // Shift states other than Ctrl and Alt count as none.
    if (shift != 2 && shift != 4)
        shift = 0;
    amodel::DefDistanceEnds(m_distLine, static_cast<float>(x), static_cast<float>(z),
        button == 1 ? amodel::LeftButton : amodel::RightButton, shift);
    m_mesh->LineNamed(QStringLiteral("Line_dist"))
        .SetEnds(m_distLine.X1, m_distLine.Y1, m_distLine.X2, m_distLine.Y2);
    m_mesh->update();
    if (!m_dist)
        return;
    const bool first = button == 1;
    QLineEdit* bx = m_dist->T_xy(first ? 1 : 2);
    QLineEdit* bz = m_dist->T_xy(first ? 3 : 4);
    QLineEdit* ox = m_dist->T_xy(first ? 2 : 1);
    QLineEdit* oz = m_dist->T_xy(first ? 4 : 3);
    bx->setText(shift == 2 ? ox->text() : m_lx->text());
    bz->setText(shift == 4 ? oz->text() : m_lz->text());
}

// ---------------------------------------------------------------------------------------------
// Companion windows

namespace {

// Shows a companion window, making it at its first call.
template <typename Window> Window* ShowCompanion(QPointer<Window>& window, F_grid* grid)
{
    if (!window)
        window = new Window(grid);
    window->show();
    window->raise();
    return window;
}

} // namespace

F_gclass* F_grid::ClassesWindow() const { return m_classes; }
F_glegend* F_grid::LegendWindow() const { return m_legend; }
F_ggraph* F_grid::GraphWindow() const { return m_graph; }
F_gmesh* F_grid::MeshWindow() const { return m_meshWindow; }
F_gtrace* F_grid::TraceWindow() const { return m_trace; }
F_gmodify* F_grid::ModifyWindow() const { return m_modify; }

void F_grid::C_class_Click()
{
    m_changed = true;
    ShowCompanion(m_classes, this);
    m_mesh->setFocus();
}

void F_grid::C_legenda_Click()
{
    F_glegend* legend = ShowCompanion(m_legend, this);
    uint32_t colour = CurrentRecord().Colour;
    legend->legenda(colour);
    legend->Cmb_orient()->setCurrentIndex(1);
    legend->T_space()->setText(QStringLiteral("150"));
    m_mesh->setFocus();
}

int F_grid::LinePointCount() const
{
    int n = 0;
    while (m_mesh->HasControl(Indexed("Line_point", n)))
        ++n;
    return n;
}

void F_grid::C_graph_Click()
{
    m_buffer->setText(QStringLiteral("MeshGraph"));
    m_frame->setEnabled(false);
    if (!m_graph) {
        m_graph = new F_ggraph(this);
        connect(m_graph, &F_ggraph::Unloaded, this, [this] {
            m_frame->setEnabled(true);
            m_buffer->setText(QStringLiteral("Empty"));
        });
    }
    m_graph->show();
    m_graph->raise();
    m_graph->AddPoint();
    const int n = LinePointCount();
    // The centre of the current cell in drawing units.
    const float px = m_x0 + DrawnSize(m_col, m_grid.dx, m_uniformR) / 2;
    const float pz = m_z0 + DrawnSize(m_lay, m_grid.dz, m_uniformZ) / 2;
    if (n == 2)
        for (const char* name : { "Line_point", "Line_graph" })
            m_mesh->LineNamed(Indexed(name, 0)).SetEnds(px, pz, px, pz);
    if (n >= 2) {
        m_mesh->LineNamed(Indexed("Line_point", n - 1)).SetEnds(px, pz, px, pz);
        const platform::LineControl& previous = m_mesh->LineNamed(Indexed("Line_graph", n - 2));
        const double fromX = previous.X2(), fromZ = previous.Y2();
        m_mesh->LineNamed(Indexed("Line_graph", n - 1)).SetEnds(fromX, fromZ, px, pz);
    }
    m_mesh->update();
    m_graph->Take_dx_dz(m_grid.dx, m_grid.dz);
    m_mesh->setFocus();
}

void F_grid::C_mesh_Click()
{
    F_gmesh* mesh = ShowCompanion(m_meshWindow, this);
    const int nr = m_grid.NR, nz = m_grid.NZ;
    mesh->T_Radwell()->setText(Shown(m_grid.dx(1)));
    mesh->T_lastR()->setText(Shown(FullExtent(m_grid.dx, nr, false)));
    mesh->T_dz()->setText(Shown(m_grid.dz(1)));
    QTableWidget* r = mesh->MSFGrid_r();
    QTableWidget* l = mesh->MSFGrid_L();
    const QSignalBlocker br(r), bl(l);
    r->setRowCount(nr + 1);
    l->setRowCount(nz + 1);
    float outer = 0.0f;
    for (int i = 1; i <= nr; ++i) {
        outer += m_grid.dx(i);
        gridcompanion::SetTextMatrix(r, i, 0, QString::number(i));
        gridcompanion::SetTextMatrix(r, i, 1, Shown(m_grid.dx(i)));
        gridcompanion::SetTextMatrix(r, i, 2, Shown(outer));
    }
    for (int i = 1; i <= nz; ++i) {
        gridcompanion::SetTextMatrix(l, i, 0, QString::number(nz + 1 - i));
        gridcompanion::SetTextMatrix(l, i, 1, Shown(m_grid.dz(nz + 1 - i)));
    }
    mesh->MakeCenterBlock();
}

F_gtrace* F_grid::EnsureTraceWindow()
{
    if (!m_trace)
        m_trace = new F_gtrace(this);
    return m_trace;
}

void F_grid::C_trace_Click() { ShowCompanion(m_trace, this); }

void F_grid::C_modify_Click() { ShowCompanion(m_modify, this); }

void F_grid::C_animat_Click()
{
    if (m_links.ShowAnimation)
        m_links.ShowAnimation();
}

void F_grid::C_post_Click()
{
    if (m_links.ShowPost)
        m_links.ShowPost();
}

// ---------------------------------------------------------------------------------------------
// Mesh editing

void F_grid::PaintCurrentCell()
{
    WriteGuarded([this] { m_work.Write(RecordOf(m_col, m_lay), { m_entry, m_paint }); });
}

void F_grid::SelectAt(double x, double z)
{
    const CellHit column = CellAt(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR);
    const CellHit layer = CellAt(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ);
    m_col = column.Index;
    m_x0 = column.Corner;
    m_lay = layer.Index;
    m_z0 = layer.Corner;
    element();
}

void F_grid::SetDragRectangle(const DragRectangle& r, bool visible)
{
    m_rect = r;
    platform::ShapeControl& sel = m_mesh->ShapeNamed(QStringLiteral("Sh_sel"));
    // The picture's z points up: the rectangle hangs down from its top.
    sel.SetBounds(r.Left, r.Top, r.Width, -r.Height);
    sel.SetVisible(visible);
    m_mesh->update();
}

void F_grid::P_mesh_MouseDown(int button, int shift, double x, double z)
{
    if (x < 0 || z < 0 || x > m_xfull || z > m_zfull)
        return;
    if (DistanceShown()) {
        ShowReadout(x, z);
        SetDistancePoint(x, z, button, shift);
        return;
    }
    m_drag = Drag::None;
    if (button == 1 && shift == 0 && m_copy->isChecked()) {
        m_changed = true;
        UnmarkCell();
        SelectAt(x, z);
        PaintCurrentCell();
    }
    if (button == 1 && (shift == 0 || shift == 2)) {
        UnmarkCell();
        SelectAt(x, z);
    } else if (shift == 1) {
        UnmarkCell();
        SelectAt(x, z);
        m_drag = Drag::Fill;
        m_pressX = static_cast<float>(x);
        m_pressZ = static_cast<float>(z);
        m_fillStart = { m_col, m_lay };
        SetDragRectangle({ m_pressX, m_pressZ, 0, 0 }, true);
        // Kept for whoever reads the start cell from the file; the fill itself uses m_fillStart.
        try {
            platform::WriteFileAtomic(
                m_links.AppFolder + "timefile.del", TimeFileText(m_col, m_lay, m_file));
        } catch (const text::FileError&) { }
    } else if (button == 1 && shift == 4) {
        m_drag = Drag::Zoom;
        m_pressX = static_cast<float>(x);
        m_pressZ = static_cast<float>(z);
        SetDragRectangle({ m_pressX, m_pressZ, 0, 0 }, true);
    }
    ShowWellFlags();
}

void F_grid::P_mesh_MouseMove(int button, int shift, double x, double z)
{
    if ((button == 0 && shift == 0) || DistanceShown())
        ShowReadout(x, z);
    const bool dragging = button == 1
        && ((shift == 1 && m_drag == Drag::Fill) || (shift == 4 && m_drag == Drag::Zoom));
    if (!dragging)
        return;
    SetDragRectangle(
        FollowPointer(m_pressX, m_pressZ, static_cast<float>(x), static_cast<float>(z)), true);
    if (shift == 1) {
        const float cx = std::clamp(std::max(static_cast<float>(x), m_pressX), 0.0f, m_xfull);
        const float cz = std::clamp(std::min(static_cast<float>(z), m_pressZ), 0.0f, m_zfull);
        const CellHit column = CellAt(cx, m_grid.dx, m_grid.NR, m_uniformR);
        const CellHit layer = CellAt(cz, m_grid.dz, m_grid.NZ, m_uniformZ);
        m_col = column.Index;
        m_x0 = column.Corner;
        m_lay = layer.Index;
        m_z0 = layer.Corner;
        ShowCellBoxes();
    }
}

void F_grid::P_mesh_MouseUp(int button, int shift, double x, double z)
{
    if (DistanceShown()) {
        ShowReadout(x, z);
        SetDistancePoint(x, z, button, shift);
        return;
    }
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (button == 1 && shift == 2) {
        const float dx = m_x0 - static_cast<float>(x);
        const float dz = m_z0 - static_cast<float>(z);
        m_view.XMIN += dx;
        m_view.XMAX += dx;
        m_view.ZMIN += dz;
        m_view.ZMAX += dz;
        Form_Resize();
        return;
    }
    x = std::clamp(x, 0.0, static_cast<double>(m_xfull));
    z = std::clamp(z, 0.0, static_cast<double>(m_zfull));
    if (button == 1 && shift == 1 && drag == Drag::Fill) {
        m_changed = true;
        setCursor(Qt::WaitCursor);
        const Cell end { CellIndexFromText(m_nx->text().toStdString(), m_grid.NR),
            CellIndexFromText(m_nz->text().toStdString(), m_grid.NZ) };
        WriteGuarded([&] {
            for (const Cell& c : FillCells(m_fillStart, end))
                m_work.Write(RecordOf(c.Column, c.Layer), { m_entry, m_paint });
        });
        SetDragRectangle(m_rect, false);
        const CellHit column = CellAt(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR);
        const CellHit layer = CellAt(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ);
        m_col = column.Index;
        m_x0 = column.Corner;
        m_lay = layer.Index;
        m_z0 = layer.Corner;
        Form_Resize();
        ShowWellFlags();
        unsetCursor();
    } else if (button == 1 && shift == 4 && drag == Drag::Zoom) {
        SetDragRectangle(m_rect, false);
        if (const auto v = ZoomToRectangle(m_rect)) {
            m_view = *v;
            Form_Resize();
        }
    }
    SetDragRectangle(m_rect, false);
}

void F_grid::P_well_MouseDown(int, int, double, double z) { P_mesh_MouseDown(1, 0, 0.0, z); }

void F_grid::P_mesh_KeyDown(int keyCode, int shift)
{
    if (keyCode >= 37 && keyCode <= 40) {
        if (shift == 1 || m_copy->isChecked()) {
            m_changed = true;
            PaintCurrentCell();
            element();
        }
        key(keyCode);
        if (keyCode == 38 || keyCode == 40)
            ShowWellFlags();
    } else if (keyCode == 13 && shift == 1) {
        m_changed = true;
        WriteGuarded([this] {
            PaintRun(m_work, static_cast<int64_t>(m_lay - 1) * m_grid.NR + 1, m_grid.NR, m_entry,
                m_paint);
        });
        redraw();
    }
}

void F_grid::key(int keyCode)
{
    UnmarkCell();
    const Cell next = StepCell({ m_col, m_lay }, keyCode, m_grid.NR, m_grid.NZ);
    m_col = next.Column;
    m_lay = next.Layer;
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    element();
}

void F_grid::P_mesh_DblClick()
{
    m_changed = true;
    const float v = static_cast<float>(text::TypedNumber(m_value->text().toStdString()));
    std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto component
        = [&] { return static_cast<uint32_t>(std::lround(unit(generator) * 255)); };
    const uint32_t red = component(), green = component(), blue = component();
    m_paint = red + 256 * green + 65536 * blue;
    ShowPaintColour();
    float minimum = v, maximum = v;
    EnsureTraceWindow()->trace(minimum, maximum);
    redraw();
}

void F_grid::T_memo_LostFocus()
{
    ClampTextSigned(m_memo);
    m_entry = static_cast<float>(text::TypedNumber(m_memo->text().toStdString()));
}

void F_grid::ShowPaintColour()
{
    platform::SetBackColor(m_color, Rgb(m_paint));
    // A push button paints its own face: the paint colour is set on the face too.
    m_color->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(Rgb(m_paint).name()));
}

void F_grid::C_color_Click()
{
    ChooseColor(m_color);
    m_paint = ValueOf(platform::BackColor(m_color));
    ShowPaintColour();
    m_mesh->setFocus();
}

void F_grid::C_picker_Click()
{
    m_paint = CurrentRecord().Colour & 0xFFFFFF;
    ShowPaintColour();
    m_mesh->setFocus();
}

void F_grid::Ch_copy_Click()
{
    m_changed = true;
    PaintCurrentCell();
    element();
    m_mesh->setFocus();
}

void F_grid::C_allselect_Click()
{
    m_changed = true;
    const uint32_t colour = ValueOf(platform::BackColor(m_color));
    WriteGuarded(
        [&] { PaintRun(m_work, 1, static_cast<int64_t>(m_grid.NR) * m_grid.NZ, m_entry, colour); });
    redraw();
    m_mesh->setFocus();
}

void F_grid::C_undo_Click()
{
    const auto answer = platform::ShowMessage({ "Are you sure?", "Вы уверены?" },
        { "Undo all changes", "Отменить все изменения" }, platform::MessageIcon::Warning,
        platform::MessageButtons::YesNo, this, platform::MessageDefault::Second);
    if (answer == platform::MessageResult::Yes) {
        WriteGuarded([this] { OpenWorkingCopy(); });
        redraw();
    }
    m_mesh->setFocus();
}

void F_grid::Ch_well_MouseDown(int index, int button, int shift)
{
    QCheckBox* box = m_wellBoxes[static_cast<size_t>(index)];
    // Only the left button toggles the box; the flags are what the box shows afterwards.
    m_wellPressSeen = button == 1;
    const uint8_t flag = box->isChecked() ? 0 : 1;
    if (shift == 1 && button == 1 && (index == FlagWell || index == FlagScreen)) {
        for (int r = 1; r <= m_grid.NZ; ++r)
            m_flags(index, r) = flag;
    } else {
        m_flags(index, m_lay) = flag;
    }
    DrawWellColumn();
    DrawWellLayer(m_lay, m_z0, SelectionBlue);
}

void F_grid::Ch_well_Click(int index)
{
    // A box toggled from the keyboard sets the flag of the current layer.
    if (!m_wellPressSeen) {
        m_flags(index, m_lay) = m_wellBoxes[static_cast<size_t>(index)]->isChecked() ? 1 : 0;
        DrawWellColumn();
        DrawWellLayer(m_lay, m_z0, SelectionBlue);
    }
    m_wellPressSeen = false;
    ShowWellFlags();
    if (!m_loading)
        m_mesh->setFocus();
}

void F_grid::T_nx_Apply()
{
    const int column = CellIndexFromText(m_nx->text().toStdString(), m_grid.NR);
    m_nx->setText(QString::number(column));
    UnmarkCell();
    m_col = column;
    MoveToColumn();
}

void F_grid::T_nz_Apply()
{
    const int layer = CellIndexFromText(m_nz->text().toStdString(), m_grid.NZ);
    m_nz->setText(QString::number(layer));
    UnmarkCell();
    m_lay = layer;
    MoveToLayer();
    ShowWellFlags();
}

void F_grid::T_dx_Apply()
{
    m_dx->setText(Q(CapBlockSize(m_dx->text().toStdString())));
    m_grid.dx(m_col) = static_cast<float>(text::TypedNumber(m_dx->text().toStdString()));
    minmax();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    Form_Resize();
}

void F_grid::T_dz_Apply()
{
    m_dz->setText(Q(CapBlockSize(m_dz->text().toStdString())));
    m_grid.dz(m_lay) = static_cast<float>(text::TypedNumber(m_dz->text().toStdString()));
    minmax();
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    Form_Resize();
}

bool F_grid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mesh || watched == m_well) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = MeshKeyCode(*k);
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
        if (ShiftState(k->modifiers()) == 1) {
            m_memo->setText(m_value->text());
            T_memo_LostFocus();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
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
                auto* m = static_cast<QMouseEvent*>(event);
                Ch_well_MouseDown(
                    k, platform::PressedButton(m->button()), ShiftState(m->modifiers()));
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
