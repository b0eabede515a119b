#pragma once

#include "app/dialogs/appearance.h"

class QLabel;
class QWidget;

namespace quelmora {

// A control's font and text colour as a record, and back.
FontSettings FontSettingsOf(const QWidget* control);
void ApplyFontSettings(QWidget* control, const FontSettings& font);
// A label's whole appearance as a record, and back. Fonts of the desktop carry no character
// set; the one read from a record is kept with the label and written again.
LabelSettings LabelSettingsOf(const QLabel* label);
void ApplyLabelSettings(QLabel* label, const LabelSettings& settings);

// Append a control's record to a settings text, or read one into the control.
void WriteFontSettings(const QWidget* control, std::string& out);
void ReadFontSettings(QWidget* control, text::FreeFormatReader& in);
void WriteLabelSettings(const QLabel* label, std::string& out);
void ReadLabelSettings(QLabel* label, text::FreeFormatReader& in);

// Keeps a tool window above the main window (and hidden with it when it is minimised) and
// shows it.
void SetAlwaysOnTop(QWidget* window, bool onTop);

} // namespace quelmora
