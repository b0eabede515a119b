#pragma once

// "Options": the regional-flow options of the protection-zone frame: the flow arrow (shown or
// not, its anchor in per cent of the visible window), the arrow's colours, and the step and
// search angle of the zone computation for the "Manually" accuracy. The model window keeps one
// instance, hidden between uses, so the settings last while the model is open.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace quelmora {

class F_AoptSan final : public QDialog
{
public:
    // frame: the protection-zone frame whose hidden T_StepPerc and T_AngleSearch the accuracy
    // tab edits.
    F_AoptSan(QWidget* frame, QWidget* parent);

    // Shows the window; with accuracyOnly the arrow tabs (0 and 1) are hidden.
    void ShowOptions(bool accuracyOnly);
    // Hides the window after the arrow read it, unless the user had it open.
    void UnLoad_after_Arrow();

    bool ShowArrow() const;
    double AnchorX() const; // per cent of the visible window
    double AnchorY() const;
    // 0 the arrow's inner line, 1 its inner dot, 2 its outline: r + 256 g + 65536 b.
    int32_t ArrowColor(int i) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The title, captions and tab texts in the interface language.
    void SetTexts();
    void Apply();
    QWidget* m_zoneFrame;
    QTabWidget* m_tabs;
    QCheckBox* m_show;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QLineEdit* m_step;
    QLineEdit* m_angle;
};

} // namespace quelmora
