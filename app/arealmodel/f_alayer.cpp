/*
 * Builds a two-tab model dialog, fills it from the model window and its files, and hands edits
 * back. The text boxes are the working state: sizes, line ends and widths are parsed from their
 * text on each use. Typing goes through ChangeBox and loss of focus through LeaveBox; both can end
 * in DrawBound, which draws the thumbnail and passes the lines to the plane. Apply sends the
 * section settings to the model window, and the ways of closing share CloseSteps. The model
 * window's T_memoLayer steers this: "Skip" makes Apply do nothing, "Load" blocks FileBoundary, and
 * closing clears it.
 */
#include "f_alayer.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aopmod.h"
#include "app/arealmodel/modelboxes.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Val(const QLineEdit* box) { return text::LeadingNumber(box->text().toStdString()); }

// Narrowing to float before formatting limits the text to single precision. As the boxes are
// parsed again later, this is also the precision the geometry works with.
QString SingleText(double v) { return Q(text::GeneralNumberText(static_cast<float>(v))); }

// Keeps a dot as the decimal separator in text that is parsed again: "12,5" becomes "12.5".
QString Dotted(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }

// Boxes the user can't edit. Read-only blocks typing but not setText, so the dialog still fills
// them, and they still take focus and reach LeaveBox.
const char* const RoBoxes[] = { "T_xx", "T_yy", "T_X0", "T_Y0", "T_zz", "T_head" };

} // namespace

