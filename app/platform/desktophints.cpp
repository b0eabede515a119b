#include "desktophints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace quelmora::platform {

namespace {

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The 32-bit values of a window's property (at most `most` of them); none where it holds another
// format, or another type than `type` unless that is any type.
std::vector<uint32_t> Cards(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY, uint32_t most = 64)
{
    std::vector<uint32_t> cards;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, most), nullptr);
    if (!reply)
        return cards;
    if (reply->format == 32 && (type == XCB_GET_PROPERTY_TYPE_ANY || reply->type == type)) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        cards.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return cards;
}

std::vector<xcb_atom_t> States(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    return Cards(c, window, property, XCB_ATOM_ATOM, 1024);
}

// Whether the X server's keyboard focus lies on a window `is` names, or on a window inside one.
template <typename Is> bool FocusWithin(xcb_connection_t* c, Is is)
{
    xcb_get_input_focus_reply_t* focus
        = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return false;
    xcb_window_t w = focus->focus;
    std::free(focus);
    for (int depth = 0; depth < 16 && w != XCB_NONE; ++depth) {
        if (is(w))
            return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const bool atRoot = parent == tree->root || w == tree->root;
        std::free(tree);
        if (atRoot)
            return false;
        w = parent;
    }
    return false;
}

// Whether the X server's keyboard focus lies in the window (on it or on a window inside it).
bool HasTheFocus(xcb_connection_t* c, xcb_window_t window)
{
    return FocusWithin(c, [window](xcb_window_t w) { return w == window; });
}

// Asks the window manager to add (1) or remove (0) up to two states of a managed window.
// A request to the window manager about a window, sent to the root window as freedesktop
// managers expect (EWMH client messages).
// When the program last asked the manager to make a window active, and which one.
struct LastActivationAsked
{
    QElapsedTimer When;
    xcb_window_t Window = XCB_NONE;
};
LastActivationAsked& LastAsked()
{
    static LastActivationAsked asked;
    return asked;
}

void AskTheManager(xcb_connection_t* c, xcb_window_t window, const char* type, uint32_t d0,
    uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0)
{
    if (std::strcmp(type, "_NET_ACTIVE_WINDOW") == 0) {
        LastAsked().When.start();
        LastAsked().Window = window;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = AtomOf(c, type);
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    xcb_send_event(c, 0, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&event));
}

void AskForStates(xcb_connection_t* c, xcb_window_t window, uint32_t action, xcb_atom_t first,
    xcb_atom_t second = XCB_ATOM_NONE)
{
    AskTheManager(c, window, "_NET_WM_STATE", action, first, second, 1); // from an application
}

