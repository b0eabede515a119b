/*
 * Translates Qt's modifiers, mouse buttons and keys into the program's own integer codes. The
 * functions keep no state. The event form of KeyCode hands its key and modifiers to the other
 * form, which tries single keys first, then the runs of digits, letters and function keys.
 */
#include "keycodes.h"

#include <QKeyEvent>

namespace quelmora::platform {

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    // Each held modifier sets its own bit: Shift with Alt gives 1 | 4 = 5.
    return (modifiers & Qt::ShiftModifier ? keycode::ShiftKey : 0)
        | (modifiers & Qt::ControlModifier ? keycode::CtrlKey : 0)
        | (modifiers & Qt::AltModifier ? keycode::AltKey : 0);
}

int ButtonState(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? keycode::LeftButton : 0)
        | (buttons & Qt::RightButton ? keycode::RightButton : 0)
        | (buttons & Qt::MiddleButton ? keycode::MiddleButton : 0);
}

int PressedButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return keycode::LeftButton;
    // An extra side button counts as the middle one here, while ButtonState leaves it out.
    return button == Qt::RightButton ? keycode::RightButton : keycode::MiddleButton;
}

int KeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Only plus, minus and the digits depend on this; Home has one code wherever it is typed.
    const bool pad = modifiers.testFlag(Qt::KeypadModifier);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return keycode::Enter;
    case Qt::Key_Escape:
        return keycode::Esc;
    case Qt::Key_PageUp:
        return keycode::PageUp;
    case Qt::Key_PageDown:
        return keycode::PageDown;
    case Qt::Key_End:
        return keycode::End;
    case Qt::Key_Home:
        return keycode::Home;
    case Qt::Key_Left:
        return keycode::Left;
    case Qt::Key_Up:
        return keycode::Up;
    case Qt::Key_Right:
        return keycode::Right;
    case Qt::Key_Down:
        return keycode::Down;
    case Qt::Key_Insert:
        return keycode::Insert;
    case Qt::Key_Delete:
        return keycode::Delete;
    case Qt::Key_Plus:
        return pad ? keycode::PadPlus : keycode::None;
    case Qt::Key_Minus:
        return pad ? keycode::PadMinus : keycode::None;
    default:
        break;
    }
    // Relies on both code runs being consecutive: Key_7 lies 7 above Key_0, so it gives Pad0 + 7
    // or Digit0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (pad ? keycode::Pad0 : keycode::Digit0) + (qtKey - Qt::Key_0);
    // Qt's letter keys are the upper-case letters, as the codes are.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return keycode::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return keycode::F1 + (qtKey - Qt::Key_F1);
    return keycode::None;
}

int KeyCode(const QKeyEvent& event) { return KeyCode(event.key(), event.modifiers()); }

} // namespace quelmora::platform
