#pragma once

// "Animation": the small tool window above the model window that steps the map's grid results
// through the time layers by a slider, a step box or a run over the remaining layers. Each step
// of a run is one tick of a zero-interval timer, so the steps follow as fast as the map
// repaints and every window stays usable in between; Esc stops at the current step, Close stops,
// selects that step and closes. The time list, the time unit and the section block live in the
// grid-run window.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace quelmora {

class F_amodel;
class F_Amgrid;
class UpDown;

class F_Aanimat final : public QWidget
{
    Q_OBJECT

public:
    // The window of the map, opened once (a second call shows the open one).
    static F_Aanimat* Show(F_amodel* map);

    // 0 while a run goes on, 1 after Esc, 2 after Close.
    uint8_t StopRequest = 0;
    bool Running() const { return m_tick.isActive(); }

    void C_run_Click();
    void C_step_Click();
    void C_close_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Slider_Scroll(int value);
    void T_nt_LostFocus();
    void Cmb_timedim_Click(int index);
    void T_cross_LostFocus();

private:
    explicit F_Aanimat(F_amodel* map);
    void Form_Load();
    // The title, captions and unit names in the interface language.
    void SetTexts();
    void Form_Activate();
    void ShowAnimationStep();
    void RunTick();
    void EndRun();
    int LargestStep() const;
    F_Amgrid* Grid() const;
    bool SectionAlongY() const;

    QPointer<F_amodel> m_map;
    QTimer m_tick;
    int m_step = 0; // the step the running animation shows next

    QSlider* m_slider = nullptr;
    QLineEdit* m_time = nullptr;
    QComboBox* m_timeDim = nullptr;
    QLineEdit* m_nt = nullptr;
    UpDown* m_upNt = nullptr;
    QLineEdit* m_cross = nullptr;
    UpDown* m_upCross = nullptr;
    QPushButton *m_run = nullptr, *m_stepButton = nullptr, *m_close = nullptr, *m_help = nullptr;
};

} // namespace quelmora
