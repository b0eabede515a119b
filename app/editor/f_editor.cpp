#include "f_editor.h"

#include "app/main/dialoghelpers.h"
#include "app/main/gridediting.h"
#include "app/platform/services.h"
#include "core/testdata/testfiles.h"
#include "editorcaptions.h"
#include "editorfiles.h"
#include "editorreaders.h"
#include "editorseries.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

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

// Buttons whose commands are still to come: shown, never silent, so disabled.
constexpr const char* PendingButtons[]
    = { "C_load", "C_help", "C_NewRow", "C_InsRow", "C_DelRow", "C_InsWell", "C_LoadTime",
          "C_coord", "C_DataLog", "C_Up", "C_Down", "C_well_new", "C_well_insert", "C_well_del" };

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

F_editor::~F_editor() = default;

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

    for (const char* name : PendingButtons)
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(false);
    auto button
        = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    connect(button("C_save"), &QPushButton::clicked, this, [this] { C_save_Click(); });
    connect(button("C_create"), &QPushButton::clicked, this, [this] { C_create_Click(); });
    connect(button("C_OK"), &QPushButton::clicked, this, &F_editor::C_OK_Click);
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_editor::C_cncl_Click);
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
    layout->addWidget(Make<QPushButton>(page, "C_coord"), 1, 1);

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
    wl->addWidget(Make<QLineEdit>(wells, "T_wellname"), 6, 1);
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
    m_typing = new GridCellTyping(m_grid);
    layout->addWidget(m_grid, 1, 1);
    m_value = Make<QLineEdit>(m_grid->viewport(), "T_value");
    m_value->hide();
    m_help = Make<QLabel>(page, "P_help");
    m_help->setText(QStringLiteral("Lp  Lw  z  lp  lw  Tp  Tw  L  Q"));
    m_help->hide();
    layout->addWidget(m_help, 2, 1);

    auto* rows = new QHBoxLayout;
    for (const char* name : { "C_NewRow", "C_InsRow", "C_DelRow", "C_InsWell", "C_LoadTime" })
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
    ll->addWidget(Make<QRadioButton>(load, Indexed("Op_Load", 0)), 1, 0, 1, 3);
    ll->addWidget(Make<QRadioButton>(load, Indexed("Op_Load", 1)), 2, 0);
    auto* oneColumn = Make<QLineEdit>(load, "T_OneColumn");
    oneColumn->setText(QStringLiteral("1"));
    ll->addWidget(oneColumn, 2, 1);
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
    for (int i = 0; i < 6; ++i)
        cl->addWidget(Make<QRadioButton>(copy, Indexed("Op_how", i)), i, 0, 1, 2);
    cl->addWidget(Make<QLabel>(copy, "L_change"), 6, 0);
    auto* change = Make<QLineEdit>(copy, "T_change");
    change->setText(QStringLiteral("0"));
    cl->addWidget(change, 6, 1);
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
    if (m_model.ShownTable != -1)
        StoreGrid();
    m_value->hide();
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
    for (int c = 0; c < g.Cols; ++c)
        m_grid->setColumnWidth(c, g.Widths[static_cast<size_t>(c)] / TwipsPerPixel);
    m_ncol->clear();
    for (int c = 1; c < g.Cols; ++c)
        m_ncol->addItem(QString::number(c));
    m_ncol->setCurrentIndex(0);
    if (g.Rows > 1 && g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(1, 1));
    else if (g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(0, 1));
}

void F_editor::StoreGrid()
{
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
    // The cells keep their numbers; they are read in the unit now chosen.
    if (m_rate->currentIndex() >= 0)
        m_model.EdRateUnit = m_rate->currentIndex() + 1;
}

void F_editor::Op_well_Click(int index)
{
    m_wells->clear();
    const bool pumping = index == 0;
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    for (int i = 1; i <= count; ++i)
        m_wells->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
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

void F_editor::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        if (m_links.SetMemoryCaption)
            m_links.SetMemoryCaption(QString());
        emit Closed();
    }
    QWidget::closeEvent(event);
}

} // namespace quelmora
