#pragma once

#include "app/quick/confined.h"
#include "app/quick/schemeform.h"

#include <string>

class QLineEdit;

namespace quelmora::quick {

class QuickWindows;

// "Confined aquifer": the Theis drawdown s at distance r from a well pumping Q from a confined
// aquifer, lowered by a uniform recharge eps, on every keystroke; a drawdown typed into T_dd
// gives back the rate. k, m, a and the derived T, S, Ss are linked. Inputs are kept in
// "openf/s1.opn": Q t / k a m r / eps.
class F_fschem final : public SchemeForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "s1.opn";
    static constexpr int HelpTopic = 7010;

    explicit F_fschem(QuickWindows& windows, QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts), fills T, S and
    // Ss and computes the drawdown once.
    void Load();

    // The inputs as the boxes hold them now.
    ConfinedInputs Inputs() const;

private:
    void Build();
    float Drawdown() const override;
    float Residual(double t, double tPrime) const override;
    std::string SettingsText() const override;
    // The rate comes back for no recharge.
    void PrepareInverse() override;

    QLineEdit* m_inf = nullptr;
};

} // namespace quelmora::quick
