/*
 * Edits a working copy of the model's wells, rates and times. Show loads it into m_set, and the
 * lists, boxes and distance tables all work on that copy. Selecting a row copies a well into the
 * boxes with m_filling raised, so the change signals are not taken for typing, while typed values
 * pass through BoxChanged into the arrays. C_apply_Click writes the changes and has the model
 * window refresh; the imports of wells and the rate dialog put rate files on disk earlier. Wells
 * count from 1 and list rows from 0, so row + 1 converts between them.
 */
#include "f_awell.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aqstep.h"
#include "app/arealmodel/f_asyswell.h"
#include "app/arealmodel/wellimport.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Val(const QString& s) { return text::TypedNumber(s.toStdString()); }

// Boxes show a decimal point even where the number text comes with a comma.
QString SingleText(float v) { return Q(CommaToDot(text::GeneralNumberText(v))); }

bool English() { return platform::AppSession().IsEnglish; }

QString Tr(const char* e, const char* r) { return QString::fromUtf8(English() ? e : r); }

void ShowFileError(const text::FileError& e)
{
    platform::ShowMessage(
        { e.Message(true), e.Message(false) }, { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

// Holds the one open wells dialog. The pointer empties itself when the dialog is deleted, and
// C_cncl_Click clears it earlier, as soon as closing begins.
QPointer<F_awell>& OpenDialog()
{
    static QPointer<F_awell> dialog;
    return dialog;
}

// Fits a shown distance table's columns to the rows in view: a model of a thousand wells has a
// million distances, too many to measure at each showing, filling or scrolling.
void FitDistanceColumns(QTableView* grid)
{
    // The number of rows to measure is what the view holds plus two for rows cut at the edges: a
    // height of 300 with rows of 30 gives 12. The lower limit of 1 guards the division.
    const int row = std::max(grid->verticalHeader()->defaultSectionSize(), 1);
    grid->horizontalHeader()->setResizeContentsPrecision(grid->viewport()->height() / row + 2);
    WidenColumnsToTexts(grid);
    // The user scrolls to a column beyond the table's edge, but one wider than the table itself
    // would never show whole: the table grows to hold the widest.
    int widest = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        widest = std::max(widest, grid->columnWidth(column));
    // What the frame, the row headings and a scroll bar take from the table's width. With a widest
    // column of 400 and 60 around it, a narrower table gets a minimum width of 460. The minimum is
    // raised here and not lowered again, so the table does not shrink while scrolling.
    const int around = grid->width() - grid->viewport()->width();
    if (widest > grid->viewport()->width() && widest + around > grid->minimumWidth())
        grid->setMinimumWidth(widest + around);
}

// The boxes of the text-box family: what each check and each store does.
enum BoxKind { PumpX, PumpY, PumpRate, PumpZ, PumpScreen, PumpRadius, ObsX, ObsY, ObsZ, ObsScreen };

} // namespace

// The distance table (every well against every pumping well, and the boundary line) and the
// distances of the current observation well, computed when shown: a model of a thousand wells
// would otherwise fill a million cells.
class DistanceTableModel final : public QAbstractTableModel
{
public:
    // Serves both tables: single is false for the full table and true for the one-column table of
    // the current observation well. The set is kept by reference and the model by pointer, so
    // neither may go while the table can still be read.
    DistanceTableModel(
        const amodel::WellSet& set, const amodel::ArealModel* model, bool single, QObject* parent)
        : QAbstractTableModel(parent)
        , m_set(set)
        , m_model(model)
        , m_single(single)
    { }
    // Resetting makes the view ask again for sizes, headings and texts, which is needed after any
    // change to the wells since nothing is stored here. The number counts from 1, and 0 leaves the
    // one-column table empty; the full table ignores it.
    void Refresh(int obsWell)
    {
        beginResetModel();
        m_obs = obsWell;
        endResetModel();
    }
    // The one-column table has a row for each pumping well, provided an observation well is set.
    // The full table lists the pumping wells and then the observation wells: 3 and 2 make 5 rows.
    // A valid parent gets 0 because the table has no nested rows.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        if (m_single)
            return m_obs >= 1 ? m_set.Wells.WellCount : 0;
        return m_set.Wells.WellCount + m_set.Wells.ObsWellCount;
    }
    // The full table has a column for each pumping well and one more for the boundary line when
    // the model has one. data and headerData recognise that extra column by its number lying past
    // the last pumping well.
    int columnCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return m_single ? 1 : m_set.Wells.WellCount + (Boundary() ? 1 : 0);
    }
    // Finds the point the row stands for and measures it against the column's pumping well. With 3
    // pumping wells, row 3 is observation well 3 - 3 + 1 = 1, and column 3 becomes 4, which is
    // past the last well and so means the boundary line.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const amodel::ArealModel& w = m_set.Wells;
        float x = 0, y = 0;
        int column = index.column() + 1;
        // In the one-column table the pumping well comes from the row instead and the point is the
        // current observation well. That number stays within the pumping wells, so the boundary
        // branch is not reached.
        if (m_single) {
            column = index.row() + 1;
            x = w.XObsWell(m_obs);
            y = w.YObsWell(m_obs);
        } else if (index.row() < w.WellCount) {
            x = w.XWell(index.row() + 1);
            y = w.YWell(index.row() + 1);
        } else {
            x = w.XObsWell(index.row() - w.WellCount + 1);
            y = w.YObsWell(index.row() - w.WellCount + 1);
        }
        // Dereferencing the model holds here because the extra column exists only while Boundary()
        // has found a model.
        if (column > w.WellCount)
            return Q(amodel::DistanceText(amodel::DistPointLine(*m_model, x, y)));
        return Q(amodel::DistanceText(amodel::WellDistance(w, column, x, y)));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                o == Qt::Horizontal ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // The headings follow the same order as rowCount and columnCount, so a change to the order
        // of the wells has to be made in data and here alike.
        const amodel::ArealModel& w = m_set.Wells;
        if (m_single)
            return o == Qt::Horizontal ? Tr("R, m", "R, м") : Q(w.NameWell(section + 1));
        if (o == Qt::Horizontal)
            return section < w.WellCount ? Q(w.NameWell(section + 1)) : QStringLiteral("L");
        return section < w.WellCount ? Q(w.NameWell(section + 1))
                                     : Q(w.NameObsWell(section - w.WellCount + 1));
    }

    // The model window is going: its data are no longer read.
    void LetGoOfTheModel()
    {
        // Without the pointer Boundary() turns false and the boundary column disappears, and the
        // reset makes the view drop it at once instead of asking for its cells.
        beginResetModel();
        m_model = nullptr;
        endResetModel();
    }

private:
    bool Boundary() const { return m_model && m_model->BoundaryCode != 0; }
    // Refers to the dialog's own set and not to a copy, so edits appear at the next Refresh. The
    // dialog's destructor deletes both tables' data before this set goes.
    const amodel::WellSet& m_set;
    const amodel::ArealModel* m_model;
    bool m_single;
    // The observation well of the one-column table, counted from 1; 0 means none.
    int m_obs = 0;
};

// Reads the wells first, so a file that cannot be read gives a message and null, and no dialog is
// created. The registration comes before the dialog is opened, which lets Current() find it from
// then on.
F_awell* F_awell::Show(F_amodel* model)
{
    if (!model)
        return nullptr;
    amodel::WellSet set;
    try {
        set = amodel::LoadWellSet(model->Links().ModelFolder);
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return nullptr;
    }
    auto* dialog = new F_awell(model, std::move(set), model->window());
    OpenDialog() = dialog;
    OpenModalForm(dialog);
    dialog->Form_Load();
    return dialog;
}

// Null when no dialog is open, and also once the open one has begun to close.
F_awell* F_awell::Current() { return OpenDialog(); }

