#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace quelmora::platform {

// Colours of files and settings are 32-bit values: red + 256 * green + 65536 * blue; a
// negative value 0x80000000 + index names one of the desktop's system colours (index 5 window
// background, 8 window text, 15 button face, 18 button text ...), taken from the palette.
QColor ColorFromValue(int32_t value);
int32_t ValueOfColor(const QColor& color);

// A control's back colour (the background it fills) and fore colour (its text).
void SetBackColor(QWidget* control, const QColor& color);
QColor BackColor(const QWidget* control);
void SetForeColor(QWidget* control, const QColor& color);
QColor ForeColor(const QWidget* control);

} // namespace quelmora::platform
