#include "f_editor.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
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

constexpr int TwipsPerPixel = 15;

// The hourglass pointer while a command reads or writes the tables.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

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

// Each key handler of the editor compares only the codes it handles: the cell editor Enter and
// the arrows, the grid Insert, Delete, F8 and Ctrl with C, V or X.
using platform::KeyCode;
using platform::ShiftState;

} // namespace

F_editor::F_editor(Session& session, EditorLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_editor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    setWindowTitle(QStringLiteral("Editor for aquifer test data"));
    resize(900, 620);
}

F_editor::~F_editor() { delete m_coord; }

F_wellcoord* F_editor::CoordinateDialog() const { return m_coord.data(); }

// ---------------------------------------------------------------------------------------------
// Controls

void F_editor::BuildControls()
{
    auto* outer = new QHBoxLayout(this);
    m_tab = Make<QTabWidget>(this, "SSTab");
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

    auto button
        = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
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
    connect(m_tab, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_previousTab;
        m_previousTab = m_tab->currentIndex();
        SSTab_Click(previous);
    });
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
    EnableLoadControls();
    QPushButton* scheme = button("C_Schema");
    scheme->setEnabled(static_cast<bool>(m_links.ShowSchemeDialog));
    connect(scheme, &QPushButton::clicked, this, [this] {
        if (m_links.ShowSchemeDialog)
            m_links.ShowSchemeDialog();
    });
    ApplyLanguage();
}

QWidget* F_editor::BuildTestTab()
{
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
        connect(option, &QRadioButton::clicked, this, [this, i] { Op_well_Click(i); });
    }
    m_wellKind[1]->setChecked(true);
    m_wells = Make<QListWidget>(wells, "Lst_well");
    wl->addWidget(m_wells, 1, 0, 5, 1);
    int row = 1;
    for (const char* name : { "C_Up", "C_Down", "C_well_new", "C_well_insert", "C_well_del" })
        wl->addWidget(Make<QPushButton>(wells, name), row++, 1);
    wl->addWidget(Make<QLabel>(wells, "L_wellname"), 6, 0);
    m_wellName = Make<QLineEdit>(wells, "T_wellname");
    wl->addWidget(m_wellName, 6, 1);
    connect(m_wells, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            Lst_well_Click();
    });
    connect(m_wellName, &QLineEdit::textChanged, this, &F_editor::T_wellname_Change);
    m_wellName->installEventFilter(this);
    layout->addWidget(wells, 2, 0, 8, 2);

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
    m_table = new editor::EditorTableModel(m_grid);
    m_grid->setModel(m_table);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { CommitPendingEdit(); });
    layout->addWidget(m_grid, 1, 1);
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

void F_editor::FillList(QComboBox* combo, const std::string& name)
{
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
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return false;
    }
}

