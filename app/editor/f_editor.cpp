// The data editor form: its controls and languages, the test header and the loading of the
// tables, Save, Create, OK and Cancel, and the routing of its controls' events.
#include "f_editor.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridcell.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/testdata/testfiles.h"
#include "core/text/numbertext.h"
#include "editorcaptions.h"
#include "editorcells.h"
#include "editordat.h"
#include "editorfiles.h"
#include "editorform.h"
#include "editormerge.h"
#include "editorreaders.h"
#include "editorseries.h"
#include "editorwells.h"
#include "f_logger.h"
#include "f_wellcoord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace quelmora {

namespace {

// Creates a child widget and names it. The object name is a working key: BuildControls and
// ApplyLanguage find controls through findChild with the same string, so a renamed control must be
// renamed in each list that mentions it.
template <typename W> W* Make(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
template <typename W> W* Make(QWidget* parent, const char* name)
{
    return Make<W>(parent, QString::fromLatin1(name));
}

using editorform::BusyCursor;
using editorform::Indexed;
using editorform::Q;
// Each key handler of the editor compares only the codes it handles: the cell editor Enter and
// the arrows, the grid Insert, Delete, F8 and Ctrl with C, V or X.
using platform::KeyCode;
using platform::ShiftState;

} // namespace

// Above the main window, which it holds while it is open.
F_editor::F_editor(Session& session, EditorLinks links, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags)
    , m_session(session)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_editor"));
    // Closing does not make Qt delete the form, so its owner decides how long it lives.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    setWindowTitle(QStringLiteral("Editor for aquifer test data"));
    resize(900, 620);
}

// m_coord is a QPointer, which turns null when the dialog is destroyed elsewhere, so this deletes
// a dialog that still exists and otherwise does nothing.
F_editor::~F_editor() { delete m_coord; }

// Null when no dialog exists, also after an earlier one was destroyed.
F_wellcoord* F_editor::CoordinateDialog() const { return m_coord.data(); }

// ---------------------------------------------------------------------------------------------
// Controls