// The X server's connection; null off X11 (the offscreen platform answers the same interface
// without a server).
xcb_connection_t* Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The property change an X event reports, or null for any other event.
const xcb_property_notify_event_t* PropertyChange(const QByteArray& type, void* message)
{
    if (type != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    return reinterpret_cast<const xcb_property_notify_event_t*>(event);
}

// ICCCM's WM_STATE of a window as its manager wrote it: 1 on the screen, 3 minimised, 0 withdrawn
// (or never managed).
uint32_t WmState(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t wmState = AtomOf(c, "WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr);
    if (!reply)
        return 0;
    uint32_t state = 0;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return state;
}

// Keeps the tool windows off the taskbar for as long as they show: some window managers drop a
// window's states as they map it again, or flag a window they did not focus as demanding
// attention. Each time a manager writes the states of a shown tool window (or puts it on the
// screen), missing ones are asked for again and the attention flag taken off.
class TaskbarKeeper final : public QAbstractNativeEventFilter
{
public:
    explicit TaskbarKeeper(xcb_connection_t* c)
        : m_c(c)
        , m_state(AtomOf(c, "_NET_WM_STATE"))
        , m_wmState(AtomOf(c, "WM_STATE"))
        , m_skipTaskbar(AtomOf(c, "_NET_WM_STATE_SKIP_TASKBAR"))
        , m_skipPager(AtomOf(c, "_NET_WM_STATE_SKIP_PAGER"))
        , m_attention(AtomOf(c, "_NET_WM_STATE_DEMANDS_ATTENTION"))
    { }

    // A window shown (again): its states are looked after afresh.
    void Keep(QWidget* window)
    {
        std::erase_if(m_windows, [](const Kept& k) { return !k.Window; });
        const auto it = std::find_if(
            m_windows.begin(), m_windows.end(), [&](const Kept& k) { return k.Window == window; });
        if (it == m_windows.end())
            m_windows.push_back({ window, 0, false });
        else
            *it = { window, 0, false };
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* change = PropertyChange(type, message);
        if (!change || (change->atom != m_state && change->atom != m_wmState))
            return false;
        for (Kept& k : m_windows) {
            const QWidget* w = k.Window.data();
            if (!w || !w->isVisible() || !w->internalWinId()
                || static_cast<xcb_window_t>(w->internalWinId()) != change->window)
                continue;
            // A manager that refuses a state is not asked for ever (each answer is a change).
            if (k.Asked >= MostAsked)
                continue;
            const std::vector<xcb_atom_t> states = States(m_c, change->window, m_state);
            const auto has = [&](xcb_atom_t a) {
                return std::find(states.begin(), states.end(), a) != states.end();
            };
            // What a manager holds of a window need not be what its property lists: it may take
            // no notice of states written before it framed the window (a window it had not yet
            // let go of), and flag a window it mapped without the focus as wanting attention
            // before it lists that (icewm then gives it a taskbar button, whatever the states
            // say). Once the window is on the screen the manager is asked for both, whatever
            // the property lists; afterwards, whenever the property falls short.
            const bool framed = change->atom == m_wmState && WmState(m_c, change->window) == 1;
            const bool askAnyway = framed && !k.AskedOnScreen;
            if (askAnyway)
                k.AskedOnScreen = true;
            // Not every manager keeps a pager's state; the taskbar's is the one that shows.
            if (askAnyway || !has(m_skipTaskbar)) {
                AskForStates(m_c, change->window, 1, m_skipTaskbar, m_skipPager);
                ++k.Asked;
            }
            if (askAnyway || has(m_attention)) {
                AskForStates(m_c, change->window, 0, m_attention);
                ++k.Asked;
            }
            xcb_flush(m_c);
        }
        return false;
    }

private:
    xcb_connection_t* m_c;
    xcb_atom_t m_state;
    xcb_atom_t m_wmState;
    xcb_atom_t m_skipTaskbar;
    xcb_atom_t m_skipPager;
    xcb_atom_t m_attention;
    static constexpr int MostAsked = 8;
    struct Kept
    {
        QPointer<QWidget> Window;
        int Asked;
        bool AskedOnScreen; // since this showing
    };
    std::vector<Kept> m_windows;
};

// What Motif's _MOTIF_WM_HINTS say of a window, which freedesktop managers read for the
// functions they offer and the buttons they draw: flags, functions, decorations, input mode,
// status.
constexpr uint32_t MwmFunctionsGiven = 1;
constexpr uint32_t MwmDecorationsGiven = 2;
constexpr uint32_t MwmFuncResize = 2;
constexpr uint32_t MwmFuncMove = 4;
constexpr uint32_t MwmFuncMinimize = 8;
constexpr uint32_t MwmFuncMaximize = 16;
constexpr uint32_t MwmFuncClose = 32;
constexpr uint32_t MwmDecorBorder = 2;
constexpr uint32_t MwmDecorResizeHandle = 4;
constexpr uint32_t MwmDecorTitle = 8;
constexpr uint32_t MwmDecorMenu = 16;
constexpr uint32_t MwmDecorMinimize = 32;
constexpr uint32_t MwmDecorMaximize = 64;
using MotifHints = std::array<uint32_t, 5>;

MotifHints MotifHintsOf(const WindowBorder& border)
{
    uint32_t functions = MwmFuncMove;
    uint32_t decorations = MwmDecorBorder | MwmDecorTitle;
    if (!border.Fixed) {
        functions |= MwmFuncResize;
        decorations |= MwmDecorResizeHandle;
    }
    if (border.Minimise) {
        functions |= MwmFuncMinimize;
        decorations |= MwmDecorMinimize;
    }
    if (border.Maximise) {
        functions |= MwmFuncMaximize;
        decorations |= MwmDecorMaximize;
    }
    if (border.CloseBox)
        functions |= MwmFuncClose;
    if (border.Menu)
        decorations |= MwmDecorMenu;
    return { MwmFunctionsGiven | MwmDecorationsGiven, functions, decorations, 0, 0 };
}

// ICCCM's WM_SIZE_HINTS as WM_NORMAL_HINTS holds them: 18 cards, the flags first; the least size
// at 5 and 6, the largest at 7 and 8.
constexpr int SizeHintsCards = 18;
constexpr uint32_t LeastSizeGiven = 16;
constexpr uint32_t LargestSizeGiven = 32;

// Keeps each shown window's border as its design gives it in what the window manager reads. The
// toolkit writes both properties again now and then (the size hints at every change of the
// window's geometry, before it asks the manager for that change, so that the program may still
// resize a fixed window): each time, and each time the window's size changes, what falls short
// is written again at once.
class BorderKeeper final : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit BorderKeeper(xcb_connection_t* c)
        : m_c(c)
        , m_motif(AtomOf(c, "_MOTIF_WM_HINTS"))
        , m_normal(XCB_ATOM_WM_NORMAL_HINTS)
        , m_sizeHints(XCB_ATOM_WM_SIZE_HINTS)
    { }

    void Keep(QWidget* window)
    {
        std::erase_if(m_windows, [](const QPointer<QWidget>& w) { return !w; });
        if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) {
            m_windows.emplace_back(window);
            window->installEventFilter(this);
        }
        Write(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isVisible())
                Write(w);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* change = PropertyChange(type, message);
        if (!change || (change->atom != m_motif && change->atom != m_normal))
            return false;
        for (const QPointer<QWidget>& w : m_windows)
            if (w && w->internalWinId()
                && static_cast<xcb_window_t>(w->internalWinId()) == change->window)
                Write(w);
        return false;
    }

private:
    // Writes what falls short of the window's border; nothing when all is as it should be (each
    // write is heard again as a change).
    void Write(QWidget* window)
    {
        if (!window->internalWinId() || (window->windowFlags() & Qt::FramelessWindowHint))
            return;
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        const WindowBorder border = BorderOf(window);
        const MotifHints wanted = MotifHintsOf(border);
        const std::vector<uint32_t> motif = Cards(m_c, id, m_motif);
        if (motif.size() < 3 || !std::equal(wanted.begin(), wanted.begin() + 3, motif.begin()))
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, m_motif, m_motif, 32,
                static_cast<uint32_t>(wanted.size()), wanted.data());
        if (border.Fixed) {
            std::vector<uint32_t> hints = Cards(m_c, id, m_normal);
            hints.resize(SizeHintsCards, 0);
            // The window's size as the program last set it (where a resize is under way, the
            // size it asked for).
            const qreal ratio = window->devicePixelRatioF();
            const auto width = static_cast<uint32_t>(std::lround(window->width() * ratio));
            const auto height = static_cast<uint32_t>(std::lround(window->height() * ratio));
            const uint32_t both = LeastSizeGiven | LargestSizeGiven;
            if ((hints[0] & both) != both || hints[5] != width || hints[6] != height
                || hints[7] != width || hints[8] != height) {
                hints[0] |= both;
                hints[5] = hints[7] = width;
                hints[6] = hints[8] = height;
                xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, m_normal, m_sizeHints, 32,
                    SizeHintsCards, hints.data());
            }
        }
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    xcb_atom_t m_motif;
    xcb_atom_t m_normal;
    xcb_atom_t m_sizeHints;
    std::vector<QPointer<QWidget>> m_windows;
};

