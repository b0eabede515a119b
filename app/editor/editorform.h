#pragma once

// Helpers that the data editor form's files (f_editor.cpp, f_editorgrid.cpp, f_editorwells.cpp)
// share; private to app/editor.

#include "app/platform/keycodes.h"

#include <QApplication>
#include <QString>

#include <string>

namespace quelmora::editorform {

// The hourglass pointer while a command reads or writes the tables.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline QString Indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

} // namespace quelmora::editorform
