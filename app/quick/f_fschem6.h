#pragma once

#include "app/quick/schemeform.h"
#include "app/quick/semiinfinite.h"

#include <array>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quelmora::quick {

class QuickWindows;

// "Semiinfinite aquifer": the drawdown near one straight boundary, represented by an image well:
// constant head (I), no flow (II) or constant head behind a resistance dL (III), with leakage
// through B for I and II, transient or steady. T_cr turns red while the observation point cannot
// exist (r < |Lw - Lp|), and the drawdown is computed all the same. Inputs are kept in
// "openf/s6.opn": Q t / k a m r / Lw Lp / B or dL / kind / leakage; the steady mode is not kept.
class F_fschem6 final : public SchemeForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "s6.opn";
    static constexpr int HelpTopic = 7080;
    static constexpr uint32_t ImpossibleGeometryRgb = 0xFF0000;

    explicit F_fschem6(QuickWindows& windows, QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design state), applies the kind
    // and the leakage as their clicks do, fills T, S and Ss and computes the drawdown once.
    void Load();
    // Captions, then the leakage click handling again, which recomputes.
    void Activate() override;

    SemiinfiniteInputs Inputs() const;
    BoundaryKind Kind() const;

private slots:
    void Ch_steady_Click();
    void Ch_Leaky_Click();

private:
    void Build();
    float Drawdown() const override;
    float Residual(double t, double tPrime) const override;
    void Recompute() override;
    std::string SettingsText() const override;
    // Without a drawdown at Q = 100 the rate shows 0.
    void NoRate() override;
    void Op_bound_Click(int index);
    // Hides and unchecks "Steady-state" for the no-flow boundary without leakage, which has no
    // steady state; shows it otherwise.
    void SteadyAvailability();
    void CheckObservationGeometry();

    QLineEdit* m_cLw = nullptr;
    QLineEdit* m_cLp = nullptr;
    QLineEdit* m_cB = nullptr;
    QLabel* m_LcB = nullptr;
    std::array<QRadioButton*, 3> m_bound {};
    QCheckBox* m_leaky = nullptr;
    QCheckBox* m_steady = nullptr;
    QFrame* m_lineBound = nullptr;
    QFrame* m_shape2 = nullptr;
};

} // namespace quelmora::quick