// Whether the window manager holds the window minimised (ICCCM's iconic state).
bool Iconic(xcb_connection_t* c, xcb_window_t window) { return WmState(c, window) == 3; }

// The window the window manager names active.
xcb_window_t ActiveWindow(xcb_connection_t* c, xcb_atom_t active)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply)
        return XCB_NONE;
    xcb_window_t window = XCB_NONE;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

// The program's top-level window of an X window; null when it is none of ours.
QWindow* WindowOf(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* w : windows)
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id)
            return w;
    return nullptr;
}

// Whether the X server's keyboard focus lies in a top-level window of the program (or a window
// inside one).
bool FocusInOurs(xcb_connection_t* c)
{
    return FocusWithin(c, [](xcb_window_t w) { return WindowOf(w) != nullptr; });
}

// Whether a modal window blocks a window by the toolkit's rule: an application-modal window
// blocks every window but itself and its own; a window-modal one blocks the windows it belongs
// to and every window that belongs to one of those.
bool Blocks(QWindow* modal, QWindow* window)
{
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    const auto up = [](QWindow* w) { return w->parent() ? w->parent() : w->transientParent(); };
    for (QWindow* w = window; w; w = up(w))
        for (QWindow* m = up(modal); m; m = up(m))
            if (m == w)
                return true;
    return false;
}

