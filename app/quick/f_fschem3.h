#pragma once

#include "app/quick/leaky.h"
#include "app/quick/quickwindow.h"

#include <string>

class QCheckBox;
class QLineEdit;

namespace quelmora::quick {

class QuickWindows;

// "Leaky aquifer": the drawdown s at distance r from a well pumping Q from a leaky aquifer of
// leakage factor B, transient through W(u, r/B) or, with "Steady-state", steady through K0(r/B),
// on every keystroke; a drawdown typed into T_dd gives back the rate. k, m, a and the derived T, S,
// Ss are linked. Inputs are kept in "openf/s3.opn": Q t / k a B m r; the steady mode is not kept.
class F_fschem3 final : public QuickForm, public QuickCalculator
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "s3.opn";
    static constexpr int HelpTopic = 7030;

    explicit F_fschem3(QuickWindows& windows, QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts), fills T, S and
    // Ss and computes the drawdown once.
    void Load();
    void Activate() override;

    void calc2(uint8_t flag) override;
    QLineEdit* T_ct() const override { return m_ct; }
    QLineEdit* T_dd() const override { return m_dd; }
    QString Caption() const override { return windowTitle(); }
    QWidget* Form() override { return this; }

    LeakyInputs Inputs() const;

private slots:
    void C_close_Click();
    void C_help_Click();
    void C_plot_Click();
    void C_recovery_Click();
    void Ch_steady_Click();
    void T_dd_Change();

private:
    void Build();
    void InputChange(QLineEdit* box, bool nonNegative);
    void RecomputeLeaky();
    void SyncHydraulicParams();
    std::string SettingsPath() const;

    QuickWindows& m_windows;
    QLineEdit* m_cQ = nullptr;
    QLineEdit* m_ct = nullptr;
    QLineEdit* m_ck = nullptr;
    QLineEdit* m_ca = nullptr;
    QLineEdit* m_cB = nullptr;
    QLineEdit* m_cm = nullptr;
    QLineEdit* m_cr = nullptr;
    QLineEdit* m_T = nullptr;
    QLineEdit* m_S = nullptr;
    QLineEdit* m_Ss = nullptr;
    QLineEdit* m_dd = nullptr;
    QLineEdit* m_ddMemo = nullptr;
    QCheckBox* m_steady = nullptr;
};

} // namespace quelmora::quick
