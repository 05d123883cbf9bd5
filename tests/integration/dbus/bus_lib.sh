# Helpers shared by the D-Bus test scripts: private bus daemons and processes started and stopped by process
# id, and waiting for lines in a process's output. Source it; it sets an EXIT trap that stops everything.

work=$(mktemp -d "${TMPDIR:-/tmp}/zibble-dbus.XXXXXX")
started_pids=()

# Stops what the script started; the folder with the outputs is kept when ZIBBLE_KEEP_TEST_DIR is set.
cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${ZIBBLE_KEEP_TEST_DIR:-}" ]; then
        echo "outputs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_bus NAME: starts a private bus daemon listening on $work/NAME; sets bus_pid and bus_address.
start_bus() {
    local socket="$work/$1"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" >/dev/null 2>"$work/$1.log" &
    bus_pid=$!
    started_pids+=("$bus_pid")
    bus_address="unix:path=$socket"
    local tries=0
    until [ -S "$socket" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || fail "the bus daemon $1 did not start: $(cat "$work/$1.log")"
        sleep 0.05
    done
}

# stop_pid PID: stops one process that this script started and waits for it; sets stopped_status.
stop_pid() {
    kill -TERM "$1" 2>/dev/null || true
    stopped_status=0
    wait "$1" || stopped_status=$?
}

# count_lines FILE PATTERN: lines of FILE that equal PATTERN exactly.
count_lines() {
    grep -cxF -- "$2" "$1" 2>/dev/null || true
}

# wait_for_count FILE LINE N [SECONDS]: waits until FILE holds LINE at least N times.
wait_for_count() {
    local file=$1 line=$2 want=$3 limit=${4:-15}
    local deadline=$((SECONDS + limit))
    while [ "$(count_lines "$file" "$line")" -lt "$want" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${limit}s for '$line' x$want in $file; got: $(tail -5 "$file")"
        sleep 0.02
    done
}

# wait_for_prefix FILE PREFIX: waits for a line starting with PREFIX and prints it.
wait_for_prefix() {
    local file=$1 prefix=$2
    local deadline=$((SECONDS + 15))
    until grep -q -- "^$prefix" "$file" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited for '$prefix' in $file; got: $(cat "$file")"
        sleep 0.02
    done
    grep -m1 -- "^$prefix" "$file"
}