// The modal window that blocks a window of the program (the toolkit takes no input there); null
// when none does. As the toolkit decides it: the newest modal window is asked first, and the
// window is free when it is that window or one of its own (a modal window shown over another
// modal window is never blocked by the older one).
QWindow* BlockingModal(QWindow* window)
{
    const auto free = [window](QWindow* modal) {
        return modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients);
    };
    QWindow* newest = QGuiApplication::modalWindow();
    if (newest && newest->isVisible()) {
        if (free(newest))
            return nullptr;
        if (Blocks(newest, window))
            return newest;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* modal : windows) {
        if (modal == newest || modal->modality() == Qt::NonModal || !modal->isVisible())
            continue;
        if (free(modal))
            return nullptr;
        if (Blocks(modal, window))
            return modal;
    }
    return nullptr;
}

// Whether the window is one a window manager focuses (not a popup, a menu or a tool tip, which
// the toolkit gives the keys itself and never blocks).
bool ManagedKind(const QWindow* window) { return IsUsersWindowType(window->type()); }

// Hears every focus the window manager gives one of the program's windows; once the toolkit has
// heard it, a window blocked by a modal one that still has the X focus gives it to that modal
// window. Keys typed meanwhile would reach the blocked window, where the toolkit drops them: they
// are held and sent on to the modal window as soon as it has the focus, for the X server and the
// toolkit alike (within 2 s; later they are dropped, as the toolkit would have). So are keys the
// X server hands the modal window while the toolkit still takes a blocked window for its focus
// window (a manager moving the focus to and fro as it restores): the toolkit hands a key to its
// focus window.
class ModalKeeper final : public QAbstractNativeEventFilter
{
public:
    explicit ModalKeeper(xcb_connection_t* c)
        : m_c(c)
    { }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE)
            return Hold(event);
        if (kind == XCB_UNMAP_NOTIFY) {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (WindowOf(unmap->window))
                m_unmapped.start();
            return false;
        }
        if (kind != XCB_FOCUS_IN)
            return false;
        const auto* in = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (in->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (!m_held.empty() && in->event == m_heldFor)
            SendOnceTheToolkitHasIt();
        if (!QGuiApplication::modalWindow())
            return false;
        const QPointer<QWindow> focused = WindowOf(in->event);
        if (!focused || !ManagedKind(focused))
            return false;
        xcb_connection_t* c = m_c;
        QTimer::singleShot(0, focused, [this, c, focused] {
            QWindow* modal = focused ? BlockingModal(focused) : nullptr;
            if (!modal || QGuiApplication::focusWindow() == focused)
                return;
            const auto id = static_cast<xcb_window_t>(focused->winId());
            if (!HasTheFocus(c, id))
                return;
            // A manager hands the focus on to a window it leaves on the screen (a help window,
            // which carries no owner to it) as the user minimises the main window with the modal
            // one: asking for the modal window would bring them all back. A focus given to the
            // blocked window later is the user's bringing it back, and they all come back then.
            if (Iconic(c, static_cast<xcb_window_t>(modal->winId())) && m_unmapped.isValid()
                && m_unmapped.elapsed() < MinimisingMs)
                return;
            AskTheManager(c, static_cast<xcb_window_t>(modal->winId()), "_NET_ACTIVE_WINDOW", 2,
                XCB_CURRENT_TIME);
            xcb_flush(c);
        });
        return false;
    }

    // The toolkit's focus window changed: the keys held for it go there once it has the X focus
    // too (it may have had that before the toolkit heard of it, with no focus event to come).
    void FocusWindowChanged(QWindow* window)
    {
        if (!m_held.empty() && window && window->handle()
            && static_cast<xcb_window_t>(window->winId()) == m_heldFor)
            SendOnceTheToolkitHasIt();
    }