// The order matters: widgets get their object names first, because Box, LeaveBox and
// SyncCrossSection find or tell them apart by name. Values are loaded last, once the signals that
// derive the total thickness are connected.
F_Alayer::F_Alayer(F_amodel* model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("F_Alayer"));
    // Qt deletes the dialog after an accepted close, so a pointer obtained from Show must not be
    // used past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = platform::AppSession().IsEnglish;
    auto tr = [en](const char* e, const char* r) {
        return en ? QString::fromUtf8(e) : QString::fromUtf8(r);
    };
    setWindowTitle(tr("Model dimensions", "Модель"));
    auto* layout = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter would
    // miss the pointer passing over the tabs.
    m_tabs->setMouseTracking(true);
    m_tabs->installEventFilter(this);
    layout->addWidget(m_tabs, 0, 0, 1, 4);
    auto box = [this](QWidget* parent, const QString& name, int maxLength = 15) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(name);
        // The limit holds for typing only; texts set by the dialog itself may be longer.
        connect(b, &QLineEdit::textEdited, b, [b, maxLength](const QString& t) {
            // setText emits textChanged but not textEdited, so cutting the text doesn't re-enter
            // this handler. With a limit of 4, typing 12345 leaves 1234.
            if (t.size() > maxLength)
                b->setText(t.left(maxLength));
        });
        // Routes the box's loss of focus through eventFilter to LeaveBox, where the final check of
        // its value is made.
        b->installEventFilter(this);
        return b;
    };
    auto label = [](QWidget* parent, const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };

    // Tab 0: size, origin, layers, head, the section and the back colour.
    auto* size = new QWidget(m_tabs);
    auto* sg = new QGridLayout(size);
    auto* plane = new QGroupBox(tr("Model size, m", "Размер модели, м"), size);
    plane->setObjectName(QStringLiteral("Fr_plane"));
    auto* pg = new QGridLayout(plane);
    pg->addWidget(label(plane, QStringLiteral("L_xx"), tr("Length, m", "Длина")), 0, 0);
    pg->addWidget(box(plane, QStringLiteral("T_xx")), 0, 1);
    pg->addWidget(label(plane, QStringLiteral("L_yy"), tr("Width, m", "Ширина")), 1, 0);
    pg->addWidget(box(plane, QStringLiteral("T_yy")), 1, 1);
    sg->addWidget(plane, 0, 0);
    auto* origin = new QGroupBox(tr("Coordinate origin, m", "Начало координат, м"), size);
    origin->setObjectName(QStringLiteral("Fr_origin"));
    auto* og = new QGridLayout(origin);
    og->addWidget(label(origin, QStringLiteral("L_X0"), QStringLiteral("Xo")), 0, 0);
    og->addWidget(box(origin, QStringLiteral("T_X0")), 0, 1);
    og->addWidget(label(origin, QStringLiteral("L_Y0"), QStringLiteral("Yo")), 1, 0);
    og->addWidget(box(origin, QStringLiteral("T_Y0")), 1, 1);
    sg->addWidget(origin, 1, 0);
    auto* layers = new QGroupBox(tr("Layers: color and thickness", "Слои: цвет и мощность"), size);
    layers->setObjectName(QStringLiteral("Fr_Layers"));
    auto* lg = new QGridLayout(layers);
    // Index 0 has a colour button only; m_lay[0] and m_type[0] stay null, which is why the loops
    // over thicknesses and types start at 1.
    for (int i = 0; i <= 5; ++i) {
        auto* c = new QPushButton(layers);
        c->setObjectName(QStringLiteral("C_col(%1)").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press
        // a focused one. Only C_OK keeps that role here.
        c->setAutoDefault(false);
        c->setFixedWidth(24);
        connect(c, &QPushButton::clicked, this, [c] { ChooseColor(c); });
        m_col[static_cast<size_t>(i)] = c;
        if (i == 0) {
            // Stays hidden until ReadLayerSettings finds the HeteroLine scheme, which is the case
            // that shows a second colour.
            c->setVisible(false);
            lg->addWidget(c, 1, 3);
            continue;
        }
        const QString caption
            = en ? QStringLiteral("Layer #%1, m").arg(i) : QStringLiteral("%1-й слой, м").arg(i);
        lg->addWidget(label(layers, QStringLiteral("L_lay(%1)").arg(i), caption), i, 0);
        m_lay[static_cast<size_t>(i)] = box(layers, QStringLiteral("T_lay(%1)").arg(i));
        lg->addWidget(m_lay[static_cast<size_t>(i)], i, 1);
        lg->addWidget(c, i, 2);
        m_type[static_cast<size_t>(i)] = label(layers, QStringLiteral("L_type(%1)").arg(i), {});
        m_type[static_cast<size_t>(i)]->setVisible(false);
        // textChanged also fires for setText, so when ReadLayerSettings fills the layers,
        // ChangeBox updates the sum in T_zz without a separate call.
        connect(m_lay[static_cast<size_t>(i)], &QLineEdit::textChanged, this,
            [this, i] { ChangeBox(m_lay[static_cast<size_t>(i)]); });
    }
    lg->addWidget(label(layers, QStringLiteral("L_zz"), tr("Thickness, m", "Высота, м")), 6, 0);
    auto* zz = box(layers, QStringLiteral("T_zz"));
    platform::SetBackColor(zz, platform::ColorFromValue(0xC0FFFF));
    lg->addWidget(zz, 6, 1);
    lg->addWidget(
        label(layers, QStringLiteral("L_head"), tr("Head  (Ho), m", "Напор  (Ho), м")), 7, 0);
    lg->addWidget(box(layers, QStringLiteral("T_head")), 7, 1);
    m_info = label(layers, QStringLiteral("L_Info"), QStringLiteral("Head upper top model"));
    lg->addWidget(m_info, 8, 0, 1, 3);
    sg->addWidget(layers, 0, 1, 3, 1);
    auto* cross = new QGroupBox(tr("Cross-section", "Разрез"), size);
    cross->setObjectName(QStringLiteral("Fr_cross"));
    auto* cg = new QGridLayout(cross);
    cg->addWidget(label(cross, QStringLiteral("L_Scale"),
                      tr("Scale of cross-section, %", "Масштаб разреза, %")),
        0, 0);
    // Two typed characters match the arrows' range of 0 to 99.
    auto* scale = box(cross, QStringLiteral("T_Scale"), 2);
    cg->addWidget(scale, 0, 1);
    cg->addWidget(new UpDown(scale, QStringLiteral("UpDn_Scale"), 0, 99, 1, cross), 0, 2);
    for (int i = 0; i < 2; ++i) {
        m_opCross[static_cast<size_t>(i)]
            = new QRadioButton(i == 0 ? QStringLiteral("X -- X") : QStringLiteral("Y -- Y"), cross);
        m_opCross[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Op_cross(%1)").arg(i));
        cg->addWidget(m_opCross[static_cast<size_t>(i)], 1, i);
    }
    // Checked before the toggled signals are connected below. Otherwise Op_cross_Click could run
    // here while m_blockUpDown is still null.
    m_opCross[0]->setChecked(true);
    m_lineVisible = new QCheckBox(tr("Line of cross-section", "Линия разреза"), cross);
    m_lineVisible->setObjectName(QStringLiteral("Ch_LineCrossVisible"));
    m_lineVisible->setChecked(true);
    cg->addWidget(m_lineVisible, 2, 0, 1, 2);
    cg->addWidget(label(cross, QStringLiteral("L_cross"),
                      tr("Block for cross-section", "Блок для линии разреза")),
        3, 0);
    auto* block = box(cross, QStringLiteral("T_cross"), 4);
    block->setText(QStringLiteral("1"));
    cg->addWidget(block, 3, 1);
    // The block's arrows go up to the blocks of the grid across the section; letting go of an
    // arrow runs the block's check on the value stepped to, which moves the section.
    m_blockUpDown = new UpDown(block, QStringLiteral("UpDn_cross"), 1, 50, 1, cross);
    connect(m_blockUpDown, &UpDown::AboutToStep, this, &F_Alayer::SectionBlockCount);
    connect(m_blockUpDown, &UpDown::Released, this, [this, block] { LeaveBox(block); });
    cg->addWidget(m_blockUpDown, 3, 2);
    for (QRadioButton* option : m_opCross)
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            // A switch of direction toggles both buttons, one off and one on. Reacting to the one
            // turned on runs the handler once per switch.
            if (checked)
                Op_cross_Click();
        });
    sg->addWidget(cross, 2, 0);
    auto* back = new QGroupBox(tr("BackColor", "Цвет фона"), size);
    back->setObjectName(QStringLiteral("Fr_backColor"));
    m_colPlane = new QPushButton(back);
    m_colPlane->setObjectName(QStringLiteral("C_colplane"));
    m_colPlane->setAutoDefault(false);
    connect(m_colPlane, &QPushButton::clicked, this, [this] { ChooseColor(m_colPlane); });
    (new QGridLayout(back))->addWidget(m_colPlane, 0, 0);
    sg->addWidget(back, 3, 0);
    auto* option = new QPushButton(tr("Scale...", "Масштаб..."), size);
    option->setObjectName(QStringLiteral("C_option"));
    option->setAutoDefault(false);
    connect(option, &QPushButton::clicked, this, &F_Alayer::C_option_Click);
    sg->addWidget(option, 3, 1);
    m_tabs->addTab(size, tr("Size", "Размер"));

    // Tab 1: the boundary line.
    auto* bounds = new QWidget(m_tabs);
    auto* bg = new QGridLayout(bounds);
    auto* colB
        = new QGroupBox(tr("Boundaries: color and width", "Границы: цвет и толщниа"), bounds);
    colB->setObjectName(QStringLiteral("Fr_colB"));
    auto* cbg = new QGridLayout(colB);
    // The first pair is a blank so that the row number equals the index into the boundary colours,
    // which are used from 1 to 4.
    const char* kinds[5][2] = { { "", "" }, { "Dirichlet", "I род" }, { "Neumann", "II род" },
        { "Cauchy", "III род (река)" },
        { "Arealy heterogeneous aquifer", "Планово-неоднородный пласт" } };
    for (int i = 1; i <= 4; ++i) {
        auto* c = new QPushButton(colB);
        c->setObjectName(QStringLiteral("C_colB(%1)").arg(i));
        c->setAutoDefault(false);
        c->setFixedWidth(24);
        // The button's back colour is where the chosen boundary colour is kept; DrawBound and the
        // click handler below read it from there.
        platform::SetBackColor(
            c, platform::ColorFromValue(amodel::DefaultBoundColors[static_cast<size_t>(i)]));
        m_colB[static_cast<size_t>(i)] = c;
        connect(c, &QPushButton::clicked, this, [this, c] {
            ChooseColor(c);
            // Starting from the defaults gives index 0 a value, as no button stands for it. The
            // other four are then taken from the buttons, so earlier choices are kept along with
            // the new one.
            amodel::BoundColors colors = amodel::DefaultBoundColors;
            for (size_t k = 1; k <= 4; ++k)
                colors[k] = platform::ValueOfColor(platform::BackColor(m_colB[k]));
            if (!m_model)
                return;
            // A new colour doesn't move the lines, so the two border lines on the plane are
            // recoloured in place without running DrawBound. The thumbnail takes the new colour at
            // the next DrawBound.
            auto& l1 = m_model->Plane()->LineNamed(QStringLiteral("Line_Bound(1)"));
            auto& l2 = m_model->Plane()->LineNamed(QStringLiteral("Line_Bound(2)"));
            l1.SetBorderColor(platform::ColorFromValue(amodel::BoundLineColor(BoundType, colors)));
            l2.SetBorderColor(platform::ColorFromValue(amodel::SecondLineColor(BoundType, colors)));
            m_model->Plane()->update();
        });
        cbg->addWidget(c, i - 1, 0);
        cbg->addWidget(
            label(colB, QStringLiteral("L_colB(%1)").arg(i), tr(kinds[i][0], kinds[i][1])), i - 1,
            1);
    }
    cbg->addWidget(label(colB, QStringLiteral("L_widthLineB"), tr("Width", "Толщина")), 4, 0);
    auto* widthLine = box(colB, QStringLiteral("T_widthLineB"), 2);
    widthLine->setText(QStringLiteral("4"));
    cbg->addWidget(widthLine, 4, 1);
    cbg->addWidget(new UpDown(widthLine, QStringLiteral("UpDn_widthLineB"), 1, 99, 1, colB), 4, 2);
    bg->addWidget(colB, 0, 0);
    auto* coord = new QGroupBox(tr("Coordinates, m", "Координаты, м"), bounds);
    coord->setObjectName(QStringLiteral("Fr_coord"));
    auto* kg = new QGridLayout(coord);
    const char* ends[] = { "X1", "Y1", "X2", "Y2" };
    for (int i = 0; i < 4; ++i) {
        // Puts each end of the line on its own row: i / 2 picks the row and i % 2 the label and
        // box pair. For Y2, i = 3 gives row 1, with the label in column 2 and the box in column 3.
        kg->addWidget(label(coord, QStringLiteral("L_%1").arg(QLatin1String(ends[i])),
                          QLatin1String(ends[i]) + QStringLiteral(":")),
            i / 2, (i % 2) * 2);
        auto* b = box(coord, QStringLiteral("T_%1").arg(QLatin1String(ends[i])));
        kg->addWidget(b, i / 2, (i % 2) * 2 + 1);
        // These boxes are also filled by code, from thumbnail clicks and from the plane; ChangeBox
        // tells typing from such changes by the focus.
        connect(b, &QLineEdit::textChanged, this, [this, b] { ChangeBox(b); });
    }
    kg->addWidget(label(coord, QStringLiteral("L_width"),
                      tr("Width of strip aquifer, m", "Ширина пласта-полосы, м")),
        2, 0, 1, 2);
    auto* width = box(coord, QStringLiteral("T_width"));
    width->setText(QStringLiteral("1000"));
    kg->addWidget(width, 2, 2, 1, 2);
    auto* adjust = new QPushButton(tr("Adjust", "Подогнать"), coord);
    adjust->setObjectName(QStringLiteral("C_adjust"));
    auto* modelButton = new QPushButton(tr("Model...", "Модель..."), coord);
    modelButton->setObjectName(QStringLiteral("C_Model"));
    for (auto* b : { adjust, modelButton })
        b->setAutoDefault(false);
    connect(adjust, &QPushButton::clicked, this, &F_Alayer::C_adjust_Click);
    connect(modelButton, &QPushButton::clicked, this, &F_Alayer::C_Model_Click);
    kg->addWidget(adjust, 3, 0, 1, 2);
    kg->addWidget(modelButton, 3, 2, 1, 2);
    bg->addWidget(coord, 0, 1);
    m_vertHor = new platform::PictureBox(bounds);
    m_vertHor->setObjectName(QStringLiteral("P_VertHor"));
    m_vertHor->setFixedSize(81, 81);
    // The pixel position is dropped. The handler uses x and y in the scale that ScaleVertHor sets,
    // so they compare directly with the model's size and origin.
    connect(m_vertHor, &platform::PictureBox::MouseDown, this,
        [this](int, int, double x, double y) { P_VertHor_MouseDown(x, y); });
    bg->addWidget(m_vertHor, 1, 0);
    bg->addWidget(label(bounds, QStringLiteral("L_VertHor"), QStringLiteral("Click")), 1, 1);
    m_tabs->addTab(bounds, tr("Boundaries", "Границы"));

    const char* buttons[4][3] = { { "C_OK", "OK", "OK" }, { "C_apply", "Apply", "Применить" },
        { "C_cncl", "Cancel", "Отмена" }, { "C_help", "Help...", "Справка..." } };
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(tr(buttons[i][1], buttons[i][2]), this);
        b->setObjectName(QLatin1String(buttons[i][0]));
        b->setAutoDefault(i == 0);
        layout->addWidget(b, 1, i);
    }
    auto button = [this](const char* n) { return findChild<QPushButton*>(QLatin1String(n)); };
    SetDefaultButtons(this, button("C_OK"), button("C_cncl"));
    connect(button("C_OK"), &QPushButton::clicked, this, &F_Alayer::C_OK_Click);
    connect(button("C_apply"), &QPushButton::clicked, this, &F_Alayer::C_apply_Click);
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_Alayer::C_cncl_Click);
    connect(button("C_help"), &QPushButton::clicked, this,
        [this] { ShowHelpTopic(this, m_tabs->currentIndex() == 0 ? 3210 : 3215); });
    for (const char* name : RoBoxes)
        Box(name)->setReadOnly(true);
    for (int i = 1; i <= 5; ++i)
        m_lay[static_cast<size_t>(i)]->setReadOnly(true);
    SelectTextOnFocusAll(this);

    ReadLayerSettings();
    ResetBoundType();
    SyncCrossSection();
    m_tabs->setCurrentIndex(0);
}

