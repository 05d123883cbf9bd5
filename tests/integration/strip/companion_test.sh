#!/usr/bin/env bash
# The installed companion on a private Xvfb and session bus: start lines, one instance per session, the
# strip's place and layout on screen, signals changing what is shown, taps, dragging and the remembered
# position, the Zibble Bot alone, and the message without a display.
# Usage: companion_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/session.sh"
need_tools xdotool import convert compare

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

prefix="$session_dir/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/zibblebot-touchbar"
post="$prefix/bin/zibblebot-post"
check "the desktop entry is installed" test -f "$prefix/share/applications/zibblebot-touchbar.desktop"
check "the autostart entry is installed" test -f "$prefix/etc/xdg/autostart/zibblebot-touchbar.desktop"
check "the clips are installed" test -f "$prefix/share/zibblebot-touchbar/frames/frames.json"

# --- without a display ------------------------------------------------------------------------------
no_display() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$session_dir/out" 2>"$session_dir/err" || status=$?
    [ "$status" -ne 0 ] && grep -q "cannot open display (DISPLAY is not set)" "$session_dir/err" &&
        grep -q -- "--render" "$session_dir/err" && [ ! -s "$session_dir/out" ]
}
bad_display() {
    local status=0
    DISPLAY=:4077 "$program" 2>"$session_dir/err" || status=$?
    [ "$status" -ne 0 ] && grep -q "cannot open display :4077" "$session_dir/err"
}
check "no display: a clear message and a failure status" no_display
check "an unreachable display is named in the message" bad_display

start_session 1280x800
log="$XDG_STATE_HOME/zibblebot-touchbar/ZibbleBotTouchBar.log"
settings="$XDG_CONFIG_HOME/zibblebot-touchbar/settings.ini"
companion=

start_companion() {
    "$program" "$@" >"$session_dir/companion.out" 2>"$session_dir/companion.err" &
    companion=$!
}
stop_companion() {
    local status=0
    kill -TERM "$companion"
    wait "$companion" || status=$?
    companion=
    return "$status"
}
logged() { grep -q -- "$1" "$log"; }

