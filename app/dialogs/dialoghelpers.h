#pragma once

#include "app/dialogs/placing.h"
#include "core/testdata/vbarray.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QMdiArea;
class QLineEdit;
class QCheckBox;
class QTableView;

namespace quelmora {

// Modal showing. A dialog is shown without blocking while the main window's menus, tool bars,
// table panel and MDI area are disabled, so the code that opened it goes on at once and the
// dialog does its work in its own handlers. OpenModalForm makes the form hold the main window
// (HoldMainWindow), places the form (CenterOnScreen) and shows it; CloseModalForm lets go of the
// main window, gives it the focus and closes the form as CloseWindow does.
void OpenModalForm(QWidget* form);
void CloseModalForm(QWidget* form);
// The one way a window's own code closes it: the window's close steps run (its close event), and
// whatever they do with that event, a guard against closing twice or a reject() that closes
// again, the window is then hidden and deleted. It is hidden before its deletion, so nothing it
// shows is asked for its contents while its members are being destroyed.
void CloseWindow(QWidget* form);
// A window that holds the main window keeps it disabled until the window goes by any path:
// Escape, the close box, a button that closes or rejects it, its deletion (also when a failure
// unloads it), or a holder that never got shown because its opening failed. The main window
// comes back then, unless another holding window is still shown (a dialog opened from a
// dialog). A holder that merely hides itself for a while keeps holding.
void HoldMainWindow(QWidget* holder);
void ReleaseMainWindow(QWidget* holder);
// The window that holds the main window now (the last one shown); null when none does.
QWidget* ShownHolder();
// While a window holds the main window, a main window made active (clicked, restored) gives
// the keys back to it (or to the window on top of it that holds it in turn); whether one held
// it.
bool GiveKeysToHolder();
// Disables or enables what modal showing disables: every part of the main window that is not
// itself a window. Parts disabled by their own code before stay disabled. Enabling it this way
// also ends every hold, another window's too: a window that goes gives back only its own hold,
// through ReleaseMainWindow (or CloseModalForm).
void SetMainWindowEnabled(bool enabled);
bool MainWindowEnabled();

// A large window of its own that works for another one (the main window it holds, or the window
// that opened it): a dialog, which a window manager keeps above its owner, with the maximise and
// close buttons of a plain window. A plain window is not told its owner on X11 and sinks behind
// it when the owner is clicked, while the owner stays disabled and the program looks frozen. No
// minimise button: a window that goes with its owner is minimised with it (some managers minimise
// the owner and all it owns when one of them is, leaving no window to bring them back by).
constexpr Qt::WindowFlags OwnedWindowFlags
    = Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
// Makes the window of `owner` the owner of `window` on the desktop, for a window that disables
// the one it opened from and so cannot be its child (a child is disabled with its parent): a
// window manager keeps it above that window. Before `window` is first shown: it becomes modal
// for that window (also in the window manager's eyes), and while it shows, that window made
// active (clicked, restored) gives it the keys.
void SetWindowOwner(QWidget* window, QWidget* owner);

// CenterOnScreen (placing.h) places a window of its own on the screen.
// A child window of the main window, placed in its free area right of the table panel
// "P_window" (when visible): left = (main width - panel width - form width) / 2, top = (main
// height - form height) / 4. A form held in an MDI sub-window places its sub-window; a child
// window never goes above or left of the document area.
void CenterInMainWindow(QWidget* form);

// Entering a text box other than by a click into it selects its whole text: from the keyboard
// (Tab, Backtab, a shortcut, a tab switched by Ctrl+Tab or Ctrl+PgDn), the focus a window opens
// with, a tab chosen with the mouse that hands the keys into the box, its window made active
// again (a window above it closed, a restore). A click into it leaves no selection and the caret
// where the click put it; a closing popup or menu leaves the selection as it was.
void SelectTextOnFocus(QWidget* box);
// The same for every text box of a form.
void SelectTextOnFocusAll(QWidget* form);
// Whether the box selects its text on focus (SelectTextOnFocus).
bool SelectsTextOnFocus(const QWidget* box);
// Installed once by the main window: every window the program opens starts with the focus where
// its own code put it, else in its first control that Tab reaches, a tab strip passed over (the
// first box of the tab shown), so that what the user types at once goes into that box.
void GiveEveryWindowItsOpeningFocus();
// Installed once by the main window, for every window: an open drop-down list owns Escape (the
// key closes the list alone; the window's cancel comes with the next Escape), and Tab or Shift+Tab
// into a group of option buttons lands on its chosen option (the arrows move within the group,
// the next Tab leaves it).
void KeepTheKeysOfListsAndOptionGroups();
// Installed once by the main window: Ctrl+Tab and Ctrl+PgDn show the next tab of a tab control
// wherever in its pages the keys are (Ctrl+Shift+Tab and Ctrl+PgUp the one before).
void SwitchEveryTabControlFromItsPages();
// Installed once by the main window on its document area: a window of the area that closes while
// the user works in it gives the keys back to the control that had them before it took them (a
// control of the main window beside the area, such as the data table, or one in another window
// of the area), not to whichever window the area activates next.
void GiveTheKeysBackInTheArea(QMdiArea* area);
// Installed once by the main window on its document area: a window of the area without a maximise
// button, or of a fixed size, is never shown maximised (one opened while another is maximised
// opens framed at its own size), and a title-bar button takes the first click also where the
// window came up under a pointer that has not moved since.
void KeepTheAreaTitleBarsTrue(QMdiArea* area);
// The control a window or document-area form opens with where its own code chooses none: the
// first control of its shown tab that the user works in (never the tab strip, a frame that only
// scrolls or a text that is only read); null when it has none.
QWidget* OpeningControl(QWidget* form);
// A window kept hidden between openings, before it is shown again: the control it was left on
// (the button that closed it, a list or a box of a tab) is forgotten, so that it opens in the
// first box of the tab shown, as a window opened anew does.
void ForgetTheControlLeftOn(QWidget* window);

// Enables or disables a button that steps through a row (the previous or the next picture). One
// that reaches its end while it has the keys keeps them, drawn disabled, and its presses do
// nothing: a disabled button hands the keys on, and the next Space would press whatever came next
// (the window's OK). It is disabled in full once the keys go elsewhere, or enabled again.
void SetStepButtonEnabled(QAbstractButton* button, bool enabled);

// One property on a whole collection of widgets or menu actions, in order.
template <typename Range> void SetEnabledAll(bool value, const Range& members)
{
    for (auto* m : members)
        m->setEnabled(value);
}
template <typename Range> void SetVisibleAll(bool value, const Range& members)
{
    for (auto* m : members)
        m->setVisible(value);
}
template <typename Range> void SetCheckedAll(bool value, const Range& members)
{
    for (auto* m : members)
        m->setChecked(value);
}
// Locked text boxes are read-only.
void SetLockedAll(bool value, const QList<QWidget*>& members);

// Index of the first checked member of an option group (numbered from 0); the result keeps its
// value when none is checked.
void GetOptionIndex(int16_t& result, const QList<QAbstractButton*>& options);

// The "Select all", "Deselect all", "Invert" popup of a multi-select list, or of a list of check
// boxes, whose ticks it changes. The current item is kept.
void ListSelectPopup(QListWidget* list);

// Colour dialog started from the control's back colour; the choice becomes its back colour.
// Cancelling keeps the colour.
void ChooseColor(QWidget* control);

// Opens the help book chosen by the main window's caption at a topic.
void ShowHelpTopic(QWidget* form, int32_t topic);

// Fills a list with the shown wells (shownNames(i) == names(i)) in well order; each item's
// data (Qt::UserRole) holds its well number.
void FillCurveList(QListWidget* list, const Array1D<std::string>& names,
    const Array1D<std::string>& shownNames, int count);

// Per-well values of a style dialog's curve list "Lst_curve": applied to every selected item,
// or to the current one when none is selected. ChooseCurveColor and ApplyCurveStyle map an
// item to its well through its item data; the others use list position + 1.
void ChooseCurveColor(QWidget* dialog, QWidget* swatch, Array1D<int32_t>& colors);
void ChooseCurveColorByIndex(QWidget* dialog, QWidget* swatch, Array1D<int32_t>& colors);
// A check box stores 0 or 1; a text box its whole number (shown again, at least 1).
void ApplyCurveStyle(QWidget* dialog, QWidget* control, Array1D<uint8_t>& values);
void ApplyCurveWidth(QWidget* dialog, QLineEdit* box, Array1D<float>& values);
void ApplyListValue(QLineEdit* box, QListWidget* list, Array1D<float>& values);
void ApplyListFlag(QCheckBox* box, QListWidget* list, Array1D<uint8_t>& values);
void ApplyListColor(QWidget* control, QListWidget* list, Array1D<int32_t>& colors);
void RandomListColors(QListWidget* list, Array1D<int32_t>& colors);

// Appends every font family of the desktop (read once per run) to a combo box. Every font list
// of the program is this one, so a position names the same font in each.
void FillFontList(QComboBox* combo);
const QStringList& ScreenFontFamilies();
std::vector<std::string> ScreenFontNames();

// Scale of a screen pixel: 0.5 at 96 dots per inch.
float PixelScale();

// Centres the cells of row 0 (horizontally, at the top).
void CenterGridHeader(QTableView* grid);

// The caption of a control by its kind: a frame's title, a label's or a button's text. Other
// controls, and a missing one, are left alone.
void SetControlCaption(QWidget* control, const QString& text);
// A control's caption in both interface languages, the control named by its object name.
struct NamedCaption
{
    const char* Name;
    const char* English;
    const char* Russian;
};
// Sets each named control's caption (as SetControlCaption) in the language chosen.
void SetNamedCaptions(QWidget* form, std::span<const NamedCaption> captions, bool english);

} // namespace quelmora