void F_editor::BuildControls()
{
    auto* outer = new QHBoxLayout(this);
    m_tab = Make<QTabWidget>(this, "SSTab");
    // The order of the pages fixes their indices: "SSTab(0)" to "SSTab(2)" in the caption table
    // and the tab numbers passed to SSTab_Click count from this order. Adding a page also makes it
    // a descendant of the form, which the findChild calls below depend on.
    m_tab->addTab(BuildTestTab(), QStringLiteral("Test"));
    m_tab->addTab(BuildDataTab(), QStringLiteral("Data"));
    m_tab->addTab(BuildOptionsTab(), QStringLiteral("Options"));
    outer->addWidget(m_tab, 1);

    auto* buttons = Make<QWidget>(this, "Fr_Button");
    auto* column = new QVBoxLayout(buttons);
    column->addStretch(1);
    for (const char* name : { "C_create", "C_save", "C_OK", "C_cncl", "C_help" })
        column->addWidget(Make<QPushButton>(buttons, name));
    outer->addWidget(buttons);

    // Searches the whole form, so it works only once the three pages and the button column are in
    // place. The result is not checked for null, so the name must be exactly one that was given to
    // Make.
    auto button
        = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The lambda drops the returned bool: C_OK_Click needs the result of saving, a plain button
    // press does not.
    connect(button("C_save"), &QPushButton::clicked, this, [this] { C_save_Click(); });
    connect(button("C_create"), &QPushButton::clicked, this, [this] { C_create_Click(); });
    connect(button("C_OK"), &QPushButton::clicked, this, &F_editor::C_OK_Click);
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_editor::C_cncl_Click);
    connect(button("C_help"), &QPushButton::clicked, this, &F_editor::C_help_Click);
    connect(button("C_NewRow"), &QPushButton::clicked, this, &F_editor::C_NewRow_Click);
    connect(button("C_InsRow"), &QPushButton::clicked, this, &F_editor::C_InsRow_Click);
    connect(button("C_DelRow"), &QPushButton::clicked, this, &F_editor::C_DelRow_Click);
    connect(button("C_LoadTime"), &QPushButton::clicked, this, &F_editor::C_LoadTime_Click);
    connect(button("C_InsWell"), &QPushButton::clicked, this, &F_editor::C_InsWell_Click);
    connect(button("C_load"), &QPushButton::clicked, this, &F_editor::C_load_Click);
    connect(button("C_coord"), &QPushButton::clicked, this, &F_editor::C_coord_Click);
    connect(button("C_DataLog"), &QPushButton::clicked, this, &F_editor::C_DataLog_Click);
    connect(button("C_Up"), &QPushButton::clicked, this, [this] { MoveWell(-1); });
    connect(button("C_Down"), &QPushButton::clicked, this, [this] { MoveWell(1); });
    connect(button("C_well_insert"), &QPushButton::clicked, this, &F_editor::C_well_insert_Click);
    connect(button("C_well_new"), &QPushButton::clicked, this, &F_editor::C_well_new_Click);
    connect(button("C_well_del"), &QPushButton::clicked, this, &F_editor::C_well_del_Click);
    for (const char* name : { "C_load", "C_InsWell", "C_LoadTime", "C_coord" })
        button(name)->setEnabled(false);
    // The signal tells only the new tab, so the old one is remembered in m_previousTab. Going from
    // tab 0 to tab 2 reads 0, stores 2 and calls SSTab_Click(0). The value is stored before the
    // call so that a further tab change made inside the handler starts from the right tab.
    // Connecting after the pages were added keeps their insertion from running the handler.
    connect(m_tab, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_previousTab;
        m_previousTab = m_tab->currentIndex();
        SSTab_Click(previous);
    });
    // The boxes whose content is checked on leaving: the event filter installed here passes their
    // FocusOut on to CheckField. A new box that needs a check must be named here as well as
    // handled there; T_PumpName is absent, so leaving it checks nothing.
    for (const char* name :
        { "T_width", "T_thick", "T_thick2", "T_thick_aquitard", "T_thick_aquitard2", "T_tmax",
            "T_head", "T_slope", "T_notr", "T_OneColumn", "T_change" }) {
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(name));
        SelectTextOnFocus(box);
        box->installEventFilter(this);
    }
    AttachUnitPopups(m_tmax, UnitKind::Time);

    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("M_edit"));
    for (const char* name : { "M_edit_copy", "M_edit_paste", "M_edit_cut" }) {
        QAction* item = m_editMenu->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
    }
    // The load options were checked by code in BuildOptionsTab, and setChecked does not emit
    // clicked, so the state of the controls that depend on them is set once by hand.
    EnableLoadControls();
    QPushButton* scheme = button("C_Schema");
    scheme->setEnabled(static_cast<bool>(m_links.ShowSchemeDialog));
    connect(scheme, &QPushButton::clicked, this, [this] {
        if (m_links.ShowSchemeDialog)
            m_links.ShowSchemeDialog();
    });
    // Comes last because captions are assigned by looking up existing controls; one created after
    // this call would stay without its text until the next call.
    ApplyLanguage();
}

