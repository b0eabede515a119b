#pragma once

// "Trace": marks every block of the shown time layer whose value lies in a range with the map's
// current colour, in the colour slots of the block results file; the map then repaints the grid
// results from those slots.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace quelmora {

class F_amodel;

class F_Atrace final : public QWidget
{
    Q_OBJECT

public:
    // Opens the dialog over the map (modal: the main window is disabled meanwhile).
    static F_Atrace* Show(F_amodel* map);
    // Marks the blocks of the grid-run window's layer in min..max (bounds included, head mode
    // compares the head) with the colour of the map's colour button. Does not repaint: the caller
    // calls the map's redraw. A minimum above the maximum marks nothing.
    static void Atrace(F_amodel* map, float min, float max);

    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();

private slots:
    void C_coltrace_Click();

private:
    explicit F_Atrace(F_amodel* map);
    void Form_Load();

    QPointer<F_amodel> m_map;
    QLineEdit *m_from = nullptr, *m_to = nullptr;
    QPushButton* m_colour = nullptr;
};

} // namespace quelmora
