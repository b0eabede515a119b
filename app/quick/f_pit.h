#pragma once

#include "app/quick/pit.h"
#include "app/quick/quickwindow.h"

#include <QStringList>

#include <array>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelmora::quick {

// "Inflow to pit": the steady inflow Q into a pit drained to so (or so for a given Q) for four
// aquifer kinds and eleven boundary kinds. The pit's equivalent radius ro is typed or derived
// from its area, perimeter or length; the radius of investigation R of an unbounded aquifer is
// typed or derived from infiltration, transient flow or an observation well. Nothing is
// clamped; invalid input empties the result box. Inputs are kept in "openf/pit.opn"; without
// that file the window opens with its design texts.
class F_pit final : public QuickForm
{
    Q_OBJECT

public:
    static constexpr const char* SettingsName = "pit.opn";
    static constexpr int HelpTopic = 3840;
    // How often a Q written back into the Q box being typed in may run its reaction again.
    static constexpr int MaxRateRounds = 4;

    explicit F_pit(QWidget* parent = nullptr);

    // LoadPitSettings, then the pictures and the inputs of the chosen scheme.
    void Load();
    // Recomputes R and the inflow, then sets every caption and list item in the language.
    void Activate() override;

    // The boxes' numbers and the lists' selections.
    PitInputs Inputs() const;

private slots:
    void C_close_Click();
    void C_help_Click();
    void Cmb_aquifer_Click();
    void Cmb_bound_Click();
    void Cmb_R_inv_Click();
    void Cmb_Radius_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void LoadPitSettings();
    void ArrangeSchemePictures();
    void ShowInvestigationInputs();
    void SetParamCaption();
    void CalcPitRadius();
    void CalcInvestigationRadius();
    void CalcPitInflow(int flag);
    void Select(QComboBox* list, int index);
    void T_pQ_Change();
    void T_pso_Change();
    void T_R_inv_Change();
    void T_ro_Change();
    void T_param_Change();
    void T_eta_Change();
    bool ObservationWellShown() const;
    std::string SettingsPath() const;

    QComboBox* m_aquifer = nullptr;
    QComboBox* m_bound = nullptr;
    QComboBox* m_radius = nullptr;
    QComboBox* m_rInv = nullptr;
    QGroupBox* m_transit = nullptr;
    std::array<QWidget*, 5> m_planes {};
    std::array<QLineEdit*, 3> m_memo {};
    QLineEdit* m_Q = nullptr;
    QLineEdit* m_so = nullptr;
    QLineEdit* m_R = nullptr;
    QLineEdit* m_ro = nullptr;
    QLineEdit* m_param = nullptr;
    QLineEdit* m_eta = nullptr;
    QLabel* m_paramLabel = nullptr;
    QStringList m_rateChain; // the Q texts of a chain of rewrites of the Q box
    // The Q or so box when the last result written into it was impossible (it stands empty),
    // until the user edits it or a result fills it.
    QLineEdit* m_impossible = nullptr;
};

} // namespace quelmora::quick