QWidget* F_editor::BuildTestTab()
{
    // Built without a parent; the tab widget takes ownership when BuildControls adds the page.
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(Make<QLabel>(page, "L_PumpName"), 0, 0);
    m_pumpName = Make<QLineEdit>(page, "T_PumpName");
    layout->addWidget(m_pumpName, 0, 1, 1, 3);
    layout->addWidget(Make<QPushButton>(page, "C_Schema"), 1, 0);

    auto* wells = Make<QGroupBox>(page, "Fr_well");
    auto* wl = new QGridLayout(wells);
    for (int i = 0; i < 2; ++i) {
        auto* option = Make<QRadioButton>(wells, Indexed("Op_well", i));
        m_wellKind.push_back(option);
        wl->addWidget(option, 0, i);
        // The index in m_wellKind, in the object name and in the handler's argument is the same
        // number. Only a user's click arrives here; code that checks a button must call
        // Op_well_Click itself, as Load does.
        connect(option, &QRadioButton::clicked, this, [this, i] { Op_well_Click(i); });
    }
    m_wellKind[1]->setChecked(true);
    m_wells = Make<QListWidget>(wells, "Lst_well");
    wl->addWidget(m_wells, 1, 0, 5, 1);
    // The five buttons take grid rows 1 to 5, beside the list that spans those same rows; the name
    // box follows in row 6.
    int row = 1;
    for (const char* name : { "C_Up", "C_Down", "C_well_new", "C_well_insert", "C_well_del" })
        wl->addWidget(Make<QPushButton>(wells, name), row++, 1);
    wl->addWidget(Make<QLabel>(wells, "L_wellname"), 6, 0);
    m_wellName = Make<QLineEdit>(wells, "T_wellname");
    wl->addWidget(m_wellName, 6, 1);
    // The signal also fires when code fills the list or moves the selection, so m_filling must be
    // set around such changes that should not count as a click.
    connect(m_wells, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            Lst_well_Click();
    });
    connect(m_wellName, &QLineEdit::textChanged, this, &F_editor::T_wellname_Change);
    m_wellName->installEventFilter(this);
    layout->addWidget(wells, 2, 0, 8, 2);

    // Adds one labelled line, with the label in column 2 and the box in column 3 of the given row,
    // and returns the box for its member.
    auto box = [&](const char* label, const char* name, int at) {
        layout->addWidget(Make<QLabel>(page, label), at, 2);
        auto* edit = Make<QLineEdit>(page, name);
        layout->addWidget(edit, at, 3);
        return edit;
    };
    m_width = box("L_width", "T_width", 2);
    m_thick = box("L_thick", "T_thick", 3);
    m_thick2 = box("L_thick2", "T_thick2", 4);
    m_thickAquitard = box("L_thick_aquitard", "T_thick_aquitard", 5);
    m_thickAquitard2 = box("L_thick_aquitard2", "T_thick_aquitard2", 6);
    m_head = box("L_head", "T_head", 7);
    m_tmax = box("L_tmax", "T_tmax", 8);
    layout->addWidget(Make<QLabel>(page, "L_angle"), 9, 2);
    m_angle = Make<QComboBox>(page, "Cmb_nAngle");
    // Editable, so the angle can be a text that is not in the list; it is therefore read with
    // currentText and set with setEditText, not by index.
    m_angle->setEditable(true);
    layout->addWidget(m_angle, 9, 3);
    m_slope = box("L_slope", "T_slope", 10);
    m_slope->setText(QStringLiteral("0"));
    layout->setRowStretch(11, 1);
    return page;
}