// Takes over the loaded set by moving it and copies the folder names, so file work does not need
// the model window afterwards. The model is dereferenced here and must not be null.
F_awell::F_awell(F_amodel* model, amodel::WellSet set, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
    , m_model(model)
    , m_set(std::move(set))
    , m_folder(model->Links().ModelFolder)
    , m_appFolder(model->Links().AppFolder)
{
    setObjectName(QStringLiteral("F_awell"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The key is taken from the model window. It decides, through PumpDepthScheme and
    // ObsDepthScheme, which depth and screen values are shown and whether their boxes can be used.
    m_set.Wells.SchemeKey = model->Model().SchemeKey;
    // The controls must exist before the captions are set, because SetCaptions finds them by name.
    BuildControls();
    SetCaptions();
}

// Removes the two helper windows first. The well-system window is a child of this dialog's parent
// and not of this dialog, so Qt would not delete it along with it.
F_awell::~F_awell()
{
    if (m_qstep)
        delete m_qstep.data();
    if (m_syswell)
        delete m_syswell.data();
    // The distance tables read the well set, a member that goes before the tables' views: they
    // show nothing from here on.
    for (QTableView* grid : { m_gridR, m_gridRi })
        if (grid)
            grid->setModel(nullptr);
    // Both are children of the dialog, and Qt would delete them after the members are gone.
    // Deleting them here ends their use of the well set while it still exists.
    delete m_distModel;
    delete m_riModel;
}

const std::string& F_awell::ModelFolder() const { return m_folder; }

F_aQstep* F_awell::RateDialog() const { return m_qstep; }

F_Asyswell* F_awell::SystemDialog() const { return m_syswell; }

// Gives null for an unknown name, and the callers do not test for it: a box renamed in
// BuildControls has to be renamed wherever it is looked up.
QLineEdit* F_awell::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

QPushButton* F_awell::Button(const QString& name) const { return findChild<QPushButton*>(name); }

// Creates the controls, then the distance tables, then the connections and at last the design
// state. The object names given here are what the rest of the class works with: captions,
// enabling, locking and the event filter all find their controls by them.
void F_awell::BuildControls()
{
    auto* layout = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs, 0, 0, 1, 5);
    auto box = [this](QWidget* parent, const char* name, int maxLength = 15) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(maxLength);
        return b;
    };
    auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto button = [this](QWidget* parent, const QString& name) {
        auto* b = new QPushButton(parent);
        b->setObjectName(name);
        // In a dialog, Enter presses an auto-default button. Switching this off keeps Enter in a
        // text box from setting off one of the many buttons.
        b->setAutoDefault(false);
        return b;
    };
    auto list = [this](QWidget* parent, const char* name) {
        auto* l = new QListWidget(parent);
        l->setObjectName(QLatin1String(name));
        // Several wells can be selected at once, and the list helpers for values, flags and
        // colours are handed the list so they can reach the selection.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, [l] { ListSelectPopup(l); });
        return l;
    };

    // Tab 0: pumping wells.
    auto* pump = new QWidget(m_tabs);
    auto* pg = new QGridLayout(pump);
    m_pwell = list(pump, "Lst_pwell");
    pg->addWidget(m_pwell, 0, 0, 9, 1);
    pg->addWidget(label(pump, "L_wellname"), 0, 1);
    pg->addWidget(box(pump, "T_wellname", 30), 0, 2, 1, 2);
    const char* pumpBoxes[][2]
        = { { "L_pwX", "T_pwX" }, { "L_pwY", "T_pwY" }, { "L_rate", "T_pwRt" },
              { "L_pwZ", "T_pwZ" }, { "L_pwSc", "T_pwSc" }, { "L_rw", "T_pwRd" } };
    for (int i = 0; i < 6; ++i) {
        pg->addWidget(label(pump, pumpBoxes[i][0]), i + 1, 1);
        pg->addWidget(box(pump, pumpBoxes[i][1]), i + 1, 2);
    }
    m_vrate = new QCheckBox(pump);
    m_vrate->setObjectName(QStringLiteral("Ch_vrate"));
    pg->addWidget(m_vrate, 3, 3);
    pg->addWidget(button(pump, QStringLiteral("C_vrate")), 3, 4);
    pg->addWidget(button(pump, QStringLiteral("C_WellLayer")), 4, 3);
    pg->addWidget(label(pump, "L_pwC"), 7, 1);
    m_pwC = button(pump, QStringLiteral("C_pwC"));
    pg->addWidget(m_pwC, 7, 2);
    m_transparent = new QCheckBox(pump);
    m_transparent->setObjectName(QStringLiteral("Ch_transparent"));
    pg->addWidget(m_transparent, 7, 3);
    pg->addWidget(button(pump, QStringLiteral("C_random")), 8, 2);
    const char* pumpButtons[]
        = { "C_well_new", "C_well_del", "C_Model(0)", "C_File(0)", "C_createGroup", "C_Label" };
    // Two rows of three: all six share the tab, none covers another.
    for (int i = 0; i < 6; ++i)
        pg->addWidget(button(pump, QLatin1String(pumpButtons[i])), 9 + i / 3, i % 3);
    m_tabs->addTab(pump, {});

    // Tab 1: observation wells.
    auto* obs = new QWidget(m_tabs);
    auto* og = new QGridLayout(obs);
    m_owell = list(obs, "Lst_owell");
    og->addWidget(m_owell, 0, 0, 6, 1);
    og->addWidget(label(obs, "L_wellnameobs"), 0, 1);
    og->addWidget(box(obs, "T_wellnameobs", 30), 0, 2);
    auto* xy = new QGroupBox(obs);
    xy->setObjectName(QStringLiteral("Fr_owXY"));
    auto* xyg = new QGridLayout(xy);
    xyg->addWidget(label(xy, "L_owX"), 0, 0);
    xyg->addWidget(box(xy, "T_owX"), 0, 1);
    xyg->addWidget(label(xy, "L_owY"), 1, 0);
    xyg->addWidget(box(xy, "T_owY"), 1, 1);
    og->addWidget(xy, 1, 1, 1, 2);
    auto* zs = new QGroupBox(obs);
    zs->setObjectName(QStringLiteral("Fr_owZ"));
    auto* zsg = new QGridLayout(zs);
    zsg->addWidget(label(zs, "L_owZ"), 0, 0);
    zsg->addWidget(box(zs, "T_owZ"), 0, 1);
    zsg->addWidget(label(zs, "L_owSc"), 1, 0);
    zsg->addWidget(box(zs, "T_owSc"), 1, 1);
    zsg->addWidget(button(zs, QStringLiteral("C_WellObsLayer")), 2, 1);
    og->addWidget(zs, 2, 1, 1, 2);
    og->addWidget(label(obs, "L_owC"), 3, 1);
    m_owC = button(obs, QStringLiteral("C_owC"));
    og->addWidget(m_owC, 3, 2);
    m_gridRi = new QTableView(obs);
    m_gridRi->setObjectName(QStringLiteral("MSFGrid_Ri"));
    og->addWidget(m_gridRi, 0, 3, 6, 1);
    const char* obsButtons[] = { "C_well_new_obs", "C_well_del_obs", "C_Model(1)", "C_File(1)" };
    for (int i = 0; i < 4; ++i)
        og->addWidget(button(obs, QLatin1String(obsButtons[i])), 6, i);
    m_tabs->addTab(obs, {});

    // Tab 2: times.
    auto* times = new QWidget(m_tabs);
    auto* tg = new QGridLayout(times);
    auto* frame = new QGroupBox(times);
    frame->setObjectName(QStringLiteral("Fr_time"));
    auto* fg = new QGridLayout(frame);
    fg->addWidget(label(frame, "L_timeFirst"), 0, 0);
    fg->addWidget(box(frame, "T_timeFirst"), 0, 1);
    fg->addWidget(label(frame, "L_maxtime"), 1, 0);
    fg->addWidget(box(frame, "T_maxTime"), 1, 1);
    fg->addWidget(label(frame, "L_nt"), 2, 0);
    fg->addWidget(box(frame, "T_nt", amodel::TimeCountTyped), 2, 1);
    fg->addWidget(button(frame, QStringLiteral("C_applyTime")), 3, 0, 1, 2);
    fg->addWidget(button(frame, QStringLiteral("C_applyTimeEqual")), 4, 0, 1, 2);
    tg->addWidget(frame, 0, 0, 1, 2);
    // Row 0 holds the headings as ordinary cells, since both header bars are hidden. Times
    // therefore start at row 1, with their number in column 0 and the time in column 1, and the
    // number of times is the row count less one.
    m_timeGrid = new QTableWidget(3, 2, times);
    m_timeGrid->setObjectName(QStringLiteral("MSFGrid"));
    m_timeGrid->horizontalHeader()->hide();
    m_timeGrid->verticalHeader()->hide();
    m_timeGrid->setColumnWidth(0, m_timeGrid->columnWidth(0) / 2);
    m_timeGrid->setColumnWidth(1, m_timeGrid->columnWidth(1) * 6 / 5);
    KeepFixedCellsInView(m_timeGrid);
    tg->addWidget(m_timeGrid, 0, 2, 3, 1);
    tg->addWidget(button(times, QStringLiteral("C_InsRow")), 1, 0);
    tg->addWidget(button(times, QStringLiteral("C_DelRow")), 1, 1);
    m_tabs->addTab(times, {});

    // Tab 3: distances.
    auto* dist = new QWidget(m_tabs);
    m_gridR = new QTableView(dist);
    m_gridR->setObjectName(QStringLiteral("MSFGrid_r"));
    // Its headings are the table's own header bars, which stay in view by themselves; the first
    // row and column hold distances that scroll with the others.
    (new QGridLayout(dist))->addWidget(m_gridR, 0, 0);
    m_tabs->addTab(dist, {});

    const char* bottom[] = { "C_load", "C_OK", "C_apply", "C_cncl", "C_help" };
    for (int i = 0; i < 5; ++i)
        layout->addWidget(button(this, QLatin1String(bottom[i])), 1, i);
    // A hidden helper: the unit popup works on a text box, so TimeGridMouse passes a cell's text
    // through this one.
    m_time = box(this, "T_time");
    m_time->setVisible(false);

    // The tables are handed the dialog's set and the model window's data, the latter for the
    // boundary line.
    m_distModel = new DistanceTableModel(m_set, m_model ? &m_model->Model() : nullptr, false, this);
    m_riModel = new DistanceTableModel(m_set, m_model ? &m_model->Model() : nullptr, true, this);
    m_gridR->setModel(m_distModel);
    m_gridRi->setModel(m_riModel);
    // The distance tables are fitted to the rows in view as they are shown, filled or scrolled.
    for (QTableView* grid : { m_gridR, m_gridRi }) {
        grid->installEventFilter(this);
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid,
            [grid] { FitDistanceColumns(grid); });
    }
    // The distance tables read the model window's boundary: should that window go first (a
    // path of the program's own that closes it), they let go of it and the dialog closes too,
    // once the deletion under way has ended (in the program's own ending the dialog goes with
    // the main window before then).
    if (m_model)
        connect(m_model, &QObject::destroyed, this, [this] {
            m_distModel->LetGoOfTheModel();
            m_riModel->LetGoOfTheModel();
            QTimer::singleShot(0, this, [this] { CloseModalForm(this); });
        });

    // Handlers.
    auto on = [this](const QString& name, auto slot) {
        // Button must find the name, since connect gets the result as it is; so the buttons have
        // to be created above with exactly these names.
        connect(Button(name), &QPushButton::clicked, this, slot);
    };
    on(QStringLiteral("C_apply"), [this] { C_apply_Click(); });
    on(QStringLiteral("C_OK"), [this] { C_OK_Click(); });
    on(QStringLiteral("C_cncl"), [this] { C_cncl_Click(); });
    on(QStringLiteral("C_help"), [this] { ShowHelpTopic(this, 3220); });
    on(QStringLiteral("C_load"), [this] { C_load_Click(); });
    on(QStringLiteral("C_File(0)"), [this] { C_File_Click(0); });
    on(QStringLiteral("C_File(1)"), [this] { C_File_Click(1); });
    on(QStringLiteral("C_Model(0)"), [this] { C_Model_Click(0); });
    on(QStringLiteral("C_Model(1)"), [this] { C_Model_Click(1); });
    on(QStringLiteral("C_createGroup"), [this] { C_createGroup_Click(); });
    on(QStringLiteral("C_Label"), [this] { C_Label_Click(); });
    on(QStringLiteral("C_vrate"), [this] { C_vrate_Click(); });
    on(QStringLiteral("C_well_new"), [this] { C_well_new_Click(); });
    on(QStringLiteral("C_well_del"), [this] { C_well_del_Click(); });
    on(QStringLiteral("C_well_new_obs"), [this] { C_well_new_obs_Click(); });
    on(QStringLiteral("C_well_del_obs"), [this] { C_well_del_obs_Click(); });
    on(QStringLiteral("C_WellLayer"), [this] { C_WellLayer_Click(); });
    on(QStringLiteral("C_WellObsLayer"), [this] { C_WellObsLayer_Click(); });
    on(QStringLiteral("C_pwC"), [this] { C_pwC_Click(); });
    on(QStringLiteral("C_owC"), [this] { C_owC_Click(); });
    on(QStringLiteral("C_random"), [this] { C_random_Click(); });
    on(QStringLiteral("C_applyTime"), [this] { C_applyTime_Click(); });
    on(QStringLiteral("C_applyTimeEqual"), [this] { C_applyTimeEqual_Click(); });
    on(QStringLiteral("C_InsRow"), [this] { C_InsRow_Click(); });
    on(QStringLiteral("C_DelRow"), [this] { C_DelRow_Click(); });
    // Both check boxes are connected through clicked, which setChecked does not emit, so showing
    // another well does not store its flags again.
    connect(m_transparent, &QCheckBox::clicked, this, &F_awell::Ch_transparent_Click);
    connect(m_vrate, &QCheckBox::clicked, this, &F_awell::Ch_vrate_Click);
    // Two signals lead to the same slot: moving with the keys changes the current row, while a
    // click on the row that is already current changes nothing but should still show the well.
    connect(m_pwell, &QListWidget::currentRowChanged, this, &F_awell::Lst_pwell_Click);
    connect(m_pwell, &QListWidget::itemClicked, this, &F_awell::Lst_pwell_Click);
    connect(m_owell, &QListWidget::currentRowChanged, this, &F_awell::Lst_owell_Click);
    connect(m_owell, &QListWidget::itemClicked, this, &F_awell::Lst_owell_Click);
    // Each value box gets its BoxKind, which selects its check and its array in BoxChanged.
    ConnectBox(Box("T_pwX"), PumpX);
    ConnectBox(Box("T_pwY"), PumpY);
    ConnectBox(Box("T_pwRt"), PumpRate);
    ConnectBox(Box("T_pwZ"), PumpZ);
    ConnectBox(Box("T_pwSc"), PumpScreen);
    ConnectBox(Box("T_pwRd"), PumpRadius);
    ConnectBox(Box("T_owX"), ObsX);
    ConnectBox(Box("T_owY"), ObsY);
    ConnectBox(Box("T_owZ"), ObsZ);
    ConnectBox(Box("T_owSc"), ObsScreen);
    AttachUnitPopups(Box("T_pwRt"), UnitKind::Rate);
    AttachUnitPopups(Box("T_timeFirst"), UnitKind::Time);
    AttachUnitPopups(Box("T_maxTime"), UnitKind::Time);
    // Names are connected through textEdited, which fires for typing and not for setText, so
    // showing a well does not rename it.
    connect(Box("T_wellname"), &QLineEdit::textEdited, this, [this] { NameChanged(false); });
    connect(Box("T_wellnameobs"), &QLineEdit::textEdited, this, [this] { NameChanged(true); });
    // These boxes act when they are left: the names refresh the headings of the distance tables,
    // and the time boxes are checked and copied into the list of times.
    for (const char* name : { "T_wellname", "T_wellnameobs", "T_timeFirst", "T_maxTime", "T_nt" })
        Box(name)->installEventFilter(this);
    m_timeGrid->installEventFilter(this);
    m_timeGrid->viewport()->installEventFilter(this);
    m_timeTyping = new GridCellTyping(m_timeGrid);
    SelectTextOnFocusAll(this);

    // The design state before the model's wells are shown.
    for (const char* name :
        { "T_pwZ", "T_pwSc", "L_pwZ", "L_pwSc", "T_owZ", "T_owSc", "L_owZ", "L_owSc" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    Button(QStringLiteral("C_WellLayer"))->setEnabled(false);
    Button(QStringLiteral("C_WellObsLayer"))->setEnabled(false);
    m_transparent->setChecked(true);
    m_vrate->setChecked(true);
    // Brings the colour controls in line with the check box just set. It stores nothing, because
    // the call does not come from the check box's own signal.
    Ch_transparent_Click();
}

// Sets the texts in the session's language, by object name. Check boxes count as buttons here. A
// name that finds no control is passed over, as the casts of a null pointer give null.
void F_awell::SetCaptions()
{
    struct Caption
    {
        const char* name;
        const char* english;
        const char* russian;
    };
    static const Caption captions[] = {
        { "C_cncl", "Cancel", "Отмена" },
        { "C_apply", "Apply", "Применить" },
        { "C_help", "Help...", "Справка..." },
        { "C_load", "Load...", "Загрузить..." },
        { "C_OK", "OK", "OK" },
        { "C_File(0)", "File...", "Файл..." },
        { "C_File(1)", "File...", "Файл..." },
        { "C_createGroup", "Well system...", "Создать..." },
        { "C_Label", "Label", "Метка" },
        { "C_well_new", "New", "Добавить" },
        { "C_well_new_obs", "New", "Добавить" },
        { "C_well_del", "Delete", "Удалить" },
        { "C_well_del_obs", "Delete", "Удалить" },
        { "C_Model(0)", "Model...", "Модель..." },
        { "C_Model(1)", "Model...", "Модель..." },
        { "L_wellname", "Well name:", "Имя скважины:" },
        { "L_wellnameobs", "Well name:", "Имя скважины:" },
        { "L_pwX", "X, m", "X, м" },
        { "L_owX", "X, m", "X, м" },
        { "L_pwY", "Y, m", "Y, м" },
        { "L_owY", "Y, m", "Y, м" },
        { "L_pwZ", "Z, m", "Z, м" },
        { "L_owZ", "Z, m", "Z, м" },
        { "L_rate", "Rate, m^3/day", "Расход, м^3/сут" },
        { "C_vrate", "Variable rate...", "Переменный расход..." },
        { "L_pwSc", "Screen length, m", "Длина фильтра, м" },
        { "L_owSc", "Screen length, m", "Длина фильтра, м" },
        { "L_rw", "Well radius, m", "Радиус фильтра, м" },
        { "C_WellLayer", "Layer", "Пласт" },
        { "C_WellObsLayer", "Layer", "Пласт" },
        { "Ch_transparent", "Transparent", "Прозрачный" },
        { "L_pwC", "Color:", "Цвет:" },
        { "L_owC", "Color:", "Цвет:" },
        { "C_random", "Random color", "Случайный цвет" },
        { "L_timeFirst", "First time measurement, day", "Начальный шаг, сут" },
        { "L_maxtime", "Duration of pumping test, day", "Время опробования, сут" },
        { "L_nt", "Number of time measurement", "Количество замеров" },
        { "C_applyTime", "Calculate time measurements", "Рассчитать времена замеров" },
        { "C_applyTimeEqual", "Calculate equal time intervals",
            "Рассчитать равные временные интервалы" },
        { "C_InsRow", "Insert row", "Вставить ряд" },
        { "C_DelRow", "Delete row", "Удалить ряд" },
    };
    for (const Caption& c : captions) {
        QWidget* w = findChild<QWidget*>(QLatin1String(c.name));
        const QString t = Tr(c.english, c.russian);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(t);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(t);
    }
    // The check box stands beside the button that carries the caption, so it shows no text of its
    // own.
    m_vrate->setText({});
    setWindowTitle(Tr("Wells and time measurements", "Скважины и временные замеры"));
    m_tabs->setTabText(0, Tr("Pumping wells", "Опытные скважины"));
    m_tabs->setTabText(1, Tr("Observation wells", "Наблюдательные скважины"));
    m_tabs->setTabText(2, Tr("Time", "Время"));
    m_tabs->setTabText(3, Tr("Distance", "Расстояния"));
}

// Fills the lists and the times, selects the well the model window asks for, reads the thickness,
// and applies the lock last. The lock has to follow EnableWellControls, which would otherwise
// enable the button that deletes observation wells again.
void F_awell::Form_Load()
{
    FillPumpingList();
    FillObsList();
    if (m_set.Wells.ObsWellCount == 0)
        m_tabs->setCurrentIndex(0);
    LoadModelTimes(m_folder);
    // The well to show first, as the model window hands it over.
    const QString c = m_model->L_buffer;
    // The number counts from 1, so 3 selects list row 2. A number outside the list leaves the
    // first row selected, as the filling did.
    const int n = static_cast<int>(Val(m_model->T_buff));
    if (c == QLatin1String("Mesh") || c == QLatin1String("pump") || c == QLatin1String("Empty")) {
        m_tabs->setCurrentIndex(0);
        if (n >= 1 && n <= m_pwell->count())
            m_pwell->setCurrentRow(n - 1);
        if (m_owell->count() > 0)
            m_owell->setCurrentRow(0);
    } else if (c == QLatin1String("obs")) {
        m_tabs->setCurrentIndex(1);
        if (n >= 1 && n <= m_owell->count())
            m_owell->setCurrentRow(n - 1);
        m_pwell->setCurrentRow(0);
    }
    // Called directly because setCurrentRow emits nothing when the row was already current.
    ShowPumpingWell();
    if (m_owell->count() > 0)
        ShowObsWell();
    FollowDeleteRule();
    EnableWellControls();
    // The model thickness, the third number of "layer.am", serves the Layer buttons.
    try {
        text::FreeFormatReader r
            = text::FreeFormatReader::Open(platform::ResolveFile(m_folder, amodel::files::Layer));
        // The reader goes forward only, so length and width are read just to get past them to the
        // thickness.
        r.ReadSingle();
        r.ReadSingle();
        m_thickness = r.ReadSingle();
    } catch (const text::FileError&) {
        m_thickness = static_cast<float>(m_model->Model().ModelThickness);
    }
    FillDistanceGrids();
    LockForGridResults();
}

// Limits the dialog when it was opened over grid results, which the model window marks with the
// text "Mesh". The rate and coordinate boxes become read-only instead of disabled, so their texts
// can still be selected. The name, radius and colour of a pumping well are not locked here.
void F_awell::LockForGridResults()
{
    // The result is kept because later steps set some of these states again: the delete buttons
    // for wells and times and the Shift click on a time all ask this flag first.
    m_locked = m_model && m_model->L_buffer == QLatin1String("Mesh");
    if (!m_locked)
        return;
    for (const char* name :
        { "C_File(0)", "C_createGroup", "C_well_new", "C_well_del", "C_Model(0)", "C_File(1)",
            "C_well_new_obs", "C_well_del_obs", "C_Model(1)", "C_InsRow", "C_DelRow", "C_load" })
        Button(QLatin1String(name))->setEnabled(false);
    m_vrate->setEnabled(false);
    for (const char* name : { "T_pwX", "T_pwY", "T_pwRt" })
        Box(name)->setReadOnly(true);
    for (const char* name : { "Fr_owXY", "Fr_owZ", "Fr_time" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    // Over grid results the times are looked at, not changed: the keys still move through them
    // and close the dialog.
    m_timeTyping->SetReadOnly(true);
}

// Rebuilds the list in the order of the wells, so that row i - 1 stands for well i. The flag keeps
// the row changes that clearing and adding cause from showing wells out of a half-built list.
void F_awell::FillPumpingList()
{
    m_filling = true;
    m_pwell->clear();
    for (int i = 1; i <= m_set.Wells.WellCount; ++i)
        m_pwell->addItem(Q(m_set.Wells.NameWell(i)));
    m_filling = false;
    if (m_pwell->count() > 0)
        m_pwell->setCurrentRow(0);
    ShowPumpingWell();
}

// Like the pumping list, but it may end up empty. The current number then becomes 0 and the
// one-column distance table is emptied; otherwise ShowObsWell refreshes the tables on its way.
void F_awell::FillObsList()
{
    m_filling = true;
    m_owell->clear();
    for (int i = 1; i <= m_set.Wells.ObsWellCount; ++i)
        m_owell->addItem(Q(m_set.Wells.NameObsWell(i)));
    m_filling = false;
    EnableWellControls();
    if (m_owell->count() > 0) {
        m_owell->setCurrentRow(0);
        ShowObsWell();
    } else {
        CurrentObsWell = 0;
        FillDistanceGrids();
    }
}

void F_awell::Lst_pwell_Click()
{
    if (!m_filling)
        ShowPumpingWell();
}

void F_awell::Lst_owell_Click()
{
    if (!m_filling)
        ShowObsWell();
}

// Copies the selected well from the set into the boxes and makes it the current one. Without a
// valid row it returns early, and CurrentWell and the boxes stay as they were.
void F_awell::ShowPumpingWell()
{
    const int row = m_pwell->currentRow();
    if (row < 0 || row >= m_set.Wells.WellCount)
        return;
    CurrentWell = row + 1;
    const amodel::ArealModel& w = m_set.Wells;
    const int i = CurrentWell;
    // With a depth scheme the boxes show ZWell2 and LWell2, the arrays that typing is stored into.
    // Without one they show ZWell and LWell, and the boxes are disabled.
    const bool depth = amodel::PumpDepthScheme(w.SchemeKey);
    // Each setText below emits textChanged. With the flag up BoxChanged returns at once, so merely
    // looking at a well does not store the shown texts into the arrays.
    m_filling = true;
    Box("T_wellname")->setText(Q(w.NameWell(i)));
    Box("T_pwX")->setText(SingleText(w.XWell(i)));
    Box("T_pwY")->setText(SingleText(w.YWell(i)));
    Box("T_pwRd")->setText(SingleText(w.RwWell(i)));
    Box("T_pwRt")->setText(SingleText(w.RateWell(i)));
    Box("T_pwZ")->setText(SingleText(depth ? w.ZWell2(i) : w.ZWell(i)));
    Box("T_pwSc")->setText(SingleText(depth ? w.LWell2(i) : w.LWell(i)));
    m_transparent->setChecked(w.TransparentWell(i) != 0);
    m_vrate->setChecked(w.VarRateWell(i) != 0);
    platform::SetBackColor(m_pwC, platform::ColorFromValue(w.ColWell(i)));
    m_filling = false;
    // Enables or disables the colour controls for this well. The flag is down again, yet nothing
    // is stored, because the sender is not the check box.
    Ch_transparent_Click();
    Button(QStringLiteral("C_vrate"))->setEnabled(m_vrate->isChecked());
}

// The counterpart for observation wells. It also refreshes the distance tables, since one of them
// shows the distances of exactly this well; ShowPumpingWell has no such need.
void F_awell::ShowObsWell()
{
    const int row = m_owell->currentRow();
    if (row < 0 || row >= m_set.Wells.ObsWellCount)
        return;
    CurrentObsWell = row + 1;
    const amodel::ArealModel& w = m_set.Wells;
    const int i = CurrentObsWell;
    const bool depth = amodel::ObsDepthScheme(w.SchemeKey);
    m_filling = true;
    Box("T_wellnameobs")->setText(Q(w.NameObsWell(i)));
    Box("T_owX")->setText(SingleText(w.XObsWell(i)));
    Box("T_owY")->setText(SingleText(w.YObsWell(i)));
    Box("T_owZ")->setText(SingleText(depth ? w.ZObsWell2(i) : w.ZObsWell(i)));
    Box("T_owSc")->setText(SingleText(depth ? w.LObsWell2(i) : w.LObsWell(i)));
    platform::SetBackColor(m_owC, platform::ColorFromValue(w.ColObsWell(i)));
    m_filling = false;
    FillDistanceGrids();
}

void F_awell::ConnectBox(QLineEdit* box, int kind)
{
    connect(box, &QLineEdit::textChanged, this, [this, box, kind] { BoxChanged(box, kind); });
}

// Runs at each change of a value box: it corrects the text, picks the list and the array by kind
// and stores the value through the list. Without a current or selected row there is nothing to
// store into, and it ends after the check.
void F_awell::BoxChanged(QLineEdit* box, int kind)
{
    // Texts the dialog puts into its own boxes are never stored back.
    if (m_filling)
        return;
    // Both this table and the array table below are indexed by BoxKind, so the three orders must
    // stay alike. PumpRadius, for example, is 5 and leads to PositiveLive here and to RwWell
    // below.
    static const ClampKind checks[] = { ClampKind::SignedLive, ClampKind::SignedLive,
        ClampKind::SignedLive, ClampKind::NonNegative, ClampKind::Positive, ClampKind::PositiveLive,
        ClampKind::SignedLive, ClampKind::SignedLive, ClampKind::NonNegative, ClampKind::Positive };
    // The check may rewrite the text, which emits textChanged again. The flag ends that nested
    // call at its first line.
    m_filling = true;
    ClampBox(box, checks[kind]);
    m_filling = false;
    amodel::ArealModel& w = m_set.Wells;
    // The pumping kinds come first in the enum and end with PumpRadius, so one comparison tells
    // the two lists apart.
    const bool pump = kind <= PumpRadius;
    QListWidget* list = pump ? m_pwell : m_owell;
    if (list->count() == 0 || (list->currentRow() < 0 && list->selectedItems().isEmpty()))
        return;
    Array1D<float>* fields[] = { &w.XWell, &w.YWell, &w.RateWell, &w.ZWell2, &w.LWell2, &w.RwWell,
        &w.XObsWell, &w.YObsWell, &w.ZObsWell2, &w.LObsWell2 };
    ApplyListValue(box, list, *fields[kind]);
    // Coordinates and the pumping radius lead to new distance tables; a change of rate, depth or
    // screen length leaves them as they are.
    if (kind == PumpX || kind == PumpY || kind == PumpRadius || kind == ObsX || kind == ObsY)
        FillDistanceGrids();
}

// Stores a typed name for the current row alone, however many are selected. An empty or blank text
// is not stored, so the well keeps its last name while the box is being cleared and retyped.
void F_awell::NameChanged(bool obs)
{
    QLineEdit* box = Box(obs ? "T_wellnameobs" : "T_wellname");
    QListWidget* list = obs ? m_owell : m_pwell;
    QString t = box->text();
    if (t.trimmed().isEmpty() || list->currentRow() < 0)
        return;
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(2);
    // List and set are changed together and have to agree, as the list shows the names without
    // reading the set again. The distance headings follow when the box is left.
    const int row = list->currentRow();
    list->item(row)->setText(t);
    (obs ? m_set.Wells.NameObsWell : m_set.Wells.NameWell)(row + 1) = t.toStdString();
}

// The colour controls apply to filled wells, so they are off while the box is checked. The method
// is also called directly to update those controls; the test of the sender separates these calls
// from a click, which does store the flag.
void F_awell::Ch_transparent_Click()
{
    const bool fill = !m_transparent->isChecked();
    for (const char* name : { "C_random", "C_pwC", "L_pwC" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(fill);
    // The flag is stored when the user sets it (the box's value goes with the focus leaving it).
    if (!m_filling && sender() == m_transparent && m_pwell->count() > 0)
        ApplyListFlag(m_transparent, m_pwell, m_set.Wells.TransparentWell);
}

// The button for the rate steps follows the check box, and a click stores the flag through the
// list.
void F_awell::Ch_vrate_Click()
{
    Button(QStringLiteral("C_vrate"))->setEnabled(m_vrate->isChecked());
    if (!m_filling && m_pwell->count() > 0)
        ApplyListFlag(m_vrate, m_pwell, m_set.Wells.VarRateWell);
}

// Sets which controls can be used, by scheme and by the number of observation wells. The pumping
// depth controls are switched on here and not off again, because the scheme key is set once when
// the dialog is created.
void F_awell::EnableWellControls()
{
    const std::string& key = m_set.Wells.SchemeKey;
    if (amodel::PumpDepthScheme(key))
        for (const char* name : { "T_pwZ", "T_pwSc", "L_pwZ", "L_pwSc", "C_WellLayer" })
            findChild<QWidget*>(QLatin1String(name))->setEnabled(true);
    const bool e = m_set.Wells.ObsWellCount > 0;
    // Clearing from code does not emit textEdited, so no name is stored by this.
    if (!e)
        Box("T_wellnameobs")->clear();
    for (const char* name :
        { "C_well_del_obs", "T_wellnameobs", "L_wellnameobs", "T_owX", "T_owY", "T_owZ", "T_owSc",
            "L_owX", "L_owY", "L_owZ", "L_owSc", "C_owC", "L_owC", "MSFGrid_Ri" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(e);
    if (e) {
        // The loop above switches the depth controls on with the others. This second pass takes
        // them back where the scheme does not use the depth of observation wells.
        const bool depth = amodel::ObsDepthScheme(key);
        for (const char* name : { "T_owZ", "T_owSc", "L_owZ", "L_owSc", "C_WellObsLayer" })
            findChild<QWidget*>(QLatin1String(name))->setEnabled(depth);
    }
}

// Must follow each change to the coordinates, the names or the number of wells, since the tables
// hold no data of their own and show old sizes until they are refreshed.
void F_awell::FillDistanceGrids()
{
    m_distModel->Refresh(0);
    m_riModel->Refresh(m_set.Wells.ObsWellCount > 0 ? CurrentObsWell : 0);
    // A table on a hidden tab is fitted as it is shown, not at each digit typed on another tab.
    for (QTableView* grid : { m_gridR, m_gridRi })
        if (grid->isVisible())
            FitDistanceColumns(grid);
}

// A model keeps at least one pumping well, so deleting is offered from two upwards.
// C_well_del_Click tests the count again itself.
void F_awell::FollowDeleteRule()
{
    Button(QStringLiteral("C_well_del"))->setEnabled(!m_locked && m_set.Wells.WellCount > 1);
}

// Puts the new well midway between the two corner points the model window reports: x values of 100
// and 300 give 200. The user moves it from there by typing coordinates.
void F_awell::C_well_new_Click()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_model->X12_Y12(x1, y1, x2, y2);
    amodel::NewPumpingWell(
        m_set, CurrentWell, static_cast<float>((x1 + x2) / 2), static_cast<float>((y1 + y2) / 2));
    // The new well is the last in the set, so adding its name at the end of the list keeps rows
    // and well numbers in step.
    m_pwell->addItem(Q(m_set.Wells.NameWell(m_set.Wells.WellCount)));
    // Clearing the earlier selection matters: a value typed next would otherwise go into the wells
    // selected before as well.
    m_pwell->setCurrentRow(m_pwell->count() - 1, QItemSelectionModel::ClearAndSelect);
    ShowPumpingWell();
    FollowDeleteRule();
    FillDistanceGrids();
}

// Deletes the current well from the set, which also holds the rates belonging to the wells, and
// then from the list. ShowPumpingWell finally shows whichever row has become current.
void F_awell::C_well_del_Click()
{
    const int row = m_pwell->currentRow();
    if (row < 0 || m_set.Wells.WellCount < 2)
        return;
    amodel::DeletePumpingWell(m_set, row + 1);
    // Taking the item out moves the current row and emits a signal. It is held back so that the
    // well is shown once, after set and list agree again.
    m_filling = true;
    delete m_pwell->takeItem(row);
    m_filling = false;
    ShowPumpingWell();
    FollowDeleteRule();
    FillDistanceGrids();
}

// Works like the button for pumping wells. EnableWellControls follows because the first
// observation well brings the whole group of controls to life.
void F_awell::C_well_new_obs_Click()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_model->X12_Y12(x1, y1, x2, y2);
    amodel::NewObsWell(m_set.Wells, CurrentObsWell, static_cast<float>((x1 + x2) / 2),
        static_cast<float>((y1 + y2) / 2));
    m_owell->addItem(Q(m_set.Wells.NameObsWell(m_set.Wells.ObsWellCount)));
    m_owell->setCurrentRow(m_owell->count() - 1, QItemSelectionModel::ClearAndSelect);
    ShowObsWell();
    EnableWellControls();
}

// Unlike pumping wells, the last observation well may go. The current number is then 0 and the
// value boxes are emptied, while EnableWellControls clears the name and switches the controls off.
void F_awell::C_well_del_obs_Click()
{
    const int row = m_owell->currentRow();
    if (row < 0)
        return;
    amodel::DeleteObsWell(m_set.Wells, row + 1);
    m_filling = true;
    delete m_owell->takeItem(row);
    m_filling = false;
    if (m_set.Wells.ObsWellCount == 0) {
        CurrentObsWell = 0;
        // The flag is up while the boxes are emptied, so the empty texts do not pass through the
        // checks, which could fill in a number.
        m_filling = true;
        for (const char* name : { "T_owX", "T_owY", "T_owZ", "T_owSc" })
            Box(name)->clear();
        m_filling = false;
    } else {
        ShowObsWell();
    }
    FillDistanceGrids();
    EnableWellControls();
}

// Fills depth and screen length from the layer for the selected wells. An unreadable layer file is
// passed on as an empty text, and when LayerScreen gives no result the boxes and wells stay
// unchanged.
void F_awell::ApplyLayerScreen(bool obs)
{
    std::string layerText;
    try {
        layerText = text::ReadTextFile(platform::ResolveFile(m_folder, amodel::files::Layer));
    } catch (const text::FileError&) { }
    const auto screen = amodel::LayerScreen(m_set.Wells.SchemeKey, obs, m_thickness,
        platform::AppSession().Test.InitialHead, layerText);
    if (!screen)
        return;
    QLineEdit* z = Box(obs ? "T_owZ" : "T_pwZ");
    QLineEdit* l = Box(obs ? "T_owSc" : "T_pwSc");
    // With the flag up the box signals store nothing, so both values are stored by the two calls
    // below, after both boxes have their final texts. They go into the same arrays that typing
    // uses.
    m_filling = true;
    z->setText(SingleText(screen->first));
    l->setText(SingleText(screen->second));
    m_filling = false;
    amodel::ArealModel& w = m_set.Wells;
    QListWidget* list = obs ? m_owell : m_pwell;
    ApplyListValue(z, list, obs ? w.ZObsWell2 : w.ZWell2);
    ApplyListValue(l, list, obs ? w.LObsWell2 : w.LWell2);
}

void F_awell::C_WellLayer_Click() { ApplyLayerScreen(false); }

void F_awell::C_WellObsLayer_Click() { ApplyLayerScreen(true); }

// The colour goes from the button into the wells through the list, and ShowPumpingWell then shows
// the stored colour of the current well.
void F_awell::C_pwC_Click()
{
    ChooseColor(m_pwC);
    ApplyListColor(m_pwC, m_pwell, m_set.Wells.ColWell);
    ShowPumpingWell();
}

void F_awell::C_owC_Click()
{
    if (m_owell->count() == 0)
        return;
    ChooseColor(m_owC);
    ApplyListColor(m_owC, m_owell, m_set.Wells.ColObsWell);
    ShowObsWell();
}

// The list helper writes the colours straight into the set, so the current well is shown again to
// bring the colour button up to date.
void F_awell::C_random_Click()
{
    RandomListColors(m_pwell, m_set.Wells.ColWell);
    ShowPumpingWell();
}

// An older rate window is deleted first, so at most one is open and the new one is built for the
// wells as they are now.
void F_awell::C_vrate_Click()
{
    if (m_qstep)
        delete m_qstep.data();
    m_qstep = F_aQstep::Show(this);
}

void F_awell::C_Label_Click()
{
    if (m_model)
        m_model->WriteWellLabel();
}

// The edits are applied before the model window takes over, and when the files cannot be written
// the step is dropped and the dialog stays as it is. Index 0 stands for pumping wells and 1 for
// observation wells.
void F_awell::C_Model_Click(int index)
{
    if (!C_apply_Click())
        return;
    if (m_model)
        m_model->ModelInsWell(index);
}

// The pointer is kept so that the destructor can remove the window, and an earlier one is deleted
// before the next is shown.
void F_awell::C_createGroup_Click()
{
    if (m_syswell)
        delete m_syswell.data();
    m_syswell = F_Asyswell::Show(this);
}

// Called by the well-system window after it has written its files. It takes the pumping wells and
// their rates from disk, leaving the observation wells in the set with their unsaved edits, and
// then applies everything, which also makes the model window show the new wells.
void F_awell::InputWellAfterCreate()
{
    try {
        amodel::ArealModel fresh;
        amodel::ReadWellFiles(fresh, m_folder);
        amodel::TakePumpingWells(m_set.Wells, fresh);
        m_set.Rates = amodel::ReadRateFiles(m_set.Wells, m_folder);
        // The rates were read just now, so the working state and the record of what lies on disk
        // are the same.
        m_set.RatesOnDisk = m_set.Rates;
        m_set.RateSlots = m_set.Wells.WellCount;
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return;
    }
    FillPumpingList();
    FillDistanceGrids();
    C_apply_Click();
    FollowDeleteRule();
}

// Collects the boxes and the list as texts, without converting them. The heading in row 0 is
// skipped, and a missing cell becomes an empty text so that the number of rows is kept.
amodel::ModelTimes F_awell::Times() const
{
    amodel::ModelTimes t;
    t.First = Box("T_timeFirst")->text().toStdString();
    t.Duration = Box("T_maxTime")->text().toStdString();
    t.Count = Box("T_nt")->text().toStdString();
    t.Rows.clear();
    for (int r = 1; r < m_timeGrid->rowCount(); ++r) {
        const QTableWidgetItem* item = m_timeGrid->item(r, 1);
        t.Rows.push_back(item ? item->text().toStdString() : std::string());
    }
    return t;
}

// Writes the changes to the model folder and has the model window take them over. It gives false
// only when the model's files could not be written; the edits then remain in the dialog and can be
// applied again.
bool F_awell::C_apply_Click()
{
    const amodel::ModelTimes times = Times();
    try {
        amodel::CommitModelFiles(m_folder, amodel::ApplyChanges(m_set, times));
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return false;
    }
    // Comes after the commit, since only then do the files match the set. Marking earlier would
    // make edits count as saved even if the writing failed.
    amodel::MarkApplied(m_set);
    // The times last applied serve a model that has none of its own.
    try {
        // A second copy of the times goes to the program's own folder. If that fails the user is
        // told, but the result stays true because the model itself has been saved.
        platform::WriteFileAtomic(platform::ResolveFile(m_appFolder, amodel::files::Times),
            amodel::ModelTimesText(times));
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
    if (m_model) {
        // The old drawings of both kinds of wells are removed before the model window is told of
        // the change, so it builds on a clean state.
        m_model->UnloadShapeWell();
        m_model->UnloadShapeOWell();
        m_model->ChangeWellInfo();
    }
    HoldMainWindow(this);
    // While the well-system window is open this dialog is disabled, and it is then not brought in
    // front of the window the user works in.
    if (isEnabled())
        platform::ActivateWindow(this);
    return true;
}

// Closes after a successful apply; otherwise the dialog stays open with the edits still in it.
void F_awell::C_OK_Click()
{
    if (C_apply_Click())
        C_cncl_Click();
}

// Closes without saving: edits not yet applied go with the dialog's own set. The flag makes a
// second call harmless and lets closeEvent pass the close that CloseModalForm causes.
void F_awell::C_cncl_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    // A closing dialog is no longer the open one: the window may open the next at once.
    if (OpenDialog() == this)
        OpenDialog() = nullptr;
    // The rate window reads its data from this dialog, so it is closed before the dialog goes.
    if (m_qstep)
        m_qstep->close();
    // A local copy outlasts the dialog, and it turns null by itself if the model window is deleted
    // in the meantime.
    QPointer<F_amodel> model = m_model;
    CloseModalForm(this);
    if (model)
        model->Plane()->setFocus();
}

// A close that did not come from C_cncl_Click is refused and routed there, so the rate window, the
// open-dialog record and the focus are dealt with in this case too.
void F_awell::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        C_cncl_Click();
        return;
    }
    QDialog::closeEvent(event);
}

// Times.

void F_awell::SetTimeRows(const std::vector<std::string>& rows)
{
    // One row more than there are times, for the headings: five times give six rows.
    m_timeGrid->setRowCount(static_cast<int>(rows.size()) + 1);
    for (int c = 0; c < 2; ++c) {
        auto* head = new QTableWidgetItem(c == 0 ? Tr("No", "№") : Tr("Time, day", "Время, сут"));
        // Without flags the cell can be neither selected nor edited. The table owns the items it
        // is given and deletes the one it replaces, so the headings can be set anew each time.
        head->setFlags(Qt::NoItemFlags);
        head->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_timeGrid->setItem(0, c, head);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        m_timeGrid->setItem(static_cast<int>(i) + 1, 1, new QTableWidgetItem(Q(rows[i])));
    // Writes the number column and, with it, the count box, so a caller that wants another count
    // has to set it afterwards.
    RenumberTimeRows();
}

// Brings the numbers, the count box and the delete button in line with the rows, and is needed
// after each insertion or removal. It also puts an item into an empty time cell, so that
// TimeGridMouse, which skips cells without one, works there.
void F_awell::RenumberTimeRows()
{
    const int n = m_timeGrid->rowCount() - 1;
    for (int r = 1; r <= n; ++r) {
        auto* item = new QTableWidgetItem(QString::number(r));
        item->setFlags(Qt::NoItemFlags);
        m_timeGrid->setItem(r, 0, item);
        if (!m_timeGrid->item(r, 1))
            m_timeGrid->setItem(r, 1, new QTableWidgetItem());
    }
    SetTimeCount(QString::number(n));
    // Two times have to remain, so deleting is offered from three upwards and stays off in a
    // locked dialog.
    Button(QStringLiteral("C_DelRow"))->setEnabled(!m_locked && n > 2);
}

void F_awell::SetTimeCount(const QString& count)
{
    // Typing is held to the box's four characters; a count the dialog sets itself (a list grown
    // past 9999 rows, a file's count) is shown whole, the box widened to it.
    QLineEdit* box = Box("T_nt");
    // The limit has to be set before the text, because a line edit cuts a text longer than its
    // limit: 12345 would become 1234.
    box->setMaxLength(std::max(amodel::TimeCountTyped, static_cast<int>(count.size())));
    box->setText(count);
}

// The count comes after the rows, since filling the rows puts their number into the box, and the
// stored count is meant to be shown even where it differs.
void F_awell::SetTimes(const amodel::ModelTimes& t)
{
    Box("T_timeFirst")->setText(Q(t.First));
    Box("T_maxTime")->setText(Q(t.Duration));
    SetTimeRows(t.Rows);
    SetTimeCount(Q(t.Count));
    Button(QStringLiteral("C_DelRow"))->setEnabled(!m_locked && t.Rows.size() > 2);
}

// Has three outcomes: times that were found are shown, a model without times gets the defaults
// after a warning, and an error in another folder leaves the list alone. An error in the model's
// own folder shows both messages and ends with the defaults.
void F_awell::LoadModelTimes(const std::string& folder)
{
    std::optional<amodel::ModelTimes> t;
    try {
        t = amodel::LoadModelTimes(folder, m_appFolder);
    } catch (const text::FileError& e) {
        // A broken file of another model changes nothing; the model's own gives the defaults.
        ShowFileError(e);
        if (folder != m_folder)
            return;
    }
    if (!t) {
        platform::ShowMessage(
            { "The model has no times (runtime.am): the times 1 and 10 days are used.",
                "Нет времен модели (runtime.am): приняты времена 1 и 10 сут." },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning);
        // A newly made ModelTimes carries the default times that the warning names.
        t = amodel::ModelTimes {};
    }
    SetTimes(*t);
}

// Replaces the list with times from the first time, the duration and the count. The count is cut
// to a whole number, 10.7 to 10, and SetTimeRows then shows how many rows really came out.
void F_awell::C_applyTime_Click()
{
    const int n = static_cast<int>(Val(Box("T_nt")->text()));
    const auto rows = amodel::GeometricTimes(
        Box("T_timeFirst")->text().toStdString(), Val(Box("T_maxTime")->text()), n);
    SetTimeRows(rows);
}

// Needs only the duration and the count; the box with the first time is not read here.
void F_awell::C_applyTimeEqual_Click()
{
    const int n = static_cast<int>(Val(Box("T_nt")->text()));
    SetTimeRows(amodel::EqualTimes(Box("T_maxTime")->text().toStdString(), n));
}

// The new empty row goes above the current one. With no current row, or with the heading current,
// it becomes the first time, so the heading stays at row 0.
void F_awell::C_InsRow_Click()
{
    int row = m_timeGrid->currentRow();
    if (row < 1)
        row = 1;
    m_timeGrid->insertRow(row);
    m_timeGrid->setItem(row, 1, new QTableWidgetItem());
    RenumberTimeRows();
}

void F_awell::C_DelRow_Click()
{
    const int row = m_timeGrid->currentRow();
    // Row 0 is the heading and is not removed. The count is tested here as well as on the button:
    // three table rows are two times, and those stay.
    if (row < 1 || m_timeGrid->rowCount() - 1 <= 2)
        return;
    m_timeGrid->removeRow(row);
    RenumberTimeRows();
}

// Checks a time box as it is left and copies it into the list: the first time goes to row 1 and
// the duration to the last row, row 5 in a list of five. The count box is only corrected; the rows
// change when a calculate button is pressed.
void F_awell::TimeBoxLeft(QLineEdit* box)
{
    const QString name = box->objectName();
    if (name == QLatin1String("T_nt")) {
        SetTimeCount(Q(amodel::TimeCountOnLeave(box->text().toStdString(), box->maxLength())));
        return;
    }
    ClampTextPositive(box);
    const int n = m_timeGrid->rowCount() - 1;
    if (n < 1)
        return;
    const int row = name == QLatin1String("T_timeFirst") ? 1 : n;
    m_timeGrid->setItem(row, 1, new QTableWidgetItem(box->text()));
}

// The way back: after the list is left, its first and last times go into the two boxes, so both
// places agree again.
void F_awell::TimeGridLeft()
{
    const int n = m_timeGrid->rowCount() - 1;
    if (n < 1)
        return;
    auto cell = [this](int r) {
        const QTableWidgetItem* item = m_timeGrid->item(r, 1);
        return item ? item->text() : QString();
    };
    // Compared as numbers, so a box with 1.0 keeps its text when the cell says 1.
    if (Val(Box("T_timeFirst")->text()) != Val(cell(1)))
        Box("T_timeFirst")->setText(cell(1));
    if (Val(Box("T_maxTime")->text()) != Val(cell(n)))
        Box("T_maxTime")->setText(cell(n));
}

// Handles a click with a key held on a time cell. Shift lets the popup convert the text and writes
// the result back, and is refused in a locked dialog; Ctrl passes the value to a popup and leaves
// the cell unchanged. With both keys or neither, nothing happens here.
void F_awell::TimeGridMouse(QMouseEvent* event)
{
    // The event was caught at the table's viewport, so its position is in the coordinates indexAt
    // expects.
    const QModelIndex index = m_timeGrid->indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() != 1 || index.row() < 1)
        return;
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QTableWidgetItem* item = m_timeGrid->item(index.row(), 1);
    if (!item)
        return;
    if (mods == Qt::ShiftModifier && !m_locked) {
        m_time->setText(item->text());
        TimeUnitsPopupText(m_time);
        item->setText(m_time->text());
    } else if (mods == Qt::ControlModifier && !item->text().isEmpty()) {
        TimeUnitsPopup(Val(item->text()));
    }
}

// Sorts the watched events by widget: showing a distance table fits its columns, leaving the time
// list copies its ends into the boxes, and leaving a box checks it. It gives false throughout, so
// the widgets still get their events.
bool F_awell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridR || watched == m_gridRi) {
        if (event->type() == QEvent::Show)
            FitDistanceColumns(static_cast<QTableView*>(watched));
        return false;
    }
    if (watched == m_timeGrid || watched == m_timeGrid->viewport()) {
        if (watched == m_timeGrid && event->type() == QEvent::FocusOut)
            TimeGridLeft();
        if (watched == m_timeGrid->viewport() && event->type() == QEvent::MouseButtonPress)
            TimeGridMouse(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            return false;
        const QString name = box->objectName();
        // Five boxes are watched; the two with names are sorted out here, which leaves the three
        // time boxes for the other branch. The headings are refreshed on leaving a name, not at
        // each letter.
        if (name == QLatin1String("T_wellname") || name == QLatin1String("T_wellnameobs"))
            FillDistanceGrids();
        else
            TimeBoxLeft(box);
    }
    return false;
}

// Imports.

void F_awell::C_load_Click()
{
    // The open tab decides what is loaded: pumping wells, observation wells, times or, from the
    // distance tab, the wells of a test. The file filters are in the order of the tabs and must
    // stay so.
    const int tab = m_tabs->currentIndex();
    static const char* filters[] = { "well.am|well.am", "obswell.am|obswell.am",
        "runtime.am|runtime.am", "wellcoord.e|wellcoord.e" };
    platform::FileDialogRequest request;
    request.Title = { "Load file", "Загрузить файл" };
    request.Filter = { filters[tab], filters[tab] };
    request.InitialFolder = m_startFolder;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    m_startFolder = chosen->Path;
    // Cuts the file name off the path and keeps the separator: models/a/well.am less the 7
    // characters of well.am gives models/a/.
    const std::string folder
        = chosen->Path.substr(0, chosen->Path.size() - chosen->FileTitle.size());
    const std::string testName = m_model ? m_model->Links().TestName : std::string();
    try {
        switch (tab) {
        case 0: {
            // Everything is read before anything is written, so a file that cannot be read leaves
            // both the folder and the set as they were.
            amodel::PumpingImport in = amodel::ReadPumpingWellsFrom(folder, m_folder, testName);
            // The rate files of the other model's wells come along at once.
            std::vector<amodel::FileChange> copies;
            for (int k = 1; k <= in.Wells.WellCount; ++k)
                if (in.Rates[static_cast<size_t>(k)])
                    copies.push_back({ amodel::RateFileName(k), in.Rates[static_cast<size_t>(k)] });
            // The commit stands before the changes to the set. If it throws, the wells on show are
            // still the old ones.
            amodel::CommitModelFiles(m_folder, copies);
            amodel::TakePumpingWells(m_set.Wells, in.Wells);
            const std::vector<std::optional<std::string>> disk = m_set.RatesOnDisk;
            m_set.Rates.assign(static_cast<size_t>(in.Wells.WellCount) + 1, std::nullopt);
            // The record of files on disk may grow but does not shrink. With 6 slots on record and
            // 3 imported wells, Rates gets 4 slots (slot 0 is unused) while the files of wells 4
            // and 5 stay on record.
            m_set.RatesOnDisk.resize(std::max(disk.size(), m_set.Rates.size()));
            for (int k = 1; k <= in.Wells.WellCount; ++k) {
                const size_t i = static_cast<size_t>(k);
                if (in.Rates[i])
                    m_set.RatesOnDisk[i] = in.Rates[i];
                // A well that came without rates takes over what the folder already holds under
                // its number, so the set agrees with the files.
                m_set.Rates[i] = m_set.RatesOnDisk[i];
            }
            m_set.RateSlots = m_set.Wells.WellCount;
            FillPumpingList();
            FillDistanceGrids();
            FollowDeleteRule();
            break;
        }
        case 1: {
            const auto obs = amodel::ReadObsWellsFrom(folder, m_folder, testName);
            // No result means there are no observation wells to take: an empty model clears the
            // present ones, and the view moves to the pumping tab.
            amodel::TakeObsWells(m_set.Wells, obs ? *obs : amodel::ArealModel {});
            FillObsList();
            if (!obs)
                m_tabs->setCurrentIndex(0);
            EnableWellControls();
            break;
        }
        case 2:
            LoadModelTimes(folder);
            break;
        default:
            ImportFromTest(folder);
            break;
        }
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
}

// Takes both kinds of wells, their rate files and, where present, the times from a test. File
// errors are left to C_load_Click, which calls this inside its try block. As there, the commit
// comes before the set is changed.
void F_awell::ImportFromTest(const std::string& folder)
{
    amodel::TestImport in = amodel::ImportWellsFromTest(folder, m_folder);
    std::vector<amodel::FileChange> files;
    for (int k = 1; k <= in.Wells.WellCount; ++k)
        if (in.Rates[static_cast<size_t>(k)])
            files.push_back({ amodel::RateFileName(k), in.Rates[static_cast<size_t>(k)] });
    amodel::CommitModelFiles(m_folder, files);
    amodel::TakePumpingWells(m_set.Wells, in.Wells);
    amodel::TakeObsWells(m_set.Wells, in.Wells);
    m_set.Rates.assign(static_cast<size_t>(in.Wells.WellCount) + 1, std::nullopt);
    m_set.RatesOnDisk.resize(std::max(m_set.RatesOnDisk.size(), m_set.Rates.size()));
    // Merges the rates as in the import of pumping wells: imported content wins, and otherwise the
    // file already on disk under that number counts.
    for (int k = 1; k <= in.Wells.WellCount; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (in.Rates[i])
            m_set.RatesOnDisk[i] = in.Rates[i];
        m_set.Rates[i] = m_set.RatesOnDisk[i];
    }
    m_set.RateSlots = m_set.Wells.WellCount;
    // The list of times must not be empty, since its first and last entries are read. They go into
    // the two boxes because filling the rows does not update those.
    if (in.Times) {
        SetTimeRows(*in.Times);
        Box("T_timeFirst")->setText(Q(in.Times->front()));
        Box("T_maxTime")->setText(Q(in.Times->back()));
    }
    // No separate refresh of the distance tables is needed: FillObsList brings it about whether or
    // not there are observation wells.
    FillPumpingList();
    FillObsList();
    FollowDeleteRule();
}

// Adds wells from a text file to those in the set, pumping wells for index 0 and observation wells
// otherwise. This changes the set in memory; the model folder follows with the next Apply.
void F_awell::C_File_Click(int index)
{
    platform::FileDialogRequest request;
    request.Title
        = { "Load file with coordinates of wells", "Загрузить файл с координатами скважин" };
    request.Filter = { "ASCII Files (*.dat)|*.dat", "ASCII файлы (*.dat, *.txt)|*.dat; *.txt" };
    request.InitialFolder = m_startFolder;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    m_startFolder = chosen->Path;
    std::string content;
    try {
        content = text::ReadTextFile(chosen->Path);
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return;
    }
    const bool pumping = index == 0;
    const auto wells = amodel::ReadWellText(content, pumping);
    // A file without usable wells changes nothing, neither the set nor the selection.
    if (wells.empty())
        return;
    if (pumping) {
        amodel::AppendTextWells(m_set.Wells, wells, true, CurrentWell);
        // Each pumping well has a slot for its rates, so the slots must follow the new count.
        // Observation wells have none, and their branch needs no such step.
        amodel::SyncRateSlots(m_set);
        m_filling = true;
        for (size_t k = 0; k < wells.size(); ++k)
            m_pwell->addItem(Q(wells[k].Name));
        m_filling = false;
        // The selection is reduced to the first row, so that typing after the import does not
        // reach wells selected earlier.
        m_pwell->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        ShowPumpingWell();
        FollowDeleteRule();
        FillDistanceGrids();
    } else {
        amodel::AppendTextWells(m_set.Wells, wells, false, CurrentObsWell);
        m_filling = true;
        for (size_t k = 0; k < wells.size(); ++k)
            m_owell->addItem(Q(wells[k].Name));
        m_filling = false;
        m_owell->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        // Showing the well refreshes the distance tables by itself, which the pumping branch has
        // to ask for explicitly.
        ShowObsWell();
        EnableWellControls();
    }
}

// What the rate dialog reads and reports.

QString F_awell::LastModelTime() const
{
    // The row count less the heading is also the row of the last time. An empty list gives an
    // empty text.
    const int n = m_timeGrid->rowCount() - 1;
    const QTableWidgetItem* item = n >= 1 ? m_timeGrid->item(n, 1) : nullptr;
    return item ? item->text() : QString();
}

QString F_awell::RateText() const { return Box("T_pwRt")->text(); }

// Gives the rate file's content for well k, counted from 1, or nothing when the well has none or k
// lies outside the slots. A negative k turns into a huge unsigned number and so gives nothing too.
std::optional<std::string> F_awell::RateContent(int k) const
{
    return static_cast<size_t>(k) < m_set.Rates.size() ? m_set.Rates[static_cast<size_t>(k)]
                                                       : std::nullopt;
}

// Takes the news that the rate file of well k was written, or removed when content is empty. Both
// the working state and the record of the disk get the same value, so the two do not differ
// because of it.
void F_awell::RateFileWritten(int k, const std::optional<std::string>& content)
{
    if (k < 1)
        return;
    const size_t i = static_cast<size_t>(k);
    // The slots grow as needed, and k needs k + 1 of them because slot 0 is unused.
    if (m_set.Rates.size() <= i)
        m_set.Rates.resize(i + 1);
    if (m_set.RatesOnDisk.size() <= i)
        m_set.RatesOnDisk.resize(i + 1);
    m_set.Rates[i] = content;
    m_set.RatesOnDisk[i] = content;
    amodel::SyncRateSlots(m_set);
}

// Gives the model window the means to open and close this dialog without knowing its class.
// Functions already set are kept, so calling it again changes nothing.
void InstallWellsDialog(F_amodel* model)
{
    ArealModelLinks& links = model->Links();
    // An open dialog is brought to the front instead of a second one being created, which keeps
    // its unsaved edits. The function holds a plain pointer to the model and is stored in the
    // links of that same model.
    if (!links.ShowWells)
        links.ShowWells = [model] {
            if (F_awell* open = F_awell::Current()) {
                open->show();
                open->raise();
                return;
            }
            F_awell::Show(model);
        };
    // Closes through C_cncl_Click, so edits not yet applied are dropped; without an open dialog it
    // does nothing.
    if (!links.UnloadWells)
        links.UnloadWells = [] {
            if (F_awell* open = F_awell::Current())
                open->C_cncl_Click();
        };
}

} // namespace quelmora
