#pragma once

// The dialog of the automatic least-squares search: the initial value and the step of the
// hydraulic diffusivity, the step divisor, the leakage factor of the leaky scheme, and the
// results of the current run (History tab). Its three search settings persist per test in
// "mls.at"; Start opens the log window, in which the search runs.

#include "core/testdata/mlsfile.h"
#include "core/testdata/session.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace quelmora {

class F_screen;

class F_auto final : public QDialog
{
    Q_OBJECT

public:
    explicit F_auto(Session& session, QWidget* parent = nullptr);
    ~F_auto() override;

    // Shows the dialog modally (main window disabled) with the settings of the open test.
    void Load();

    // The log window while a run has it open.
    F_screen* Screen() const;
    const AutoSearchSettings& Settings() const { return m_settings; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_start_Click();
    void C_close_Click();
    void C_help_Click();
    void T_start_LostFocus();
    void T_step_LostFocus();
    void T_divstep_LostFocus();
    void T_forpar_LostFocus();

private:
    void SetCaptions();
    void UnloadScreen();

    Session& m_session;
    AutoSearchSettings m_settings;
    QPointer<F_screen> m_screen;
    QTabWidget* SSTab;
    QGroupBox* Fr_theis;
    QGroupBox* Fr_forpar;
    QLineEdit* T_start;
    QLineEdit* T_step;
    QLineEdit* T_divstep;
    QLineEdit* T_forpar;
    QLabel* L_start;
    QLabel* L_step;
    QLabel* L_divstep;
    QLabel* L_forpar;
    QPlainTextEdit* T_history;
    QPushButton* C_start;
    QPushButton* C_close;
    QPushButton* C_help;
};

} // namespace quelmora