F_Alayer* F_Alayer::Show(F_amodel* model)
{
    // The model's top-level window becomes the parent, or there is none without a model. The
    // returned dialog belongs to Qt and goes when it is closed.
    auto* dialog = new F_Alayer(model, model ? model->window() : nullptr);
    OpenModalForm(dialog);
    return dialog;
}

// The name must be one given to a line edit in the constructor. findChild returns null for any
// other, and the callers use the result unchecked, so a renamed box has to be renamed in these
// calls too.
QLineEdit* F_Alayer::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

void F_Alayer::ReadLayerSettings()
{
    // What the window holds stands for every item a missing or short file does not give.
    const amodel::ArealModel* m = m_model ? &m_model->Model() : nullptr;
    // Values from the window are set first and then overwritten one by one as the file is read. If
    // reading stops after layer 2, the head, the back colour and colours 1 and 2 come from the
    // file, while colours 3 to 5 and 0 remain the window's.
    float head = m ? m->InitialHead : 0.0f;
    int32_t back = m ? m->PlaneBackColor : amodel::WhiteColor;
    std::array<int32_t, 6> colors {};
    // Without a model the loop body doesn't run and the colours stay 0.
    for (int i = 1; i <= 5 && m; ++i)
        colors[static_cast<size_t>(i)] = m->LayerColor(i);
    colors[0] = m ? m->LayerColor(0) : 0;
    const std::string folder = m_model ? m_model->Links().ModelFolder : std::string();
    const std::string app = m_model ? m_model->Links().AppFolder : std::string();
    try {
        text::FreeFormatReader r
            = text::FreeFormatReader::Open(platform::ResolveFile(folder, amodel::files::Layer));
        // Values are read strictly in file order, so unused ones must still be consumed. These
        // three are skipped because the size shown below comes from the fixed model constants.
        for (int i = 0; i < 3; ++i)
            r.ReadSingle();
        head = r.ReadSingle();
        back = r.ReadLong();
        for (int i = 1; i <= 5; ++i) {
            // Each layer takes three values, of which only the middle one, the colour, is kept.
            // Dropping either of the other reads would shift the values that follow.
            r.ReadSingle();
            colors[static_cast<size_t>(i)] = r.ReadLong();
            r.ReadByte();
        }
        colors[0] = r.ReadLong();
    } catch (const text::FileError&) { }
    const std::string coord = platform::ResolveFile(folder, "coord.am");
    if (platform::FileExists(coord)) {
        try {
            text::FreeFormatReader r = text::FreeFormatReader::Open(coord);
            r.ReadSingle();
            r.ReadSingle();
        } catch (const text::FileError&) { }
    }
    Box("T_xx")->setText(SingleText(amodel::FixedModelLength));
    Box("T_yy")->setText(SingleText(amodel::FixedModelWidth));
    Box("T_head")->setText(Dotted(SingleText(head)));
    platform::SetBackColor(m_colPlane, platform::ColorFromValue(back));
    for (int i = 1; i <= 5; ++i) {
        // Only the first layer has a thickness; layers 2 to 5 show 0 and are disabled, so the
        // total in T_zz equals the first layer's thickness.
        const bool present = i == 1;
        m_lay[static_cast<size_t>(i)]->setText(
            SingleText(present ? amodel::FixedModelThickness : 0.0));
        m_type[static_cast<size_t>(i)]->setText(
            present ? QStringLiteral("1") : QStringLiteral("0"));
        platform::SetBackColor(m_col[static_cast<size_t>(i)],
            platform::ColorFromValue(colors[static_cast<size_t>(i)]));
        for (QWidget* w : { static_cast<QWidget*>(m_lay[static_cast<size_t>(i)]),
                 static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("L_lay(%1)").arg(i))),
                 static_cast<QWidget*>(m_col[static_cast<size_t>(i)]) })
            w->setEnabled(present);
    }
    platform::SetBackColor(m_col[0], platform::ColorFromValue(colors[0]));
    if (m && m->SchemeKey == "HeteroLine") {
        // Gives the first layer's button the same width as the second colour button that now
        // appears beside it.
        m_col[1]->setFixedWidth(m_col[0]->width());
        m_col[0]->setVisible(true);
    }
    Box("T_X0")->setText(QStringLiteral("0"));
    Box("T_Y0")->setText(QStringLiteral("0"));
    // The model's share is the fallback, and the file in the application folder wins when it can
    // be read. Apply writes that same file, so the last applied share returns in the next dialog,
    // whichever model folder is open.
    float share = m ? m->SectionPercent : 0.0f;
    try {
        text::FreeFormatReader r
            = text::FreeFormatReader::Open(platform::ResolveFile(app, amodel::files::SectionScale));
        share = r.ReadSingle();
    } catch (const text::FileError&) { }
    Box("T_Scale")->setText(SingleText(share));
    ShowHeadInfo();
}