QWidget* F_editor::BuildDataTab()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* top = new QHBoxLayout;
    m_insWellLabel = Make<QLabel>(page, "L_InsWell");
    m_insWell = Make<QComboBox>(page, "Cmb_InsWell");
    m_kind = Make<QComboBox>(page, "Cmb_dd_rec");
    top->addWidget(m_insWellLabel);
    top->addWidget(m_insWell);
    top->addWidget(m_kind);
    top->addStretch(1);
    top->addWidget(Make<QLabel>(page, "L_rate"));
    m_rate = Make<QComboBox>(page, "Cmb_rate");
    top->addWidget(m_rate);
    layout->addLayout(top, 0, 0, 1, 2);

    auto* options = Make<QGroupBox>(page, "Fr_data");
    auto* ol = new QVBoxLayout(options);
    // The button id is the table number k, which idClicked hands straight to Op_Data_Click.
    // Checking a button by code emits nothing, so the caller has to show the table itself.
    m_dataGroup = new QButtonGroup(this);
    for (int k = 0; k < editor::DataTableCount; ++k) {
        auto* option = Make<QRadioButton>(options, Indexed("Op_Data", k));
        m_data.push_back(option);
        m_dataGroup->addButton(option, k);
        ol->addWidget(option);
    }
    ol->addStretch(1);
    connect(m_dataGroup, &QButtonGroup::idClicked, this, &F_editor::Op_Data_Click);
    layout->addWidget(options, 1, 0);

    m_grid = Make<QTableView>(page, "MSFGrid");
    // Owned by the grid and destroyed with it.
    m_table = new editor::EditorTableModel(m_grid);
    // The model must be set before the selection model is connected below, because setModel gives
    // the view a new selection model and a connection to the old one would be lost.
    m_grid->setModel(m_table);
    // The view's own headers are hidden because row 0 and column 0 of the table hold the headings.
    // Cells that can be edited therefore start at row 1 and column 1, and the mouse handling tests
    // for that.
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    KeepFixedCellsInView(m_grid);
    // Qt's built-in cell editing is off; T_value is the one editor, opened through ShowCellEditor.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Typed into through the cell editor: the page's box, ahead of the drop-downs above it, so
    // the page shown again hands it the keys and a digit typed at once opens its current cell.
    KeepACurrentCell(m_grid);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    // Without tracking, mouse moves arrive only while a button is held, and the row tooltips set
    // in eventFilter would not follow the pointer.
    m_grid->viewport()->setMouseTracking(true);
    // When this signal comes the current cell is already the new one, so the pending text belongs
    // to the cell kept in m_editRow and m_editCol, not to the current index.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { CommitPendingEdit(); });
    layout->addWidget(m_grid, 1, 1);
    // A child of the viewport, so it is placed in the same coordinates as the cells and is clipped
    // to the grid's visible area.
    m_value = Make<QLineEdit>(m_grid->viewport(), "T_value");
    m_value->hide();
    m_value->installEventFilter(this);
    connect(m_value, &QLineEdit::textChanged, this, &F_editor::T_value_Change);
    m_help = Make<QFrame>(page, "P_help");
    auto* sketch = new QGridLayout(m_help);
    const char* symbols[] = { "z", "Lw", "Lp", "lw", "lp", "L", "Tw", "L", "Tp", "Q" };
    for (int i = 0; i < 10; ++i) {
        auto* label = Make<QLabel>(m_help, Indexed("L_simb", i));
        label->setText(QString::fromLatin1(symbols[i]));
        sketch->addWidget(label, 0, i);
    }
    for (int i = 0; i < 6; ++i) {
        auto* line = Make<QFrame>(m_help, Indexed("L_bound", i));
        line->setFrameShape(QFrame::HLine);
        sketch->addWidget(line, 1 + i / 3, (i % 3) * 3, 1, 3);
    }
    m_help->installEventFilter(this);
    m_help->hide();
    layout->addWidget(m_help, 2, 1);
    connect(m_grid, &QTableView::clicked, this, &F_editor::MSFGrid_Click);

    // "Coordinates..." works on the "Distance" table, so it sits with the grid's own commands
    // and is enabled only while that table is shown.
    auto* rows = new QHBoxLayout;
    for (const char* name :
        { "C_NewRow", "C_InsRow", "C_DelRow", "C_InsWell", "C_LoadTime", "C_coord" })
        rows->addWidget(Make<QPushButton>(page, name));
    rows->addStretch(1);
    layout->addLayout(rows, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // currentIndexChanged fires for changes made by code as well as by the user. Refilling a list
    // passes through several indices, so FillList sets m_filling and the handlers of these three
    // lists stay quiet meanwhile.
    connect(m_insWell, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Cmb_InsWell_Click();
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Cmb_dd_rec_Click();
    });
    connect(m_rate, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Cmb_rate_Click();
    });
    return page;
}

QWidget* F_editor::BuildOptionsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* reflections = new QHBoxLayout;
    m_notr = Make<QLineEdit>(page, "T_notr");
    m_notr->setText(QStringLiteral("20"));
    reflections->addWidget(m_notr);
    reflections->addWidget(Make<QLabel>(page, "L_notr"), 1);
    layout->addLayout(reflections);

    auto* load = Make<QGroupBox>(page, "Fr_load");
    auto* ll = new QGridLayout(load);
    ll->addWidget(Make<QCheckBox>(load, "Ch_firstline"), 0, 0, 1, 3);
    for (int i = 0; i < 2; ++i) {
        m_load.push_back(Make<QRadioButton>(load, Indexed("Op_Load", i)));
        // Both buttons call the same handler, which takes no argument and so has to read the
        // choice from the buttons.
        connect(m_load.back(), &QRadioButton::clicked, this, &F_editor::EnableLoadControls);
    }
    m_load[0]->setChecked(true);
    ll->addWidget(m_load[0], 1, 0, 1, 3);
    ll->addWidget(m_load[1], 2, 0);
    m_oneColumn = Make<QLineEdit>(load, "T_OneColumn");
    m_oneColumn->setText(QStringLiteral("1"));
    ll->addWidget(m_oneColumn, 2, 1);
    ll->addWidget(Make<QLabel>(load, "L_ncol"), 2, 2);
    m_ncol = Make<QComboBox>(load, "Cmb_ncol");
    m_ncol->addItem(QStringLiteral("1"));
    ll->addWidget(m_ncol, 2, 3);
    ll->addWidget(Make<QLabel>(load, "L_timeColumn"), 3, 0);
    m_timeColumn = Make<QComboBox>(load, "Cmb_timeColumn");
    ll->addWidget(m_timeColumn, 3, 1);
    ll->addWidget(Make<QPushButton>(load, "C_load"), 4, 0);
    layout->addWidget(load);

    auto* copy = Make<QGroupBox>(page, "Fr_copy");
    auto* cl = new QGridLayout(copy);
    for (int i = 0; i < 6; ++i) {
        m_how.push_back(Make<QRadioButton>(copy, Indexed("Op_how", i)));
        cl->addWidget(m_how.back(), i, 0, 1, 2);
    }
    m_how[0]->setChecked(true);
    cl->addWidget(Make<QLabel>(copy, "L_change"), 6, 0);
    m_change = Make<QLineEdit>(copy, "T_change");
    m_change->setText(QStringLiteral("0"));
    cl->addWidget(m_change, 6, 1);
    layout->addWidget(copy);
    layout->addWidget(Make<QPushButton>(page, "C_DataLog"));
    layout->addStretch(1);
    return page;
}

