# Sourced by the strip tests and the strip measurement: a private X server (Xvfb) and a private D-Bus
# session bus, both stopped by their process ids when the sourcing script exits.
#   start_session [WIDTHxHEIGHT]   sets DISPLAY, DBUS_SESSION_BUS_ADDRESS and session_dir

session_pids=()
session_dir=$(mktemp -d "${TMPDIR:-/tmp}/zibble-strip.XXXXXX")

stop_session() {
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$session_dir"
}
trap stop_session EXIT

need_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "missing tools: ${missing[*]} (scripts/setup installs them)" >&2
        exit 1
    fi
}

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

start_session() {
    local geometry=${1:-1280x800}
    need_tools Xvfb dbus-daemon
    # Xvfb picks a free display number and writes it to the descriptor; -noreset keeps it up between clients.
    Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset 3>"$session_dir/display" \
        >"$session_dir/xvfb.log" 2>&1 &
    session_pids+=($!)
    wait_for 10 test -s "$session_dir/display" || { echo "Xvfb did not start" >&2; cat "$session_dir/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$session_dir/display")"

    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$session_dir/bus" \
        >"$session_dir/dbus.log" 2>&1 &
    session_pids+=($!)
    wait_for 10 test -s "$session_dir/bus" || { echo "dbus-daemon did not start" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$session_dir/bus")

    # The companion's own files stay inside the test's folder.
    export XDG_STATE_HOME="$session_dir/state" XDG_CONFIG_HOME="$session_dir/config"
    export XDG_DATA_HOME="$session_dir/data" XDG_CACHE_HOME="$session_dir/cache"
    unset ZIBBLEBOT_RESOURCES
}
