#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QTableView;

namespace quelmora {

// The forms place their controls at fixed positions made for another font; texts in the desktop's
// font (and Russian captions) may not fit them. FitToTexts lets every control of a form that
// places its controls itself grow to its text: a label, button, check box, option button, frame
// title, drop-down list or list to its widest text, a number box to the longest number text
// ("-1.234568E-28") and, where the user types into it and it is held to a length, to as many
// digits as that length. A control that grows pushes the controls right of it in its row along, a
// frame that grows pushes those right of and below it, a tab control grows to show all its tabs, a
// table's columns to their titles and cells (WidenColumnsToTexts), and the form grows to hold
// them all; a control that leaves its frame makes the frame grow. Order,
// grouping and captions stay; nothing shrinks. A form laid out by a layout is left to it, but grows
// to what its layout needs. A window that would then reach beyond the screen's free area (a window
// of the main window's document area: beyond that area) is moved back inside, and made smaller
// where it is larger.
void FitToTexts(QWidget* form);

// Holds a text box, or a drop-down list typed into, as wide as the widest of the texts it can be
// given beyond those FitToTexts knows of (the ends of a range its rule keeps it to, which its
// list of items need not reach): its least width now, kept by FitToTexts in the font it is shown
// in. A list is held as wide as the widest of the items it can be filled with, not only those it
// holds when its window opens.
void FitBoxToTexts(QWidget* box, const QStringList& texts);

// Widens each shown column of a table to its title and to the texts of its cells, so that none
// is elided or wrapped; no column is made narrower. For tables filled after their window opened.
void WidenColumnsToTexts(QTableView* table);

// Widens a window of its own to show its whole title in its title bar: the window manager's,
// which may centre the title between a window menu and minimise, maximise and close buttons
// whatever the window asks for. For a window placed by its width, before it is placed.
void FitToTitle(QWidget* window);

// Runs FitToTexts on every window (and window of a document area) as it is shown, once the
// captions of its language are set. Installed once by the main window for the whole program.
void FitEveryWindowOnShow();

// While one lives on this thread, the fitting that the showing of `window` asks for waits until
// it ends. A window that shows itself before it fills its controls may show a message box while it
// fills them, and the box's own event loop would otherwise fit the window to texts not yet there.
class FitOnceFilled
{
public:
    explicit FitOnceFilled(QWidget* window);
    ~FitOnceFilled();
    FitOnceFilled(const FitOnceFilled&) = delete;
    FitOnceFilled& operator=(const FitOnceFilled&) = delete;

private:
    friend class FitOnShow;
    FitOnceFilled* m_outer;
    QPointer<QWidget> m_window;
    bool m_waiting = false;
};

} // namespace quelmora
