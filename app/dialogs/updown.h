#pragma once

// The up-down of the program: two arrows beside a text box (its buddy) that step the number the
// box shows. The box is the control the user works in: the up-down is no stop of the Tab chain
// and takes no key (Up and Down in the box step it), and a click on an arrow leaves the keys
// where they were. Each step starts from the box's text as it is at that moment, a number typed a
// moment before included, so the up-down keeps no count of its own that could fall behind.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace quelmora {

class UpDown final : public QWidget
{
    Q_OBJECT

public:
    // An up-down named `name` stepping `buddy` by `step` within minimum..maximum; it is a child
    // of `parent` (the box's parent where null) and its caller places it beside the box.
    UpDown(QLineEdit* buddy, const QString& name, int minimum, int maximum, int step = 1,
        QWidget* parent = nullptr);

    QLineEdit* Buddy() const { return m_buddy; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Step() const { return m_step; }
    // A range whose maximum lies below its minimum is taken as minimum..minimum.
    void SetRange(int minimum, int maximum);
    void SetMaximum(int maximum) { SetRange(m_minimum, maximum); }
    void SetStep(int step);

    // Steps from the number the box shows (0 for a text that is no number; a fraction is kept)
    // by `steps` steps, within the range (from a number outside it, to the end it is stepped
    // towards; a step away from the range leaves the number), and
    // writes the result into the box; Stepped follows when the box's text changed.
    void StepBy(int steps);
    // The arrows, for the window that disables or shows them with the box.
    QToolButton* UpArrow() const { return m_up; }
    QToolButton* DownArrow() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // A step is about to read the box and the range: a window whose range follows other
    // controls sets it here.
    void AboutToStep();
    // The box shows a new value by a step: the window runs what a change of its box runs.
    void Stepped();
    // The mouse let go of an arrow, after the step that click made: the box shows the value the
    // user sees (the toolkit tells a button's release before its click).
    void Released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_buddy;
    // The box as the object its events come from.
    const QObject* m_buddyObject;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_step;
};

} // namespace quelmora
