#pragma once

// Helpers that the radial grid window's files (f_grid.cpp, f_griddraw.cpp, f_gridedit.cpp)
// share; private to app/radialgrid.

#include "app/platform/appstate.h"
#include "core/text/numbertext.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>

namespace quelmora::gridform {

// Places are given in twips, fifteen to a pixel.
constexpr int Tw(int twips) { return twips / 15; }

inline bool English() { return platform::AppSession().IsEnglish; }

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

inline QString Tr(const char* english, const char* russian)
{
    return English() ? QString::fromUtf8(english) : QString::fromUtf8(russian);
}

inline QColor Rgb(uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

inline uint32_t ValueOf(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) + 256u * static_cast<uint32_t>(c.green())
        + 65536u * static_cast<uint32_t>(c.blue());
}

inline QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

inline QString Shown(float value) { return Q(text::GeneralNumberText(value)); }

} // namespace quelmora::gridform
