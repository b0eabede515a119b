#pragma once

// A window's default and cancel buttons, for a dialog and a plain window alike (a push button's
// own default flag acts only inside a QDialog).

class QAbstractButton;
class QWidget;

namespace quelmora {

// From every control of `window` that leaves Enter to its window, Enter presses the default
// button and Escape the cancel button. Before the default button's command, the box with the
// focus is committed (CommitFocusedBox), so the command takes what the box shows. A control that
// gives Enter or Escape a meaning of its own keeps it: it takes the key before the window sees it
// (so does a push button with the focus inside a QDialog). A button that is
// hidden or disabled is not pressed, and the key goes on to the window's own handling (Escape
// stops a run while the cancel button is hidden). Either button may be null: that key is left to
// the window. Calling it again replaces the buttons.
void SetDefaultButtons(
    QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

// Runs the leave-the-box rule of the control with the focus in `window` (what it does when it
// loses the focus), while the focus stays where it is.
void CommitFocusedBox(QWidget* window);

// A box that gives Enter a meaning of its own: Enter in it runs its leave-the-box rule and goes
// no further, so the window's default button is not pressed.
void EnterLeavesTheBox(QWidget* box);

} // namespace quelmora