private:
    // A key for a window the toolkit would drop it in: kept for the modal window that blocks it.
    // Only a key typed into a window the window manager focused against the modal hint (the X
    // server hands a key to the window with its focus): a top-level window a manager focuses,
    // never a popup of the program (a completion list, a combo box's list, a menu), and none
    // while such a popup shows, which takes every key the toolkit hands it.
    bool Hold(const xcb_generic_event_t* event)
    {
        xcb_key_press_event_t key;
        std::memcpy(&key, event, sizeof key);
        if (event->response_type & 0x80) {
            // One of ours back from the server: once the last is, those held behind go on.
            if (m_onTheirWay > 0 && key.event == m_heldFor && --m_onTheirWay == 0
                && !m_held.empty())
                SendOnceTheToolkitHasIt();
            return false;
        }
        if (!QGuiApplication::modalWindow() || QApplication::activePopupWidget())
            return false;
        // The X focus lies in a blocked window: the toolkit heard of it only as a focus lost,
        // so the key goes to the window it came in.
        QWindow* source = WindowOf(key.event);
        if (!source || !ManagedKind(source))
            return false;
        QWindow* modal = BlockingModal(source);
        // Or the toolkit's focus window, where it hands the key, is a blocked one.
        if (QWindow* target = QGuiApplication::focusWindow();
            !modal && target && target != source && ManagedKind(target))
            modal = BlockingModal(target);
        // A key typed behind keys held for the modal window, or sent there and not back yet, waits
        // its turn, also where the toolkit would hand it to the modal window at once: the keys
        // reach it in the order they were typed.
        if ((!m_held.empty() || OnTheirWay())
            && (key.event == m_heldFor
                || (modal && modal->handle()
                    && static_cast<xcb_window_t>(modal->winId()) == m_heldFor))) {
            if (m_held.empty())
                BeginHolding(m_heldFor);
            if (m_held.size() < 64)
                m_held.push_back(key);
            if (!OnTheirWay()) {
                SendOnceTheToolkitHasIt();
            } else {
                // Unless those never come back.
                const int round = m_round;
                QTimer::singleShot(OnTheirWayMs + 10 - static_cast<int>(m_sentAt.elapsed()),
                    qGuiApp, [this, round] {
                        if (m_round == round)
                            SendOnceTheToolkitHasIt();
                    });
            }
            return true;
        }
        if (!modal || !modal->handle())
            return false;
        const auto id = static_cast<xcb_window_t>(modal->winId());
        if (m_held.empty() || m_heldFor != id)
            BeginHolding(id);
        if (m_held.size() < 64)
            m_held.push_back(key);
        return true;
    }

    // Keys held are dropped after 2 s for a window that never got the focus.
    void BeginHolding(xcb_window_t id)
    {
        m_held.clear();
        m_heldFor = id;
        ++m_round;
        const int round = m_round;
        QTimer::singleShot(2000, qGuiApp, [this, round] {
            if (m_round == round)
                m_held.clear();
        });
    }

    // Whether keys sent on may not be back from the server yet (a window gone takes them along).
    static constexpr int OnTheirWayMs = 1000;
    bool OnTheirWay() const { return m_onTheirWay > 0 && m_sentAt.elapsed() < OnTheirWayMs; }

    // Once the toolkit has made the modal window its focus window too, and it still has the X
    // focus.
    void SendOnceTheToolkitHasIt()
    {
        const int round = m_round;
        QTimer::singleShot(0, qGuiApp, [this, round] {
            const QWindow* focus = QGuiApplication::focusWindow();
            if (m_round == round && !m_held.empty() && focus && focus->handle()
                && static_cast<xcb_window_t>(focus->winId()) == m_heldFor
                && HasTheFocus(m_c, m_heldFor))
                SendHeld();
        });
    }

    // The server hands these to the modal window after the focus it has just been given.
    void SendHeld()
    {
        m_onTheirWay = static_cast<int>(m_held.size()) + (OnTheirWay() ? m_onTheirWay : 0);
        m_sentAt.start();
        for (xcb_key_press_event_t key : std::exchange(m_held, {})) {
            key.event = m_heldFor;
            key.child = XCB_NONE;
            xcb_send_event(
                m_c, 0, m_heldFor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        }
        ++m_round;
        xcb_flush(m_c);
    }

    // How long after a window of ours went off the screen a focus the manager gives another one
    // is its handing on as it minimises.
    static constexpr int MinimisingMs = 500;

    xcb_connection_t* m_c;
    QElapsedTimer m_unmapped;
    std::vector<xcb_key_press_event_t> m_held;
    xcb_window_t m_heldFor = XCB_NONE;
    int m_round = 0;
    int m_onTheirWay = 0;
    QElapsedTimer m_sentAt;
};

} // namespace

