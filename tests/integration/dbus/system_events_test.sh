#!/usr/bin/env bash
# Lock and wake events from a fake screen saver and logind on two private buses (one standing in for the system
# bus): each real source reaches the listener once per change, while signals from processes that do not own the
# service's name, other sessions' locks and malformed signals do not. Every negative step is followed by a
# sentinel on the same connection, and the whole sequence of events is compared at the end.
set -euo pipefail
post=$1 listener=$2 services=$3
source "$(dirname "$0")/bus_lib.sh"
unset DISPLAY

start_bus session
export DBUS_SESSION_BUS_ADDRESS=$bus_address
start_bus system
system_pid=$bus_pid
export DBUS_SYSTEM_BUS_ADDRESS=$bus_address

"$services" >"$work/services.out" 2>"$work/services.err" &
started_pids+=("$!")
wait_for_prefix "$work/services.out" "ready" >/dev/null

out=$work/listener.out
"$listener" >"$out" 2>"$work/listener.err" &
listener_pid=$!
started_pids+=("$listener_pid")
read -r _ session_name system_name < <(wait_for_prefix "$out" "ready ")
[ "$session_name" != "-" ] && [ "$system_name" != "-" ] || fail "the listener has no buses"

control() {
    gdbus call --session --dest org.freedesktop.ScreenSaver --object-path /com/zibblebottouchbar/Test \
        --method com.zibblebottouchbar.Test.Emit "$1" >/dev/null
}
hellos=0
# A sentinel on the session connection: any effect of what was sent before it shows before it.
session_sentinel() {
    "$post" com.zibblebottouchbar.hello
    hellos=$((hellos + 1))
    wait_for_count "$out" "zibble hello" "$hellos"
}
events() { grep -c '^event ' "$out" || true; }

control screensaver-lock
wait_for_count "$out" "event screenLocked" 1
control gnome-lock   # the same lock from another source: reported once
control session-lock
control gnome-unlock
wait_for_count "$out" "event screenUnlocked" 1
control screensaver-unlock
control session-lock
wait_for_count "$out" "event screenLocked" 2
control session-unlock
wait_for_count "$out" "event screenUnlocked" 2

control other-session-lock   # another session's lock is not ours
control sleep
control wake
wait_for_count "$out" "event didWake" 1

control spoof-wake           # broadcast by a process that does not own org.freedesktop.login1
control "spoof-unicast-wake $system_name"   # sent to the listener directly
control session-lock         # sentinel on the system connection
wait_for_count "$out" "event screenLocked" 3

control session-unlock
wait_for_count "$out" "event screenUnlocked" 3
control spoof-lock           # broadcast by a process that does not own org.freedesktop.ScreenSaver
control "spoof-unicast-lock $session_name"
control screensaver-lock-as-text
session_sentinel

# The system bus goes away: session events go on.
stop_pid "$system_pid"
sleep 0.2
control gnome-lock
wait_for_count "$out" "event screenLocked" 4
session_sentinel
kill -0 "$listener_pid" 2>/dev/null || fail "the listener ended when the system bus went away"

expected=$'event screenLocked\nevent screenUnlocked\nevent screenLocked\nevent screenUnlocked
event didWake\nevent screenLocked\nevent screenUnlocked\nzibble hello\nevent screenLocked\nzibble hello'
actual=$(grep -v '^ready ' "$out")
[ "$actual" = "$expected" ] || fail "events received:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
stop_pid "$listener_pid"
[ "$stopped_status" -eq 0 ] || fail "the listener exited with $stopped_status: $(cat "$work/listener.err")"
echo "dbus system events: ok"
