#pragma once

namespace quelmora::platform {

// Whether F4, the key with which a user asks the window manager to close the active window
// (with Alt), is held down on the keyboard at this moment, as the X server knows it. The manager
// takes that key for itself and sends the window only a close request: one that comes while F4
// is held came from the key, not from a close box, a taskbar or another program. False off X11.
bool CloseKeyHeld();

} // namespace quelmora::platform