// Replaces the items of a list with those of the current language and keeps the selected position,
// not its text: entry 2 stays entry 2. The items must therefore stand in the same order in both
// languages. A list that had no selection gets its first entry.
void F_editor::FillList(QComboBox* combo, const std::string& name)
{
    // The former value is restored at the end rather than false, so a caller that is already
    // filling lists keeps its guard.
    const bool was = m_filling;
    m_filling = true;
    const int index = combo->currentIndex();
    combo->clear();
    for (const std::string& item : editor::EditorListItems(name, m_session.IsEnglish))
        combo->addItem(Q(item));
    combo->setCurrentIndex(index < 0 ? 0 : index);
    m_filling = was;
}

void F_editor::ApplyLanguage()
{
    const bool english = m_session.IsEnglish;
    // A name is tried as a button, then a label, then a group box; one that fits none of them is
    // passed over silently. For "SSTab(1)" the character at position 6 is "1", the index of the
    // tab, so this form serves single-digit indices only.
    for (const auto& c : editor::EditorCaptions()) {
        const QString name = QString::fromLatin1(c.Name);
        const QString text = QString::fromUtf8(english ? c.English : c.Russian);
        if (name.startsWith(QLatin1String("SSTab("))) {
            m_tab->setTabText(name.mid(6, 1).toInt(), text);
        } else if (auto* b = findChild<QAbstractButton*>(name)) {
            b->setText(text);
        } else if (auto* l = findChild<QLabel*>(name)) {
            l->setText(text);
        } else if (auto* g = findChild<QGroupBox*>(name)) {
            g->setTitle(text);
        }
    }
    FillList(m_kind, "Cmb_dd_rec");
    FillList(m_rate, "Cmb_rate");
    FillList(m_timeColumn, "Cmb_timeColumn");
    // Refilling the list replaces the text in its edit field with an item, so the typed angle is
    // saved first and put back. An empty one comes back as a single space.
    const QString angle = m_angle->currentText();
    FillList(m_angle, "Cmb_nAngle");
    m_angle->setEditText(angle.isEmpty() ? QStringLiteral(" ") : angle);
}

// ---------------------------------------------------------------------------------------------
// Header and load

bool F_editor::EditorFile()
{
    try {
        editor::EditorFile(m_model, m_session);
        return true;
    } catch (const text::FileError& e) {
        // Message(true) is the English text and Message(false) the Russian one. The error has been
        // shown by the time false is returned, so the caller need not report it again.
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return false;
    }
}

