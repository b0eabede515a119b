#pragma once

#include "app/quick/steadycircular.h"
#include "app/quick/steadyform.h"

#include <array>

class QGroupBox;
class QRadioButton;

namespace quelmora::quick {

// "Circular aquifer": steady drawdowns of a well at the centre or off the centre of a circular
// aquifer, the rate that holds a drawdown in the well, the leakage between two aquifers and a
// well through two layers. The first three tabs may be leaky, with the rim at constant head or,
// for a leaky aquifer only, impervious. Inputs are kept in "openf/sC.opn" (43 items on 19
// lines); the window opens on "Well in center".
class F_fsteadyC final : public SteadyForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "sC.opn";
    static constexpr int HelpTopic = 7330;
    // The tabs that may be leaky.
    static constexpr int LeakyTabs = 3;

    explicit F_fsteadyC(QWidget* parent = nullptr);

    // Reads the settings file, computes the tabs 4 to 0 and applies the leakage rules of the
    // first three tabs, leaving "Well in center" selected.
    void Load();
    QLineEdit* T_dd() const override { return m_dd[0]; }

    CircularCentreInputs CentreInputs() const;
    CircularEccentricInputs EccentricInputs() const;
    CircularConstantHeadInputs ConstantHeadInputs() const;
    CircularTwoLeakyInputs TwoLeakyInputs() const;
    CircularTwoLayerInputs TwoLayerInputs() const;

private:
    struct LeakyControls
    {
        QCheckBox* Leaky = nullptr;
        QGroupBox* Frame = nullptr;
        std::array<QRadioButton*, 2> Rim {};
        QLineEdit* B = nullptr;
    };

    void Compute(int tab) override;
    std::string SettingsText() const override;
    void Build();
    // The leakage and rim controls of a tab; `suffix` is "" for tab 0, "_2" and "_3" after.
    void AddLeakyControls(QGridLayout* grid, int tab, int row, const char* suffix);
    void LeakyClick(int tab);
    void RimSelected(int tab);
    LeakyChoice Choice(int tab) const;

    std::array<LeakyControls, LeakyTabs> m_leaky;
    std::array<QLineEdit*, 5> m_cQ {}; // tab 2 holds its computed rate
    std::array<QLineEdit*, 4> m_ck {}, m_cm {}, m_cr {};
    std::array<QLineEdit*, 5> m_cRad {};
    std::array<QLineEdit*, 5> m_crw {}; // not on tab 3
    std::array<QLineEdit*, 4> m_dd {};
    QLineEdit *m_sw = nullptr, *m_sw2 = nullptr, *m_cLw2 = nullptr, *m_cLp2 = nullptr;
    QLineEdit *m_cS03 = nullptr, *m_cB4 = nullptr, *m_ckm24 = nullptr, *m_B24 = nullptr,
              *m_dd24 = nullptr;
    QLineEdit *m_ck15 = nullptr, *m_cm15 = nullptr, *m_ck25 = nullptr, *m_cm25 = nullptr,
              *m_sw5 = nullptr, *m_kav5 = nullptr;
};

} // namespace quelmora::quick
