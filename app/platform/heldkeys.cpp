#include "heldkeys.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quelmora::platform {

namespace {

constexpr xcb_keysym_t KeysymF4 = 0xffc1;

// Whether the key with this code is down in the keyboard's state as the X server sends it: one
// bit per key code.
bool Down(const xcb_query_keymap_reply_t& keymap, xcb_keycode_t code)
{
    return (keymap.keys[code / 8] >> (code % 8)) & 1;
}

} // namespace

bool CloseKeyHeld()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!keymap)
        return false;
    // Every key code that carries F4 in the keyboard's mapping (there may be more than one).
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto first = setup->min_keycode;
    const auto count = static_cast<uint8_t>(setup->max_keycode - first + 1);
    xcb_get_keyboard_mapping_reply_t* mapping
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
    bool held = false;
    if (mapping) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        const int total = xcb_get_keyboard_mapping_keysyms_length(mapping);
        for (int i = 0; i < total && !held; ++i)
            if (syms[i] == KeysymF4)
                held = Down(*keymap, static_cast<xcb_keycode_t>(first + i / perCode));
        std::free(mapping);
    }
    std::free(keymap);
    return held;
}

} // namespace quelmora::platform
