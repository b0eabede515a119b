#pragma once

#include "app/quick/confined.h"
#include "app/quick/quickwindow.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelmora::quick {

class QuickWindows;

// "Confined aquifer": the Theis drawdown s at distance r from a well pumping Q from a confined
// aquifer, lowered by a uniform recharge eps, on every keystroke; a drawdown typed into T_dd
// gives back the rate. k, m, a and the derived T, S, Ss are linked. Inputs are kept in
// "openf/s1.opn": Q t / k a m r / eps.
class F_fschem final : public QuickForm, public QuickCalculator
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "s1.opn";
    static constexpr int HelpTopic = 7010;

    explicit F_fschem(QuickWindows& windows, QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts), fills T, S and
    // Ss and computes the drawdown once.
    void Load();
    void Activate() override;

    void calc2(uint8_t flag) override;
    QLineEdit* T_ct() const override { return m_ct; }
    QLineEdit* T_dd() const override { return m_dd; }
    QString Caption() const override { return windowTitle(); }
    QWidget* Form() override { return this; }

    // The inputs as the boxes hold them now.
    ConfinedInputs Inputs() const;

private slots:
    void C_close_Click();
    void C_help_Click();
    void C_plot_Click();
    void C_recovery_Click();
    void T_dd_Change();

private:
    void Build();
    // Guard, clamp, recompute: the reaction of an input box to a change of its text.
    void InputChange(QLineEdit* box, bool nonNegative);
    void RecomputeConfined();
    void SyncHydraulicParams();
    std::string SettingsPath() const;

    QuickWindows& m_windows;
    QLineEdit* m_cQ = nullptr;
    QLineEdit* m_ct = nullptr;
    QLineEdit* m_ck = nullptr;
    QLineEdit* m_ca = nullptr;
    QLineEdit* m_cm = nullptr;
    QLineEdit* m_cr = nullptr;
    QLineEdit* m_inf = nullptr;
    QLineEdit* m_T = nullptr;
    QLineEdit* m_S = nullptr;
    QLineEdit* m_Ss = nullptr;
    QLineEdit* m_dd = nullptr;
    QLineEdit* m_ddMemo = nullptr;
};

} // namespace quelmora::quick
