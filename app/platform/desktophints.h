#pragma once

#include <Qt>

class QWidget;

namespace quelmora::platform {

// What a window manager is told of a window beyond what the toolkit says for it: a tool window
// stays out of the taskbar and the pager, as it goes with its owner, for as long as it shows
// (asked again whenever the manager drops those states, and never flagged as demanding
// attention). Called as the window is shown (before the window manager takes it) or while it is
// shown; nothing off X11.
void KeepOffTaskbar(QWidget* window);

// Marks a window that has no taskbar button of its own although it is no tool window (a small
// dialog that goes with the window it was opened from); set before it is first shown. The Show
// filter of SetMainWindow keeps every tool window and every window marked so off the taskbar,
// at every showing.
void MarkOffTaskbar(QWidget* window);
// Whether a window stays off the taskbar: a tool window, or one marked so.
bool StaysOffTaskbar(const QWidget* window);

// The border a window's design gives it, as its window flags say it: a fixed frame the user
// cannot resize (Qt::MSWindowsFixedSizeDialogHint, or a least size that is its largest), and the
// title-bar buttons the flags name (the toolkit adds the usual ones of the window's kind where
// the window names none; a window with CustomizeWindowHint has only those it names, so one
// without a close button has no control box).
struct WindowBorder
{
    bool Fixed = false;
    bool Minimise = false;
    bool Maximise = false;
    bool CloseBox = false;
    bool Menu = false;
};
WindowBorder BorderOf(const QWidget* window);

// Tells the window manager the border of a window of the program (the functions and buttons of
// _MOTIF_WM_HINTS, and a fixed window's size as both its least and its largest in
// WM_NORMAL_HINTS), for as long as it shows: the toolkit always offers a resize, and writes no
// buttons at all for a window without a close box, which managers then draw with every button.
// Called as the window is shown; a borderless window is left as the toolkit describes it.
// Nothing off X11.
void StateTheBorder(QWidget* window);

// Makes a window of the program active again that had the keys a moment ago, when the window
// manager gave them to a new window (`from`) against that window's hint, and only while the
// keyboard focus still lies in `from` or the manager still names `from` active (the user may
// have gone to another program meanwhile), never to a minimised window. While the focus lies in
// `from` the program moves it itself (a request to the manager would also restore a window the
// user is minimising); else it asks as a user's choice (some managers refuse a program that asks
// for itself). Elsewhere the toolkit's activation.
void GiveBackTheKeys(QWidget* window, QWidget* from);

// Makes a window of the program active as a user's choice (some managers refuse a program that
// asks for itself). Elsewhere the toolkit's activation.
void ActivateAsTheUsersChoice(QWidget* window);

// Gives the keys back to a window of the program that the window manager did not give them to
// (a restore that activated another window of the program, an activation refused): the window is
// raised and the program moves the keyboard focus into it itself, only while the focus lies in a
// window of the program (the user has not gone to another program), and never while that window
// or `owner` is minimised on the screen (no request that could restore a window the user is
// minimising). Elsewhere the toolkit's activation.
void AskForTheKeysAgain(QWidget* window, const QWidget* owner);

// Asks the window manager to stack a window just below another one (as a user's choice); some
// managers keep a window they have just mapped above whatever the program raises. Nothing off
// X11.
void StackBelow(QWidget* lower, QWidget* upper);

// Whether the screen shows `upper` above `lower` (the X server's order of the windows on it, their
// frames where the manager gives them one). True off X11, where the program does not look.
bool StandsAbove(const QWidget* upper, const QWidget* lower);

// While a window of the program is modal, a window it blocks that the window manager gives the
// keyboard focus to (a click on it, a restore that maps it again) hands the keys on to the modal
// window as a user's choice: the toolkit asks for that itself, which some managers refuse from a
// program, and the keys would stay in a window that takes no input. Installed once; nothing off
// X11.
void KeysGoToTheModalWindow();
// Whether a window of this type is one a user works in and a window manager focuses (a window, a
// dialog, a tool window), not a menu, a popup or a tool tip, which place themselves.
bool IsUsersWindowType(Qt::WindowType type);

// Waits for the X server to answer a request, by when it has sent every event of what other
// programs asked of it before (a window manager's focus and the click it passes on). Nothing off
// X11.
void SyncWithServer();

// Whether the window manager has put a window of the program on the screen (the X server maps
// it); true off X11.
bool MappedOnTheScreen(const QWidget* window);
// Whether the window manager shows a window of the program in its normal state (ICCCM's WM_STATE);
// false off X11.
bool OnTheScreenForTheManager(const QWidget* window);
// Whether the window manager has finished withdrawing a window the program hid: no WM_STATE left
// and the window back at the root. A window mapped again before that may never come back on the
// screen. True off X11.
bool LetGoByTheManager(const QWidget* window);
// Whether the X server's keyboard focus lies in a window of the program (a manager gave it the
// keys as it mapped it, before the toolkit has heard); false off X11.
bool HasTheKeyboardFocus(const QWidget* window);
// Whether a window of another program has the keys: the window manager names it active and the
// X server's keyboard focus lies in it. False off X11.
bool AnotherProgramHasTheKeys();
// Notes that the program asked for a window of its own to be made active through the toolkit,
// whose request goes to the window manager as the program's own requests do.
void NoteActivationAsked(const QWidget* window);
// Whether the program asked the window manager, less than `ms` ago, to make a window other than
// this one active (a request that may still be on its way); false off X11.
bool AskedForAnotherWindowWithin(const QWidget* window, int ms);

} // namespace quelmora::platform
