#pragma once

// Helpers that the main window's start-up and menus (mf.cpp) and its wiring of each area's
// windows (mfwindows.cpp) share; private to app/main.

#include "app/platform/appstate.h"

#include <QString>

#include <string_view>

namespace quelmora {

class MF;

namespace mfshared {

inline QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

inline Session& S() { return platform::AppSession(); }

// Opens the bisecting-line dialog with its links to the main window's commands.
void ShowBisectDialog(MF& mf);

} // namespace mfshared

} // namespace quelmora
