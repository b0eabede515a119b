#pragma once

// "Scale": the visible window of the model plane and the scale bar (length, position, colours,
// shown or hidden), kept per model in "scaleR.am".
#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quelmora {

class F_amodel;

class F_aOpmod final : public QDialog
{
    Q_OBJECT

public:
    // Opens on the model window's visible window and bar; shown modally by convention.
    explicit F_aOpmod(F_amodel* model, QWidget* parent = nullptr);

    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_default_Click();
    QTabWidget* Tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { C_cncl_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DefaultScaleBar();
    void DefaultModelLimits();
    void SaveScaleBar();
    void LeaveBox(QLineEdit* box);

    QPointer<F_amodel> m_model;
    double m_x0 = 0, m_y0 = 0, m_length = 0, m_width = 0;
    QTabWidget* m_tabs = nullptr;
    QLineEdit *m_x1 = nullptr, *m_y1 = nullptr, *m_x2 = nullptr, *m_y2 = nullptr;
    QLineEdit *m_division = nullptr, *m_x = nullptr, *m_y = nullptr;
    std::array<QPushButton*, 3> m_colors {};
    QCheckBox* m_show = nullptr;
    bool m_closing = false;
};

} // namespace quelmora