strip_window() { xdotool search --classname '^zibblebot-touchbar$' | head -n1; }
# Sets X, Y, WIDTH and HEIGHT of the strip window.
read_geometry() { eval "$(xdotool getwindowgeometry --shell "$(strip_window)")"; }
shoot() { import -window root "$session_dir/$1.png"; }
# The box "x y w h" of what is not the strip's dark background in a part of a shot, relative to that part;
# "0 0 0 0" when the part is all background.
drawn_box() {  # drawn_box SHOT X Y W H
    local box
    box=$(convert "$session_dir/$1.png" -crop "$4x$5+$2+$3" +repage -bordercolor 'rgb(16,16,18)' -border 1 \
        -fuzz 10% -format '%@' info:)
    if [[ $box =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] &&
        [ "${BASH_REMATCH[1]}" -lt $(($4 + 2)) ]; then
        echo "$((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    else
        echo "0 0 0 0"
    fi
}
# Whether the drawn box of a part lies inside the rectangle (x0, y0, w, h) of that part and is not empty.
drawn_within() {  # drawn_within SHOT X Y W H x0 y0 w h
    local bx by bw bh
    read -r bx by bw bh < <(drawn_box "$1" "$2" "$3" "$4" "$5")
    echo "  drawn in $4x$5+$2+$3: ${bw}x${bh} at $bx,$by (allowed ${8}x${9} at $6,$7)"
    [ "$bw" -gt 0 ] && [ "$bx" -ge "$6" ] && [ "$by" -ge "$7" ] && [ $((bx + bw)) -le $(($6 + $8)) ] &&
        [ $((by + bh)) -le $(($7 + $9)) ]
}
differs() {  # differs SHOT_A SHOT_B X Y W H
    local changed
    changed=$(compare -metric AE -crop "$5x$6+$3+$4" "$session_dir/$1.png" "$session_dir/$2.png" null: 2>&1 || true)
    echo "  pixels changed in $5x$6+$3+$4: $changed"
    [[ $changed =~ ^[0-9]+$ ]] && [ "$changed" -gt 0 ]
}

# --- both characters --------------------------------------------------------------------------------
start_companion
check "the start lines are logged" wait_for 10 logged "hosting Mornix guy + Zibble Bot"
check "the Zibble Bot's start line is logged" logged "started; [0-9]* animations; Accessibility access: "
check "the Mornix guy's start line is logged" \
    grep -q "started; Accessibility access: " "$XDG_STATE_HOME/zibblebot-touchbar/ZibbleBotTouchBar-mornix.log"
check "the strip window is on screen" wait_for 5 test -n "$(strip_window)"
sleep 1

second_instance() {
    local status=0
    "$program" 2>"$session_dir/second.err" || status=$?
    [ "$status" -eq 0 ] && grep -q "already running" "$session_dir/second.err" && kill -0 "$companion"
}
check "a second start leaves the first running and exits 0" second_instance

read_geometry
echo "  strip at $X,$Y size ${WIDTH}x$HEIGHT"
check "56 x 30 points at 4 pixels a point, in the bottom-right corner" \
    test "$WIDTH x $HEIGHT at $X,$Y" = "224 x 120 at $((1280 - 224 - 8)),$((800 - 120 - 8))"

shoot before
# The Mornix guy's button is x 0..34 points, the Zibble Bot's 34..56; each picture is fitted and centred:
# the Mornix guy's 42.5 x 28.75 canvas becomes 136 x 92 pixels at y 14, the Zibble Bot 88 x 88 at y 16.
check "the Mornix guy is drawn inside his area" drawn_within before "$X" "$Y" 136 120 0 14 136 92
check "the Zibble Bot is drawn inside his area" drawn_within before $((X + 136)) "$Y" 88 120 0 16 88 88

"$post" com.mornixtouchbar.type
"$post" com.zibblebottouchbar.working
check "the Zibble Bot hears its signal" wait_for 5 logged "signal working"
sleep 3
shoot after
check "the Mornix guy changed after his signal" differs before after "$X" "$Y" 136 120
check "the Zibble Bot changed after his signal" differs before after $((X + 136)) "$Y" 88 120

xdotool mousemove --sync $((X + 180)) $((Y + 60)) click 1
# Without a desktop binding for other apps the Zibble Bot's app control finds no app to bring up and says so.
check "a click on the Zibble Bot reaches its tap" wait_for 5 logged "Zibble Bot app not found"

xdotool mousemove --sync $((X + 60)) $((Y + 60)) mousedown 1 sleep 0.2 mousemove --sync $((X - 140)) $((Y - 240)) \
    sleep 0.2 mouseup 1
check "dropping the strip remembers its place" wait_for 5 grep -q "StripX=$((X - 200))" "$settings"
check "the remembered place has both coordinates" grep -q "StripY=$((Y - 300))" "$settings"
check "the companion ends cleanly on SIGTERM" stop_companion

# --- the Zibble Bot alone, at the remembered place ----------------------------------------------------
: >"$log"
start_companion --zibble-only
check "zibble-only is logged" wait_for 10 logged "hosting Zibble Bot only"
check "the strip window is on screen again" wait_for 5 test -n "$(strip_window)"
sleep 1
read_geometry
check "the strip opens where it was dropped" test "$X,$Y" = "$((1280 - 224 - 8 - 200)),$((800 - 120 - 8 - 300))"
shoot alone
# One 56-point button: the 22-pixel frames enlarged 5 times (110 pixels), centred in 224 x 120.
check "the Zibble Bot alone is centred in one 56-point button" drawn_within alone "$X" "$Y" 224 120 57 5 110 110
check "the companion ends cleanly again" stop_companion

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed; the companion said:" >&2
    cat "$session_dir/companion.err" >&2 || true
    exit 1
fi
echo "all strip checks passed"
