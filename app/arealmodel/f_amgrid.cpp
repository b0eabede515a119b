/*
 * Lets the user set the block counts of an areal model's grid, runs the calculation in a worker
 * thread and shows the results in a table and on the map. The counts give block sizes, the sizes
 * place the wells in blocks, and Run packs all of it into a job of copies whose results go to a
 * file. A finished run and the Load button then take the same path: the file is checked against
 * the present counts and times, the time list is filled, and the chosen row feeds both table and
 * map. The worker reaches the window through queued calls alone, so controls are touched on the
 * interface thread. Well arrays count from 1 while lists count rows from 0, and row 0 of the time
 * list is time zero.
 */
#include "f_amgrid.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/gridresulttable.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace quelmora {

namespace {

// The one window that Show hands out. The pointer turns null by itself when a closed window is
// deleted, so the next Show builds a new one instead of using a dead address.
QPointer<F_Amgrid> g_open;

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Lead(const QLineEdit* box) { return text::LeadingNumber(box->text().toStdString()); }

int Whole(const QLineEdit* box) { return static_cast<int>(std::nearbyint(Lead(box))); }

// The language is picked at the moment of the call, so a caption already set keeps its language
// until Form_Activate sets it again. It reads the shared session, which is why the worker carries
// its messages in both languages instead of calling this.
QString Tr(const char* en, const char* ru)
{
    return platform::AppSession().IsEnglish ? QString::fromUtf8(en) : QString::fromUtf8(ru);
}

// The object name matters beyond styling: ShowWellData finds its boxes by name through findChild,
// so a renamed box would silently stop being filled.
QLineEdit* Box(QWidget* parent, const char* name, int maxLength, bool readOnly = false)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setMaxLength(maxLength);
    if (readOnly) {
        b->setReadOnly(true);
        b->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    }
    return b;
}

// Made without text on purpose: Form_Activate finds the label by its name and gives it the caption
// in the current language.
QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Reuses the window while it exists, hidden or not, and then leaves the model argument unused: the
// window stays tied to the map it was built with. Only after a close has deleted it is a new one
// made.
F_Amgrid* F_Amgrid::Show(F_amodel* model)
{
    if (g_open) {
        // Shown again after "Mesh..." hid it: it starts afresh in the first box of its tab, not
        // on the button that hid it.
        ForgetTheControlLeftOn(g_open);
        g_open->show();
        g_open->Activate();
        return g_open;
    }
    g_open = new F_Amgrid(model);
    g_open->show();
    g_open->Activate();
    return g_open;
}

void F_Amgrid::Activate()
{
    // A tool window is not always given the focus by the window manager, and an open one stays
    // behind the map that was clicked last: the keys (Esc above all) belong here now.
    raise();
    platform::ActivateWindow(this);
    // Focus moves only when it lies outside this window, so a box the user is already typing in
    // keeps the keys. With no focus widget at all the test is also true, and the first control
    // gets the focus.
    if (!isAncestorOf(QApplication::focusWidget()))
        if (QWidget* first = OpeningControl(this))
            first->setFocus(Qt::OtherFocusReason);
}

