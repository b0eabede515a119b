/*
 * Checks how Qt's keys, modifier flags and mouse buttons turn into the plain integers the
 * program's handlers compare. Each test walks a table of inputs and expected numbers and reports
 * the failing row by its name or by its raw flag value. The conversions are called directly with
 * values or with a key event built on the spot, so no window, focus or event loop is involved and
 * the rows do not depend on one another.
 */
#include "app/platform/keycodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace quelmora::platform;

TEST(KeyCodes, QtKeysBecomeTheHandlersCodes)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Qt::KeyboardModifiers none, pad(Qt::KeypadModifier);
    // A code of 0 means the key has none. The keypad flag decides between two codes for a digit: 9
    // is 57 on the main keyboard and 105 on the keypad. Plus and minus have a code on the keypad
    // alone, while an arrow keeps its code with the flag or without it.
    const Case cases[] = {
        { "Return", Qt::Key_Return, none, 13 },
        { "keypad Enter", Qt::Key_Enter, pad, 13 },
        { "Esc", Qt::Key_Escape, none, 27 },
        { "Page Up", Qt::Key_PageUp, none, 33 },
        { "Page Down", Qt::Key_PageDown, none, 34 },
        { "End", Qt::Key_End, none, 35 },
        { "Home", Qt::Key_Home, none, 36 },
        { "Left", Qt::Key_Left, none, 37 },
        { "Up", Qt::Key_Up, none, 38 },
        { "Right", Qt::Key_Right, none, 39 },
        { "Down", Qt::Key_Down, none, 40 },
        { "keypad Left (no Num Lock)", Qt::Key_Left, pad, 37 },
        { "Insert", Qt::Key_Insert, none, 45 },
        { "Delete", Qt::Key_Delete, none, 46 },
        { "0", Qt::Key_0, none, 48 },
        { "9", Qt::Key_9, none, 57 },
        { "keypad 0", Qt::Key_0, pad, 96 },
        { "keypad 3", Qt::Key_3, pad, 99 },
        { "keypad 9", Qt::Key_9, pad, 105 },
        { "keypad plus", Qt::Key_Plus, pad, 107 },
        { "keypad minus", Qt::Key_Minus, pad, 109 },
        { "plus of the main keyboard", Qt::Key_Plus, none, 0 },
        { "minus of the main keyboard", Qt::Key_Minus, none, 0 },
        { "A", Qt::Key_A, none, 65 },
        { "Ctrl+C", Qt::Key_C, Qt::ControlModifier, 67 },
        { "Z", Qt::Key_Z, Qt::ShiftModifier, 90 },
        { "F1", Qt::Key_F1, none, 112 },
        { "F8", Qt::Key_F8, none, 119 },
        { "F12", Qt::Key_F12, none, 123 },
        { "Backspace", Qt::Key_Backspace, none, 0 },
        { "Tab", Qt::Key_Tab, none, 0 },
        { "Shift alone", Qt::Key_Shift, Qt::ShiftModifier, 0 },
        { "F13", Qt::Key_F13, none, 0 },
        { "accented letter", Qt::Key_Agrave, none, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCode(c.key, c.modifiers), c.code) << c.name;
        // The overload that takes an event must agree with the one that takes key and modifiers.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyCode(event), c.code) << c.name << " (event)";
    }
}

TEST(KeyCodes, ShiftStateSumsShiftCtrlAndAlt)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        int shift;
    };
    // The sum works as a bit mask: 1 + 2 + 4 = 7 for the three together. Meta and the keypad flag
    // add nothing, so Ctrl with a keypad key stays 2.
    const Case cases[] = {
        { {}, 0 },
        { Qt::ShiftModifier, 1 },
        { Qt::ControlModifier, 2 },
        { Qt::AltModifier, 4 },
        { Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7 },
        { Qt::MetaModifier | Qt::KeypadModifier, 0 },
        { Qt::ControlModifier | Qt::KeypadModifier, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftState(c.modifiers), c.shift) << c.modifiers.toInt();
}

TEST(KeyCodes, MouseButtons)
{
    struct Case
    {
        Qt::MouseButtons held;
        int state;
    };
    // Held buttons add up like the modifiers, and a button without a bit of its own leaves the
    // state at 0, unlike in PressedButton below.
    const Case held[] = {
        { Qt::NoButton, 0 },
        { Qt::LeftButton, 1 },
        { Qt::RightButton, 2 },
        { Qt::MiddleButton, 4 },
        { Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, 7 },
        { Qt::BackButton, 0 },
    };
    for (const Case& c : held)
        EXPECT_EQ(ButtonState(c.held), c.state) << c.held.toInt();

    // A press names one button; one without a code of its own counts as the middle one.
    EXPECT_EQ(PressedButton(Qt::LeftButton), 1);
    EXPECT_EQ(PressedButton(Qt::RightButton), 2);
    EXPECT_EQ(PressedButton(Qt::MiddleButton), 4);
    EXPECT_EQ(PressedButton(Qt::BackButton), 4);
}
