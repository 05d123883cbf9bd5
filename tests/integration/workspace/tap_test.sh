#!/usr/bin/env bash
# The installed companion brings the Zibble Bot's app up when its character is tapped: the app is found by
# its desktop-file id among the installed apps and launched through its desktop file, without a window
# manager (so nothing is frontmost and no window is there to restore).
# Usage: tap_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/../strip/session.sh"
need_tools xdotool

prefix="$session_dir/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
start_session 1280x800

# The assistant app: its command leaves a mark. Its id comes from the user's settings.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME/zibblebot-touchbar"
cat >"$XDG_DATA_HOME/applications/org.example.Zibble.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Zibble Example
Exec=touch $session_dir/launched
DESKTOP
printf '[Defaults]\nZibbleOnly=true\nZibbleAppID=org.example.Zibble\n' \
    >"$XDG_CONFIG_HOME/zibblebot-touchbar/settings.ini"
log="$XDG_STATE_HOME/zibblebot-touchbar/ZibbleBotTouchBar.log"

"$prefix/bin/zibblebot-touchbar" >"$session_dir/companion.out" 2>"$session_dir/companion.err" &
session_pids+=($!)
strip_window() { xdotool search --classname '^zibblebot-touchbar$' | head -n1; }
strip_shown() { [ -n "$(strip_window)" ]; }
wait_for 10 strip_shown || { echo "FAILED: the strip did not appear" >&2; cat "$session_dir/companion.err" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$(strip_window)")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1

status=0
if wait_for 10 test -e "$session_dir/launched"; then echo "ok: a tap launches the app"; else
    echo "FAILED: a tap launches the app" >&2; status=1; fi
if wait_for 5 grep -q "opened Zibble Bot" "$log"; then echo "ok: the opening is logged"; else
    echo "FAILED: the opening is logged" >&2; cat "$log" >&2 || true; status=1; fi
exit $status