bool IsUsersWindowType(Qt::WindowType type)
{
    switch (type) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false; // menus, tool tips, popups and the like
    }
}

void KeysGoToTheModalWindow()
{
    static ModalKeeper* keeper = nullptr;
    xcb_connection_t* c = Connection();
    if (keeper || !c)
        return;
    keeper = new ModalKeeper(c);
    qGuiApp->installNativeEventFilter(keeper);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
        [](QWindow* window) { keeper->FocusWindowChanged(window); });
}

namespace {
constexpr char OffTaskbarMark[] = "quelmoraOffTaskbar";
}

void MarkOffTaskbar(QWidget* window)
{
    if (window)
        window->setProperty(OffTaskbarMark, true);
}

bool StaysOffTaskbar(const QWidget* window)
{
    return window && window->isWindow()
        && (window->windowType() == Qt::Tool || window->property(OffTaskbarMark).toBool());
}

void KeepOffTaskbar(QWidget* window)
{
    // Only the X11 platform has a window manager to tell.
    xcb_connection_t* c = Connection();
    if (!c || !window || !window->isWindow() || !window->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const xcb_atom_t state = AtomOf(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[]
        = { AtomOf(c, "_NET_WM_STATE_SKIP_TASKBAR"), AtomOf(c, "_NET_WM_STATE_SKIP_PAGER") };
    static TaskbarKeeper* keeper = nullptr;
    if (!keeper) {
        keeper = new TaskbarKeeper(c);
        qGuiApp->installNativeEventFilter(keeper);
    }
    keeper->Keep(window);
    if (window->windowHandle() && window->windowHandle()->isVisible()
        && window->testAttribute(Qt::WA_Mapped)) {
        // A managed window's states are the manager's to change: it is asked.
        AskForStates(c, id, 1, wanted[0], wanted[1]);
    } else {
        // Before it is mapped the window says so itself; the toolkit keeps states it finds. A
        // manager may have left states of its own on the window it withdrew (focused, hidden,
        // wanting attention), which it would take as asked for at the next mapping (and icewm
        // then puts a window flagged so in its taskbar): those go.
        std::vector<xcb_atom_t> states = States(c, id, state);
        const xcb_atom_t managers[] = { AtomOf(c, "_NET_WM_STATE_FOCUSED"),
            AtomOf(c, "_NET_WM_STATE_HIDDEN"), AtomOf(c, "_NET_WM_STATE_DEMANDS_ATTENTION") };
        std::erase_if(states, [&](xcb_atom_t a) {
            return std::find(std::begin(managers), std::end(managers), a) != std::end(managers);
        });
        for (xcb_atom_t a : wanted)
            if (std::find(states.begin(), states.end(), a) == states.end())
                states.push_back(a);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(c);
}

WindowBorder BorderOf(const QWidget* window)
{
    WindowBorder border;
    if (!window)
        return border;
    Qt::WindowFlags flags = window->windowFlags();
    // A plain window that names none of its buttons has them all, as the toolkit draws it.
    constexpr Qt::WindowFlags usual
        = Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (window->windowType() == Qt::Window && !(flags & Qt::CustomizeWindowHint)
        && !(flags & usual))
        flags |= usual;
    // A window whose least size is its largest keeps its size too.
    border.Fixed = flags.testFlag(Qt::MSWindowsFixedSizeDialogHint)
        || window->minimumSize() == window->maximumSize();
    border.Minimise = flags.testFlag(Qt::WindowMinimizeButtonHint);
    // A window that keeps its size has nothing to maximise.
    border.Maximise = flags.testFlag(Qt::WindowMaximizeButtonHint) && !border.Fixed;
    border.CloseBox = flags.testFlag(Qt::WindowCloseButtonHint);
    border.Menu = flags.testFlag(Qt::WindowSystemMenuHint);
    return border;
}

void StateTheBorder(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window || !window->isWindow() || !window->internalWinId()
        || !IsUsersWindowType(window->windowType()))
        return;
    static BorderKeeper* keeper = nullptr;
    if (!keeper) {
        keeper = new BorderKeeper(c);
        qGuiApp->installNativeEventFilter(keeper);
    }
    keeper->Keep(window);
}

void GiveBackTheKeys(QWidget* window, QWidget* from)
{
    window = window ? window->window() : nullptr;
    xcb_connection_t* c = Connection();
    if (!window || !c || !window->internalWinId()) {
        ActivateAsTheUsersChoice(window);
        return;
    }
    if (!from || !from->window()->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const auto fromId = static_cast<xcb_window_t>(from->window()->internalWinId());
    const bool focused = HasTheFocus(c, fromId);
    if (!focused && ActiveWindow(c, AtomOf(c, "_NET_ACTIVE_WINDOW")) != fromId)
        return;
    // Nor to a window the user has just minimised (the manager may hand the focus on to the
    // tool window as it minimises its owner).
    if (Iconic(c, id))
        return;
    if (!focused) {
        ActivateAsTheUsersChoice(window);
        return;
    }
    // The focus is the program's own: it moves it from one of its windows to another itself,
    // which puts no window on the screen. Asking the manager to activate the window would
    // restore it too, were the user minimising it as the request travels; a window no longer on
    // the screen takes no focus, and the refusal is no fault.
    const xcb_void_cookie_t moved
        = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    std::free(xcb_request_check(c, moved));
}

void ActivateAsTheUsersChoice(QWidget* window)
{
    window = window ? window->window() : nullptr;
    if (!window)
        return;
    xcb_connection_t* c = Connection();
    if (!c || !window->internalWinId()) {
        window->activateWindow();
        return;
    }
    // As a user's choice: some managers refuse a program that asks for itself.
    AskTheManager(c, static_cast<xcb_window_t>(window->internalWinId()), "_NET_ACTIVE_WINDOW", 2,
        XCB_CURRENT_TIME);
    xcb_flush(c);
}

void AskForTheKeysAgain(QWidget* window, const QWidget* owner)
{
    window = window ? window->window() : nullptr;
    xcb_connection_t* c = Connection();
    if (!window || !c || !window->internalWinId()) {
        ActivateAsTheUsersChoice(window);
        return;
    }
    owner = owner ? owner->window() : nullptr;
    if (Iconic(c, static_cast<xcb_window_t>(window->internalWinId()))
        || (owner && owner->internalWinId()
            && Iconic(c, static_cast<xcb_window_t>(owner->internalWinId())))
        || !FocusInOurs(c))
        return;
    // The program moves the focus itself: a manager asked to activate a window may hand the keys
    // on to a window it keeps above it (fluxbox: the window's own transient), and the request
    // would restore a window the user is minimising as it travels.
    window->raise();
    const xcb_void_cookie_t moved = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT,
        static_cast<xcb_window_t>(window->internalWinId()), XCB_CURRENT_TIME);
    std::free(xcb_request_check(c, moved));
}

void StackBelow(QWidget* lower, QWidget* upper)
{
    xcb_connection_t* c = Connection();
    if (!c || !lower || !upper || !lower->window()->internalWinId()
        || !upper->window()->internalWinId())
        return;
    // As a user's choice, below `upper`.
    AskTheManager(c, static_cast<xcb_window_t>(lower->window()->internalWinId()),
        "_NET_RESTACK_WINDOW", 2, static_cast<xcb_window_t>(upper->window()->internalWinId()), 1);
    xcb_flush(c);
}

namespace {
// The window on the screen that holds `window`: its frame, or itself where it has none.
xcb_window_t OnTheScreen(xcb_connection_t* c, xcb_window_t window)
{
    xcb_window_t w = window;
    for (int depth = 0; depth < 16 && w != XCB_NONE; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || w == root)
            return w;
        w = parent;
    }
    return XCB_NONE;
}
} // namespace

bool StandsAbove(const QWidget* upper, const QWidget* lower)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return true;
    const QWidget* up = upper ? upper->window() : nullptr;
    const QWidget* low = lower ? lower->window() : nullptr;
    if (!up || !low || !up->internalWinId() || !low->internalWinId())
        return false;
    const xcb_window_t upOn = OnTheScreen(c, static_cast<xcb_window_t>(up->internalWinId()));
    const xcb_window_t lowOn = OnTheScreen(c, static_cast<xcb_window_t>(low->internalWinId()));
    if (upOn == XCB_NONE || lowOn == XCB_NONE || upOn == lowOn)
        return false;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        c, xcb_query_tree(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), nullptr);
    if (!tree)
        return false;
    // Bottom to top.
    const xcb_window_t* order = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    int upAt = -1;
    int lowAt = -1;
    for (int i = 0; i < count; ++i) {
        if (order[i] == upOn)
            upAt = i;
        if (order[i] == lowOn)
            lowAt = i;
    }
    std::free(tree);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