// The order counts: Form_Load fills controls that BuildControls has made, and Form_Activate looks
// the same controls up by name to caption them, including the four unit entries that start out
// empty.
F_Amgrid::F_Amgrid(F_amodel* model)
    : QWidget(model ? model->window() : nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
    , m_map(model)
{
    setObjectName(QStringLiteral("F_Amgrid"));
    // Closing therefore destroys the window together with its loaded times, while hide, as
    // C_mesh_Click uses it, keeps both.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    if (m_map)
        m_map->SetGridRunWindow(this);
    Form_Load();
    Form_Activate();
}

// The worker captures this window, so it must have ended before any member goes. Stopping here as
// well as in closeEvent covers a window deleted with its parent, which gets no close event.
F_Amgrid::~F_Amgrid()
{
    StopRun();
    // The map's entry is cleared only while it still names this window, so a successor that has
    // registered itself is not wiped out.
    if (m_map && m_map->GridRunWindow() == this)
        m_map->SetGridRunWindow(nullptr);
}

// Builds the controls without captions; Form_Activate supplies them by object name, so the names
// here and there must match exactly. Most connections at the end use signals that only user
// actions raise (textEdited, activated, clicked), which is why Form_Load calls the handlers itself
// after setting values.
void F_Amgrid::BuildControls()
{
    setFixedSize(737, 505);
    auto* outer = new QVBoxLayout(this);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    outer->addWidget(m_tab, 1);

    // Tab 0: the results.
    auto* results = new QWidget(m_tab);
    auto* rl = new QGridLayout(results);
    m_timeFrame = new QGroupBox(results);
    m_timeFrame->setObjectName(QStringLiteral("Fr_time"));
    // Stays disabled, like the table, until C_load_Click has found a usable result file.
    m_timeFrame->setEnabled(false);
    auto* tl = new QGridLayout(m_timeFrame);
    m_timeList = new QListWidget(m_timeFrame);
    m_timeList->setObjectName(QStringLiteral("Lst_time"));
    tl->addWidget(m_timeList, 0, 0, 1, 2);
    tl->addWidget(Label(m_timeFrame, "L_timedim"), 1, 0);
    m_timeDim = new QComboBox(m_timeFrame);
    m_timeDim->setObjectName(QStringLiteral("Cmb_timedim"));
    // Reserves the four positions before any text is known. The position is the value that counts:
    // it becomes the session's TimeUnitIndex, and Form_Activate only writes the names over it.
    m_timeDim->addItems({ {}, {}, {}, {} });
    tl->addWidget(m_timeDim, 1, 1);
    tl->addWidget(Label(m_timeFrame, "L_number"), 2, 0);
    m_layerLabel = Label(m_timeFrame, "L_time");
    tl->addWidget(m_layerLabel, 2, 1);
    rl->addWidget(m_timeFrame, 0, 0, 2, 1);
    m_table = new amodel::GridResultTable(this);
    m_grid = new QTableView(results);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setModel(m_table);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepFixedCellsInView(m_grid);
    m_grid->setEnabled(false);
    rl->addWidget(m_grid, 0, 1);
    auto* par = new QGroupBox(results);
    par->setObjectName(QStringLiteral("Fr_outpar"));
    auto* pl = new QHBoxLayout(par);
    m_head = new QRadioButton(par);
    m_head->setObjectName(QStringLiteral("Op_param(0)"));
    m_drawdown = new QRadioButton(par);
    m_drawdown->setObjectName(QStringLiteral("Op_param(1)"));
    m_drawdown->setChecked(true);
    pl->addWidget(m_head);
    pl->addWidget(m_drawdown);
    rl->addWidget(par, 1, 1);
    rl->setColumnStretch(1, 1);
    m_tab->addTab(results, {});

    // Tab 1: the grid and the wells.
    auto* model = new QWidget(m_tab);
    auto* ml = new QGridLayout(model);
    m_lay = new QComboBox(model);
    m_lay->setObjectName(QStringLiteral("Cmb_lay"));
    m_lay->setEnabled(false);
    QLabel* layLabel = Label(model, "L_lay");
    layLabel->setEnabled(false);
    ml->addWidget(layLabel, 0, 0);
    ml->addWidget(m_lay, 0, 1);
    m_nx = Box(model, "T_nx", 5);
    m_ny = Box(model, "T_ny", 5);
    ml->addWidget(Label(model, "L_nx"), 1, 0);
    ml->addWidget(m_nx, 1, 1);
    ml->addWidget(Label(model, "L_ny"), 2, 0);
    ml->addWidget(m_ny, 2, 1);
    auto* size = new QGroupBox(model);
    size->setObjectName(QStringLiteral("Fr_ModelSize"));
    auto* sl = new QGridLayout(size);
    m_xx = Box(size, "T_xx", 32767, true);
    m_yy = Box(size, "T_yy", 32767, true);
    sl->addWidget(Label(size, "L_xx"), 0, 0);
    sl->addWidget(m_xx, 0, 1);
    sl->addWidget(Label(size, "L_yy"), 1, 0);
    sl->addWidget(m_yy, 1, 1);
    ml->addWidget(size, 3, 0, 1, 2);
    auto* bsize = new QGroupBox(model);
    bsize->setObjectName(QStringLiteral("Fr_BlockSize"));
    auto* bl = new QGridLayout(bsize);
    m_dxBox = Box(bsize, "T_dx", 15);
    m_dyBox = Box(bsize, "T_dy", 15);
    // Same colour as the read-only boxes, since the value is derived from the count, yet these two
    // accept typing: SizeLeft turns a typed size back into a count.
    m_dxBox->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    m_dyBox->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    auto* ldx = Label(bsize, "L_dx");
    ldx->setText(QStringLiteral("dx"));
    auto* ldy = Label(bsize, "L_dy");
    ldy->setText(QStringLiteral("dy"));
    bl->addWidget(ldx, 0, 0);
    bl->addWidget(m_dxBox, 0, 1);
    bl->addWidget(ldy, 1, 0);
    bl->addWidget(m_dyBox, 1, 1);
    ml->addWidget(bsize, 4, 0, 1, 2);
    auto* cross = new QGroupBox(QStringLiteral("Cross-section"), model);
    cross->setObjectName(QStringLiteral("F_cross"));
    auto* cl = new QHBoxLayout(cross);
    m_blockX = Box(cross, "T_blockX", 5);
    m_blockY = Box(cross, "T_blockY", 5);
    m_blockX->setText(QStringLiteral("2"));
    m_blockY->setText(QStringLiteral("2"));
    cl->addWidget(m_blockX);
    cl->addWidget(m_blockY);
    // Never shown, but its two boxes are the storage for the section's block: CountLeft and
    // SetSectionBlock write them, SectionBlockX and SectionBlockY read them.
    cross->setVisible(false);
    m_centre = new QCheckBox(model);
    m_centre->setObjectName(QStringLiteral("Ch_WellDDCenterBlock"));
    m_centre->setChecked(true);
    ml->addWidget(m_centre, 5, 0, 1, 2);

    // Builds both well frames from one pattern. The suffix \"pw\" or \"ow\" goes into each object
    // name, giving for example T_pwX, T_nX_pw and T_dcX_pw, the very names ShowWellData and
    // Form_Activate put together again.
    const auto wellFrame = [&](bool pumping) {
        const char* k = pumping ? "pw" : "ow";
        auto* fr = new QGroupBox(model);
        fr->setObjectName(pumping ? QStringLiteral("Fr_well") : QStringLiteral("Fr_obswell"));
        auto* fl = new QGridLayout(fr);
        auto* list = new QListWidget(fr);
        list->setObjectName(QStringLiteral("Lst_%1").arg(QLatin1String(k)));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            list, &QWidget::customContextMenuRequested, this, [list] { ListSelectPopup(list); });
        fl->addWidget(list, 0, 0, 1, 2);
        // Each caption above its X and Y boxes: beside them, the two frames and the grid's own
        // column were wider than a 1366-px screen in Russian.
        const auto row
            = [&](int r, const QString& label, const QString& a, const QString& b, int max) {
                  fl->addWidget(Label(fr, label.toLatin1().constData()), r, 0, 1, 2);
                  fl->addWidget(Box(fr, a.toLatin1().constData(), max, true), r + 1, 0);
                  fl->addWidget(Box(fr, b.toLatin1().constData(), max, true), r + 1, 1);
              };
        const QString s = QLatin1String(k);
        row(1, QStringLiteral("L_") + (pumping ? "pw" : "ow"), QStringLiteral("T_%1X").arg(s),
            QStringLiteral("T_%1Y").arg(s), 15);
        row(3, QStringLiteral("L_n") + s, QStringLiteral("T_nX_") + s, QStringLiteral("T_nY_") + s,
            4);
        row(5, QStringLiteral("L_dcenter_") + s, QStringLiteral("T_dcX_") + s,
            QStringLiteral("T_dcY_") + s, 15);
        auto* correct = new QPushButton(fr);
        correct->setObjectName(QStringLiteral("C_correct_") + s);
        fl->addWidget(correct, 7, 0, 1, 2);
        if (pumping) {
            m_pwList = list;
            // Unlike clicked or activated, this signal is also raised by code that changes the
            // row, so selecting row 0 in LoadWellLists is enough to fill the boxes.
            connect(list, &QListWidget::currentRowChanged, this, &F_Amgrid::Lst_pw_Click);
            connect(correct, &QPushButton::clicked, this, &F_Amgrid::C_correct_pw_Click);
        } else {
            m_owList = list;
            m_obsFrame = fr;
            connect(list, &QListWidget::currentRowChanged, this, &F_Amgrid::Lst_ow_Click);
            connect(correct, &QPushButton::clicked, this, &F_Amgrid::C_correct_ow_Click);
        }
        return fr;
    };
    ml->addWidget(wellFrame(true), 0, 2, 6, 1);
    ml->addWidget(wellFrame(false), 0, 3, 6, 1);
    m_tab->addTab(model, {});

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(m_run, "C_run");
    button(m_load, "C_load");
    button(m_mesh, "C_mesh");
    button(m_copy, "C_copy");
    button(m_close, "C_close");
    button(m_help, "C_help");
    // Close is hidden during a run, when Escape stops the run instead.
    SetDefaultButtons(this, m_run, m_close);
    m_mesh->setEnabled(false);
    m_copy->setEnabled(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PrBar"));
    m_bar->setVisible(false);
    buttons->addWidget(m_bar, 1);
    outer->addLayout(buttons);

    connect(m_run, &QPushButton::clicked, this, &F_Amgrid::C_run_Click);
    connect(m_load, &QPushButton::clicked, this, &F_Amgrid::C_load_Click);
    connect(m_mesh, &QPushButton::clicked, this, &F_Amgrid::C_mesh_Click);
    connect(m_copy, &QPushButton::clicked, this, &F_Amgrid::C_copy_Click);
    connect(m_close, &QPushButton::clicked, this, &F_Amgrid::C_close_Click);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3280); });
    // A click on the row that is already current changes no row, so without this connection it
    // would not fill the table again. The next connection covers moves by keyboard and by code.
    connect(m_timeList, &QListWidget::itemClicked, this, &F_Amgrid::Lst_time_Click);
    connect(m_timeList, &QListWidget::currentRowChanged, this, &F_Amgrid::Lst_time_Click);
    // Mouse presses on a list reach its viewport, not the list widget itself, so the filter has to
    // sit there to see them.
    m_timeList->viewport()->installEventFilter(this);
    connect(m_timeDim, &QComboBox::activated, this, &F_Amgrid::Cmb_timedim_Click);
    connect(m_head, &QRadioButton::clicked, this, &F_Amgrid::Op_param_Click);
    connect(m_drawdown, &QRadioButton::clicked, this, &F_Amgrid::Op_param_Click);
    connect(m_lay, &QComboBox::activated, this, &F_Amgrid::Cmb_lay_Click);
    connect(m_nx, &QLineEdit::textEdited, this, &F_Amgrid::T_nx_Change);
    connect(m_ny, &QLineEdit::textEdited, this, &F_Amgrid::T_ny_Change);
    // The filter catches the loss of focus, the moment at which CountLeft and SizeLeft correct
    // what was typed.
    for (QLineEdit* b : { m_nx, m_ny, m_dxBox, m_dyBox }) {
        SelectTextOnFocus(b);
        b->installEventFilter(this);
    }
}

