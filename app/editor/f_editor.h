#pragma once

// The test data editor: every table of one test as text cells, one table at a time in one grid,
// the test's title and geometry on the "Test" tab. It edits a private copy (EditorModel) loaded
// from the editor's own files or the test's tables; "Save" writes the editor's files, "Create"
// the test's tables, "OK" both before closing. The main window creates it and hands it what it
// needs (EditorLinks); it never looks up the main window's controls.

#include "editorgrid.h"
#include "editormodel.h"
#include "editortablemodel.h"
#include "loggerhost.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMouseEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quelmora {

class F_Logger;
class F_wellcoord;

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
    // Unloads the scheme dialog opened from the editor, if it is still open; run on closing.
    std::function<void()> CloseSchemeDialog;
};

class F_editor final : public QWidget, public LoggerHost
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

    // The cell editor T_value laid over the current cell, and the one "commit pending edit" step
    // (the grid's cell-leave handler) that every operation runs before it changes the grid.
    void ShowCellEditor();
    void CommitPendingEdit();
    // A key in the cell editor (key code and shift state of the platform's virtual keys); false
    // when the key only edits the box's text.
    bool T_value_KeyDown(int keyCode, int shift);
    // A key on the grid: Delete, Insert, F8 and the clipboard keys; false when it is none of them.
    bool MSFGrid_KeyDown(int keyCode, int shift);
    void EnableRowButtons();
    void CopyCellBlock();
    void PasteCellBlock();
    // The cell-block action of the "Options" tab over rows anchor..rowSel of the anchor column.
    void ApplyCellBlock(int anchorRow, int anchorCol, int rowSel);
    void C_NewRow_Click();
    void C_InsRow_Click();
    void C_DelRow_Click();
    void C_help_Click();
    void EnableLoadControls();
    // The checks of the option fields on leaving them.
    void CheckField(QLineEdit* box);

    // "Load well", "Insert well" and "Load..." of the "Data" and "Options" tabs.
    void C_LoadTime_Click();
    void C_InsWell_Click();
    void C_load_Click();
    void LoadDatFile(const std::string& path);
    // "Coordinates...": the well-coordinates dialog over the disabled editor.
    void C_coord_Click();
    // The well list: Up (d = -1) and Down (d = +1), Insert, New and Delete.
    void MoveWell(int d);
    void C_well_insert_Click();
    void C_well_new_Click();
    void C_well_del_Click();

    // A series from the logger import (LoggerSeries: (0, 0) the start time, (0, k) and (1, k)
    // time and value of reading k) for the kind, well and unit chosen there; valfun 6 (Yes)
    // merges it into the common tables at once.
    void InsertDataLogger(
        const Array2D<float>& ddplot, int valfun, const LoggerChoice& choice) override;
    // The coordinates confirmed in the well-coordinates dialog.
    void TakeCoordWell(const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
        const Array1D<std::string>& owX, const Array1D<std::string>& owY);
    F_wellcoord* CoordinateDialog() const;
    // The wells of a kind (pumping or observation) as the well list shows them after choosing
    // that kind with Op_well; the logger import fills its well choice from it.
    std::vector<std::string> ListWells(bool pumping) override;
    // "Data loading...": the logger import beside the editor (one instance).
    void C_DataLog_Click();
    F_Logger* LoggerDialog() const;

    const editor::EditorModel& Model() const { return m_model; }
    editor::EditorModel& Model() { return m_model; }
    QTableView* Grid() const { return m_grid; }

signals:
    // The editor was closed (in any way).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void SSTab_Click(int previous);
    void T_value_Change();
    void T_value_MouseDown(int shift);
    void Lst_well_Click();
    // Marks the symbols of the sketch that belong to the current column.
    void MSFGrid_Click();
    void T_wellname_Change();
    // The grid shows the model's copy again; rows may have come or gone. With `row` given only
    // that row's cells changed.
    void GridChanged(bool rowsChanged, int row = -1);
    // Every column at least its design width and wide enough for its widest text, so that no
    // number is cut short; with `row` given the columns only widen to that row's texts.
    void FitColumns(int row = -1);
    int CurrentRow() const;
    int CurrentCol() const;
    void SetCurrent(int row, int col);
    // The marked block: the current cell and the far corner of the selection around it.
    void SelectionEnd(int& rowSel, int& colSel) const;
    void GridMousePress(QMouseEvent* e);
    void GridMouseRelease(QMouseEvent* e);
    // Up, Down, Insert and Delete need a selected well of the listed kind.
    void EnableWellButtons();
    // The "Time" table in the grid (stores the table shown before); nothing when it is shown.
    void SelectTimeTable();
    // The well chooser of the "t - s" table after the wells of a kind were rearranged: its items
    // follow while it lists that kind, then its first entry is selected without the grid leaving
    // the "Time" table.
    void RefreshWellComboQuietly(bool pumping);
    void ReportFileProblems(const std::vector<std::string>& names);
    // The "t - s" grid rebuilt from the series tables.
    void ShowSeriesFromModel(int column);

    Session& m_session;
    EditorLinks m_links;
    editor::EditorModel m_model;
    int m_tabMargin = 0; // TabMargin, pixels
    bool m_filling = false; // lists being filled by code: their Click does not run
    bool m_closed = false;
    QPointer<F_wellcoord> m_coord; // the open well-coordinates dialog
    QPointer<F_Logger> m_logger; // the open logger import

    QTabWidget* m_tab = nullptr; // SSTab
    QTableView* m_grid = nullptr; // MSFGrid
    editor::EditorTableModel* m_table = nullptr;
    QLineEdit* m_value = nullptr; // T_value
    std::string m_cellText; // CellText
    int m_editRow = -1, m_editCol = -1; // the cell T_value edits
    int m_anchorRow = 1, m_anchorCol = 1; // AnchorRow, AnchorCol
    bool m_valueTag = false; // T_value.Tag: the box's own text is being rewritten
    int m_previousTab = 0;
    QMenu* m_editMenu = nullptr; // M_edit
    QLineEdit* m_change = nullptr; // T_change
    QLineEdit* m_oneColumn = nullptr; // T_OneColumn
    QLineEdit* m_wellName = nullptr; // T_wellname
    std::vector<QRadioButton*> m_how; // Op_how(0..5)
    std::vector<QRadioButton*> m_load; // Op_Load(0..1)
    QWidget* m_help = nullptr; // P_help, the sketch of the well geometry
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
