#pragma once

#include "core/platform/keys.h"

#include <Qt>

class QKeyEvent;

namespace quelmora::platform {

// The windows' key and mouse handlers take the classic key codes (core/platform/keys.h) and
// shift states of the desktop: this is the one place that turns Qt's events into them.

// The shift state: the sum of 1 (Shift), 2 (Ctrl) and 4 (Alt); other modifiers do not count.
int ShiftState(Qt::KeyboardModifiers modifiers);

// The buttons held: the sum of 1 (left), 2 (right) and 4 (middle); other buttons do not count.
int ButtonState(Qt::MouseButtons buttons);

// The button of a press or a click: 1 left, 2 right, 4 any other.
int PressedButton(Qt::MouseButton button);

// The key code of a Qt key: Enter for both Return and the keypad's Enter; a digit, plus or minus
// typed on the keypad (Qt::KeypadModifier) gets the keypad's code. keycode::None for a key
// without a code (plus and minus of the main keyboard among them). Each window still picks the
// codes it handles.
int KeyCode(int qtKey, Qt::KeyboardModifiers modifiers = {});
int KeyCode(const QKeyEvent& event);

} // namespace quelmora::platform