// The read-only boxes are the only store of the model size, so length and width carry just the
// digits their text shows.
double F_Amgrid::ModelLength() const { return Lead(m_xx); }
double F_Amgrid::ModelWidth() const { return Lead(m_yy); }

// Each step feeds the next: the model size must stand in its boxes before the counts are turned
// into block sizes, and the block sizes must exist before the wells are placed in blocks. The
// CountChanged calls here still find empty well lists, which ShowWellData passes over;
// LoadWellLists does the real placing at the end.
void F_Amgrid::Form_Load()
{
    CenterOnScreen(this);
    m_tab->setCurrentIndex(0);
    double xx = 0, yy = 0;
    if (m_map)
        m_map->XX_YY(xx, yy);
    m_xx->setText(Q(text::GeneralNumberText(xx)));
    m_yy->setText(Q(text::GeneralNumberText(yy)));
    const amodel::BlockCounts c
        = amodel::ReadBlockCount(m_map ? m_map->Links().ModelFolder : std::string());
    // A stored count below 2 is raised to 2, the same floor CountLeft keeps for typed counts.
    m_nx->setText(QString::number(std::max(c.Nx, 2)));
    m_ny->setText(QString::number(std::max(c.Ny, 2)));
    CountChanged(true);
    CountChanged(false);
    // The fixed column is half the usual width, the block columns one and a half times that.
    m_fixedWidth = m_grid->horizontalHeader()->defaultSectionSize() / 2;
    // The division is whole: a usual width of 101 gives 50 for the fixed column and 75 for the
    // others. The default applies to every column, so FillResultTable has to narrow column 0 on
    // its own.
    m_grid->horizontalHeader()->setDefaultSectionSize(m_fixedWidth * 3 / 2);
    // The section starts in the middle of the grid; an odd count rounds down, so 41 blocks give
    // block 20.
    m_blockX->setText(QString::number(Whole(m_nx) / 2));
    m_blockY->setText(QString::number(Whole(m_ny) / 2));
    // Position 3 is Day. Setting it from code raises no activated signal, hence the direct call
    // that follows, which stores the unit in the session.
    m_timeDim->setCurrentIndex(3);
    Cmb_timedim_Click();
    if (m_map) {
        // The aquifer names are copied from the map's own box, found by its object name, so both
        // boxes count the aquifers in the same order and one index serves both.
        if (auto* mapLay = m_map->findChild<QComboBox*>(QStringLiteral("Cmb_lay"))) {
            for (int i = 0; i < mapLay->count(); ++i)
                m_lay->addItem(mapLay->itemText(i));
            m_lay->setEnabled(mapLay->isEnabled());
            findChild<QLabel*>(QStringLiteral("L_lay"))->setEnabled(mapLay->isEnabled());
        }
    }
    // With an empty list the box stays at -1; AquiferIndex turns that into 0, so a result path can
    // still be formed.
    m_lay->setCurrentIndex(0);
    Cmb_lay_Click();
    LoadWellLists();
}

