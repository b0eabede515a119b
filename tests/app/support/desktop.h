#pragma once

// What the real-desktop tests ask of the X server and its window manager, and how they act there
// as a user does: keys and clicks go through the X server's test extension, so they reach the
// window that has the X focus, as typed keys do; the title bar's buttons and a taskbar's button are
// the requests a window manager takes from them. Only for programs started by ondesktop.sh.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quelmora::testing::desktop {

// The window manager as it names itself on the screen; empty when none runs.
QString WindowManagerName();

// Lets events flow until `done` holds, at most `ms` milliseconds; whether it held. The ceiling
// is generous: a loaded machine may take seconds where an idle one takes milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 20000);
// Lets events flow for `ms` milliseconds, for what must not happen.
void Pause(int ms);
// Waits until `done` holds, at most `ms` milliseconds, without letting the program's events flow:
// what the X server and the manager do meanwhile the program hears only afterwards. Whether it
// held.
bool WaitBeforeTheProgramHears(const std::function<bool()>& done, int ms = 10000);
// Lets events flow until the window manager has handled every request the program sent so far
// and what followed from them: it is asked to change a state of the shown main window and back,
// and answers in turn, three times (once for what was sent before, once for what the program sent
// while the first answer was awaited, and once for what the program did at once in answer to
// what the manager did last, an activation it heard of with the second answer); whether it
// answered within `ms` milliseconds each time. What must not happen has had its chance then.
bool ManagerAnswered(int ms = 10000);
// Waits until the window manager has handled every request sent so far, once, without letting
// the program's events flow: the program hears of what the manager did only afterwards.
bool ManagerAnsweredBeforeTheProgramHears(int ms = 10000);

// ICCCM's WM_STATE of a top-level window: 1 normal, 3 iconic, 0 withdrawn (or never managed).
int WmState(const QWidget* window);
// The _NET_WM_STATE atoms of a top-level window by name ("_NET_WM_STATE_SKIP_TASKBAR" ...).
QStringList NetWmStates(const QWidget* window);
// The X window a top-level window is transient for; 0 when none.
unsigned long TransientFor(const QWidget* window);
unsigned long XWindow(const QWidget* window);
// What the window says of its title bar's buttons and the functions the manager may offer
// (_MOTIF_WM_HINTS, which freedesktop managers follow).
struct MotifHints
{
    bool FunctionsGiven = false;
    bool DecorationsGiven = false;
    unsigned long Functions = 0;
    unsigned long Decorations = 0;
};
constexpr unsigned long MwmMinimize = 8;
constexpr unsigned long MwmMaximize = 16;
constexpr unsigned long MwmMinimizeButton = 32;
constexpr unsigned long MwmMaximizeButton = 64;
MotifHints MotifHintsOf(const QWidget* window);
constexpr unsigned long MwmResize = 2;
constexpr unsigned long MwmClose = 32;
constexpr unsigned long MwmResizeHandles = 4;
// The sizes a window says the manager may give it (WM_NORMAL_HINTS); a size not given is empty.
struct SizeHints
{
    QSize Least;
    QSize Largest;
};
SizeHints SizeHintsOf(const QWidget* window);
// The actions the window manager offers for a window (_NET_WM_ALLOWED_ACTIONS, by name:
// "_NET_WM_ACTION_MINIMIZE" ...); empty where the manager keeps no such list.
QStringList AllowedActions(const QWidget* window);

// The window the window manager names active (_NET_ACTIVE_WINDOW) is `window`, and the keyboard
// focus of the X server lies in it.
bool HoldsTheKeys(const QWidget* window);
// The X id of the window the window manager names active, for messages.
unsigned long ActiveXWindow();

// A key typed on the keyboard, with Control, Shift or Alt held.
void Type(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed on the keyboard at a user's pace ("\x1b" Escape, "\n" Enter), `msPerKey` between
// keys, then Enter when asked, by
// a typist of its own (a thread with a connection of its own): it goes on while the program waits
// in a window's own event loop (a file dialog's). Ends with the object, once all is typed.
class Typist
{
public:
    Typist(QString text, int msPerKey, bool enter);
    ~Typist();
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;
    // Whether every key has been typed.
    bool Done() const;

private:
    struct State;
    State* m_state;
};

// The X focus put into a top-level window, as a manager that hands the keys on puts it (it names
// that window active as it hears of the focus).
void FocusGoesTo(const QWidget* window);
// The X focus taken from every window, as a manager puts it on its own while it moves the keys
// from one window to another.
void FocusGoesNowhere();
// A click of the left button at a point of the screen.
void ClickAt(QPoint global);
// The X focus put into a top-level window, as a window manager puts it on a click, and the key
// typed at once after it: the program hears of the focus and of the key together.
void TypeRightAfterTheFocusGoesTo(const QWidget* window, int qtKey);
// The title bar's minimise button of a top-level window.
void Minimize(const QWidget* window);
// The window's button on a taskbar, or its entry in the window list: the window manager restores
// and activates it.
void Restore(const QWidget* window);
// The window manager stacks the window on top of every other, as it may do with a window it has
// just mapped (asked as a pager would).
void StackOnTop(const QWidget* window);
// The title bar's close box.
void PressCloseBox(const QWidget* window);

// The window moved as a user drags its title bar: the manager puts its frame's top-left corner at
// `frameTopLeft` (the program is only told where it went).
void MoveAsTheUserDoes(const QWidget* window, QPoint frameTopLeft);
// The window told by the window manager that it has `size` where it stands (the notice a manager
// sends a window it placed; here with a size the window did not ask for, as a manager still
// answering an older request may send). Only the window hears of it; the screen is unchanged.
void ToldASizeByTheManager(const QWidget* window, QSize size);
// Where the screen shows a top-level window: the frame the manager put around it (or the window
// where it has none), in root coordinates; empty when it is not on the screen.
QRect FrameOnTheScreen(const QWidget* window);

// Where the screen shows a point of a control, as the X server has its window (the program's own
// idea of where its window is may lag behind a manager that placed it otherwise).
QPoint WhereTheScreenShows(const QWidget* w, QPoint at);

// Whether the screen shows the control's window uppermost at `global` (root coordinates): no
// other window on the screen, of the program's or another's, lies above it there.
bool UppermostAt(const QWidget* w, QPoint global);

// Whether the screen shows the first window above the second (their frames in the X server's
// stacking order).
bool StackedAbove(unsigned long upper, unsigned long lower);

// A window manager busy elsewhere: from this object's making to its end it answers nothing (it
// is stopped), and then handles what it was sent meanwhile, in order. The X server and the
// program go on. Only where ondesktop.sh named the manager's process.
class BusyManager
{
public:
    BusyManager();
    ~BusyManager();
    BusyManager(const BusyManager&) = delete;
    BusyManager& operator=(const BusyManager&) = delete;
    // Whether the manager was stopped.
    bool Busy() const { return m_pid > 0; }

private:
    long m_pid = 0;
};

// The titles of the windows on the screen that belong to no window of the test's own (another
// program started on its display, a message window of the window manager's helpers, say); a
// window an `OtherProgram` made is the test's own.
QStringList OtherProgramsWindows();

// Another program's window on the screen, made active as a click into it would (a connection of
// its own, as another program has); gone with this object.
class OtherProgram
{
public:
    explicit OtherProgram(QRect where);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    unsigned long Window() const { return m_window; }
    // Made active again as a click into it would, without waiting for the manager.
    void Activate();

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};

} // namespace quelmora::testing::desktop