// Runs on each change of text, by the user or by code. Thickness boxes are handled in both cases;
// line ends only while being typed in.
void F_Alayer::ChangeBox(QLineEdit* box)
{
    if (box->objectName().startsWith(QLatin1String("T_lay"))) {
        ClampTextPositiveLive(box);
        float sum = 0.0f;
        for (int i = 1; i <= 5; ++i)
            sum += static_cast<float>(Val(m_lay[static_cast<size_t>(i)]));
        Box("T_zz")->setText(Dotted(SingleText(sum)));
        ShowHeadInfo();
        return;
    }
    // The end points draw while typed, only while the box is the active control.
    if (box->hasFocus()) {
        // The live clamp may replace the text, so the value is taken from the box after it.
        ClampTextSignedLive(box);
        const bool x = box->objectName().startsWith(QLatin1String("T_X"));
        const amodel::ModelRect r = Rect();
        const double v = Val(box), from = x ? r.X0 : r.Y0, extent = x ? r.Length : r.Width;
        // Redraws only for values within the model, both edges included. With the origin at 0 and
        // a length of 1000, typing 1200 draws at 1, 12 and 120 but not at 1200; the picture then
        // keeps the line at 120 until the box is left.
        if (from <= v && v <= from + extent)
            DrawBound();
    }
}

