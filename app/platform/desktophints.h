#pragma once

class QWidget;

namespace quelmora::platform {

// What a window manager is told of a window beyond what the toolkit says for it: a tool window
// stays out of the taskbar and the pager, as it goes with its owner. Called as the window is
// shown (before the window manager takes it) or while it is shown; nothing off X11.
void KeepOffTaskbar(QWidget* window);

} // namespace quelmora::platform