void F_editor::CreateNewTestFile()
{
    try {
        // Changes the model but not the boxes. TextsToBoxes has to run before anything calls
        // BoxesToTexts, or the old contents of the boxes replace the new texts in the model.
        editor::CreateNewTestFile(m_model, m_session);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

void F_editor::WriteTestHeader()
{
    // The boxes are the source here: whatever they show overwrites the model's texts before the
    // header is written.
    BoxesToTexts();
    try {
        editor::WriteTestHeader(m_model, m_session);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

void F_editor::Load()
{
    // A window manager reads the title as the window is mapped and may keep it.
    setWindowTitle(Q(editor::EditorCaption(m_session.Folders.TestName, m_session.IsEnglish)));
    OpenModalForm(this);
    // Measured after the form is opened, as the heights are settled by the layout only when it is
    // shown.
    m_tabMargin = height() - m_tab->height();
    if (m_links.SetMemoryCaption)
        m_links.SetMemoryCaption(QStringLiteral("Editor"));
    // Repeated although BuildControls already did it, because the session's language may have
    // changed since the form was built.
    ApplyLanguage();
    m_filling = true;
    m_rate->setCurrentIndex(0);
    m_timeColumn->setCurrentIndex(0);
    m_filling = false;
    // The guard above kept Cmb_rate_Click from running, so the unit that goes with the first entry
    // is set directly.
    m_model.EdRateUnit = 1;
    m_wellKind[1]->setChecked(true);
    Op_well_Click(1);
    LoadAllTables();
    // Marks that no table is in the grid. Op_Data_Click stores the shown table before it switches,
    // and a number left from before would let old grid contents overwrite the tables just read.
    m_model.ShownTable = -1;
    FillWellCombo();
    // The first kind is selected without its click handler, and the series file that depends on
    // the kind is set right after, before any table is shown.
    m_filling = true;
    m_kind->setCurrentIndex(0);
    m_filling = false;
    SetWellSeriesFile();
    m_data[0]->setChecked(true);
    // Called by hand because setChecked does not emit idClicked.
    Op_Data_Click(0);
    m_tab->setCurrentIndex(0);
}

void F_editor::LoadAllTables()
{
    editor::Warnings warnings;
    {
        // The inner block ends the busy cursor before a warning can appear and wait for the user.
        BusyCursor busy;
        editor::LoadAllTables(m_model, m_session, warnings);
    }
    // Runs even when there were warnings, so the boxes match whatever could be read.
    TextsToBoxes();
    ShowWarnings(warnings);
}

// Refreshes the texts and their boxes only; the grid is left as it is.
void F_editor::LoadSchema()
{
    editor::Warnings warnings;
    editor::LoadSchema(m_model, m_session, warnings);
    TextsToBoxes();
    ShowWarnings(warnings);
}

void F_editor::ShowWarnings(const std::vector<text::FileError>& warnings)
{
    if (warnings.empty())
        return;
    platform::Bilingual text;
    // All warnings go into one message, one per line, followed by a single closing sentence: two
    // warnings give three lines in each language.
    for (const auto& w : warnings) {
        text.English += (text.English.empty() ? "" : "\n") + w.Message(true);
        text.Russian += (text.Russian.empty() ? "" : "\n") + w.Message(false);
    }
    text.English += "\nThe rest of the table stays empty.";
    text.Russian += "\nОстаток таблицы оставлен пустым.";
    platform::ShowMessage(text, { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
        platform::MessageButtons::Ok, this);
}

// Changes the model alone: no file is written and no control is refreshed.
void F_editor::SchemEditor(const std::string& schemeKey) { m_model.EdScheme = schemeKey; }

// The mirror of BoxesToTexts. A new field has to be added to both, or it is either not shown or
// not taken back from its box.
void F_editor::TextsToBoxes()
{
    const editor::TestTexts& t = m_model.Texts;
    m_pumpName->setText(Q(t.PumpName));
    m_width->setText(Q(t.Width));
    m_thick->setText(Q(t.Thick));
    m_thick2->setText(Q(t.Thick2));
    m_thickAquitard->setText(Q(t.ThickAquitard));
    m_thickAquitard2->setText(Q(t.ThickAquitard2));
    m_head->setText(Q(t.Head));
    m_notr->setText(Q(t.Notr));
    m_angle->setEditText(Q(t.Angle));
    m_tmax->setText(Q(t.Tmax));
    m_slope->setText(Q(t.Slope));
}

// Takes the texts as typed, as UTF-8, with no conversion to numbers and no check of their content.
void F_editor::BoxesToTexts()
{
    editor::TestTexts& t = m_model.Texts;
    t.PumpName = m_pumpName->text().toStdString();
    t.Width = m_width->text().toStdString();
    t.Thick = m_thick->text().toStdString();
    t.Thick2 = m_thick2->text().toStdString();
    t.ThickAquitard = m_thickAquitard->text().toStdString();
    t.ThickAquitard2 = m_thickAquitard2->text().toStdString();
    t.Head = m_head->text().toStdString();
    t.Notr = m_notr->text().toStdString();
    t.Angle = m_angle->currentText().toStdString();
    t.Tmax = m_tmax->text().toStdString();
    t.Slope = m_slope->text().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Save, Create, OK, Cancel

bool F_editor::C_save_Click()
{
    // The error is kept and shown after the inner block, so that the busy cursor is gone while the
    // message waits.
    std::optional<text::FileError> failure;
    {
        BusyCursor busy;
        // Brings the table in the grid back into the model. Without it the edits made since that
        // table was shown would be missing from the files.
        StoreGrid();
        BoxesToTexts();
        try {
            editor::SaveEditorTables(m_model, m_session);
        } catch (const text::FileError& e) {
            failure = e;
        }
    }
    if (failure)
        platform::ShowMessage({ failure->Message(true), failure->Message(false) },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
    return !failure;
}

// Has two ways to fail: a problem found in the tables comes back as a value, a file error as an
// exception. An exception leaves `problem` empty, so at most one message is shown.
bool F_editor::WriteTestTables()
{
    std::optional<text::FileError> failure;
    std::optional<editor::TableProblem> problem;
    {
        BusyCursor busy;
        StoreGrid();
        BoxesToTexts();
        try {
            problem = editor::CreateTestFiles(m_model, m_session);
        } catch (const text::FileError& e) {
            failure = e;
        }
    }
    if (problem)
        platform::ShowMessage({ problem->English, problem->Russian },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, this);
    if (failure)
        platform::ShowMessage({ failure->Message(true), failure->Message(false) },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
    return !problem && !failure;
}

bool F_editor::C_create_Click()
{
    // On failure the user has seen the reason and the test is not opened. The editor's own files
    // are not saved on this road, and the form stays open.
    if (!WriteTestTables())
        return false;
    // The parts are joined without a separator, so TestFolder must end with one.
    if (m_links.OpenForAnalysis)
        m_links.OpenForAnalysis(
            m_session.Folders.TestFolder + m_session.Folders.TestName + testfiles::HeaderExtension);
    return true;
}

void F_editor::C_OK_Click()
{
    // The order matters: a failed save stops before the test's tables are touched. When saving
    // succeeds and creating fails, the editor's files stay saved and the form stays open for
    // corrections.
    if (!C_save_Click() || !WriteTestTables())
        return;
    const std::string header
        = m_session.Folders.TestFolder + m_session.Folders.TestName + testfiles::HeaderExtension;
    // The path and the callback are copied to locals before closing, because a receiver of Closed
    // may dispose of the form. Nothing after CloseModalForm may use a member.
    auto open = m_links.OpenForAnalysis;
    CloseModalForm(this);
    if (open)
        open(header);
}

// Neither stores the grid nor writes a file, so unsaved edits are dropped; what Save or Create
// wrote earlier stays.
void F_editor::C_cncl_Click() { CloseModalForm(this); }

// ---------------------------------------------------------------------------------------------
// Events of the controls

bool F_editor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Filters are installed while later controls are still being built, so events can arrive
    // before this member is set. Throughout the filter, returning true means the control itself
    // never sees the event.
    if (m_value && watched == m_value) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = KeyCode(*key);
            // Code 0 and keys that T_value_KeyDown declines go on to the box, which edits its text
            // as usual.
            return code != 0 && T_value_KeyDown(code, ShiftState(key->modifiers()));
        }
        // The cell where the editor gets the focus becomes the anchor, the fixed corner from which
        // a block is marked.
        if (type == QEvent::FocusIn) {
            m_anchorRow = m_editRow;
            m_anchorCol = m_editCol;
        }
        if (type == QEvent::MouseButtonPress)
            T_value_MouseDown(ShiftState(static_cast<QMouseEvent*>(event)->modifiers()));
        return false;
    }
    if (m_grid && watched == m_grid && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int shift = ShiftState(key->modifiers());
        if (key->key() == Qt::Key_Backspace) {
            // Backspace on the grid empties the cell, as Delete does.
            MSFGrid_KeyDown(46, 0);
            return true;
        }
        // For the letters the shift state must be Ctrl alone, 2; with Shift added it is 3 and does
        // not match. A key that MSFGrid_KeyDown declines goes on to the test for typed text.
        if (const int code = KeyCode(*key); code == 45 || code == 46 || code == 119
            || ((code == 67 || code == 86 || code == 88) && shift == 2)) {
            if (MSFGrid_KeyDown(code, shift))
                return true;
        }
        const QString text = key->text();
        // The mask 6 covers Ctrl (2) and Alt (4), so such combinations go to the grid, while Shift
        // (1) passes and capitals can be typed. The test for empty text must come first, since
        // at(0) needs a character.
        if (text.isEmpty() || (shift & 6) || !IsTypedCharacter(text.at(0).unicode()))
            return false;
        if (!m_value->isHidden()) {
            // Keys that reach the grid while the cell editor is open belong to the editor.
            QApplication::sendEvent(m_value, event);
            return true;
        }
        ShowCellEditor();
        // The editor may stay hidden when the cell is not to be edited. When it opens, the typed
        // character replaces the cell's text, and the cursor goes behind it: typing 5 and 7 over
        // 12 gives 57.
        if (!m_value->isHidden()) {
            m_value->setText(text);
            m_value->setCursorPosition(static_cast<int>(text.size()));
        }
        // Consumed even when no editor opened, as the view would otherwise use the character for
        // its keyboard search and move the current cell.
        return true;
    }
    if (m_grid && watched == m_grid->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            GridMousePress(e);
            // A right press, and a press with Shift alone on a data row, are kept from the view,
            // whose own handling would change the selection that GridMousePress manages. A plain
            // left press goes on and moves the current cell.
            return e->button() == Qt::RightButton
                || (ShiftState(e->modifiers()) == 1
                    && m_grid->indexAt(e->position().toPoint()).row() >= 1);
        }
        if (type == QEvent::MouseButtonDblClick) {
            // A double click opens the cell editor with the cell's own text.
            const QModelIndex at
                = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!at.isValid() || at.row() < 1 || at.column() < 1)
                return false;
            // Moving the current cell first runs CommitPendingEdit through currentChanged, so text
            // pending in another cell is dealt with before the editor moves here.
            m_grid->setCurrentIndex(at);
            ShowCellEditor();
            m_value->setText(Q(m_table->Content().At(at.row(), at.column())));
            return true;
        }
        if (type == QEvent::MouseButtonRelease)
            GridMouseRelease(static_cast<QMouseEvent*>(event));
        if (type == QEvent::MouseMove) {
            // rowAt gives -1 below the last row, and that value is passed on to RowTooltip too.
            const int row
                = m_grid->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            m_grid->setToolTip(Q(editor::RowTooltip(m_model.ShownTable, row, m_session.IsEnglish)));
        }
        return false;
    }
    if (watched == m_help && type == QEvent::MouseButtonPress) {
        m_help->hide();
        return true;
    }
    if (watched == m_wellName) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Insert && ShiftState(key->modifiers()) == 0) {
                m_wellName->setText(Q(m_session.Folders.TestName));
                return true;
            }
        }
        // Leaving the box shows the selected well's name again, so text that did not reach the
        // list is dropped. Without a selection currentItem is null, hence the test of the row.
        if (type == QEvent::FocusOut && m_wells->currentRow() >= 0) {
            m_filling = true;
            m_wellName->setText(m_wells->currentItem()->text());
            m_filling = false;
        }
        return false;
    }
    // Reached by the boxes listed in BuildControls; T_value and T_wellname have returned earlier.
    // The event still goes on, so the box completes its normal loss of focus.
    if (type == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            CheckField(box);
    return QWidget::eventFilter(watched, event);
}

void F_editor::closeEvent(QCloseEvent* event)
{
    // A second close event skips this part, so the dialogs are closed and Closed is emitted only
    // once.
    if (!m_closed) {
        m_closed = true;
        // Hides the cell editor without committing its text; a caller that wants the text kept
        // must store the grid before closing.
        m_value->hide();
        if (m_logger)
            m_logger->close();
        if (m_links.CloseSchemeDialog)
            m_links.CloseSchemeDialog();
        if (m_links.SetMemoryCaption)
            m_links.SetMemoryCaption(QString());
        // Emitted while this handler is still running, so a directly connected receiver must not
        // delete the form at once; deleteLater is the way, as the base class call below still
        // needs the object.
        emit Closed();
    }
    QWidget::closeEvent(event);
}

} // namespace quelmora