// Settles a box's value when it loses focus, or when the block arrows are released. The object
// name decides the rule, so a new box needs its own branch here to be checked.
void F_Alayer::LeaveBox(QLineEdit* box)
{
    const QString name = box->objectName();
    const std::string t = box->text().toStdString();
    if (name == QLatin1String("T_xx") || name == QLatin1String("T_yy")) {
        if (!box->isReadOnly()) {
            ClampTextPositive(box);
            if (Val(box) < 0.01)
                box->setText(QStringLiteral("0.01"));
        }
        // Set on leaving the box, even if the text is the same. C_apply_Click reads the flag to
        // decide whether the scale must be rebuilt.
        if (m_model)
            m_model->DimChanged = true;
    } else if (name == QLatin1String("T_X0") || name == QLatin1String("T_Y0")) {
        if (m_model)
            m_model->DimChanged = true;
    } else if (name == QLatin1String("T_Scale")) {
        box->setText(Q(amodel::SectionShareOnLeave(t)));
    } else if (name == QLatin1String("T_cross")) {
        const bool alongY = m_opCross[1]->isChecked();
        // The correction comes first, because the callback below is given the box's text and must
        // get a block that fits the current grid. The callback is optional; without it only the
        // text changes.
        box->setText(Q(amodel::SectionBlockOnLeave(t, SectionBlockCount())));
        if (m_model && m_model->Links().SectionBlock)
            m_model->Links().SectionBlock(alongY, box->text().toStdString());
    } else if (name == QLatin1String("T_X1") || name == QLatin1String("T_X2")
        || name == QLatin1String("T_Y1") || name == QLatin1String("T_Y2")) {
        const bool x = name.startsWith(QLatin1String("T_X"));
        const amodel::ModelRect r = Rect();
        // The check gets the box's text, the origin and the extent along the same axis. A result
        // replaces the text and redraws; an empty one leaves both the box and the picture alone.
        const auto fixed
            = amodel::BoundEndOnLeave(t, Box(x ? "T_X0" : "T_Y0")->text().toStdString(),
                x ? r.X0 : r.Y0, x ? r.Length : r.Width);
        if (fixed) {
            box->setText(Q(*fixed));
            DrawBound();
        }
    } else if (name == QLatin1String("T_width")) {
        ClampTextPositive(box);
        DrawBound();
    } else if (name == QLatin1String("T_widthLineB")) {
        box->setText(Q(amodel::LineWidthOnChange(t)));
        DrawBound();
    }
}

