/*
 * Lets a Qt test act as the user and the window manager of a real X11 desktop, and read back what
 * the X server and the manager hold. Most calls go over Qt's own X connection, so they keep their
 * order with the requests Qt sends there. Requests to the manager travel as client messages
 * through the root window, keys and clicks as XTest events, and both take effect after the call
 * returns. A test therefore sends something, waits for its effect, then reads window properties,
 * focus or stacking. Some waits run the program's events and others hold them back, which decides
 * whether the program has yet heard of a change.
 */
#include "tests/app/support/desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QThread>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quelmora::testing::desktop {

namespace {

// Qt's own X connection, or null where Qt does not run on its X11 platform. A QGuiApplication must
// exist first.
Display* Dpy()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// False creates the atom when the server lacks it, so a name nobody has used yet still gives an
// atom to compare with.
Atom AtomOf(const char* name) { return XInternAtom(Dpy(), name, False); }

Window Root() { return DefaultRootWindow(Dpy()); }

// A property of 32-bit items (atoms, windows, cardinals).
std::vector<unsigned long> Property(Window window, const char* name, Atom type)
{
    // Stays empty alike for a missing property, one of another type and one whose items are not 32
    // bits wide, so callers cannot tell these apart.
    std::vector<unsigned long> items;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units: at most 1024 items are read, and a longer list is cut
    // there.
    if (XGetWindowProperty(Dpy(), window, AtomOf(name), 0, 1024, False, type, &actual, &format,
            &count, &after, &data)
            == Success
        && data) {
        if (format == 32) {
            // Xlib hands over 32-bit items as an array of C longs, 8 bytes each on 64-bit Linux.
            // Reading them as 32-bit integers would take every second value from padding.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

QString Utf8Property(Window window, const char* name)
{
    QString text;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Any type is accepted because _NET_WM_NAME is a UTF8_STRING while WM_NAME is often a plain
    // STRING. Here the limit of 1024 units means 4096 bytes.
    if (XGetWindowProperty(Dpy(), window, AtomOf(name), 0, 1024, False, AnyPropertyType, &actual,
            &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
        XFree(data);
    }
    return text;
}

QStringList AtomNames(const std::vector<unsigned long>& atoms)
{
    QStringList names;
    for (unsigned long atom : atoms) {
        char* name = XGetAtomName(Dpy(), atom);
        if (name) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

// A request to the window manager about a window, as a pager, a taskbar or a title bar makes it
// (source indication 2: from the user).
void AskWindowManager(Window window, const char* message, std::vector<long> data)
{
    // Starts zeroed, so data items the caller leaves out go as 0. A client message carries five
    // longs, and further items are dropped.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf(message);
    event.xclient.format = 32;
    for (size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    // The manager is the client that holds substructure redirection on the root, so this mask
    // delivers the message to it although the message is about another window.
    XSendEvent(Dpy(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Returns once the server has taken the message, not once the manager has acted on it. Callers
    // have to wait for the effect themselves.
    XSync(Dpy(), False);
}

// Translates a Qt key into the X symbol of the same key. Backtab gives plain Tab, and Type holds
// Shift down to make the difference.
unsigned long KeySymOf(int key)
{
    static const std::pair<int, unsigned long> table[] = {
        { Qt::Key_Escape, XK_Escape },
        { Qt::Key_Return, XK_Return },
        { Qt::Key_Enter, XK_KP_Enter },
        { Qt::Key_Tab, XK_Tab },
        { Qt::Key_Backtab, XK_Tab },
        { Qt::Key_Space, XK_space },
        { Qt::Key_Left, XK_Left },
        { Qt::Key_Right, XK_Right },
        { Qt::Key_Up, XK_Up },
        { Qt::Key_Down, XK_Down },
        { Qt::Key_Home, XK_Home },
        { Qt::Key_End, XK_End },
        { Qt::Key_Delete, XK_Delete },
        { Qt::Key_Backspace, XK_BackSpace },
        { Qt::Key_Shift, XK_Shift_L },
        { Qt::Key_PageUp, XK_Prior },
        { Qt::Key_PageDown, XK_Next },
    };
    for (const auto& [qt, sym] : table)
        if (qt == key)
            return sym;
    // Function keys, letters and digits run consecutively in both numberings: F5 is Key_F1 + 4 and
    // becomes XK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + static_cast<unsigned long>(key - Qt::Key_F1);
    // Letters map to their lower-case symbols, so Key_A types "a" unless Shift is held as well.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + static_cast<unsigned long>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + static_cast<unsigned long>(key - Qt::Key_0);
    return NoSymbol;
}

// XTest presses physical keys, not symbols: the key is looked up in the current keyboard mapping,
// and a symbol with no key there sends nothing. Modifiers are not added here.
void FakeKey(unsigned long sym, bool down)
{
    const KeyCode code = XKeysymToKeycode(Dpy(), sym);
    if (code != 0)
        XTestFakeKeyEvent(Dpy(), code, down ? True : False, CurrentTime);
}

} // namespace

QString WindowManagerName()
{
    const auto check = Property(Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return {};
    // The check window names itself the same, or the manager has gone and left the root's stale.
    const auto self = Property(check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (self.empty() || self.front() != check.front())
        return {};
    return Utf8Property(check.front(), "_NET_WM_NAME");
}

// Runs the program's events until the condition holds or the time is up. The condition is tested
// before the clock, so even with 0 ms there is one round of events and one test.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents leaves objects marked by deleteLater alive when it is called outside a
        // running event loop, so their deletion is sent explicitly. Otherwise a condition that
        // waits for a widget to go would not come true.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
}

void Pause(int ms)
{
    // The condition is never met, so the whole time passes with the program's events running,
    // unlike in a plain sleep.
    WaitFor([] { return false; }, ms);
}

// Waits without running any Qt events, so what the server sends stays undelivered to the widgets.
// The condition must ask the X server; one that reads state Qt updates from events would not
// change here.
bool WaitBeforeTheProgramHears(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

namespace {

// The manager is asked to change a state of the program's main window and to change it back:
// it answers each by writing the window's states, in turn with everything asked of it before. (A
// state every manager here takes; not every one answers a request for a frame's extents.)
bool StateToggledAndBack(int ms, bool eventsFlow)
{
    // What the program has queued to do at once (a timer of no delay) is done and sent first.
    if (eventsFlow)
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    const QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            main = w;
    if (!main)
        return false;
    const Window window = XWindow(main);
    const char* state = "_NET_WM_STATE_SKIP_TASKBAR";
    // Reads the property afresh from the server at each call, so it shows the manager's answer
    // even while Qt's events are held back.
    const auto has = [&] {
        const auto states = Property(window, "_NET_WM_STATE", XA_ATOM);
        return std::find(states.begin(), states.end(), AtomOf(state)) != states.end();
    };
    // Each of the two waits has the full time to itself, so one toggle and back may take about
    // twice ms.
    const auto wait = [&](bool wanted) {
        const auto done = [&] { return has() == wanted; };
        if (eventsFlow)
            return WaitFor(done, ms);
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QThread::msleep(5);
        }
        return true;
    };
    // The state at the start decides the direction. If it is absent, the first request sends 1
    // (add) and waits for it to appear, then the second sends 0 (remove) and waits for it to go;
    // if present, the other way round.
    const bool had = has();
    AskWindowManager(
        window, "_NET_WM_STATE", { had ? 0L : 1L, static_cast<long>(AtomOf(state)), 0, 2 });
    if (!wait(!had))
        return false;
    AskWindowManager(
        window, "_NET_WM_STATE", { had ? 1L : 0L, static_cast<long>(AtomOf(state)), 0, 2 });
    return wait(had);
}

} // namespace

// Each round runs the program's queued events first, so requests the program makes on hearing an
// earlier answer are covered by a later round. The first round that fails ends the check.
bool ManagerAnswered(int ms)
{
    return StateToggledAndBack(ms, true) && StateToggledAndBack(ms, true)
        && StateToggledAndBack(ms, true);
}

bool ManagerAnsweredBeforeTheProgramHears(int ms) { return StateToggledAndBack(ms, false); }

// ICCCM's numbers: 1 is normal, 3 is iconic. A window without the property gives 0, the same as a
// withdrawn one.
int WmState(const QWidget* window)
{
    const auto state = Property(XWindow(window), "WM_STATE", AtomOf("WM_STATE"));
    return state.empty() ? 0 : static_cast<int>(state.front());
}

QStringList NetWmStates(const QWidget* window)
{
    return AtomNames(Property(XWindow(window), "_NET_WM_STATE", XA_ATOM));
}

MotifHints MotifHintsOf(const QWidget* window)
{
    MotifHints hints;
    const auto items = Property(XWindow(window), "_MOTIF_WM_HINTS", AtomOf("_MOTIF_WM_HINTS"));
    // The first item holds flags that say which of the following fields count. With flags of 2
    // only DecorationsGiven is true; Functions is still copied raw, so check the Given field
    // before using a value.
    if (items.size() >= 3) {
        hints.FunctionsGiven = items[0] & 1;
        hints.DecorationsGiven = items[0] & 2;
        hints.Functions = items[1];
        hints.Decorations = items[2];
    }
    return hints;
}

SizeHints SizeHintsOf(const QWidget* window)
{
    SizeHints sizes;
    XSizeHints hints {};
    long given = 0;
    if (!XGetWMNormalHints(Dpy(), XWindow(window), &hints, &given))
        return sizes;
    // Without its flag a size in the hints has no meaning, so the field keeps its default.
    if (hints.flags & PMinSize)
        sizes.Least = QSize(hints.min_width, hints.min_height);
    if (hints.flags & PMaxSize)
        sizes.Largest = QSize(hints.max_width, hints.max_height);
    return sizes;
}

QStringList AllowedActions(const QWidget* window)
{
    return AtomNames(Property(XWindow(window), "_NET_WM_ALLOWED_ACTIONS", XA_ATOM));
}

unsigned long TransientFor(const QWidget* window)
{
    Window owner = 0;
    if (!XGetTransientForHint(Dpy(), XWindow(window), &owner))
        return 0;
    return owner;
}

// Takes any widget and answers for its top-level window. winId creates the native window if there
// is none yet, so asking can itself bring one into being. A null widget gives 0.
unsigned long XWindow(const QWidget* window)
{
    return window ? static_cast<unsigned long>(window->window()->winId()) : 0;
}

unsigned long ActiveXWindow()
{
    const auto active = Property(Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

// Both the manager's word and the server's must agree: the manager names the window active, and
// the input focus lies in it. Between the two changes keys could still go elsewhere.
bool HoldsTheKeys(const QWidget* window)
{
    const Window own = XWindow(window);
    if (own == 0 || ActiveXWindow() != own)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Dpy(), &focus, &revert);
    // The focus lies on the window itself or on a window inside it (a manager's frame holds it).
    for (Window w = focus; w != 0 && w != Root();) {
        if (w == own)
            return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(Dpy(), w, &root, &parent, &children, &count))
            return false;
        // Only the parent is wanted, but Xlib allocates the list of children too, and it has to be
        // freed at each step up.
        if (children)
            XFree(children);
        w = parent;
    }
    return false;
}

// Sends the key to whichever window has the focus, with nothing here choosing it. The program sees
// it only when its events run next.
void Type(int qtKey, Qt::KeyboardModifiers modifiers)
{
    std::vector<unsigned long> held;
    if (modifiers & Qt::ControlModifier)
        held.push_back(XK_Control_L);
    if (modifiers & Qt::ShiftModifier || qtKey == Qt::Key_Backtab)
        held.push_back(XK_Shift_L);
    if (modifiers & Qt::AltModifier)
        held.push_back(XK_Alt_L);
    for (unsigned long sym : held)
        FakeKey(sym, true);
    const unsigned long sym = KeySymOf(qtKey);
    FakeKey(sym, true);
    FakeKey(sym, false);
    // Released in reverse order, as fingers would: Ctrl+Shift+S goes Control down, Shift down, S
    // down, S up, Shift up, Control up.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        FakeKey(*it, false);
    XSync(Dpy(), False);
}

void TypeRightAfterTheFocusGoesTo(const QWidget* window, int qtKey)
{
    // Both requests go over one connection and the server handles them in order, so the key
    // reaches the window before the program has processed the news of its focus. Running events in
    // between would lose that order.
    XSetInputFocus(Dpy(), XWindow(window), RevertToParent, CurrentTime);
    Type(qtKey);
}

void FocusGoesTo(const QWidget* window)
{
    XSetInputFocus(Dpy(), XWindow(window), RevertToParent, CurrentTime);
    XSync(Dpy(), False);
}

// With the focus on None the server discards keys until a focus is set again.
void FocusGoesNowhere()
{
    XSetInputFocus(Dpy(), None, RevertToNone, CurrentTime);
    XSync(Dpy(), False);
}

BusyManager::BusyManager()
{
    // Everything the test sent before reaches the manager first.
    XSync(Dpy(), False);
    const char* pid = std::getenv("QUELMORA_DESKTOP_WM_PID");
    // A missing or unreadable number becomes 0 and leaves the object without effect. The id must
    // be positive, since kill takes 0 and negative numbers as process groups, and 0 would stop the
    // test itself.
    const long id = pid ? std::atol(pid) : 0;
    // The id is kept only if the stop succeeded, so the destructor wakes only a process stopped
    // here. Requests sent meanwhile queue up and are handled after that.
    if (id > 0 && kill(static_cast<pid_t>(id), SIGSTOP) == 0)
        m_pid = id;
}

BusyManager::~BusyManager()
{
    if (m_pid > 0)
        kill(static_cast<pid_t>(m_pid), SIGCONT);
}

// The position is in root window coordinates. The click goes to whatever window lies uppermost
// there, which UppermostAt can check first; the pointer stays at that place.
void ClickAt(QPoint global)
{
    XTestFakeMotionEvent(Dpy(), -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(Dpy(), 1, True, CurrentTime);
    XTestFakeButtonEvent(Dpy(), 1, False, CurrentTime);
    XSync(Dpy(), False);
}

void Minimize(const QWidget* window)
{
    // What a title bar's minimise button asks of the manager (ICCCM's iconic state).
    constexpr long Iconic = 3;
    AskWindowManager(XWindow(window), "WM_CHANGE_STATE", { Iconic });
}

// Asks for activation, the request a taskbar makes; the manager brings a minimised window back in
// order to activate it.
void Restore(const QWidget* window)
{
    constexpr long FromUser = 2;
    AskWindowManager(XWindow(window), "_NET_ACTIVE_WINDOW", { FromUser, CurrentTime, 0 });
}

void StackOnTop(const QWidget* window)
{
    constexpr long FromUser = 2;
    // No sibling, so the window goes above the whole stack and not just above one other window.
    constexpr long NoSibling = 0;
    AskWindowManager(XWindow(window), "_NET_RESTACK_WINDOW", { FromUser, NoSibling, Above });
}

void PressCloseBox(const QWidget* window)
{
    constexpr long FromUser = 2;
    // This message carries the time first and the source second, the reverse of the activation
    // request.
    AskWindowManager(XWindow(window), "_NET_CLOSE_WINDOW", { CurrentTime, FromUser });
}

namespace {
// The window of the screen that holds a window: the frame a window manager put around it (or the
// window itself where it has none); 0 when the window is gone.
Window OnTheScreen(Window window)
{
    // Climbs until the parent is the root: for a client inside a frame inside the root, the frame
    // is returned. The root itself has no parent and gives 0. The depth limit ends the climb if
    // the tree keeps changing.
    for (int depth = 0; depth < 16 && window; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(Dpy(), window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}
} // namespace

void MoveAsTheUserDoes(const QWidget* window, QPoint frameTopLeft)
{
    // _NET_MOVERESIZE_WINDOW: north-west gravity (the frame's corner), x and y given, from the
    // user.
    constexpr long NorthWest = 1;
    // Bits 8 and 9 mark x and y as given. Bits 10 and 11, for width and height, stay clear, so the
    // two zeros at the end of the message are ignored. The whole first item is 1 + 768 + 8192 =
    // 8961.
    constexpr long XAndY = (1 << 8) | (1 << 9);
    constexpr long FromUser = 2L << 12;
    AskWindowManager(XWindow(window), "_NET_MOVERESIZE_WINDOW",
        { NorthWest | XAndY | FromUser, frameTopLeft.x(), frameTopLeft.y(), 0, 0 });
}

// Sends only the notice of a new size. The server's window keeps its real size, so the program's
// idea of it and the screen differ until something resizes it.
void ToldASizeByTheManager(const QWidget* window, QSize size)
{
    // Where the window's corner stands on the screen, as a manager reports it.
    const Window id = XWindow(window);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(Dpy(), id, Root(), 0, 0, &x, &y, &child);
    XEvent event {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = id;
    event.xconfigure.window = id;
    event.xconfigure.x = x;
    event.xconfigure.y = y;
    event.xconfigure.width = size.width();
    event.xconfigure.height = size.height();
    event.xconfigure.above = None;
    XSendEvent(Dpy(), id, False, StructureNotifyMask, &event);
    XSync(Dpy(), False);
}

QRect FrameOnTheScreen(const QWidget* window)
{
    const Window frame = OnTheScreen(XWindow(window));
    XWindowAttributes a {};
    if (!frame || !XGetWindowAttributes(Dpy(), frame, &a) || a.map_state != IsViewable)
        return {};
    // X gives width and height without the border, while x and y are the border's outer corner. A
    // window 100 wide with a border of 2 covers 104.
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

// The server is asked where the window really stands, since Qt's own record may lag behind a move
// it has not heard of. Qt's answer serves only when the server gives none.
QPoint WhereTheScreenShows(const QWidget* w, QPoint at)
{
    const QWidget* window = w->window();
    const QPoint inWindow = w->mapTo(window, at);
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(
            Dpy(), XWindow(window), Root(), inWindow.x(), inWindow.y(), &x, &y, &child))
        return w->mapToGlobal(at);
    return { x, y };
}

namespace {
// The windows on the screen (the root's children) in the X server's order, bottom to top.
std::vector<Window> StackingOrder()
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Dpy(), Root(), &root, &parent, &children, &count))
        return {};
    // Copied before the list is freed; Xlib owns the original.
    const std::vector<Window> order(children, children + count);
    if (children)
        XFree(children);
    return order;
}
} // namespace

bool UppermostAt(const QWidget* w, QPoint global)
{
    const Window own = OnTheScreen(XWindow(w->window()));
    if (!own)
        return false;
    const std::vector<Window> order = StackingOrder();
    // The first viewable window from the top that holds the point is what a click there meets.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        XWindowAttributes a {};
        // Hidden windows and those gone since the order was read cannot meet a click, so the
        // search goes on below them.
        if (!XGetWindowAttributes(Dpy(), *it, &a) || a.map_state != IsViewable)
            continue;
        if (QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width)
                .contains(global))
            return *it == own;
    }
    return false;
}

bool StackedAbove(unsigned long upper, unsigned long lower)
{
    // As the screen shows them: the X server's order of the windows on it, bottom to top. (Not
    // every manager keeps its stacking list in that order.)
    const Window up = OnTheScreen(upper);
    const Window low = OnTheScreen(lower);
    // Two windows in the same frame have no order between them on the screen, and one that is gone
    // has no place in it.
    if (!up || !low || up == low)
        return false;
    const std::vector<Window> order = StackingOrder();
    const auto upAt = std::find(order.begin(), order.end(), up);
    const auto lowAt = std::find(order.begin(), order.end(), low);
    // A frame that vanished after it was looked up is not in the order and gives false. Otherwise
    // a later position means higher on the screen.
    return upAt != order.end() && lowAt != order.end() && upAt > lowAt;
}

// Shared by the test's thread and the typing thread. The two flags are atomic because both threads
// touch them while the typing runs.
struct Typist::State
{
    std::atomic<bool> Done { false };
    std::atomic<bool> Stop { false };
    std::thread Thread;
};

// Types from a thread of its own, so keys keep arriving while the test's thread runs the program
// or is blocked.
Typist::Typist(QString text, int msPerKey, bool enter)
    : m_state(new State)
{
    State* state = m_state;
    state->Thread = std::thread([state, text, msPerKey, enter] {
        // A connection of its own keeps this thread off the one Qt uses. Without it nothing is
        // typed, yet Done still becomes true, so Done means finished and not that the text
        // arrived.
        Display* own = XOpenDisplay(nullptr);
        if (!own) {
            state->Done = true;
            return;
        }
        const auto press = [own](KeySym sym) {
            const KeyCode code = XKeysymToKeycode(own, sym);
            if (code == 0)
                return;
            // Shifted where the key's first symbol is another one ("_" on the minus key).
            const bool shift = XkbKeycodeToKeysym(own, code, 0, 0) != sym;
            const KeyCode shiftCode = XKeysymToKeycode(own, XK_Shift_L);
            if (shift)
                XTestFakeKeyEvent(own, shiftCode, True, CurrentTime);
            XTestFakeKeyEvent(own, code, True, CurrentTime);
            XTestFakeKeyEvent(own, code, False, CurrentTime);
            if (shift)
                XTestFakeKeyEvent(own, shiftCode, False, CurrentTime);
            XSync(own, False);
        };
        for (const QChar c : text) {
            // Checked between characters, so a stop never leaves a key or Shift held down.
            if (state->Stop)
                break;
            // Printable Latin-1 characters are their own key symbols.
            press(c == QLatin1Char('\x1b')   ? XK_Escape
                    : c == QLatin1Char('\n') ? XK_Return
                                             : static_cast<KeySym>(c.unicode()));
            // The delay follows the last character too, so Enter comes one full interval after it.
            std::this_thread::sleep_for(std::chrono::milliseconds(msPerKey));
        }
        if (enter && !state->Stop)
            press(XK_Return);
        XCloseDisplay(own);
        state->Done = true;
    });
}

Typist::~Typist()
{
    // The order matters: the thread is told to stop, then waited for, and only then is the state
    // freed that it reads. The wait lasts at most about one key and its delay.
    m_state->Stop = true;
    m_state->Thread.join();
    delete m_state;
}

bool Typist::Done() const { return m_state->Done; }

namespace {
// The windows the tests' own OtherProgram objects showed (kept after they went: the manager may
// list a window a moment longer).
std::vector<unsigned long>& TestsOwnOtherWindows()
{
    static std::vector<unsigned long> windows;
    return windows;
}
} // namespace

QStringList OtherProgramsWindows()
{
    QStringList names;
    // A copy, so the program's widgets added below do not enter the lasting list.
    std::vector<unsigned long> ours = TestsOwnOtherWindows();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId())
            ours.push_back(static_cast<unsigned long>(w->internalWinId()));
    for (unsigned long client : Property(Root(), "_NET_CLIENT_LIST", XA_WINDOW)) {
        // The program's own windows name its process. A window already gone (the manager lists
        // it a moment longer) or not on the screen takes no keys.
        const auto pid = Property(client, "_NET_WM_PID", XA_CARDINAL);
        const auto state = Property(client, "WM_STATE", AtomOf("WM_STATE"));
        // Skips the test's own windows, known by id or by process, and keeps only those in the
        // normal state (1). Minimised ones (3) are left out.
        if (std::find(ours.begin(), ours.end(), client) != ours.end()
            || (!pid.empty() && pid.front() == static_cast<unsigned long>(getpid()))
            || state.empty() || state.front() != 1)
            continue;
        QString name = Utf8Property(client, "_NET_WM_NAME");
        if (name.isEmpty())
            name = Utf8Property(client, "WM_NAME");
        names << QStringLiteral("\"%1\" (%2)").arg(name).arg(client);
    }
    return names;
}

OtherProgram::OtherProgram(QRect where)
{
    // A separate connection makes the server and the manager see another client, though it runs in
    // the same process.
    Display* own = XOpenDisplay(nullptr);
    m_display = own;
    if (!own)
        return;
    m_window = XCreateSimpleWindow(own, DefaultRootWindow(own), where.x(), where.y(),
        static_cast<unsigned>(where.width()), static_cast<unsigned>(where.height()), 0, 0,
        WhitePixel(own, DefaultScreen(own)));
    XStoreName(own, m_window, "another program");
    // The window carries no _NET_WM_PID, so this list is what lets OtherProgramsWindows recognise
    // it as the tests' own.
    TestsOwnOtherWindows().push_back(m_window);
    XMapWindow(own, m_window);
    // The wait below asks about this window over Qt's connection, so the server must have created
    // it first.
    XSync(own, False);
    // Managed first (the manager has framed it), then made active as a click into it would.
    WaitFor([&] { return !Property(m_window, "WM_STATE", AtomOf("WM_STATE")).empty(); }, 10000);
    Activate();
}

// Sent over the object's own connection, as a request from another client. It does not wait for
// the manager; a test has to watch ActiveXWindow for the result.
void OtherProgram::Activate()
{
    auto* own = static_cast<Display*>(m_display);
    if (!own)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(own, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    XSendEvent(own, DefaultRootWindow(own), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(own, False);
}

OtherProgram::~OtherProgram()
{
    // Without a connection no window was made, so there is nothing to release.
    if (auto* own = static_cast<Display*>(m_display)) {
        XDestroyWindow(own, m_window);
        XCloseDisplay(own);
    }
}

} // namespace quelmora::testing::desktop
