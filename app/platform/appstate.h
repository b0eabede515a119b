#pragma once

#include "core/testdata/session.h"

class QMainWindow;

namespace quelmora::platform {

// The one process session of Quelmora (zirk builds its own; each test resets this one).
Session& AppSession();

// The main window that modal dialogs disable and centre on, and that owns popups. Dialog
// helpers work without one (tests of single dialogs): then nothing is disabled. Every window
// shown without an owner of its own is owned by it on the desktop (its transient parent).
void SetMainWindow(QMainWindow* window);
QMainWindow* MainWindow();

} // namespace quelmora::platform