void SyncWithServer()
{
    if (xcb_connection_t* c = Connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool MappedOnTheScreen(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return true;
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return false;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(handle->winId())), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

bool OnTheScreenForTheManager(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return c && handle && WmState(c, static_cast<xcb_window_t>(handle->winId())) == 1;
}

bool LetGoByTheManager(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!c || !handle)
        return true;
    const auto w = static_cast<xcb_window_t>(handle->winId());
    if (WmState(c, w) != 0)
        return false;
    // A reparenting manager hands the window back to the root as it withdraws it.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return true;
    const bool atRoot = tree->parent == tree->root;
    std::free(tree);
    return atRoot;
}

bool HasTheKeyboardFocus(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return c && handle && HasTheFocus(c, static_cast<xcb_window_t>(handle->winId()));
}

bool AnotherProgramHasTheKeys()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    // Both the manager's word and the X server's focus: the name of a window gone lingers a
    // moment, and a manager's own window takes the focus while it names none active.
    const xcb_window_t active = ActiveWindow(c, AtomOf(c, "_NET_ACTIVE_WINDOW"));
    if (active == XCB_NONE || WindowOf(active))
        return false;
    return HasTheFocus(c, active);
}

void NoteActivationAsked(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!Connection() || !handle)
        return;
    LastAsked().When.start();
    LastAsked().Window = static_cast<xcb_window_t>(handle->winId());
}

bool AskedForAnotherWindowWithin(const QWidget* window, int ms)
{
    const LastActivationAsked& asked = LastAsked();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return asked.When.isValid() && asked.When.elapsed() < ms
        && (!handle || asked.Window != static_cast<xcb_window_t>(handle->winId()));
}

} // namespace quelmora::platform