// Runs at construction and again each time the window becomes active, so a language switched
// elsewhere reaches the captions as soon as the user returns. It must therefore change nothing but
// texts.
void F_Amgrid::Form_Activate()
{
    setWindowTitle(Tr("Run of analytical model", "Расчет аналитической модели"));
    const auto set = [this](const char* name, const QString& text) {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        SetControlCaption(w, text);
    };
    set("C_run", Tr("Run", "Пуск"));
    set("C_load", Tr("Load", "Загрузить"));
    set("C_mesh", Tr("Mesh...", "Сетка..."));
    set("C_copy", Tr("Copy", "Копировать"));
    set("C_close", Tr("Close", "Закрыть"));
    set("C_help", Tr("Help...", "Справка..."));
    m_tab->setTabText(0, Tr("Simulated result", "Результат моделирования"));
    m_tab->setTabText(1, Tr("Model grid", "Сетка модели"));
    set("Fr_time", Tr("Time", "Время"));
    set("L_timedim", Tr("Time units:", "Размерность:"));
    set("L_number", Tr("Number:", "Номер:"));
    set("Fr_outpar", Tr("Parameter", "Параметр"));
    set("Op_param(0)", Tr("Head", "Напор"));
    set("Op_param(1)", Tr("Drawdown", "Понижение"));
    set("L_lay", Tr("Aquifer for calculation", "Водоносный пласт для расчета"));
    set("L_nx", Tr("Number of blocks in X-direction", "Количество блоков по оси X"));
    set("L_ny", Tr("Number of blocks in Y-direction", "Количество блоков по оси Y"));
    set("Fr_ModelSize", Tr("Model size, m", "Размер модели, м"));
    set("L_xx", Tr("Length", "Длина"));
    set("L_yy", Tr("Width", "Ширина"));
    set("Fr_BlockSize", Tr("Block size, m", "Размер блоков, м"));
    set("Ch_WellDDCenterBlock",
        Tr("Pumping well drawdown to center block", "Понижение в опытной скважине в центр блока"));
    set("Fr_well", Tr("Pumping wells", "Опытные скважины"));
    set("Fr_obswell", Tr("Observation wells", "Наблюдательные скважины"));
    // The names are joined from prefix and suffix as in BuildControls: \"L_n\" with \"pw\" gives
    // L_npw.
    for (const char* k : { "pw", "ow" }) {
        const QByteArray s(k);
        set(("L_" + s).constData(), Tr("Coordinates (X, Y), m:", "Координаты (X, Y), м:"));
        set(("L_n" + s).constData(), Tr("Block number (x, y):", "Номер блока (x, y):"));
        set(("L_dcenter_" + s).constData(),
            Tr("Distance from block center, m:", "Расстояние от центра блока, м:"));
        set(("C_correct_" + s).constData(), Tr("Correction", "Коррекция"));
    }
    const int unit = m_timeDim->currentIndex();
    const char* en[] = { "Second", "Minute", "Hour", "Day" };
    const char* ru[] = { "Секунда", "Минута", "Час", "Сутки" };
    for (int i = 0; i < 4; ++i)
        m_timeDim->setItemText(i, Tr(en[i], ru[i]));
    m_timeDim->setCurrentIndex(unit);
    // The language was switched while the window was open: it grows to the new captions.
    const bool english = platform::AppSession().IsEnglish;
    // During construction the window is not visible yet, so that first call only records the
    // language; resizing happens when a later activation finds a different one.
    if (english != m_captionsEnglish && isVisible())
        FitToTexts(this);
    m_captionsEnglish = english;
}

// The event arrives on losing activation as well as on gaining it; isActiveWindow lets only the
// gain through.
void F_Amgrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Settings read by the grid views

int F_Amgrid::GridNx() const { return Whole(m_nx); }
int F_Amgrid::GridNy() const { return Whole(m_ny); }
float F_Amgrid::BlockDx() const { return m_dx; }
float F_Amgrid::BlockDy() const { return m_dy; }
// The label's text is the stored selection: Lst_time_Click writes the row number there. Before any
// row was chosen the text is empty, which toInt reads as 0, the layer of time zero.
int F_Amgrid::SelectedLayer() const { return m_layerLabel->text().toInt(); }
int F_Amgrid::SectionBlockX() const { return Whole(m_blockX); }
int F_Amgrid::SectionBlockY() const { return Whole(m_blockY); }

// A section running along Y is fixed by its X block, so the flag selects the box of the other
// axis.
void F_Amgrid::SetSectionBlock(bool alongY, const QString& block)
{
    (alongY ? m_blockX : m_blockY)->setText(block);
}
bool F_Amgrid::HeadSelected() const { return m_head->isChecked(); }
int F_Amgrid::AquiferIndex() const { return std::max(m_lay->currentIndex(), 0); }

// Folder and file name are joined without a separator, so ModelFolder has to end in one. The
// aquifer index chooses the name, so a change of aquifer changes the file that Load, the table and
// the run refer to.
std::string F_Amgrid::ResultPath() const
{
    return (m_map ? m_map->Links().ModelFolder : std::string())
        + amodel::ResultFileName(AquiferIndex());
}

// The counts come straight from the boxes and are raised to at least 1, so a box caught halfway
// through typing still gives a grid. The block sizes are the stored values, which are right only
// after CountChanged has run for that axis.
amodel::BlockGrid F_Amgrid::Grid() const
{
    double x0 = 0, y0 = 0;
    if (m_map)
        m_map->X0_Y0(x0, y0);
    return { std::max(GridNx(), 1), std::max(GridNy(), 1), m_dx, m_dy, x0, y0 };
}

// ---------------------------------------------------------------------------------------------
// Block counts and sizes

void F_Amgrid::CountChanged(bool alongX)
{
    QLineEdit* count = alongX ? m_nx : m_ny;
    QLineEdit* sizeBox = alongX ? m_dxBox : m_dyBox;
    const double length = alongX ? ModelLength() : ModelWidth();
    // The size is written to the box as text and then read back, so the grid works with exactly
    // the size the user sees rather than with hidden further digits.
    sizeBox->setText(Q(amodel::BlockSizeText(length, Whole(count))));
    (alongX ? m_dx : m_dy) = static_cast<float>(Lead(sizeBox));
    // Has to follow the new block size and precede the display: the wells' block numbers depend on
    // the size, and ShowWellData only prints what is stored.
    UpdateWellBlocks();
    ShowWellData(true);
    // The frame is enabled only when the model has observation wells, as LoadWellLists sets it.
    if (m_obsFrame->isEnabled())
        ShowWellData(false);
}

// Runs on each keystroke. Writing the text back raises no textEdited, so it does not call itself
// again. The floor of two blocks is left to CountLeft, because typing 15 passes through 1.
void F_Amgrid::T_nx_Change()
{
    m_nx->setText(Q(amodel::ClampBlockCountText(m_nx->text().toStdString())));
    CountChanged(true);
}

void F_Amgrid::T_ny_Change()
{
    m_ny->setText(Q(amodel::ClampBlockCountText(m_ny->text().toStdString())));
    CountChanged(false);
}

// Applies the floor when the focus leaves a count box and reports whether it had to: a typed 1
// becomes 2 and the result is true, which makes eventFilter return the focus. In either case the
// section goes to the middle block, so 30 blocks put it at 15.
bool F_Amgrid::CountLeft(bool alongX)
{
    QLineEdit* count = alongX ? m_nx : m_ny;
    const bool refused = Lead(count) < 2;
    if (refused) {
        count->setText(QStringLiteral("2"));
        CountChanged(alongX);
    }
    (alongX ? m_blockX : m_blockY)->setText(QString::number(Whole(count) / 2));
    return refused;
}

// Turns a typed block size into a whole number of blocks and then lets CountChanged derive the
// size again. A typed size that does not fit the model length a whole number of times is thus
// replaced in its box by the size belonging to the count.
void F_Amgrid::SizeLeft(bool alongX)
{
    QLineEdit* sizeBox = alongX ? m_dxBox : m_dyBox;
    QLineEdit* count = alongX ? m_nx : m_ny;
    const double length = alongX ? ModelLength() : ModelWidth();
    // A size of 0 or no number names no count: the previous count and its size stay.
    if (const auto n = amodel::CountFromBlockSize(length, sizeBox->text().toStdString()))
        count->setText(QString::number(*n));
    // Also needed when no count was found: it writes the size of the unchanged count over the
    // unusable text.
    CountChanged(alongX);
    // The count box's own leaving rule follows, as the focus passes through it: a block as long
    // as the model still gives the grid two blocks.
    CountLeft(alongX);
}

