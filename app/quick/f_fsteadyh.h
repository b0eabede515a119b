#pragma once

#include "app/quick/quickwindow.h"

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace quelmora::quick {

// "Arealy heterogeneous aquifer": the steady drawdowns of one well where the conductivity changes
// across the plan, on four tabs (two zones, a semicircle, a wedge, up to six rings). Every typed
// change recomputes the visible tab; boxes whose values make the geometry impossible turn red
// without stopping the computation. Inputs are kept in "openf/sH.opn" (23 lines).
class F_fsteadyH final : public QuickForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "sH.opn";
    static constexpr int HelpTopic = 7340;
    static constexpr int SettingsItems = 46;

    explicit F_fsteadyH(QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts) and computes the
    // four tabs, ending on tab 0.
    void Load();
    void Activate() override;

    // Recomputes the visible tab.
    void CalcHeterogeneous();

private slots:
    void C_close_Click();
    void C_help_Click();
    void Cmb_n_4_Click();

private:
    void Build();
    void InputChange(QLineEdit* box, bool nonNegative);
    void CalcSemiinfinity();
    void CalcSemicircle();
    void CalcAngle();
    void CalcCircle();
    int RingCount() const;
    double Value(const char* name) const;
    std::string SettingsPath() const;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_teta = nullptr;
    QComboBox* m_rings = nullptr;
    std::array<QLineEdit*, 6> m_k {};
    std::array<QLineEdit*, 6> m_R {};
    std::array<QLabel*, 6> m_kLabel {};
    std::array<QLabel*, 6> m_RLabel {};
};

} // namespace quelmora::quick
