#pragma once

#include "app/quick/leaky.h"
#include "app/quick/schemeform.h"

#include <string>

class QCheckBox;
class QLineEdit;

namespace quelmora::quick {

class QuickWindows;

// "Leaky aquifer": the drawdown s at distance r from a well pumping Q from a leaky aquifer of
// leakage factor B, transient through W(u, r/B) or, with "Steady-state", steady through K0(r/B),
// on every keystroke; a drawdown typed into T_dd gives back the rate. k, m, a and the derived T, S,
// Ss are linked. Inputs are kept in "openf/s3.opn": Q t / k a B m r; the steady mode is not kept.
class F_fschem3 final : public SchemeForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "s3.opn";
    static constexpr int HelpTopic = 7030;

    explicit F_fschem3(QuickWindows& windows, QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts), fills T, S and
    // Ss and computes the drawdown once.
    void Load();

    LeakyInputs Inputs() const;

private slots:
    void Ch_steady_Click();

private:
    void Build();
    float Drawdown() const override;
    float Residual(double t, double tPrime) const override;
    std::string SettingsText() const override;

    QLineEdit* m_cB = nullptr;
    QCheckBox* m_steady = nullptr;
};

} // namespace quelmora::quick