// Does two unrelated jobs: it applies the leaving rules of the four number boxes, and it opens the
// units popup on a Ctrl+click in the time list. Focus events are passed on after handling, since
// the boxes need them too.
bool F_Amgrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_nx || watched == m_ny) {
            auto* count = static_cast<QLineEdit*>(watched);
            // A grid needs two blocks along each side: a count below that keeps the keys in its
            // box, its new text selected, so the user sees what it became and can type another.
            // Not from within the focus change itself; nor for a popup, which hands them back.
            if (CountLeft(count == m_nx)
                && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                QTimer::singleShot(0, count, [count] {
                    // The call comes after the focus change has finished, when the window may have
                    // been hidden, so this is checked again. The box is the timer's context
                    // object, so a box deleted meanwhile cancels the call.
                    if (count->isVisible() && count->isEnabled())
                        count->setFocus(Qt::OtherFocusReason);
                });
        } else if (watched == m_dxBox || watched == m_dyBox)
            SizeLeft(watched == m_dxBox);
    }
    if (watched == m_timeList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->modifiers() & Qt::ControlModifier) {
            QListWidgetItem* item = m_timeList->itemAt(e->pos());
            if (item) {
                // The press is swallowed below, so the list will not select the row itself; it has
                // to be done here for the popup and the selection to agree.
                m_timeList->setCurrentItem(item);
                const int t = m_timeList->row(item);
                if (t >= 0 && t < static_cast<int>(m_times.size()))
                    TimeUnitsPopup(m_times[static_cast<size_t>(t)]);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The run

void F_Amgrid::SetButtonsVisible(bool visible)
{
    // With the buttons out of reach, neither a second run nor a load can be started from them
    // while the worker is writing the result file.
    for (QPushButton* b : { m_run, m_load, m_mesh, m_copy, m_close, m_help })
        b->setVisible(visible);
}

// Everything that can refuse the run comes first: saving the counts, preparing the times, checking
// the room and forming the plot. Only after that are the map's results closed and cleared, so a
// refused run leaves the earlier results on view.
void F_Amgrid::C_run_Click()
{
    if (Running() || !m_map)
        return;
    const std::string folder = m_map->Links().ModelFolder;
    try {
        amodel::WriteBlockCount(folder, m_nx->text().toStdString(), m_ny->text().toStdString());
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Run of analytical model", "Расчет аналитической модели" },
            platform::MessageIcon::Error);
        return;
    }
    // The run works on a snapshot: the session and the model as they are now.
    Session prepared = platform::AppSession();
    const amodel::PointModel model = m_map->PointSnapshot();
    amodel::GridRunJob job;
    try {
        amodel::InputTimeModel(prepared, model);
        // Has to wait for the prepared session, because the number of times decides how much the
        // run needs.
        if (!RunFits(prepared.Test.TimeCount))
            return;
        job.Colour = amodel::GridPlot(prepared, model, m_map->Model().CurColor);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Run of analytical model", "Расчет аналитической модели" },
            platform::MessageIcon::Error);
        return;
    }
    m_map->InputTimeModel();
    // The map leaves its grid results while their file is rewritten.
    m_map->CloseResultFile();
    ResetGridView();
    job.Grid = Grid();
    job.CentreBlockPass = m_centre->isChecked();
    // Entry 0 is time zero and the model's times follow from 1, so 3 times give 4 entries.
    // C_load_Click builds its list the same way, which makes a row number equal to a layer number.
    job.Times.assign(1, 0.0f);
    for (int t = 1; t <= prepared.Test.TimeCount; ++t)
        job.Times.push_back(prepared.Test.Times(t));
    // The window's arrays count from 1 while the job's list starts at 0. Coordinates come from
    // this window, so wells moved by Correction run at their new places.
    for (int i = 1; i <= m_pw.Count(); ++i)
        job.Wells.push_back({ m_pw.X[static_cast<size_t>(i)], m_pw.Y[static_cast<size_t>(i)],
            m_pw.Ix[static_cast<size_t>(i)], m_pw.Iy[static_cast<size_t>(i)] });

    SetButtonsVisible(false);
    // Tenths of a percent of the records written: a large grid moves the bar within a layer.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    // The button that had the focus is now hidden. The focus has to stay inside the window, or
    // Escape would not reach keyPressEvent to stop the run.
    m_tab->setFocus();
    m_aborted = false;
    // A stop source stays stopped once asked, so each run needs a new one; the old one would end
    // the next run at its start.
    m_stop = std::stop_source();
    // The path is read here because it depends on the aquifer box, which belongs to the interface
    // thread.
    const std::string path = ResultPath();
    const std::stop_token stop = m_stop.get_token();
    const auto observer = LayerObserver;
    // The closure owns copies of all its input and uses the window only as the target of queued
    // calls. The thread's own stop token is left unnamed: a stop arrives solely through m_stop, so
    // joining without asking m_stop first would wait for the whole calculation.
    m_worker = std::jthread([this, prepared = std::move(prepared), model, job, path, stop,
                                observer](std::stop_token) {
        amodel::GridRunOptions o;
        // hardware_concurrency may answer 0 when the number is unknown; one thread is used then.
        o.Threads = std::max(1u, std::thread::hardware_concurrency());
        o.Stop = stop;
        o.LayerDone = [observer](int layer) {
            if (observer)
                observer(layer);
        };
        // Posts a message only when the shown value changes, so frequent reports do not flood the
        // event queue. With 250 of 2000 records written the value is 125. Starting from -1 lets
        // the first report, 0, through, and a total of 0 gives 0 instead of a division by zero.
        o.Progress = [this, shown = -1](int64_t written, int64_t total) mutable {
            const int permille = total > 0 ? static_cast<int>(written * 1000 / total) : 0;
            if (permille == shown)
                return;
            shown = permille;
            // Queued, so the bar is moved on the interface thread and the worker never waits for
            // it. That is also what lets StopRun block that thread in join without a deadlock.
            QMetaObject::invokeMethod(
                this, [this, permille] { m_bar->setValue(permille); }, Qt::QueuedConnection);
        };
        bool complete = false;
        // A failure is worded in both languages here; the interface thread picks one, so the
        // worker reads nothing of the session it shares with that thread.
        platform::Bilingual error;
        // An exception leaving a thread's function would end the whole program, so failures become
        // text here and travel to RunFinished.
        try {
            complete = amodel::ComputeGridResults(prepared, model, job, path, o)
                == amodel::GridRunOutcome::Complete;
        } catch (const text::FileError& e) {
            error = { e.Message(true), e.Message(false) };
        } catch (const std::exception& e) {
            error = { e.what(), e.what() };
        }
        // The worker's last act, whatever the outcome, since RunFinished is what brings the
        // buttons back.
        QMetaObject::invokeMethod(
            this, [this, complete, error] { RunFinished(complete, error); }, Qt::QueuedConnection);
    });
}

