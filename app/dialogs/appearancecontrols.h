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

// Makes a window the tool window of its owner, at the place and size it has, and shows it: the
// window manager keeps it above its owner (not above other programs), leaves it out of the
// taskbar and gives it no minimise or maximise button, as it goes with its owner. Every tool
// window of the program is made so by this call when it opens. A window of no owner becomes the
// main window's. With onTop false nothing is done.
void SetAlwaysOnTop(QWidget* window, bool onTop);
// Shows a tool window again on screen: one the window manager minimised with its owner would
// otherwise come back minimised (and take its owner down with it again under some managers).
void ShowToolWindow(QWidget* window);
// Keeps a window that a modal dialog opens beside itself, usable together with it (a transient of
// the dialog that holds nothing), above that dialog: a window manager that keeps a modal window
// above the rest of its group (openbox) raises the dialog over it on every click into the dialog,
// and a window opened over the dialog would be hidden whole. Call once, with `window` a child
// window of the dialog; nothing off X11.
void KeepAboveTheDialog(QWidget* window);

} // namespace quelmora
