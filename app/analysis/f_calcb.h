#pragma once

// "Parameter calculation": the leakage factor, the hydraulic diffusivity with its linked
// conductivity and storage boxes, the river-bed retardation coefficients and the shape factor
// of a well intake, recalculated from primary parameters while parameters are matched. Close
// writes k', k'' and S back and saves the parameter file.
#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace quelmora {

class F_calcB final : public QDialog
{
    Q_OBJECT

public:
    // Opened by the matching dialog; `piezometerDelayShown`: its delayed piezometer response
    // box is visible, so the shape factor tab comes first.
    static F_calcB* Open(bool piezometerDelayShown, QWidget* parent = nullptr);

private slots:
    void T_km_Change();
    void T_k_Change();
    void T_m_Change();
    void T_k2_Change();
    void T_m2_Change();
    void Ch_aquitard2_Click();
    void T_akm_Change();
    void T_ak_Change();
    void T_am_Change();
    void T_aS_Change();
    void T_aSs_Change();
    void T_a_Change();
    void T_river_Change();
    void T_sf_Change();
    void Ch_modifSF_Click();
    void C_close_Click();
    void C_help_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    explicit F_calcB(QWidget* parent);
    void Load(bool piezometerDelayShown);
    void SetRussianCaptions();
    QLineEdit* Box(const char* name) const;
    // CheckParamText on the box, then its value.
    float Checked(QLineEdit* box);
    void UpdateLeakageFactor();
    void UpdateDiffusivity();
    void UpdateRiverBedResistance();
    void UpdateShapeFactor();
    void SelectShape(int index);
    void SetPartner(QLineEdit* box, float value);

    QString m_error;
    bool m_closing = false;
    // Working values of the leakage tab, the diffusivity tab and the river-bed tab.
    float m_T = 0, m_k1 = 0, m_m1 = 0, m_k2 = 0, m_m2 = 0;
    float m_aT = 0, m_aS = 0, m_ak = 0, m_aSs = 0, m_am = 0;
    float m_rT = 0, m_rk = 0, m_rm = 0, m_rb = 0, m_rmr = 0;
    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_aquitard2 = nullptr;
    QCheckBox* m_modif = nullptr;
    std::array<QGroupBox*, 8> m_shapes {};
};

} // namespace quelmora