// Asks whether the machine has room for the run and tells the user if not. RoomProbe, when set,
// supplies the figures in place of the real measurement.
bool F_Amgrid::RunFits(int nt)
{
    amodel::MachineRoom room
        = RoomProbe ? RoomProbe(ResultPath()) : amodel::MachineRoomFor(ResultPath());
    // The results the map holds now go before the run starts: their memory serves the run.
    const uint64_t held = static_cast<uint64_t>(m_map->GridFile().RecordCount()) * 8;
    // The records held now count at 8 bytes each, so 1000 of them add 8000 bytes. An unsigned sum
    // that is too large would wrap round to a small number and refuse a run that fits; the
    // comparison caps it at the maximum instead.
    room.MemoryBytes = room.MemoryBytes > UINT64_MAX - held ? UINT64_MAX : room.MemoryBytes + held;
    const auto refusal = amodel::RefuseGridRun(amodel::GridRunNeedsFor(GridNx(), GridNy(), nt),
        room, { GridNx(), GridNy(), nt, amodel::ResultFileName(AquiferIndex()) });
    if (!refusal)
        return true;
    platform::ShowMessage({ refusal->English, refusal->Russian },
        { "Run of analytical model", "Расчет аналитической модели" },
        platform::MessageIcon::Warning);
    return false;
}

// Asks the worker to stop and waits until it has, so on return nothing uses the window from
// another thread. Does nothing when no run exists, so it can be called twice, as a close followed
// by the destructor does.
void F_Amgrid::StopRun()
{
    if (!m_worker.joinable())
        return;
    m_aborted = true;
    m_stop.request_stop();
    m_worker.join();
    m_worker = std::jthread();
    // The worker's last report may still wait in the queue; it finds no run then.
}

// The end of each run on the interface thread, whether completed, stopped or failed. The worker
// posted this as its last step, so the join is short.
void F_Amgrid::RunFinished(bool complete, const platform::Bilingual& error)
{
    // A report that was still queued when StopRun joined the worker arrives with no thread left;
    // joining then would throw.
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::jthread();
    if (!complete) {
        // ComputeGridResults leaves no file for a stopped or failed run.
        ResetGridView();
        m_load->setEnabled(false);
        m_mesh->setEnabled(false);
        m_copy->setEnabled(false);
        // A run stopped by the user brings no error text, so it ends without a message.
        if (!error.English.empty())
            platform::ShowMessage(error,
                { "Run of analytical model", "Расчет аналитической модели" },
                platform::MessageIcon::Error);
    } else {
        // The results are read back from the file just written, through the same checks as the
        // Load button.
        C_load_Click();
        UpdateLoadEnabled();
    }
    m_bar->setVisible(false);
    SetButtonsVisible(true);
}

// Escape only asks for the stop and returns at once, so the window stays responsive; the tidying
// up follows when the worker's report reaches RunFinished. Without a run the key takes its usual
// way.
void F_Amgrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && Running()) {
        m_aborted = true;
        m_stop.request_stop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Results

void F_Amgrid::C_load_Click()
{
    if (!m_map)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int nx = std::max(GridNx(), 1), ny = std::max(GridNy(), 1);
    m_map->InputTimeModel();
    const amodel::ArealModel& am = m_map->Model();
    // Rebuilt on every load, since the model's times may have changed; the values stay in the
    // model's unit and entry 0 is time zero.
    m_times.assign(1, 0.0f);
    for (int t = 1; t <= am.TimeCount; ++t)
        m_times.push_back(am.Times(t));
    // Time zero is not counted: 4 entries give 3, which is also the row of the last time.
    const int nt = static_cast<int>(m_times.size()) - 1;
    // The file is measured against the present counts and times, so results of a grid with other
    // dimensions are turned down instead of being shown in the wrong blocks.
    if (!amodel::ResultFileUsable(ResultPath(), nx, ny, nt)) {
        // Each override needs its own restore, so this way out has one too, placed before the
        // message so that the dialog does not appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        platform::ShowMessage(
            { "The results of this grid are missing or incomplete. Please run the model again.",
                "Результаты расчета на этой сетке отсутствуют или неполны. Выполните расчет "
                "заново." },
            { "Run of analytical model", "Расчет аналитической модели" },
            platform::MessageIcon::Warning);
        UpdateLoadEnabled();
        return;
    }
    // While the list is emptied and filled a change of the current row could call Lst_time_Click
    // with the list half built, so its signals are held back.
    m_timeList->blockSignals(true);
    m_timeList->clear();
    for (const float t : m_times)
        m_timeList->addItem(Q(text::GeneralNumberText(t)));
    m_timeList->blockSignals(false);
    m_grid->setEnabled(true);
    m_timeFrame->setEnabled(true);
    m_mesh->setEnabled(true);
    m_copy->setEnabled(true);
    // The last time is shown first.
    m_timeList->setCurrentRow(nt);
    Lst_time_Click();
    ShowGridResults();
    QApplication::restoreOverrideCursor();
}

// The row goes into the label before the table is filled, because FillResultTable takes its layer
// from there through SelectedLayer. A row of -1 means that nothing is selected, and the layer
// shown stays.
void F_Amgrid::Lst_time_Click()
{
    const int t = m_timeList->currentRow();
    if (t < 0)
        return;
    m_layerLabel->setText(QString::number(t));
    FillResultTable();
}

// Ignores a layer outside the list. The direct call is needed because setting the row that is
// already current raises no signal.
void F_Amgrid::SelectLayer(int t)
{
    if (t >= 0 && t < m_timeList->count()) {
        m_timeList->setCurrentRow(t);
        Lst_time_Click();
    }
}

void F_Amgrid::FillResultTable()
{
    const int nx = std::max(GridNx(), 1), ny = std::max(GridNy(), 1);
    const float ho = m_map ? m_map->Model().InitialHead : 0.0f;
    // Compared before Show gives the table its new shape. One row and one column are added for the
    // headings, so 40 by 30 blocks make 31 rows and 41 columns. Only a change of shape requires
    // the heading column to be narrowed again.
    const bool resized = m_table->rowCount() != ny + 1 || m_table->columnCount() != nx + 1;
    m_table->Show(ResultPath(), nx, ny, SelectedLayer(), HeadSelected(), ho);
    if (resized)
        m_grid->setColumnWidth(0, m_fixedWidth);
}

