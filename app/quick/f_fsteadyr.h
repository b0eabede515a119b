#pragma once

#include "app/quick/steadyform.h"
#include "app/quick/steadyriver.h"

namespace quelmora::quick {

// "Pumping near river (steady-state)": the drawdown of a well under a river, of a well under a
// river bed, and the bed resistance and three drawdowns of a well beside a river. Inputs are
// kept in "openf/sR.opn" (23 items on 11 lines); the window opens on "Three zones".
class F_fsteadyR final : public SteadyForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "sR.opn";
    static constexpr int HelpTopic = 7310;

    explicit F_fsteadyR(QWidget* parent = nullptr);

    // Reads the settings file (items that cannot be read keep the design texts) and computes the
    // tabs 1, 0 and 2, leaving "Three zones" selected.
    void Load();
    QLineEdit* T_dd() const override { return m_dd; }

    RiverWellInputs WellInputs() const;
    RiverBedInputs BedInputs() const;
    RiverZonesInputs ZonesInputs() const;

private:
    void Compute(int tab) override;
    std::string SettingsText() const override;
    void Build();
    std::vector<QLineEdit*> StoredBoxes() const;

    QLineEdit *m_cQ, *m_ck, *m_cm, *m_crw, *m_cLfw, *m_cLTw, *m_dd;
    QLineEdit *m_cQ2, *m_ck2, *m_cm2, *m_crw2, *m_ckBed2, *m_cmBed2, *m_dd2;
    QLineEdit *m_cQ3, *m_ck3, *m_cm3, *m_cm33, *m_cb3, *m_ckBed3, *m_cmBed3, *m_cLw3, *m_cLp13,
        *m_cLp23, *m_cLp33, *m_dL, *m_dd13, *m_dd23, *m_dd33;
};

} // namespace quelmora::quick
