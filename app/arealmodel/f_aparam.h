#pragma once

// "Model parameters": the hydraulic parameters of the open areal model in the boxes its scheme
// needs, the solution options of some scheme families and the depth of the calculation point.
// OK writes "param.am", "option.am" and "z.am" (and the application folder's copies); Cancel
// writes nothing.
#include "app/arealmodel/amodelparams.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quelmora {

class F_acalc;
class F_Acreate;
class F_amodel;

class F_Aparam final : public QDialog
{
    Q_OBJECT

public:
    // Loads the dialog from the model's files without showing it.
    explicit F_Aparam(F_amodel* model, QWidget* parent = nullptr);
    // Loads it, shows it modally by convention and lists the boxes of the model's scheme.
    static F_Aparam* Show(F_amodel* model);

    // The boxes of the current scheme for the model's aquitard option (1 or 2 one aquitard, 3
    // two).
    void ShowListParam(int aquitardOption);

    QLineEdit* Box(const char* name) const;
    QLabel* Label(const char* name) const;
    QRadioButton* Option(const char* family, int item) const;
    QTabWidget* Tabs() const { return m_tabs; }
    const amodel::ArealModelParams& Values() const { return m_values; }
    F_acalc* Recalculation() const;
    F_Acreate* SchemeView() const;

    void C_OK_Click();
    void C_cncl_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { C_cncl_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_scheme_Click();
    void C_calc_Click();
    void C_help_Click();

private:
    void Form_Load();
    void LoadModelParameters();
    bool SaveModelParameters();
    void ShowDepthRange();
    void ShowParamFields();
    void LeaveBox(QLineEdit* box);
    void SelectOption(int family, int item);
    void CloseSteps();

    QPointer<F_amodel> m_model;
    amodel::ArealModelParams m_values = amodel::DesignParams();
    int m_aquitardOption = -1;
    bool m_depthEnabled = false;
    bool m_closed = false;
    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_frame = nullptr;
    std::array<QLineEdit*, amodel::ParamCount> m_boxes {};
    std::array<QLabel*, amodel::ParamCount> m_labels {};
    std::array<QGroupBox*, 4> m_optionFrames {};
    std::array<std::array<QRadioButton*, 2>, 4> m_options {};
    QGroupBox* m_depthFrame = nullptr;
    QLineEdit* m_z = nullptr;
    QLabel* m_infoZ = nullptr;
    QPointer<F_acalc> m_calc;
    QPointer<F_Acreate> m_scheme;
};

} // namespace quelmora