// Stores the chosen unit in the session and rewrites the list's texts. The numbers in m_times are
// not converted, so switching back and forth adds no rounding and the map still gets its times in
// the model's unit.
void F_Amgrid::Cmb_timedim_Click()
{
    Session& s = platform::AppSession();
    s.TimeUnitIndex = std::max(m_timeDim->currentIndex(), 0);
    const int32_t f = TimeUnitFactor(s.TimeUnitIndex);
    for (int i = 0; i < m_timeList->count() && i < static_cast<int>(m_times.size()); ++i)
        m_timeList->item(i)->setText(Q(text::GeneralNumberText(
            static_cast<float>(m_times[static_cast<size_t>(i)] * static_cast<float>(f)))));
}

void F_Amgrid::Op_param_Click()
{
    // An empty list means nothing was loaded; the choice is then picked up by the next load.
    if (m_timeList->count() > 0)
        FillResultTable();
}

// Keeps the map on the same aquifer. Each index has its own result path, so whether Load makes
// sense has to be decided anew.
void F_Amgrid::Cmb_lay_Click()
{
    if (m_map)
        m_map->SetAquiferIndex(AquiferIndex());
    UpdateLoadEnabled();
}

// Looks only at whether the file is there; C_load_Click decides whether its content fits the grid.
void F_Amgrid::UpdateLoadEnabled() { m_load->setEnabled(std::filesystem::exists(ResultPath())); }

void F_Amgrid::C_mesh_Click()
{
    // The results go to the map first, so the cross-section is built with the selected aquifer and
    // time in place.
    ShowGridResults();
    if (!m_map)
        return;
    m_map->CreateCrossSection();
    m_map->GiveKeysToPlane(this);
    // The user asked to see the mesh: the map comes in front. A window manager keeps this window
    // above the main window it belongs to whatever the program asks (some draw it there, some
    // leave it there undrawn, taking the clicks meant for the map): it steps out of the way,
    // kept with its results, and the map's grid button brings it back.
    hide();
}

void F_Amgrid::C_copy_Click() { CopyGridToClipboard(m_grid, 0, 0); }

// Hands the selection to the map: aquifer, then time, then the section line. If the map cannot
// output its model, ResetGridView takes the \"Mesh\" mark away again, so the map is not left half
// switched over.
void F_Amgrid::ShowGridResults()
{
    if (!m_map)
        return;
    m_map->L_buffer = QStringLiteral("Mesh");
    if (!m_map->OutputAmodel()) {
        ResetGridView();
        return;
    }
    m_map->SetAquiferIndex(AquiferIndex());
    // With no row selected the map keeps the time it has.
    const int t = m_timeList->currentRow();
    if (t >= 0 && t < static_cast<int>(m_times.size()))
        m_map->SetGridTime(m_times[static_cast<size_t>(t)]);
    m_map->ShowCrossSectionLine();
}

// Takes the grid results off the map before a new run, after a run that did not complete, and on
// closing. It leaves this window's own list and table alone.
void F_Amgrid::ResetGridView()
{
    if (!m_map)
        return;
    // The result plot works on the results shown: it goes with them, its profile line too.
    F_aplot::Unload(m_map);
    m_map->L_buffer.clear();
    m_map->EnableIconGrid();
    m_map->Plane()->Cls();
    m_map->ShowCrossSectionLine();
    m_map->SetGridTime(std::nullopt);
}

void F_Amgrid::C_close_Click() { close(); }