void F_editor::CreateNewTestFile()
{
    try {
        editor::CreateNewTestFile(m_model, m_session);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

void F_editor::WriteTestHeader()
{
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
    OpenModalForm(this);
    m_tabMargin = height() - m_tab->height();
    if (m_links.SetMemoryCaption)
        m_links.SetMemoryCaption(QStringLiteral("Editor"));
    setWindowTitle(Q(editor::EditorCaption(m_session.Folders.TestName, m_session.IsEnglish)));
    ApplyLanguage();
    m_filling = true;
    m_rate->setCurrentIndex(0);
    m_timeColumn->setCurrentIndex(0);
    m_filling = false;
    m_model.EdRateUnit = 1;
    m_wellKind[1]->setChecked(true);
    Op_well_Click(1);
    LoadAllTables();
    m_model.ShownTable = -1;
    FillWellCombo();
    m_filling = true;
    m_kind->setCurrentIndex(0);
    m_filling = false;
    SetWellSeriesFile();
    m_data[0]->setChecked(true);
    Op_Data_Click(0);
    m_tab->setCurrentIndex(0);
}

void F_editor::LoadAllTables()
{
    editor::Warnings warnings;
    {
        BusyCursor busy;
        editor::LoadAllTables(m_model, m_session, warnings);
    }
    TextsToBoxes();
    ShowWarnings(warnings);
}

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
    for (const auto& w : warnings) {
        text.English += (text.English.empty() ? "" : "\n") + w.Message(true);
        text.Russian += (text.Russian.empty() ? "" : "\n") + w.Message(false);
    }
    text.English += "\nThe rest of the table stays empty.";
    text.Russian += "\nОстаток таблицы оставлен пустым.";
    platform::ShowMessage(text, { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
        platform::MessageButtons::Ok, this);
}

void F_editor::SchemEditor(const std::string& schemeKey) { m_model.EdScheme = schemeKey; }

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
// The grid

void F_editor::Op_Data_Click(int k)
{
    if (k < 0 || k >= editor::DataTableCount)
        return;
    CommitPendingEdit();
    if (m_model.ShownTable != -1)
        StoreGrid();
    m_model.ShownTable = k;
    m_insWellLabel->hide();
    m_insWell->hide();
    m_kind->hide();
    m_help->setVisible(k == editor::ScreenLevelData || k == editor::WellData);
    if (k == editor::SeriesData) {
        m_insWellLabel->show();
        m_insWell->show();
        m_kind->show();
        LoadWellSeries();
    }
    m_table->SetContent(
        editor::BuildGrid(m_model, k, m_session.IsEnglish, m_kind->currentText().toStdString()));
    if (k == editor::ConstRateData || k == editor::VarRateData) {
        m_filling = true;
        m_rate->setCurrentIndex(m_model.EdRateUnit - 1);
        m_filling = false;
    }
    if (!m_data[static_cast<size_t>(k)]->isChecked())
        m_data[static_cast<size_t>(k)]->setChecked(true);
    const editor::GridContent& g = m_table->Content();
    FitColumns();
    m_ncol->clear();
    for (int c = 1; c < g.Cols; ++c)
        m_ncol->addItem(QString::number(c));
    m_ncol->setCurrentIndex(0);
    if (g.Rows > 1 && g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(1, 1));
    else if (g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(0, 1));
    EnableRowButtons();
    MSFGrid_Click();
}

void F_editor::MSFGrid_Click()
{
    const auto marks = editor::HelpMarksFor(m_model.ShownTable, CurrentCol());
    if (!marks)
        return;
    m_help->setFixedHeight(marks->HeightTwips / TwipsPerPixel);
    for (int i = 0; i < 10; ++i) {
        auto* label = m_help->findChild<QLabel*>(Indexed("L_simb", i));
        if (i < 9)
            label->setStyleSheet(
                marks->Red[static_cast<size_t>(i)] ? QStringLiteral("color: red") : QString());
        label->setVisible(!marks->Hidden[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 6; ++i)
        m_help->findChild<QFrame*>(Indexed("L_bound", i))->setVisible(marks->Bounds);
}

void F_editor::StoreGrid()
{
    CommitPendingEdit();
    editor::StoreGrid(m_model, m_table->Content());
    if (m_table->Content().Table == editor::SeriesData)
        SaveWellSeries();
}

void F_editor::ShowTimeCell(int row)
{
    const int k = m_model.ShownTable;
    const Array2D<std::string>* times = k == editor::DrawdownData || k == editor::VarRateData
        ? &m_model.EdPumpTimes
        : k == editor::RecoveryData ? &m_model.EdRecovTimes
                                    : nullptr;
    if (!times || row < 1 || row > times->Upper1())
        return;
    m_table->SetLabel(row, editor::TimeLabel(*times, row, m_session.IsEnglish));
}

// ---------------------------------------------------------------------------------------------
// Series of one well

void F_editor::SetWellSeriesFile()
{
    if (m_kind->currentIndex() < 0)
        return;
    m_model.EdSeriesFile
        = editor::SeriesFileName(m_kind->currentIndex(), m_insWell->currentIndex() + 1);
}

void F_editor::LoadWellSeries()
{
    if (m_model.EdSeriesFile.empty())
        SetWellSeriesFile();
    editor::Warnings warnings;
    editor::LoadWellSeries(m_model, m_session, warnings);
    ShowWarnings(warnings);
}

void F_editor::SaveWellSeries()
{
    // The grid's cells are already in the series tables (StoreGrid).
    if (m_model.EdSeriesFile.empty())
        SetWellSeriesFile();
    WriteWellSeries();
    SetWellSeriesFile();
}

void F_editor::WriteWellSeries()
{
    try {
        editor::WriteWellSeries(m_model, m_session);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

void F_editor::FillWellCombo()
{
    const int kind = m_kind->currentIndex();
    m_filling = true;
    m_insWell->clear();
    const bool pumping = kind == editor::SeriesRate;
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    for (int i = 1; i <= count; ++i)
        m_insWell->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
    m_insWellLabel->setText(Q(editor::SeriesWellLabel(kind, m_session.IsEnglish)));
    m_insWell->setCurrentIndex(count > 0 ? 0 : -1);
    m_filling = false;
    Cmb_InsWell_Click();
}

void F_editor::Cmb_InsWell_Click()
{
    if (m_model.ShownTable == -1)
        return;
    // With another table in the grid no series is held to be stored under the old name: the
    // name follows the choice before the series is read, or the series of the well chosen before
    // would be shown (and later written) under the new well's name.
    if (m_model.ShownTable != editor::SeriesData)
        SetWellSeriesFile();
    Op_Data_Click(editor::SeriesData);
    SetWellSeriesFile();
}

void F_editor::Cmb_dd_rec_Click()
{
    if (m_model.ShownTable == -1)
        return;
    FillWellCombo();
}

void F_editor::Cmb_rate_Click()
{
    if (m_rate->currentIndex() < 0)
        return;
    // A rate still being typed belongs to the old unit.
    if (!m_value->isHidden())
        T_value_KeyDown(13, 0);
    editor::ChangeRateUnit(m_model, m_table->Content(), m_rate->currentIndex() + 1);
    GridChanged(false);
}

void F_editor::Op_well_Click(int index)
{
    m_filling = true;
    m_wells->clear();
    const bool pumping = index == 0;
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    for (int i = 1; i <= count; ++i)
        m_wells->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
    m_filling = false;
    if (count > 0)
        m_wells->setCurrentRow(0);
    Lst_well_Click();
}

// ---------------------------------------------------------------------------------------------
// Save, Create, OK, Cancel

bool F_editor::C_save_Click()
{
    std::optional<text::FileError> failure;
    {
        BusyCursor busy;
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
    if (!WriteTestTables())
        return false;
    if (m_links.OpenForAnalysis)
        m_links.OpenForAnalysis(
            m_session.Folders.TestFolder + m_session.Folders.TestName + testfiles::HeaderExtension);
    return true;
}

void F_editor::C_OK_Click()
{
    if (!C_save_Click() || !WriteTestTables())
        return;
    const std::string header
        = m_session.Folders.TestFolder + m_session.Folders.TestName + testfiles::HeaderExtension;
    auto open = m_links.OpenForAnalysis;
    CloseModalForm(this);
    if (open)
        open(header);
}

void F_editor::C_cncl_Click() { CloseModalForm(this); }

// ---------------------------------------------------------------------------------------------
// The cell editor

int F_editor::CurrentRow() const { return m_grid->currentIndex().row(); }
int F_editor::CurrentCol() const { return m_grid->currentIndex().column(); }

void F_editor::SetCurrent(int row, int col) { m_grid->setCurrentIndex(m_table->index(row, col)); }

void F_editor::GridChanged(bool rowsChanged, int row)
{
    const int current = CurrentRow();
    const int col = CurrentCol();
    if (rowsChanged) {
        m_table->SetContent(std::move(m_table->Content()));
        const editor::GridContent& g = m_table->Content();
        FitColumns();
        const int r = std::min(current, g.Rows - 1);
        if (r >= 0 && col >= 0)
            SetCurrent(r, col);
    } else if (m_table->rowCount() > 0 && m_table->columnCount() > 0) {
        emit m_table->dataChanged(m_table->index(0, 0),
            m_table->index(m_table->rowCount() - 1, m_table->columnCount() - 1));
        FitColumns(row);
    }
}

void F_editor::FitColumns(int row)
{
    const editor::GridContent& g = m_table->Content();
    if (g.Cols <= 0 || g.Rows <= 0)
        return;
    // The delegate's own measure of a text cell (text, margins and focus frame) less the text
    // gives the room a cell needs besides its text; one pixel more for the grid line and one for
    // the rounding of the text's width.
    QStyleOptionViewItem option;
    option.initFrom(m_grid->viewport());
    option.font = m_grid->font();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    const QFontMetrics metrics(m_grid->font());
    const int room = m_grid->style()
                         ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_grid)
                         .width()
        - metrics.horizontalAdvance(option.text) + (m_grid->showGrid() ? 1 : 0) + 1;
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? g.Rows - 1 : std::min(row, g.Rows - 1);
    for (int c = 0; c < g.Cols; ++c) {
        int width = row < 0 ? (c < static_cast<int>(g.Widths.size())
                            ? g.Widths[static_cast<size_t>(c)] / TwipsPerPixel
                            : 0)
                            : m_grid->columnWidth(c);
        for (int r = first; r <= last; ++r)
            width = std::max(width, metrics.horizontalAdvance(Q(g.At(r, c))) + room);
        if (width != m_grid->columnWidth(c))
            m_grid->setColumnWidth(c, width);
    }
    // The cell editor lies over its cell, which may just have widened.
    if (!m_value->isHidden() && m_editRow >= 0 && m_editCol >= 0)
        m_value->setGeometry(m_grid->visualRect(m_table->index(m_editRow, m_editCol)));
}

void F_editor::ShowCellEditor()
{
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid() || at.row() < 1 || at.column() < 1)
        return;
    m_editRow = at.row();
    m_editCol = at.column();
    m_anchorRow = at.row();
    m_anchorCol = at.column();
    m_value->setGeometry(m_grid->visualRect(at));
    m_valueTag = true;
    m_value->clear();
    m_valueTag = false;
    m_value->show();
    m_value->setFocus();
}

void F_editor::CommitPendingEdit()
{
    if (m_value->isHidden())
        return;
    editor::GridContent& g = m_table->Content();
    const QString text = m_value->text();
    // Hiding the focused box would hand the focus on to the grid as a move to the next cell.
    if (m_value->hasFocus())
        m_grid->setFocus();
    m_value->hide();
    m_valueTag = true;
    m_value->clear();
    m_valueTag = false;
    if (m_editRow < 1 || m_editRow >= g.Rows || m_editCol < 1 || m_editCol >= g.Cols)
        return;
    if (text.isEmpty()) {
        m_cellText.clear();
        editor::ClearCells(m_model, g, m_editRow, m_editRow, m_editCol);
    } else {
        g.At(m_editRow, m_editCol)
            = editor::CommittedCellText(text.toStdString(), g.Table, m_editCol);
    }
    GridChanged(false);
}

void F_editor::T_value_Change()
{
    if (m_valueTag || m_value->isHidden())
        return;
    const std::string typed = m_value->text().toStdString();
    if (typed.empty())
        return;
    const std::string text = ClampTextSignedLive(CommaToDot(typed));
    if (text != typed) {
        const int caret = m_value->cursorPosition();
        m_valueTag = true;
        m_value->setText(Q(text));
        m_value->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
        m_valueTag = false;
    }
    editor::GridContent& g = m_table->Content();
    m_cellText = editor::TypedCellText(text, g.Table, m_editCol);
    if (!editor::IsTimeColumn(g.Table, m_editCol))
        return;
    editor::SpreadTime(g, m_editRow, m_editCol, m_cellText);
    if (Array2D<std::string>* times = editor::TimeTableOf(m_model, g.Table);
        times && m_editRow <= times->Upper1())
        (*times)(m_editRow, 0) = std::to_string(m_editCol);
    GridChanged(false, m_editRow);
}

bool F_editor::T_value_KeyDown(int keyCode, int shift)
{
    (void)shift;
    const editor::GridContent& g = m_table->Content();
    const int row = m_editRow;
    const int col = m_editCol;
    switch (keyCode) {
    case 13:
    case 40:
        if (row < g.Rows - 1) {
            SetCurrent(row + 1, col);
        } else {
            if (findChild<QPushButton*>(QStringLiteral("C_NewRow"))->isEnabled())
                C_NewRow_Click();
            CommitPendingEdit();
        }
        break;
    case 38:
        if (row < 2)
            CommitPendingEdit();
        else
            SetCurrent(row - 1, col);
        break;
    case 39:
        if (m_value->cursorPosition() < m_value->text().size())
            return false;
        if (col < g.Cols - 1)
            SetCurrent(row, col + 1);
        else
            CommitPendingEdit();
        break;
    case 37:
        if (m_value->cursorPosition() > 0)
            return false;
        if (col > 1)
            SetCurrent(row, col - 1);
        else
            CommitPendingEdit();
        break;
    default:
        return false;
    }
    CommitPendingEdit();
    m_grid->setFocus();
    return true;
}

void F_editor::T_value_MouseDown(int shift)
{
    if (shift != 1 && shift != 2)
        return;
    const int k = m_model.ShownTable;
    const bool delay = k == editor::ConstRateData && m_editCol == 2;
    const bool rate = (k == editor::ConstRateData && m_editCol == 1) || k == editor::VarRateData;
    const std::string text = m_value->text().toStdString();
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    if (delay) {
        if (shift == 1)
            TimeUnitsPopupText(m_value);
        else if (!blank)
            TimeUnitsPopup(text::LeadingNumber(text));
    } else if (rate) {
        if (shift == 1) {
            RateUnitsPopupText(m_value);
        } else if (!blank) {
            const double factor = RateUnitFactor(m_rate->currentIndex());
            if (factor != 0.0)
                RateUnitsPopup(text::LeadingNumber(text) / factor);
        }
    }
}

void F_editor::EnableRowButtons()
{
    const editor::RowButtons b = editor::RowButtonsFor(m_model.ShownTable, m_table->Content().Rows);
    auto enable = [this](const char* name, bool on) {
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("C_NewRow", b.NewRow);
    enable("C_InsRow", b.InsDel);
    enable("C_DelRow", b.InsDel);
    enable("Cmb_rate", b.Rate);
    enable("L_rate", b.Rate);
    enable("C_load", b.Load);
    enable("C_InsWell", b.InsWell);
    enable("C_LoadTime", b.InsWell);
    enable("C_coord", b.Coord);
}

void F_editor::SSTab_Click(int previous)
{
    m_help->hide();
    if (!m_value->isHidden())
        T_value_KeyDown(13, 0);
    if (m_tab->currentIndex() == 1) {
        EnableRowButtons();
    } else {
        if (m_model.ShownTable != -1)
            StoreGrid();
        for (const char* name :
            { "C_NewRow", "C_InsRow", "C_DelRow", "C_InsWell", "C_LoadTime", "C_coord" })
            findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(false);
    }
    if (previous == 0 && m_model.ShownTable != -1) {
        const int k = m_dataGroup->checkedId();
        if (k >= 0 && k != editor::TimeData && k != editor::RecovTimeData)
            Op_Data_Click(k);
    }
}

// ---------------------------------------------------------------------------------------------
// Grid keys, blocks and the clipboard

void F_editor::SelectionEnd(int& rowSel, int& colSel) const
{
    const QModelIndex current = m_grid->currentIndex();
    rowSel = current.row();
    colSel = current.column();
    for (const QItemSelectionRange& range : m_grid->selectionModel()->selection()) {
        if (!range.contains(current))
            continue;
        rowSel = range.top() == current.row() ? range.bottom() : range.top();
        colSel = range.left() == current.column() ? range.right() : range.left();
        return;
    }
}

bool F_editor::MSFGrid_KeyDown(int keyCode, int shift)
{
    const int k = m_model.ShownTable;
    const bool plain = shift != 1 && shift != 2;
    if (keyCode == 46 && shift == 0) {
        CommitPendingEdit();
        int rowSel = 0;
        int colSel = 0;
        SelectionEnd(rowSel, colSel);
        m_cellText.clear();
        editor::ClearCells(m_model, m_table->Content(), CurrentRow(), rowSel, CurrentCol());
        GridChanged(false);
    } else if (keyCode == 45 && plain && k == editor::LastDrawdownData) {
        editor::FillLastDrawdowns(m_model, m_table->Content());
        GridChanged(false);
    } else if (keyCode == 45 && plain
        && (k == editor::DistanceData || (k == editor::WellData && CurrentCol() == 5))) {
        editor::HalveCell(m_table->Content(), CurrentRow(), CurrentCol());
        GridChanged(false);
    } else if (keyCode == 119 && plain && (k == editor::TimeData || k == editor::RecovTimeData)) {
        CommitPendingEdit();
        BusyCursor busy;
        editor::RemoveRepeatedTimes(m_model, m_table->Content());
        GridChanged(true);
        EnableRowButtons();
    } else if ((keyCode == 67 || keyCode == 45) && shift == 2) {
        CopyCellBlock();
    } else if ((keyCode == 88 && shift == 2) || (keyCode == 46 && shift == 1)) {
        CopyCellBlock();
        MSFGrid_KeyDown(46, 0);
    } else if ((keyCode == 86 && shift == 2) || (keyCode == 45 && shift == 1)) {
        PasteCellBlock();
    } else {
        return false;
    }
    return true;
}

void F_editor::CopyCellBlock()
{
    CommitPendingEdit();
    int rowSel = 0;
    int colSel = 0;
    SelectionEnd(rowSel, colSel);
    const int row = CurrentRow();
    const int col = CurrentCol();
    if (row < 0 || col < 0)
        return;
    m_anchorRow = std::min(row, rowSel);
    m_anchorCol = std::min(col, colSel);
    platform::Services().Clipboard->SetText(
        editor::CopyBlockText(m_table->Content(), row, col, rowSel, colSel));
}

void F_editor::PasteCellBlock()
{
    CommitPendingEdit();
    int rowSel = 0;
    int colSel = 0;
    SelectionEnd(rowSel, colSel);
    const int row = std::min(CurrentRow(), rowSel);
    const int col = std::min(CurrentCol(), colSel);
    const std::string text = platform::Services().Clipboard->Text();
    if (text.empty() || row < 1 || col < 1)
        return;
    {
        BusyCursor busy;
        editor::PasteCellBlock(m_model, m_table->Content(), row, col, text);
    }
    GridChanged(true);
    SetCurrent(row, col);
    EnableRowButtons();
}

void F_editor::ApplyCellBlock(int anchorRow, int anchorCol, int rowSel)
{
    int action = 0;
    for (size_t i = 0; i < m_how.size(); ++i)
        if (m_how[i]->isChecked())
            action = static_cast<int>(i);
    const double v = text::LeadingNumber(m_change->text().toStdString());
    editor::ApplyCellBlock(m_table->Content(), action, v, anchorRow, rowSel, anchorCol);
    m_cellText.clear();
    GridChanged(false);
}

void F_editor::GridMousePress(QMouseEvent* e)
{
    const QModelIndex at = m_grid->indexAt(e->position().toPoint());
    const int shift = ShiftState(e->modifiers());
    if (e->button() == Qt::RightButton) {
        CommitPendingEdit();
        m_anchorRow = CurrentRow();
        m_anchorCol = CurrentCol();
        const bool english = m_session.IsEnglish;
        const char* names[] = { "M_edit_copy", "M_edit_paste", "M_edit_cut" };
        const platform::PopupLines lines = { { 1, english ? "Copy" : "Копировать", false },
            { 2, english ? "Paste" : "Вставить", false },
            { 3, english ? "Cut" : "Вырезать", false } };
        for (size_t i = 0; i < 3; ++i) {
            QAction* item = m_editMenu->findChild<QAction*>(QString::fromLatin1(names[i]));
            item->setText(QString::fromUtf8(lines[i].caption.c_str()));
            item->setChecked(false);
        }
        const int chosen = platform::Services().Popups->Popup(m_grid, lines);
        if (chosen >= 1 && chosen <= 3)
            m_editMenu->findChild<QAction*>(QString::fromLatin1(names[chosen - 1]))
                ->setChecked(true);
        auto checked = [this](const char* name) {
            return m_editMenu->findChild<QAction*>(QString::fromLatin1(name))->isChecked();
        };
        if (checked("M_edit_copy"))
            CopyCellBlock();
        if (checked("M_edit_paste"))
            PasteCellBlock();
        if (checked("M_edit_cut")) {
            CopyCellBlock();
            MSFGrid_KeyDown(46, 0);
        }
        return;
    }
    if (shift == 1 && at.isValid() && at.row() >= 1) {
        // Shift and a click mark the block from the anchor to the clicked row; the anchor stays
        // the current cell.
        CommitPendingEdit();
        const QModelIndex anchor = m_table->index(m_anchorRow, m_anchorCol);
        m_grid->selectionModel()->select(QItemSelection(anchor, at.siblingAtColumn(m_anchorCol)),
            QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (at.isValid()) {
        m_anchorRow = at.row();
        m_anchorCol = at.column();
    }
}

void F_editor::GridMouseRelease(QMouseEvent* e)
{
    if (ShiftState(e->modifiers()) != 1)
        return;
    const QModelIndex at = m_grid->indexAt(e->position().toPoint());
    if (!at.isValid() || at.row() == m_anchorRow)
        return;
    ApplyCellBlock(m_anchorRow, m_anchorCol, at.row());
}

// ---------------------------------------------------------------------------------------------
// Row commands and the other buttons

void F_editor::C_NewRow_Click()
{
    CommitPendingEdit();
    const int col = std::max(1, CurrentCol());
    editor::NewRow(m_model, m_table->Content());
    GridChanged(true);
    SetCurrent(m_table->Content().Rows - 1, col);
    if (m_table->Content().Rows > 1)
        EnableRowButtons();
    m_grid->setFocus();
}

void F_editor::C_InsRow_Click()
{
    CommitPendingEdit();
    const int row = CurrentRow();
    const int col = CurrentCol();
    editor::InsertRow(m_model, m_table->Content(), row, col);
    GridChanged(true);
    SetCurrent(row, col);
    m_grid->setFocus();
}

void F_editor::C_DelRow_Click()
{
    CommitPendingEdit();
    const int row = CurrentRow();
    const int col = CurrentCol();
    editor::DeleteRow(m_model, m_table->Content(), row, col);
    GridChanged(true);
    if (m_table->Content().Rows <= 1) {
        findChild<QPushButton*>(QStringLiteral("C_InsRow"))->setEnabled(false);
        findChild<QPushButton*>(QStringLiteral("C_DelRow"))->setEnabled(false);
    }
    m_grid->setFocus();
}

void F_editor::C_help_Click()
{
    ShowHelpTopic(this, editor::EditorHelpTopic(m_tab->currentIndex(), m_model.ShownTable));
}

void F_editor::EnableLoadControls()
{
    const bool global = m_load[0]->isChecked();
    for (const char* name : { "T_OneColumn", "L_ncol", "Cmb_ncol" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(!global);
    for (const char* name : { "Cmb_timeColumn", "L_timeColumn" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(global);
}

void F_editor::CheckField(QLineEdit* box)
{
    const std::string text = box->text().toStdString();
    const QString name = box->objectName();
    std::string checked;
    if (name == QLatin1String("T_head") || name == QLatin1String("T_slope"))
        checked = editor::CheckNonNegativeText(text);
    else if (name == QLatin1String("T_notr"))
        checked = editor::ReflectionCountText(text);
    else if (name == QLatin1String("T_OneColumn"))
        checked = editor::OneColumnText(text);
    else if (name == QLatin1String("T_change"))
        checked = ClampTextSigned(text);
    else
        checked = editor::CheckPositiveText(text);
    if (checked != text)
        box->setText(Q(checked));
}

// ---------------------------------------------------------------------------------------------
// The well list of the "Test" tab

void F_editor::Lst_well_Click()
{
    const int row = m_wells->currentRow();
    EnableWellButtons();
    if (row < 0)
        return;
    m_filling = true;
    m_wellName->setText(m_wells->item(row)->text());
    m_filling = false;
    if (m_wellName->isVisible()) {
        m_wellName->setFocus();
        m_wellName->selectAll();
    }
}

void F_editor::T_wellname_Change()
{
    if (m_filling)
        return;
    const QString name = m_wellName->text();
    const int row = m_wells->currentRow();
    if (name.trimmed().isEmpty() || row < 0)
        return;
    m_wells->item(row)->setText(name);
    const int well = row + 1;
    const bool observation = m_wellKind[1]->isChecked();
    Array1D<std::string>& names = observation ? m_model.EdObsNames : m_model.EdPumpNames;
    if (well <= names.Upper())
        names(well) = name.toStdString();
    if (observation && m_kind->currentIndex() != editor::SeriesRate && row < m_insWell->count())
        m_insWell->setItemText(row, name);
}

bool F_editor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_value && watched == m_value) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = KeyCode(*key);
            return code != 0 && T_value_KeyDown(code, ShiftState(key->modifiers()));
        }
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
        if (const int code = KeyCode(*key); code == 45 || code == 46 || code == 119
            || ((code == 67 || code == 86 || code == 88) && shift == 2)) {
            if (MSFGrid_KeyDown(code, shift))
                return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || (shift & 6) || text.at(0).unicode() < 32
            || text.at(0).unicode() == 127)
            return false;
        if (!m_value->isHidden()) {
            // Keys that reach the grid while the cell editor is open belong to the editor.
            QApplication::sendEvent(m_value, event);
            return true;
        }
        ShowCellEditor();
        if (!m_value->isHidden()) {
            m_value->setText(text);
            m_value->setCursorPosition(static_cast<int>(text.size()));
        }
        return true;
    }
    if (m_grid && watched == m_grid->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            GridMousePress(e);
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
            m_grid->setCurrentIndex(at);
            ShowCellEditor();
            m_value->setText(Q(m_table->Content().At(at.row(), at.column())));
            return true;
        }
        if (type == QEvent::MouseButtonRelease)
            GridMouseRelease(static_cast<QMouseEvent*>(event));
        if (type == QEvent::MouseMove) {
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
        if (type == QEvent::FocusOut && m_wells->currentRow() >= 0) {
            m_filling = true;
            m_wellName->setText(m_wells->currentItem()->text());
            m_filling = false;
        }
        return false;
    }
    if (type == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            CheckField(box);
    return QWidget::eventFilter(watched, event);
}

void F_editor::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        m_value->hide();
        if (m_logger)
            m_logger->close();
        if (m_links.CloseSchemeDialog)
            m_links.CloseSchemeDialog();
        if (m_links.SetMemoryCaption)
            m_links.SetMemoryCaption(QString());
        emit Closed();
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Series of one well and the common tables

void F_editor::C_LoadTime_Click()
{
    BusyCursor busy;
    CommitPendingEdit();
    editor::LoadWellFromTables(m_model, m_insWell->currentIndex() + 1, m_kind->currentIndex());
    WriteWellSeries();
    m_model.ShownTable = -1;
    Op_Data_Click(editor::SeriesData);
}

void F_editor::C_InsWell_Click()
{
    BusyCursor busy;
    const int well = m_insWell->currentIndex() + 1;
    const int kind = m_kind->currentIndex();
    CommitPendingEdit();
    if (m_model.ShownTable == editor::SeriesData) {
        editor::StoreGrid(m_model, m_table->Content());
        SaveWellSeries();
    }
    editor::MergeWellSeries(m_model, well, kind);
}

void F_editor::ShowSeriesFromModel(int column)
{
    m_table->SetContent(editor::BuildGrid(
        m_model, editor::SeriesData, m_session.IsEnglish, m_kind->currentText().toStdString()));
    const editor::GridContent& g = m_table->Content();
    FitColumns();
    if (g.Rows > 1 && column < g.Cols)
        SetCurrent(1, column);
    EnableRowButtons();
}

void F_editor::InsertDataLogger(
    const Array2D<float>& ddplot, int valfun, const LoggerChoice& choice)
{
    if (m_model.ShownTable != editor::SeriesData)
        Op_Data_Click(editor::SeriesData);
    m_filling = true;
    m_kind->setCurrentIndex(std::clamp(choice.Kind, 0, 2));
    m_filling = false;
    Cmb_dd_rec_Click();
    if (choice.Well >= 0 && choice.Well < m_insWell->count()) {
        m_filling = true;
        m_insWell->setCurrentIndex(choice.Well);
        m_filling = false;
        Cmb_InsWell_Click();
    }
    const int unit = std::clamp(choice.TimeUnit, 0, 3) + 1;
    editor::TakeLoggerSeries(m_model, ddplot, unit);
    ShowSeriesFromModel(unit);
    if (valfun == 6)
        C_InsWell_Click();
}

std::vector<std::string> F_editor::ListWells(bool pumping)
{
    const size_t index = pumping ? 0 : 1;
    if (index < m_wellKind.size() && !m_wellKind[index]->isChecked())
        m_wellKind[index]->setChecked(true);
    Op_well_Click(pumping ? 0 : 1);
    std::vector<std::string> names;
    for (int i = 0; i < m_wells->count(); ++i)
        names.push_back(m_wells->item(i)->text().toStdString());
    return names;
}

void F_editor::C_DataLog_Click()
{
    if (!m_logger)
        m_logger = new F_Logger(*this, m_session, this);
    m_logger->show();
    m_logger->raise();
    m_logger->activateWindow();
}

F_Logger* F_editor::LoggerDialog() const { return m_logger; }

void F_editor::TakeCoordWell(const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
    const Array1D<std::string>& owX, const Array1D<std::string>& owY)
{
    m_model.EdPumpX = pwX;
    m_model.EdPumpY = pwY;
    m_model.EdObsX = owX;
    m_model.EdObsY = owY;
}

void F_editor::C_coord_Click()
{
    if (m_coord)
        return;
    WellCoordLinks links;
    links.SetGridCell = [this](int row, int column, const std::string& text) {
        editor::GridContent& g = m_table->Content();
        if (g.Table != editor::DistanceData || row < 1 || row >= g.Rows || column < 1
            || column >= g.Cols)
            return;
        g.At(row, column) = text;
        GridChanged(false);
    };
    links.TakeCoordWell = [this](const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
                              const Array1D<std::string>& owX, const Array1D<std::string>& owY) {
        TakeCoordWell(pwX, pwY, owX, owY);
    };
    links.Closed = [this] {
        setEnabled(true);
        if (F_wellcoord* dialog = m_coord.data()) {
            m_coord = nullptr;
            dialog->deleteLater();
        }
        activateWindow();
    };
    CommitPendingEdit();
    // A window of its own, so that disabling the editor leaves the dialog enabled.
    m_coord = new F_wellcoord(m_session.IsEnglish, std::move(links));
    m_coord->setAttribute(Qt::WA_DeleteOnClose, false);
    m_coord->WellFromEdit(m_model.EdPumpNames, m_model.EdObsNames, m_model.EdPumpX, m_model.EdPumpY,
        m_model.EdObsX, m_model.EdObsY);
    setEnabled(false);
    CenterOnScreen(m_coord);
    m_coord->show();
    m_coord->ScalePlan();
}

// ---------------------------------------------------------------------------------------------
// Dat files

void F_editor::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load dat-file", "Загрузить dat-файл" };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    request.DefaultExt = "dat";
    const auto chosen = platform::Services().FileDialogs->Open(this, request, m_session.IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    LoadDatFile(chosen->Path);
}

void F_editor::LoadDatFile(const std::string& path)
{
    const bool titles = findChild<QCheckBox*>(QStringLiteral("Ch_firstline"))->isChecked();
    editor::DatFile d;
    try {
        BusyCursor busy;
        d = editor::ReadDatFile(path, titles);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true) + "\nNothing was loaded.",
                                  e.Message(false) + "\nНичего не загружено." },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        return;
    }
    CommitPendingEdit();
    if (m_load[0]->isChecked()) {
        const int k = m_model.ShownTable;
        const bool pumping
            = k == editor::TimeData || k == editor::DrawdownData || k == editor::VarRateData;
        {
            BusyCursor busy;
            editor::GlobalLoad(m_model, d, m_timeColumn->currentIndex() + 1, pumping);
        }
        m_model.ShownTable = -1;
        Op_Data_Click(pumping ? editor::DrawdownData : editor::RecoveryData);
        m_wellKind[1]->setChecked(true);
        Op_well_Click(1);
        return;
    }
    const double c = std::nearbyint(text::LeadingNumber(m_oneColumn->text().toStdString()));
    if (c > d.Columns) {
        const editor::DatMessage message = editor::ColumnNumberMessage(d.Columns);
        platform::ShowMessage({ message.English, message.Russian }, { "Error", "Error" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return;
    }
    const int column = m_ncol->currentIndex() + 1;
    if (editor::LoadDatColumn(m_model, m_table->Content(), d, static_cast<int>(c), column)) {
        GridChanged(false);
        if (m_table->Content().Rows > 1)
            SetCurrent(std::min(d.Rows(), m_table->Content().Rows - 1), column);
    }
}

// ---------------------------------------------------------------------------------------------
// The well list

void F_editor::EnableWellButtons()
{
    const int count = m_wells->count();
    const int row = m_wells->currentRow();
    const bool selected = row >= 0 && row < count;
    auto enable = [this](const char* name, bool on) {
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("C_Up", selected && row > 0);
    enable("C_Down", selected && row < count - 1);
    enable("C_well_insert", selected);
    enable("C_well_del", selected && count > 1);
}

void F_editor::SelectTimeTable()
{
    if (m_model.ShownTable != editor::TimeData || !m_data[0]->isChecked())
        Op_Data_Click(editor::TimeData);
}

void F_editor::RefreshWellComboQuietly(bool pumping)
{
    const bool listed = (m_kind->currentIndex() == editor::SeriesRate) == pumping;
    // The pumping wells' rate files follow their wells too, but the chooser is only touched
    // while it lists them.
    if (pumping && !listed)
        return;
    if (listed) {
        m_filling = true;
        m_insWell->clear();
        const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
        for (int i = 1; i <= count; ++i)
            m_insWell->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
        m_filling = false;
    }
    SelectTimeTable();
    m_model.ShownTable = -1;
    m_insWell->setCurrentIndex(m_insWell->count() > 0 ? 0 : -1);
    m_model.ShownTable = editor::TimeData;
    SetWellSeriesFile();
}

void F_editor::ReportFileProblems(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    std::string list;
    for (const std::string& name : names)
        list += "\n" + name;
    platform::ShowMessage(
        { "These series files could not be copied, renamed or deleted:" + list,
            "Эти файлы рядов не удалось скопировать, переименовать или удалить:" + list },
        { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
}

void F_editor::MoveWell(int d)
{
    SelectTimeTable();
    const int index = m_wells->currentRow();
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    if (index < 0 || k + d < 1 || k + d > count || m_wells->count() != count)
        return;
    editor::MoveWell(m_model, pumping ? editor::PumpingWells : editor::ObservationWells, k, d);
    const Array1D<std::string>& names = pumping ? m_model.EdPumpNames : m_model.EdObsNames;
    m_filling = true;
    m_wells->item(index)->setText(Q(names(k)));
    m_wells->item(index + d)->setText(Q(names(k + d)));
    m_filling = false;
    RefreshWellComboQuietly(pumping);
    ReportFileProblems(editor::SwapSeriesFiles(m_session.Folders.TestFolder,
        editor::SeriesSuffixes(pumping ? editor::PumpingWells : editor::ObservationWells), k, d));
    m_wells->setCurrentRow(index + d);
}

void F_editor::C_well_insert_Click()
{
    SelectTimeTable();
    const int index = m_wells->currentRow();
    if (index < 0)
        return;
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    editor::InsertWell(m_model, kind, k);
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    RefreshWellComboQuietly(pumping);
    ReportFileProblems(editor::InsertSeriesFiles(
        m_session.Folders.TestFolder, editor::SeriesSuffixes(kind), k, count));
    m_filling = true;
    m_wells->insertItem(index, Q(pumping ? m_model.EdPumpNames(k) : m_model.EdObsNames(k)));
    m_filling = false;
    Op_Data_Click(editor::TimeData);
    m_wells->setCurrentRow(index);
    Lst_well_Click();
    SSTab_Click(0);
}

void F_editor::C_well_new_Click()
{
    SelectTimeTable();
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    const int n = (pumping ? m_model.EdPumpCount : m_model.EdObsCount) + 1;
    editor::InsertWell(m_model, kind, n);
    m_filling = true;
    m_wells->addItem(Q(pumping ? m_model.EdPumpNames(n) : m_model.EdObsNames(n)));
    m_filling = false;
    if (!pumping)
        FillWellCombo();
    else if (m_kind->currentIndex() == editor::SeriesRate)
        RefreshWellComboQuietly(true);
    Op_Data_Click(editor::TimeData);
    m_wells->setCurrentRow(m_wells->count() - 1);
    Lst_well_Click();
    SSTab_Click(0);
}

void F_editor::C_well_del_Click()
{
    const platform::MessageResult answer = platform::ShowMessage({ "Are you sure?", "Вы уверены?" },
        { "Delete", "Удаление" }, platform::MessageIcon::Warning, platform::MessageButtons::YesNo,
        this, platform::MessageDefault::Second);
    if (answer != platform::MessageResult::Yes)
        return;
    SelectTimeTable();
    const int index = m_wells->currentRow();
    if (index < 0)
        return;
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    editor::DeleteWell(m_model, kind, k);
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    RefreshWellComboQuietly(pumping);
    ReportFileProblems(editor::DeleteSeriesFiles(
        m_session.Folders.TestFolder, editor::SeriesSuffixes(kind), k, count));
    m_filling = true;
    delete m_wells->takeItem(index);
    m_filling = false;
    m_wells->setCurrentRow(m_wells->count() >= k ? index : index - 1);
    Lst_well_Click();
}

} // namespace quelmora
