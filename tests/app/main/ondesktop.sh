#!/bin/sh
# Runs a GUI test program on a real X server with a window manager, where focus, activation and
# window states behave as on a user's desktop: a virtual X server on a free display, the window
# manager named first (openbox, icewm or fluxbox), then the program with QT_QPA_PLATFORM=xcb.
# Both are stopped afterwards. When either cannot start, this fails; it never skips.
#   sh ondesktop.sh <window manager> <program> [arguments...]
set -u
if [ $# -lt 2 ]; then
    echo "usage: sh ondesktop.sh <openbox|icewm|fluxbox> <program> [arguments...]" >&2
    exit 2
fi
wm=$1
shift
for tool in Xvfb "$wm"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "ondesktop: $tool is not installed (sh scripts/install-deps test installs it)" >&2
        exit 1
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quelmora-desktop-XXXXXX")
xpid=""
wpid=""
# Ends a process: asked first, then forced after 5 s (a window manager whose X server has gone
# may ignore the request, and the run would hang here).
end() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    (sleep 5 && kill -9 "$1") >/dev/null 2>&1 &
    forcer=$!
    wait "$1" 2>/dev/null
    kill "$forcer" 2>/dev/null
}
stop() {
    end "$wpid"
    end "$xpid"
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' HUP INT TERM
# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
waited=0
while ! grep -q '[0-9]' "$work/display" 2>/dev/null; do
    if ! kill -0 "$xpid" 2>/dev/null || [ "$waited" -ge 200 ]; then
        echo "ondesktop: the X server did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done
DISPLAY=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY
# The window manager keeps whatever it writes in a home of its own, thrown away afterwards.
mkdir "$work/home" "$work/bin"
if [ "$wm" = fluxbox ]; then
    # Fluxbox's default key bindings take Control+F1..F12 for its workspaces, which are the
    # program's commands: the test's fluxbox gets a key file of its usual window keys without
    # those, named by an init file of its own in this throw-away HOME.
    mkdir "$work/home/.fluxbox"
    cat >"$work/home/.fluxbox/keys" <<'KEYS'
OnDesktop Mouse1 :HideMenus
OnDesktop Mouse3 :RootMenu
OnWindow Mod1 Mouse1 :MacroCmd {Raise} {Focus} {StartMoving}
OnTitlebar Mouse1 :MacroCmd {Raise} {Focus} {ActivateTab}
OnTitlebar Move1 :StartMoving
Mod1 Tab :NextWindow {groups} (workspace=[current])
Mod1 Shift Tab :PrevWindow {groups} (workspace=[current])
Mod1 F4 :Close
KEYS
    # Nor a wallpaper: where its setter fails (ImageMagick installed without what it needs for
    # fluxbox's picture, say) it pops a message window that takes the keys from the program.
    echo "background: none" >"$work/home/.fluxbox/overlay"
    # Some builds of fluxbox run its setter all the same: here it finds a setter that does
    # nothing.
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/fbsetbg"
    chmod +x "$work/bin/fbsetbg"
    cat >"$work/home/.fluxbox/init" <<INIT
session.keyFile: $work/home/.fluxbox/keys
session.styleOverlay: $work/home/.fluxbox/overlay
session.configVersion: 13
INIT
fi
PATH="$work/bin:$PATH" HOME="$work/home" "$wm" >"$work/wm.log" 2>&1 &
wpid=$!
# The program waits for the manager to announce itself and fails when it does not. A test may
# stop the manager's process for a moment, as a busy manager answers nothing.
QT_QPA_PLATFORM=xcb QUELMORA_DESKTOP_WM="$wm" QUELMORA_DESKTOP_WM_PID="$wpid" "$@"
status=$?
if ! kill -0 "$wpid" 2>/dev/null; then
    echo "ondesktop: the window manager $wm ended during the run:" >&2
    cat "$work/wm.log" >&2
    [ "$status" -eq 0 ] && status=1
fi
exit "$status"
