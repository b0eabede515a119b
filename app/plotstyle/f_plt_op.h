#pragma once

// The options dialog of a small plot window: limits, label digits and grid counts of both axes,
// the wells and, on "s - lg(r)", the times. It works on the window it was opened for; Apply and
// OK copy its settings back and redraw, Default recomputes one axis's limits in the window, and
// a change of the time selection goes into TimesShown at once.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace quelmora {

class F_plot_v;

class F_plt_op final : public QDialog
{
    Q_OBJECT

public:
    // A new dialog for the window on tab 0 ("Plot") or 1 ("Axes"), shown modally.
    static F_plt_op* Open(F_plot_v* window, int tab);

    F_plt_op(F_plot_v* window, int tab);

    QLineEdit* Box(const char* name) const;
    QListWidget* WellList() const { return m_wells; }
    QListWidget* TimeList() const { return m_times; }
    // What leaving a box does: limits clamped, digits at most 7, grid lines at least 1.
    void CheckBox(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_apply_Click();
    void C_help_Click();
    void C_default_Click(int index);
    void Lst_time_ItemCheck(QListWidgetItem* item);

private:
    void CopyLists();

    QPointer<F_plot_v> m_window;
    QTabWidget* m_tab = nullptr;
    QListWidget* m_wells = nullptr;
    QListWidget* m_times = nullptr;
};

} // namespace quelmora
