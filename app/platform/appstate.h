#pragma once

#include "core/testdata/session.h"

class QMainWindow;
class QWidget;

namespace quelmora::platform {

// The one process session of Quelmora (zirk builds its own; each test resets this one).
Session& AppSession();

// The main window that modal dialogs disable and centre on, and that owns popups. Dialog
// helpers work without one (tests of single dialogs): then nothing is disabled. Every window
// shown without an owner of its own is owned by it on the desktop (its transient parent).
void SetMainWindow(QMainWindow* window);
QMainWindow* MainWindow();

// Makes a window of the program active. A window the manager has not yet put on the screen (one
// just shown) is made active once it is there, and only if the user has clicked nowhere in the
// program meanwhile: the toolkit would otherwise send the request as the window appears, in the
// user's name and dated after that click, and take back the window the user chose.
void ActivateWindow(QWidget* window);

// The window a restore of the main window is giving the keys back to (the one the user worked in
// as the main window went), for as long as it does; null otherwise. A held window the manager
// activates on the restore's way hands the keys to that window, not to its holder.
QWidget* WindowARestoreGivesTheKeysTo();

// A window already shown that the user's command brings forward again (a help window given another
// topic) gives the keys back, as it closes, to the window that command came from, not to the one
// that opened it first.
void KeysGoBackAnewFrom(QWidget* window);

// A window opened from a window that hides itself while it is open and shows again as it closes
// (the areal model's result plot under its profile) gives the keys back there as it closes, to
// `control`, the one that opened it, not to the window active as it opened.
void KeysGoBackTo(QWidget* window, QWidget* control);

// The window a closing window has just given the keys back to (the one it was opened from), for a
// moment while the user does nothing and while no modal window holds it; null otherwise. A held
// window the manager activates meanwhile hands the keys to that window, not to its holder.
QWidget* WindowTheKeysGoBackTo();

// Hands the keys back to `window` from the tool window `from` the user has just made a choice in
// (a well picked in its list). Where the choice was made by a click, also whenever the window
// manager makes the tool window active a moment later, as a busy one does that focuses a clicked
// window only after the program has handled the click: for a while, as long as the user neither
// types nor clicks again and the program asks for no other window.
void GiveBackTheKeysAfterAChoice(QWidget* window, QWidget* from);

} // namespace quelmora::platform
