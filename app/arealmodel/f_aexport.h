#pragma once

// "Create QUELMORA project": the tool window above the model window that turns the model into a
// pumping-test folder. It lists the model's pumping wells and the candidate observation points
// (the pumping wells first, then the observation wells; the chosen ones become the test's
// observation wells), runs the conversion into a header file chosen in a save dialog and shows
// its four tables (drawdowns over the model times, distances and vertical offsets from the
// pumping wells, the well table), which "Copy" puts on the clipboard as tab-separated text.
#include <QPointer>
#include <QWidget>

class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace quelmora {

class F_amodel;

class F_aexport final : public QWidget
{
    Q_OBJECT

public:
    // The window of the map: made with its lists filled from the model (every candidate chosen),
    // or the open one brought forward. It closes with the model window.
    static F_aexport* Show(F_amodel* map);
    // The open window of `map`, if any.
    static F_aexport* OpenFor(const F_amodel* map);

    // Converts the chosen points into a test (the save dialog first) and shows the tables.
    void C_create_Click();
    // The four tables with their header rows as tab-separated text, onto the clipboard.
    void C_copy_Click();
    void C_close_Click();
    // The four tables as C_copy puts them on the clipboard.
    QString TablesText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit F_aexport(F_amodel* map);
    void BuildControls();
    // The texts in the interface language of the moment: on opening, and on an activation after
    // the language was switched.
    void SetCaptions();
    // Fills the lists from the model's point lists, with the choice they hold.
    void FillLists();
    // Refills the lists when the model's wells no longer match them; true when they did.
    bool ListsChanged();
    void ShowTables();
    void ClearTables();

    QPointer<F_amodel> m_map;
    QListWidget* m_pwell = nullptr; // Lst_pwell
    QListWidget* m_owell = nullptr; // Lst_owell
    QTableWidget* m_dd = nullptr; // MSFGrid
    QTableWidget* m_r = nullptr; // MSFGrid_r
    QTableWidget* m_z = nullptr; // MSFGrid_z
    QTableWidget* m_w = nullptr; // MSFGrid_w
    QProgressBar* m_bar = nullptr; // PrBar
    QPushButton* m_copy = nullptr; // C_copy
    QPushButton* m_create = nullptr; // C_create
    QPushButton* m_close = nullptr; // C_close
    QGroupBox* m_pframe = nullptr;
    QGroupBox* m_oframe = nullptr;
    QTabWidget* m_tabs = nullptr; // SSTab
    bool m_captionsEnglish = true;
};

} // namespace quelmora
