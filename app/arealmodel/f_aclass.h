#pragma once

// "Classed post map properties": divides the range of the grid results into value classes, each
// with a colour, and writes the class colours into the colour slots of the open block results
// file (the shown layer or every layer), the pit colour on top; the map then repaints. The class
// table and the settings live in "class.am" of the model folder. The dialog is kept between
// showings (OK and Cancel hide it) and goes with its map.
#include "app/arealmodel/classmap.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace quelmora {

class F_amodel;
class GridCellTyping;
class UpDown;

class F_Aclass final : public QWidget
{
    Q_OBJECT

public:
    // Shows the dialog of the map (created on its first showing, then kept); the main window is
    // disabled while it is shown.
    static F_Aclass* Show(F_amodel* map);
    // The kept dialog of `map`, if any.
    static F_Aclass* OpenFor(const F_amodel* map);

    void C_OK_Click();
    void C_cncl_Click();
    void C_calcMinMax_Click();
    void C_EnterClass_Click();
    void C_load_Click();
    // The colour of class `row` (1..N) through the colour dialog (black is kept as RGB(1, 0, 0)).
    void ChooseClassColour(int row);

    // The class table as the grid holds it.
    std::vector<amodel::ValueClass> ReadClassTable() const;
    int ClassCount() const { return m_count; }
    // A missing or unreadable file changes nothing.
    void LoadClasses(const std::string& path);
    void SaveClasses();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void T_number_LostFocus();
    void UpDn_number_Change();
    void T_multi_LostFocus();
    void Ch_random_Click();
    void Ch_SelPit_Click();

private:
    explicit F_Aclass(F_amodel* map);
    void BuildControls();
    void Form_Load();
    void Form_Activate();
    void SetClassRowCount();
    void SeekTimeLayer(int& first, int& last) const;
    void ApplyClasses();
    void MarkPitBlocks(int nx, int ny, int first, int last);
    bool PitShown() const;
    amodel::ClassSettings Settings() const;
    void SetSettings(const amodel::ClassSettings& settings);
    void SetCell(int row, int column, const QString& text);

    QPointer<F_amodel> m_map;
    int m_count = 10;

    QTabWidget* m_tab = nullptr;
    QStandardItemModel* m_table = nullptr;
    QTableView* m_grid = nullptr;
    GridCellTyping* m_typing = nullptr;
    QLineEdit *m_number = nullptr, *m_min = nullptr, *m_max = nullptr, *m_interval = nullptr,
              *m_multi = nullptr;
    UpDown* m_upDn = nullptr;
    QPushButton *m_from = nullptr, *m_to = nullptr, *m_pitColour = nullptr;
    QCheckBox *m_random = nullptr, *m_allTime = nullptr, *m_selPit = nullptr;
    QGroupBox* m_pitFrame = nullptr;
};

} // namespace quelmora
