#pragma once

// The Settings dialog: the lasting look of the main plot (back colour, the widths and colours
// of seven kinds of plot lines, deleted-point marks, axis titles, logarithmic scale, plot size)
// with a preview per tab. Loaded on each opening, modal; Apply writes "prefer.opn", "info.opn"
// and "delpoint.opn" and hands them to the plot window.

#include "app/plot/plotprefs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quelmora {

class F_prefer final : public QDialog
{
    Q_OBJECT

public:
    // A new dialog, shown modally (main window disabled); it deletes itself when closed.
    static F_prefer* Open();
    F_prefer();

    // The dialog's controls as a preferences record, and back.
    plotstyle::PlotPreferences Preferences() const;
    void SetPreferences(const plotstyle::PlotPreferences& p);
    QLineEdit* Box(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QPushButton* ColorButton(const char* name) const;

public slots:
    void C_apply_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();
    void Ch_DelPointShow_Click();

private:
    void LoadPreferences();
    void LeaveSize(QLineEdit* box);
    void RepaintPreviews();

    QTabWidget* m_tabs = nullptr;
    bool m_closing = false;
};

} // namespace quelmora
