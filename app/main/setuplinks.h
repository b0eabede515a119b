#pragma once

// What the test set-up dialogs are given by the main window that opens them: they never look
// up the main window's controls by name. Any link may be empty; the dialog then does without.

#include <QPointer>

#include <functional>
#include <string>

class QLabel;

namespace quelmora {

class F_plot;

struct SetupLinks
{
    // The hidden label "L_memory": "Editor" while the data editor is open, "Schema" while the
    // scheme dialog is open from the main window, empty otherwise.
    QPointer<QLabel> Memory;
    // The menu and toolbar states of the scheme, conditions and plot kind.
    std::function<void()> EnableRunMenus;
    // The scheme text of status panel 6, from the session's scheme.
    std::function<void()> NameSchemaStatusBar;
    // The plot window of the open test; null while none is shown.
    std::function<F_plot*()> PlotWindow;
    // The data editor's side of the scheme dialog: the chosen key goes to the editor, and the
    // editor window takes the focus. Filled by the data editor.
    std::function<void(const std::string& schemeKey)> SchemEditor;
    std::function<void()> FocusEditor;
};

} // namespace quelmora
