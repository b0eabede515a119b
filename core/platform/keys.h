#pragma once

namespace quelmora::platform::keycode {

// The classic desktop key codes the windows' key handlers compare. Without Qt, so the windows'
// rules compare them too; app/platform/keycodes.h turns Qt's key events into them.
inline constexpr int None = 0; // a key without a code
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48; // the digits of the main keyboard, 48 to 57
inline constexpr int LetterA = 65; // the letters, 65 to 90, whatever the case typed
inline constexpr int LetterZ = 90;
inline constexpr int Pad0 = 96; // the digits of the keypad, 96 to 105
inline constexpr int PadPlus = 107;
inline constexpr int PadMinus = 109;
inline constexpr int F1 = 112; // F1 to F12 are 112 to 123

// The shift state is the sum of these; the mouse buttons held likewise.
inline constexpr int ShiftKey = 1;
inline constexpr int CtrlKey = 2;
inline constexpr int AltKey = 4;
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

} // namespace quelmora::platform::keycode
