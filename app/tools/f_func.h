#pragma once

#include "app/tools/toolform.h"

#include <optional>

class QRadioButton;
class QTabWidget;

namespace quelmora::tools {

// The function calculator: well functions, the error function, Bessel functions, logarithms
// and powers, trigonometric and hyperbolic functions of typed arguments, recomputed on every
// change of an argument. Its Degree/Radian option is the session's AngleInDegrees, which the
// core's SinDeg and CosDeg read; while the window is not open the option reads Radian.
class F_func final : public ToolForm
{
    Q_OBJECT

public:
    F_func();
    ~F_func() override;

    // Computes every tab from the arguments "1" in Radian and shows the formula documents.
    void Load();
    void Activate() override;

private:
    QWidget* TwoArgumentFrame(QWidget* page, const char* frame, const char* u, const char* b,
        const char* value, int formula, void (F_func::*calc)());
    QWidget* ArgumentRow(
        QWidget* page, const char* name, bool signedArgument, void (F_func::*calc)());
    void ShowTexts(const std::vector<std::pair<std::string, std::string>>& texts);

    void CalcWu();
    void CalcWub();
    void CalcMub();
    void CalcBoulton();
    void CalcBigWell();
    void CalcCooper();
    void CalcErf();
    void CalcBessel();
    void CalcLog();
    void CalcTrig();
    void Op_arg_Click();

    float Single(const char* box) const;

    QTabWidget* m_tabs;
    QRadioButton* m_degree;
    QRadioButton* m_radian;
    // The language of the captions last set; none before the first activation.
    std::optional<bool> m_fittedEnglish;
};

} // namespace quelmora::tools
