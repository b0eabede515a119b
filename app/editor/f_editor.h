#pragma once

// The test data editor: every table of one test as text cells, one table at a time in one grid,
// the test's title and geometry on the "Test" tab. It edits a private copy (EditorModel) loaded
// from the editor's own files or the test's tables; "Save" writes the editor's files, "Create"
// the test's tables, "OK" both before closing. The main window creates it and hands it what it
// needs (EditorLinks); it never looks up the main window's controls.

#include "editorgrid.h"
#include "editormodel.h"
#include "editortablemodel.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quelmora {

class GridCellTyping;

// What the main window gives the editor.
struct EditorLinks
{
    // Sets the main window's label L_memory ("Editor" while the editor is open, empty after).
    std::function<void(const QString&)> SetMemoryCaption;
    // Opens the test whose header is at the path for analysis, by the main window's opening road.
    std::function<void(const std::string& headerPath)> OpenForAnalysis;
    // Shows the scheme dialog, which confirms a scheme through SchemEditor; "Conceptual
    // scheme..." stays disabled while this is empty.
    std::function<void()> ShowSchemeDialog;
};

class F_editor final : public QWidget
{
    Q_OBJECT

public:
    F_editor(Session& session, EditorLinks links, QWidget* parent = nullptr);
    ~F_editor() override;

    // Reads the editor header (copied from the test header when absent). A header that cannot be
    // read is reported (file and line) and false is returned: the editor is then not shown.
    bool EditorFile();
    // The load sequence: shows the editor over the disabled main window with every table read
    // and the "Time" table in the grid.
    void Load();
    // Title and geometry of the test, read again.
    void LoadSchema();
    // The scheme confirmed in the scheme dialog for the edited test.
    void SchemEditor(const std::string& schemeKey);
    // Writes a default editor header and "type.at" and sizes the tables.
    void CreateNewTestFile();
    void WriteTestHeader();

    // Shows table k (0..10), storing the table shown so far first.
    void Op_Data_Click(int k);
    void StoreGrid();
    // Writes the time label of row r into column 0 of the "Drawdown", "Variable rate" and
    // "Recovery" tables; nothing with another table shown.
    void ShowTimeCell(int row);
    void SetWellSeriesFile();
    void LoadWellSeries();
    void SaveWellSeries();
    void WriteWellSeries();
    void FillWellCombo();

    // "Save" writes the editor's files; "Create" checks and writes the test's tables and opens
    // the test for analysis; "OK" saves, creates and closes. Each returns whether it succeeded.
    bool C_save_Click();
    bool C_create_Click();
    void C_OK_Click();
    void C_cncl_Click();

    const editor::EditorModel& Model() const { return m_model; }
    editor::EditorModel& Model() { return m_model; }
    QTableView* Grid() const { return m_grid; }

signals:
    // The editor was closed (in any way).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTestTab();
    QWidget* BuildDataTab();
    QWidget* BuildOptionsTab();
    void ApplyLanguage();
    void FillList(QComboBox* combo, const std::string& name);
    void TextsToBoxes();
    void BoxesToTexts();
    void LoadAllTables();
    bool WriteTestTables();
    void ShowWarnings(const std::vector<text::FileError>& warnings);
    void Op_well_Click(int index);
    void Cmb_InsWell_Click();
    void Cmb_dd_rec_Click();
    void Cmb_rate_Click();

    Session& m_session;
    EditorLinks m_links;
    editor::EditorModel m_model;
    int m_tabMargin = 0; // TabMargin, pixels
    bool m_filling = false; // lists being filled by code: their Click does not run
    bool m_closed = false;

    QTabWidget* m_tab = nullptr; // SSTab
    QTableView* m_grid = nullptr; // MSFGrid
    editor::EditorTableModel* m_table = nullptr;
    GridCellTyping* m_typing = nullptr;
    QLineEdit* m_value = nullptr; // T_value
    QLabel* m_help = nullptr; // P_help
    QLabel* m_insWellLabel = nullptr; // L_InsWell
    QComboBox* m_insWell = nullptr; // Cmb_InsWell
    QComboBox* m_kind = nullptr; // Cmb_dd_rec
    QComboBox* m_rate = nullptr; // Cmb_rate
    QComboBox* m_timeColumn = nullptr; // Cmb_timeColumn
    QComboBox* m_ncol = nullptr; // Cmb_ncol
    QComboBox* m_angle = nullptr; // Cmb_nAngle
    QListWidget* m_wells = nullptr; // Lst_well
    QButtonGroup* m_dataGroup = nullptr; // Op_Data(0..10)
    std::vector<QRadioButton*> m_data;
    std::vector<QRadioButton*> m_wellKind; // Op_well(0..1)
    QLineEdit* m_pumpName = nullptr; // T_PumpName
    QLineEdit* m_width = nullptr;
    QLineEdit* m_thick = nullptr;
    QLineEdit* m_thick2 = nullptr;
    QLineEdit* m_thickAquitard = nullptr;
    QLineEdit* m_thickAquitard2 = nullptr;
    QLineEdit* m_head = nullptr;
    QLineEdit* m_notr = nullptr;
    QLineEdit* m_tmax = nullptr;
    QLineEdit* m_slope = nullptr;
};

} // namespace quelmora
