#include "desktophints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

std::vector<xcb_atom_t> States(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (!reply)
        return states;
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return states;
}

// Whether the X server's keyboard focus lies in the window (on it or on a window inside it).
bool HasTheFocus(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* focus
        = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return false;
    xcb_window_t w = focus->focus;
    std::free(focus);
    for (int depth = 0; depth < 16 && w != XCB_NONE; ++depth) {
        if (w == window)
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

} // namespace

void KeepOffTaskbar(QWidget* window)
{
    // Only the X11 platform has a window manager to tell (the offscreen platform answers the
    // same interface without a server).
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window || !window->isWindow() || !window->internalWinId())
        return;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const xcb_atom_t state = AtomOf(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[]
        = { AtomOf(c, "_NET_WM_STATE_SKIP_TASKBAR"), AtomOf(c, "_NET_WM_STATE_SKIP_PAGER") };
    if (window->windowHandle() && window->windowHandle()->isVisible()
        && window->testAttribute(Qt::WA_Mapped)) {
        // A managed window's states are the manager's to change: it is asked.
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = 1; // add
        event.data.data32[1] = wanted[0];
        event.data.data32[2] = wanted[1];
        event.data.data32[3] = 1; // from an application
        xcb_send_event(c, 0, screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char*>(&event));
    } else {
        // Before it is mapped the window says so itself; the toolkit keeps states it finds.
        std::vector<xcb_atom_t> states = States(c, id, state);
        for (xcb_atom_t a : wanted)
            if (std::find(states.begin(), states.end(), a) == states.end())
                states.push_back(a);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(c);
}

void GiveBackTheKeys(QWidget* window, QWidget* from)
{
    window = window ? window->window() : nullptr;
    if (!window)
        return;
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    if (!x11 || !x11->connection() || !window->internalWinId()) {
        window->activateWindow();
        return;
    }
    xcb_connection_t* c = x11->connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t active = AtomOf(c, "_NET_ACTIVE_WINDOW");
    if (!from || !HasTheFocus(c, static_cast<xcb_window_t>(from->window()->internalWinId())))
        return;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->internalWinId());
    event.type = active;
    event.data.data32[0] = 2; // as a user's choice
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace quelmora::platform