void F_Alayer::ShowHeadInfo()
{
    // Thickness is taken from the total box, but the head comes from the session's test data and
    // not from T_head, so the note can follow a head other than the one displayed.
    const float d = static_cast<float>(Val(Box("T_zz")));
    const float ho = platform::AppSession().Test.InitialHead;
    m_info->setText(Q(amodel::HeadInfoText(d, ho, platform::AppSession().IsEnglish)));
}

// Code 0 and a disabled boundary tab belong together: C_apply_Click looks at the tab, while the
// drawing looks at the code.
void F_Alayer::ResetBoundType()
{
    BoundType = 0;
    m_tabs->setTabEnabled(1, false);
}

void F_Alayer::SyncCrossSection()
{
    if (!m_model)
        return;
    if (auto* v = m_model->findChild<QCheckBox*>(QStringLiteral("Ch_LineCrossVisible")))
        m_lineVisible->setChecked(v->isChecked());
    // Selecting the other direction emits toggled and so runs Op_cross_Click; if this direction is
    // already selected, nothing is emitted.
    m_opCross[m_model->SectionAlongY() ? 1 : 0]->setChecked(true);
    const bool mesh = m_model->L_buffer == QLatin1String("Mesh");
    for (const char* n : { "T_cross", "L_cross", "UpDn_cross" })
        if (auto* w = findChild<QWidget*>(QLatin1String(n)))
            w->setEnabled(mesh);
    // Called directly because the selection above may not have changed. If it did, this second
    // call just sets the same range and block again.
    if (mesh)
        Op_cross_Click();
}

// Asks for the grid anew on each call, so a changed grid is seen at once. The result is empty
// without a model, when the window isn't showing "Mesh", or when no callback supplies the blocks.
std::optional<SectionBlocks> F_Alayer::SectionGrid() const
{
    if (!m_model || m_model->L_buffer != QLatin1String("Mesh") || !m_model->Links().SectionBlocksOf)
        return std::nullopt;
    return m_model->Links().SectionBlocksOf(m_opCross[1]->isChecked());
}

void F_Alayer::Op_cross_Click()
{
    const auto grid = SectionGrid();
    if (!grid)
        return;
    // Changing the box by code doesn't go through LeaveBox, so this shows the grid's current block
    // without asking for the section to be moved.
    m_blockUpDown->SetMaximum(grid->Count);
    Box("T_cross")->setText(QString::number(grid->Block));
}

// Besides returning the limit, this updates the arrows' maximum, which is why it is also connected
// to the signal sent before a step. If no grid was ever available, the limit is the 50 set in the
// constructor.
int F_Alayer::SectionBlockCount()
{
    // Without grid results the arrows keep the range they were given last.
    if (const auto grid = SectionGrid())
        m_blockUpDown->SetMaximum(grid->Count);
    return m_blockUpDown->Maximum();
}

amodel::ModelRect F_Alayer::Rect() const
{
    return { Val(Box("T_X0")), Val(Box("T_Y0")), Val(Box("T_xx")), Val(Box("T_yy")) };
}

void F_Alayer::ScaleVertHor()
{
    const amodel::ModelRect r = Rect();
    // The scale starts at the upper left corner and has a negative height, so y grows upwards as
    // in the model. For an origin of 0, 0 and a size of 1000 by 500, the top left is (0, 500) and
    // the bottom right (1000, 0).
    m_vertHor->SetScale(r.X0, r.Y0 + r.Width, r.Length, -r.Width);
}