void F_Amgrid::closeEvent(QCloseEvent* event)
{
    // The Close button, the close box and the map's own close all end here, so the map is left
    // the same way whichever the user took.
    StopRun();
    if (m_map) {
        m_map->L_buffer.clear();
        ResetGridView();
        m_map->CreateCrossSection();
        m_map->Redraw_from();
        m_map->Plane()->setFocus();
    }
    // Accepting the event lets the window be deleted. The run was stopped at the top, before the
    // map was touched, so no worker is writing results while the map is being reset.
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Well blocks and centring

void F_Amgrid::LoadWellLists()
{
    m_pwList->clear();
    m_owList->clear();
    m_pw = {};
    m_ow = {};
    if (!m_map)
        return;
    const amodel::ArealModel& am = m_map->Model();
    // One entry more than there are wells: index 0 is unused, so well i sits at index i and in
    // list row i - 1. Three wells give arrays of four.
    const auto fill = [](WellArrays& a, int n) {
        a.X.assign(static_cast<size_t>(n) + 1, 0.0f);
        a.Y = a.X;
        a.Ix.assign(static_cast<size_t>(n) + 1, 0);
        a.Iy = a.Ix;
    };
    fill(m_pw, am.WellCount);
    for (int i = 1; i <= am.WellCount; ++i) {
        // Created with the list as its parent, the item adds itself to the list, which owns and
        // deletes it.
        auto* item = new QListWidgetItem(Q(am.NameWell(i)), m_pwList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_pw.X[static_cast<size_t>(i)] = am.XWell(i);
        m_pw.Y[static_cast<size_t>(i)] = am.YWell(i);
    }
    fill(m_ow, am.ObsWellCount);
    for (int i = 1; i <= am.ObsWellCount; ++i) {
        auto* item = new QListWidgetItem(Q(am.NameObsWell(i)), m_owList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_ow.X[static_cast<size_t>(i)] = am.XObsWell(i);
        m_ow.Y[static_cast<size_t>(i)] = am.YObsWell(i);
    }
    // Has to come before a row is selected below, since the selection at once prints the block
    // numbers through ShowWellData.
    UpdateWellBlocks();
    m_obsFrame->setEnabled(am.ObsWellCount > 0);
    if (m_pwList->count() > 0)
        m_pwList->setCurrentRow(0);
    if (m_owList->count() > 0)
        m_owList->setCurrentRow(0);
}

// Finds each well's block for the present grid and writes it into the well arrays, then marks the
// list entries. To be called after any change of block count, block size or well coordinates that
// may put a well in another block.
void F_Amgrid::UpdateWellBlocks()
{
    if (!m_pwList)
        return;
    const amodel::BlockGrid g = Grid();
    const auto update = [&](WellArrays& a, QListWidget* list) {
        for (int i = 1; i <= a.Count(); ++i) {
            const size_t k = static_cast<size_t>(i);
            amodel::FindWellBlock(g, a.X[k], a.Y[k], a.Ix[k], a.Iy[k]);
            // A well in no block is marked: the run and Correction leave it alone.
            if (QListWidgetItem* item = list->item(i - 1)) {
                const bool outside = !amodel::InGrid(g, a.Ix[k], a.Iy[k]);
                // The empty brush returns the normal text colour, so a well that a later grid
                // takes in again loses its mark.
                item->setForeground(outside ? QBrush(Qt::red) : QBrush());
                item->setToolTip(
                    outside ? Tr("Outside the model grid", "Вне сетки модели") : QString());
            }
        }
    };
    update(m_pw, m_pwList);
    update(m_ow, m_owList);
}

void F_Amgrid::ShowWellData(bool pumping)
{
    QListWidget* list = pumping ? m_pwList : m_owList;
    const WellArrays& a = pumping ? m_pw : m_ow;
    // Turns the row into the 1-based well number: row 0 is well 1, and no selection gives 0. Zero
    // or a number past the arrays leaves the boxes as they are.
    const int i = list ? list->currentRow() + 1 : 0;
    if (i < 1 || i > a.Count())
        return;
    const QString k = pumping ? QStringLiteral("pw") : QStringLiteral("ow");
    const auto set = [this](const QString& name, const QString& text) {
        if (auto* b = findChild<QLineEdit*>(name))
            b->setText(text);
    };
    const size_t s = static_cast<size_t>(i);
    set(QStringLiteral("T_%1X").arg(k), Q(text::GeneralNumberText(a.X[s])));
    set(QStringLiteral("T_%1Y").arg(k), Q(text::GeneralNumberText(a.Y[s])));
    set(QStringLiteral("T_nX_") + k, QString::number(a.Ix[s]));
    set(QStringLiteral("T_nY_") + k, QString::number(a.Iy[s]));
    const auto [dcx, dcy]
        = amodel::DistanceFromBlockCentre(Grid(), a.Ix[s], a.Iy[s], a.X[s], a.Y[s]);
    set(QStringLiteral("T_dcX_") + k, Q(text::GeneralNumberText(dcx)));
    set(QStringLiteral("T_dcY_") + k, Q(text::GeneralNumberText(dcy)));
}

void F_Amgrid::Lst_pw_Click() { ShowWellData(true); }
void F_Amgrid::Lst_ow_Click() { ShowWellData(false); }
void F_Amgrid::C_correct_pw_Click() { Correct(true); }
void F_Amgrid::C_correct_ow_Click() { Correct(false); }

// Moves the checked wells, or the current one if none is checked, to the centres of their blocks
// and writes the new coordinates to the well file. The map is refreshed only after the file has
// been replaced.
void F_Amgrid::Correct(bool pumping)
{
    if (!m_map)
        return;
    QListWidget* list = pumping ? m_pwList : m_owList;
    WellArrays& a = pumping ? m_pw : m_ow;
    std::vector<int> moved;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            moved.push_back(i + 1);
    // One checked entry moves that well, as two or more move every checked one.
    if (moved.empty() && list->currentRow() >= 0)
        moved.push_back(list->currentRow() + 1);
    const amodel::BlockGrid g = Grid();
    // All wells are tested before the first one moves: with wells 2 and 5 checked and 5 outside
    // the grid, well 2 stays in place too.
    for (const int i : moved) {
        const size_t k = static_cast<size_t>(i);
        if (!amodel::InGrid(g, a.Ix[k], a.Iy[k])) {
            platform::ShowMessage(
                { "The well " + list->item(i - 1)->text().toStdString()
                        + " lies outside the model grid and cannot be moved to a block centre.",
                    "Скважина " + list->item(i - 1)->text().toStdString()
                        + " находится вне сетки модели и не может быть перенесена в центр блока." },
                { "Run of analytical model", "Расчет аналитической модели" },
                platform::MessageIcon::Warning);
            return;
        }
    }
    for (const int i : moved) {
        const size_t k = static_cast<size_t>(i);
        const auto [cx, cy] = amodel::BlockCentre(g, a.Ix[k], a.Iy[k]);
        // The block numbers need no update, as the centre of a block lies in that same block.
        a.X[k] = cx;
        a.Y[k] = cy;
    }
    ShowWellData(pumping);
    // The well file is rewritten through the scratch copy "well0.am" with the coordinates of
    // this window; every other line keeps what the file held.
    const std::string folder = m_map->Links().ModelFolder;
    const std::string target = folder + (pumping ? amodel::files::Wells : amodel::files::ObsWells);
    // A failure names the well file, whichever step failed: the scratch copy is ours, not the
    // user's.
    const auto unwritable = [&target] {
        const text::FileError e(text::FileError::Kind::Unwritable, target, 0);
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Run of analytical model", "Расчет аналитической модели" },
            platform::MessageIcon::Error);
    };
    try {
        amodel::ArealModel fresh;
        if (pumping)
            amodel::ReadWellFiles(fresh, folder);
        else
            amodel::ReadObsWellFiles(fresh, folder);
        const int n = pumping ? fresh.WellCount : fresh.ObsWellCount;
        // Wells are matched by their position in the file. The smaller count guards both sides if
        // the file now holds more or fewer wells than this window loaded.
        for (int i = 1; i <= std::min(n, a.Count()); ++i) {
            const size_t k = static_cast<size_t>(i);
            (pumping ? fresh.XWell : fresh.XObsWell)(i) = a.X[k];
            (pumping ? fresh.YWell : fresh.YObsWell)(i) = a.Y[k];
        }
        const std::string scratch = folder + "well0.am";
        try {
            platform::WriteFileAtomic(
                scratch, pumping ? amodel::WellFileText(fresh) : amodel::ObsWellFileText(fresh));
            // The target is touched only once the scratch copy has been written in full, so a
            // failure in forming or writing the text leaves the user's file as it was.
            std::filesystem::copy_file(
                scratch, target, std::filesystem::copy_options::overwrite_existing);
        } catch (...) {
            // Removes the scratch copy on any failure and passes the error on, so the handlers
            // below still choose the message.
            platform::RemoveFile(scratch);
            throw;
        }
        std::filesystem::remove(scratch);
    } catch (const text::FileError& e) {
        // The well file could not be read: its own error names it.
        if (e.kind() != text::FileError::Kind::Unwritable) {
            platform::ShowMessage({ e.Message(true), e.Message(false) },
                { "Run of analytical model", "Расчет аналитической модели" },
                platform::MessageIcon::Error);
            return;
        }
        // An unwritable error raised here names the scratch copy, so it is replaced by one that
        // names the well file.
        unwritable();
        return;
    } catch (const std::filesystem::filesystem_error&) {
        unwritable();
        return;
    }
    // Reached only when the new coordinates are in the file, since every failure above returns.
    if (pumping)
        m_map->UnloadShapeWell();
    else
        m_map->UnloadShapeOWell();
    m_map->ChangeWellInfo();
    platform::ActivateWindow(this);
}

} // namespace quelmora
