#pragma once

#include "app/quick/quickwindow.h"

#include <QPointer>

class QLineEdit;

namespace quelmora::quick {

class QuickWindows;

// "Recovery": the residual drawdown s(t + t') - s(t') after the pump of a transient calculator
// stops, t being the calculator's pumping time and t' the time typed here. The calculator that
// pressed "R..." last computes it; once that calculator is closed, a change of t' leaves the
// residual drawdown as it stands and "Plot..." does nothing.
class F_frecov final : public QuickForm
{
    Q_OBJECT

public:
    static constexpr int HelpTopic = 7000;

    explicit F_frecov(QuickWindows& windows, QWidget* parent = nullptr);

    // Binds the window to a calculator: t' starts at the calculator's pumping time, the residual
    // drawdown is computed and the window takes the focus.
    void TakeFormName(QuickCalculator* calculator);
    void Activate() override;

    QLineEdit* T_ctr() const { return m_ctr; }
    QLineEdit* T_ddr() const { return m_ddr; }
    // The bound calculator; null once it is closed.
    QuickCalculator* CallerForm() const;

private slots:
    void T_ctr_Change();
    void C_plot_Click();
    void C_help_Click();

private:
    QuickWindows& m_windows;
    QLineEdit* m_ctr = nullptr;
    QLineEdit* m_ddr = nullptr;
    // The calculator by its window, so that its closing is seen.
    QPointer<QWidget> m_callerForm;
    QuickCalculator* m_caller = nullptr;
};

} // namespace quelmora::quick