// Collects the whole input from the boxes and colour buttons each time, so callers only need to
// set the texts first. One geometry result serves both the thumbnail and the plane.
void F_Alayer::DrawBound()
{
    if (!m_model)
        return;
    amodel::BoundInput in;
    in.Code = BoundType;
    in.Line = { Val(Box("T_X1")), Val(Box("T_Y1")), Val(Box("T_X2")), Val(Box("T_Y2")) };
    in.StripWidth = Val(Box("T_width"));
    in.LineWidth = static_cast<int>(Val(Box("T_widthLineB")));
    in.Rect = Rect();
    const auto [xc, yc] = m_model->DefXcYc();
    in.Xc = xc;
    in.Yc = yc;
    for (size_t k = 1; k <= 4; ++k)
        in.Colors[k] = platform::ValueOfColor(platform::BackColor(m_colB[k]));
    const amodel::BoundLines lines = amodel::DrawBoundGeometry(in);
    // The thumbnail shows the lines before the plane's edge correction.
    ScaleVertHor();
    // The scale has to be set before drawing, since the lines are given in model coordinates and
    // the size boxes may have changed.
    platform::PictureBox& p = *m_vertHor;
    p.Cls();
    p.SetDrawWidth(3);
    auto draw = [&p](const amodel::PlaneLine& l) {
        p.Line(l.Line.X1, l.Line.Y1, l.Line.X2, l.Line.Y2, platform::ColorFromValue(l.Color));
    };
    draw(lines.Lines[1]);
    if (lines.Lines[2].Visible)
        draw(lines.Lines[2]);
    p.PSet(xc, yc, QColor(0, 255, 0));
    p.SetDrawWidth(1);
    draw(lines.Lines[0]);
    p.update();
    m_model->ShowBoundLines(lines);
}

// Turns a click into a full line across the model. The bands are a quarter of the width at the
// bottom and top: with the origin at 0 and a size of 2000 by 1000, y up to 250 or from 750. A
// click at (300, 500) gives the left edge, (0, 0) to (0, 1000); one at (300, 900) gives the top
// edge, (0, 1000) to (2000, 1000).
void F_Alayer::P_VertHor_MouseDown(double x, double y)
{
    const amodel::ModelRect r = Rect();
    const float q = static_cast<float>(r.Width / 4);
    const float y0 = static_cast<float>(r.Y0), h = static_cast<float>(r.Width);
    const float x0 = static_cast<float>(r.X0), l = static_cast<float>(r.Length);
    const bool edgeBand = y <= y0 + q || y >= y0 + h - q;
    double x1, y1, x2, y2;
    // Code 6 places the line through the middle instead of on an edge. In the same 2000 by 1000
    // model, a click in a band gives the vertical x = 1000, and a click between the bands the
    // horizontal y = 500.
    if (BoundType == 6) {
        if (edgeBand) {
            x1 = x2 = x0 + l / 2;
            y1 = y0;
            y2 = y0 + h;
        } else {
            x1 = x0;
            x2 = x0 + l;
            y1 = y2 = y0 + h / 2;
        }
    } else if (!edgeBand) {
        x1 = x2 = x <= x0 + l / 2 ? x0 : x0 + l;
        y1 = y0;
        y2 = y0 + h;
    } else {
        y1 = y2 = y <= y0 + q ? y0 : y0 + h;
        x1 = x0;
        x2 = x0 + l;
    }
    const std::pair<const char*, double> ends[]
        = { { "T_X1", x1 }, { "T_Y1", y1 }, { "T_X2", x2 }, { "T_Y2", y2 } };
    for (const auto& [name, v] : ends)
        Box(name)->setText(Dotted(SingleText(v)).trimmed());
    if (amodel::IsStripCode(BoundType))
        Box("T_width")->setText(Box(edgeBand ? "T_xx" : "T_yy")->text());
    // ChangeBox doesn't draw for a box without focus, so the line is drawn here, when both ends
    // and any strip width are in place.
    DrawBound();
}

void F_Alayer::C_adjust_Click()
{
    double x1 = Val(Box("T_X1")), y1 = Val(Box("T_Y1")), x2 = Val(Box("T_X2")),
           y2 = Val(Box("T_Y2"));
    // The four coordinates are changed in place, so they are read before the call and written back
    // together, followed by one redraw.
    amodel::FitLineToModel(x1, y1, x2, y2, Rect());
    Box("T_X1")->setText(Dotted(SingleText(x1)));
    Box("T_Y1")->setText(Dotted(SingleText(y1)));
    Box("T_X2")->setText(Dotted(SingleText(x2)));
    Box("T_Y2")->setText(Dotted(SingleText(y2)));
    DrawBound();
}

// Numbers other than 1 and 2 move neither end but still redraw the line from the boxes.
void F_Alayer::BoundaryEnd(int end, float x, float y)
{
    if (end == 1 || end == 2) {
        Box(end == 1 ? "T_X1" : "T_X2")->setText(Dotted(SingleText(x)));
        Box(end == 1 ? "T_Y1" : "T_Y2")->setText(Dotted(SingleText(y)));
    }
    DrawBound();
}

