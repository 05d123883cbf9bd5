#!/usr/bin/env bash
# The signal transport on a private session bus: names posted with zibblebot-post and with gdbus emit reach the
# right character in order, everything else is dropped, a burst of 10,000 arrives complete and in order, and a
# bus that goes away or is missing leaves the listener running.
set -euo pipefail
post=$1 listener=$2 burst=$3
source "$(dirname "$0")/bus_lib.sh"

start_bus session
session_pid=$bus_pid
export DBUS_SESSION_BUS_ADDRESS=$bus_address
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus"
unset DISPLAY

out=$work/listener.out
"$listener" >"$out" 2>"$work/listener.err" &
listener_pid=$!
started_pids+=("$listener_pid")
wait_for_prefix "$out" "ready " >/dev/null

emit() {
    gdbus emit --session --object-path /com/zibblebottouchbar/Notify --signal com.zibblebottouchbar.Notify.Post "$@"
}

# Registered names, from both posters.
"$post" com.zibblebottouchbar.working
"$post" com.mornixtouchbar.working
"$post" com.mornixtouchbar.read
emit "'com.mornixtouchbar.done'"
"$post" com.zibblebottouchbar.agentsback
# Names nobody registered: other words, bare prefixes, foreign and near-miss names.
for name in com.zibblebottouchbar.thinking com.zibblebottouchbar.question com.zibblebottouchbar.type \
    com.zibblebottouchbar.surf com.mornixtouchbar.error com.mornixtouchbar.hello com.zibblebottouchbar. \
    com.mornixtouchbar. com.zibble x org.example.working "com.mornixtouchbar.read " COM.MORNIXTOUCHBAR.READ; do
    "$post" "$name" 2>/dev/null
done
# Messages that are not exactly one string (gdbus turns an unquoted 123 or true into a number or a Boolean).
emit 123
emit true
emit "'com.mornixtouchbar.done'" "'com.mornixtouchbar.done'"
emit
# The right string on another object or interface.
gdbus emit --session --object-path /other --signal com.zibblebottouchbar.Notify.Post "'com.mornixtouchbar.done'"
gdbus emit --session --object-path /com/zibblebottouchbar/Notify --signal org.example.Notify.Post \
    "'com.mornixtouchbar.done'"
"$post" com.zibblebottouchbar.hello
wait_for_count "$out" "zibble hello" 1

expected=$'zibble working\nmornix working\nmornix read\nmornix done\nzibble agentsback\nzibble hello'
actual=$(grep -v '^ready ' "$out")
[ "$actual" = "$expected" ] || fail "signals received:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

# A burst on one connection, as fast as the bus takes it.
count=10000
base=$(wc -l <"$out")
started=$(date +%s%N)
poster_report=$("$burst" "$count" "$work/burst.expected")
want=$((base + count))
deadline=$((SECONDS + 120))
while [ "$(wc -l <"$out")" -lt "$want" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "burst: only $(($(wc -l <"$out") - base)) of $count arrived"
    sleep 0.01
done
finished=$(date +%s%N)
tail -n +"$((base + 1))" "$out" | head -n "$count" | cmp -s - "$work/burst.expected" ||
    fail "burst: signals arrived out of order or changed"
"$post" com.zibblebottouchbar.hello
wait_for_count "$out" "zibble hello" 2
[ "$(wc -l <"$out")" -eq "$((want + 1))" ] || fail "burst: extra lines arrived (the foreign names?)"
elapsed_ms=$(((finished - started) / 1000000))
echo "burst: $count signals ($((count / 10)) foreign ones among them) $poster_report; all $count received in order" \
    "within ${elapsed_ms} ms of the start, about $((count * 1000 / (elapsed_ms > 0 ? elapsed_ms : 1))) signals/s"

# One zibblebot-post process per signal, as a hook script would post them.
posts=50
base=$(wc -l <"$out")
: >"$work/posts.expected"
started=$(date +%s%N)
for ((i = 0; i < posts; i++)); do
    if ((i % 2 == 0)); then word=working prefix=com.zibblebottouchbar. who=zibble; else word=done prefix=com.mornixtouchbar. who=mornix; fi
    "$post" "$prefix$word"
    echo "$who $word" >>"$work/posts.expected"
done
while [ "$(wc -l <"$out")" -lt "$((base + posts))" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "zibblebot-post: only $(($(wc -l <"$out") - base)) of $posts arrived"
    sleep 0.01
done
finished=$(date +%s%N)
tail -n +"$((base + 1))" "$out" | cmp -s - "$work/posts.expected" || fail "zibblebot-post: out of order"
elapsed_ms=$(((finished - started) / 1000000))
echo "zibblebot-post: $posts processes posted and received in order in ${elapsed_ms} ms," \
    "about $((posts * 1000 / (elapsed_ms > 0 ? elapsed_ms : 1))) posts/s"

# The bus goes away: the listener carries on and still shuts down cleanly.
stop_pid "$session_pid"
sleep 0.3
kill -0 "$listener_pid" 2>/dev/null || fail "the listener ended when the bus went away"
stop_pid "$listener_pid"
[ "$stopped_status" -eq 0 ] || fail "the listener exited with $stopped_status: $(cat "$work/listener.err")"

# No bus at all: the listener starts, keeps running and hears nothing.
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" "$listener" >"$work/nobus.out" 2>"$work/nobus.err" &
nobus_pid=$!
started_pids+=("$nobus_pid")
ready=$(wait_for_prefix "$work/nobus.out" "ready ")
[ "$ready" = "ready - -" ] || fail "without buses: $ready"
sleep 0.2
kill -0 "$nobus_pid" 2>/dev/null || fail "the listener ended without a bus"
stop_pid "$nobus_pid"
[ "$stopped_status" -eq 0 ] || fail "the listener without a bus exited with $stopped_status"
echo "dbus signals: ok"
