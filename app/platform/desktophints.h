#pragma once

class QWidget;

namespace quelmora::platform {

// What a window manager is told of a window beyond what the toolkit says for it: a tool window
// stays out of the taskbar and the pager, as it goes with its owner. Called as the window is
// shown (before the window manager takes it) or while it is shown; nothing off X11.
void KeepOffTaskbar(QWidget* window);

// Makes a window of the program active again that had the keys a moment ago, when the window
// manager gave them to a new window (`from`) against that window's hint: asked as a user's
// choice (some managers refuse a program that asks for itself), and only while the keyboard
// focus still lies in `from` (the user may have gone to another program meanwhile). Elsewhere
// the toolkit's activation.
void GiveBackTheKeys(QWidget* window, QWidget* from);

} // namespace quelmora::platform