void F_Alayer::C_apply_Click()
{
    if (!m_model)
        return;
    // With "Skip" set, nothing is written and the model window is left as it is; FileBoundary
    // relies on this to close through the OK path.
    const bool skip = m_model->T_memoLayer == QLatin1String("Skip");
    if (!skip) {
        const std::string path
            = platform::ResolveFile(m_model->Links().AppFolder, amodel::files::SectionScale);
        try {
            platform::WriteFileAtomic(path, Box("T_Scale")->text().toStdString() + "\r\n");
        } catch (const text::FileError& e) {
            // A failed write is only reported. The rest of Apply still runs, so the section uses
            // the new settings for now although the share isn't stored.
            platform::ShowMessage({ e.Message(true), e.Message(false) },
                { "Model dimensions", "Модель" }, platform::MessageIcon::Error);
        }
        if (m_tabs->isTabEnabled(1))
            ScaleVertHor();
    }
    if (skip)
        return;
    // The model window is disabled with the main window this dialog holds: a click on its
    // controls would be refused, so the direction is set and its handler run.
    m_model->SetSectionAlongY(m_opCross[1]->isChecked());
    if (auto* v = m_model->findChild<QCheckBox*>(QStringLiteral("Ch_LineCrossVisible")))
        v->setChecked(m_lineVisible->isChecked());
    // The direction and the line's visibility are already set, so the section is built with the
    // new choices. The corner check below comes after this call because it needs the window's
    // updated dimensions.
    m_model->ChangeDimModel();
    m_model->CreateCrossSection();
    double x1, y1, x2, y2;
    m_model->X12_Y12(x1, y1, x2, y2);
    const amodel::ModelRect r = Rect();
    // Compares the window's corners exactly with those from the boxes. With an origin of 0 and a
    // length of 1000, an x2 of 800 marks the dimensions as changed.
    if (r.X0 != x1 || r.X0 + r.Length != x2 || r.Y0 != y1 || r.Y0 + r.Width != y2)
        m_model->DimChanged = true;
    // The flag is cleared only when the scale is visible and gets rebuilt. While it is hidden, the
    // flag stays set, so the change isn't lost for a later Apply.
    if (m_model->DimChanged
        && m_model->Plane()->ShapeNamed(QStringLiteral("Sh_Scale(0)")).Visible()) {
        m_model->DimChanged = false;
        m_model->Scale_after_ChangeDimModel();
    }
}

void F_Alayer::C_OK_Click()
{
    // Apply gives no result back, so the dialog closes even when the share couldn't be saved.
    C_apply_Click();
    C_cncl_Click();
}

void F_Alayer::CloseSteps()
{
    // Closing can come here twice, from C_cncl_Click and again from closeEvent. A second pass
    // would find T_memoLayer already cleared and reset the boundary type that "Skip" was meant to
    // keep.
    if (m_closed)
        return;
    m_closed = true;
    if (m_model) {
        if (m_model->T_memoLayer != QLatin1String("Skip"))
            ResetBoundType();
        m_model->T_memoLayer.clear();
    }
}

void F_Alayer::C_cncl_Click()
{
    CloseSteps();
    CloseModalForm(this);
    // Qt defers the deletion asked for by WA_DeleteOnClose to the event loop, so members can still
    // be read here. m_model is a QPointer and becomes null if the window has gone.
    if (m_model && m_model->isVisible())
        m_model->Plane()->setFocus();
}

// Handles the window's own close button. The base class isn't called, as its version would go on
// to reject() and so to C_cncl_Click.
void F_Alayer::closeEvent(QCloseEvent* event)
{
    CloseSteps();
    ReleaseMainWindow(this);
    event->accept();
}

// Closes the dialog but keeps BoundType: "Skip" turns Apply into nothing and stops CloseSteps from
// resetting the type, after which the mark is cleared. If the pointer has been over the tabs, the
// mark is "Load" and the dialog stays open.
void F_Alayer::FileBoundary()
{
    if (!m_model || m_model->T_memoLayer == QLatin1String("Load"))
        return;
    m_model->T_memoLayer = QStringLiteral("Skip");
    C_OK_Click();
}

void F_Alayer::C_option_Click()
{
    // The pointer is copied to a local because this dialog is closed before the next one opens.
    // That order lets the main window be released before the other dialog takes hold of it.
    QPointer<F_amodel> model = m_model;
    C_cncl_Click();
    if (model)
        OpenModalForm(new F_aOpmod(model, model->window()));
}

void F_Alayer::C_Model_Click()
{
    // The dialog is hidden, not closed, so CloseSteps doesn't run: the boundary type and the boxes
    // keep their values, and BoundaryEnd can still fill in ends placed on the plane.
    ReleaseMainWindow(this);
    hide();
    if (m_model)
        m_model->ModelInsBoundary();
}

bool F_Alayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        // Pointer movement over the tabs marks the dialog as in use by hand, which makes
        // FileBoundary return without closing it.
        if (m_model)
            m_model->T_memoLayer = QStringLiteral("Load");
    } else if (auto* box = qobject_cast<QLineEdit*>(watched);
               box && event->type() == QEvent::FocusOut) {
        LeaveBox(box);
    }
    // The event is passed on, not swallowed, so a box still does its own handling of the lost
    // focus after LeaveBox.
    return QDialog::eventFilter(watched, event);
}

} // namespace quelmora
