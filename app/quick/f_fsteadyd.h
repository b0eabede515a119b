#pragma once

#include "app/quick/steadydipole.h"
#include "app/quick/steadyform.h"

#include <array>

class QRadioButton;

namespace quelmora::quick {

// "Dipole test": the drawdown of a pumping and an injection well (the rate for a drawdown typed
// into T_dd), of two screens in one well, and of two screens in an unbounded medium by one of
// three formulas. Inputs are kept in "openf/sD.opn" (24 items on 12 lines); the formula is not
// stored and every opening starts with "rw / (z - lw) << 1".
class F_fsteadyD final : public SteadyForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "sD.opn";
    static constexpr int HelpTopic = 7320;

    explicit F_fsteadyD(QWidget* parent = nullptr);

    // Reads the settings file and computes the tabs 2, 1 and 0, leaving "Two wells" selected.
    void Load();
    QLineEdit* T_dd() const override { return m_dd; }

    DipoleWellsInputs WellsInputs() const;
    DipoleScreensInputs ScreensInputs() const;
    DipoleInfiniteInputs InfiniteInputs() const;

private:
    void Compute(int tab) override;
    std::string SettingsText() const override;
    void Build();
    void T_dd_Change();
    void Ch_unconf_Click();
    void Ch_Leaky_Click();
    std::vector<QLineEdit*> StoredBoxes() const;

    QLineEdit *m_cQ, *m_ck, *m_cm, *m_cr1, *m_cr2, *m_dd, *m_ddMemo;
    QCheckBox* m_unconf;
    QLineEdit *m_cQ2, *m_ckx2, *m_ckz2, *m_cB2, *m_cm2, *m_cz12, *m_cz22, *m_cLfw2, *m_crw2,
        *m_dd12, *m_dd22;
    QCheckBox* m_leaky;
    QLineEdit *m_cQ3, *m_ckx3, *m_ckz3, *m_cz13, *m_cz3, *m_cz23, *m_cLfw3, *m_cr3, *m_crw3, *m_dd3,
        *m_sw3;
    std::array<QRadioButton*, 3> m_op3 {};
};

} // namespace quelmora::quick
