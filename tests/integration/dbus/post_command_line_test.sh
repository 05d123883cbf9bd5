#!/usr/bin/env bash
# zibblebot-post's help and its refusals: each bad call says what is wrong on stderr and exits non-zero.
set -euo pipefail
post=$1
source "$(dirname "$0")/bus_lib.sh"
unset DISPLAY XDG_RUNTIME_DIR
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

help=$("$post" --help)
for needle in "Usage: zibblebot-post NAME" "zibblebot-post com.zibblebottouchbar.working" \
    "zibblebot-post com.mornixtouchbar.read"; do
    grep -qF -- "$needle" <<<"$help" || fail "--help lacks '$needle'"
done
"$post" -h | cmp -s - <(echo "$help") || fail "-h differs from --help"
"$post" --version | grep -q '^zibblebot-post [0-9]' || fail "--version"

# expect STATUS MESSAGE ARGS...: the call exits with STATUS and says MESSAGE on stderr, nothing on stdout.
expect() {
    local want=$1 message=$2
    shift 2
    local status=0
    "$post" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" -eq "$want" ] || fail "zibblebot-post $*: exit $status, expected $want"
    grep -qF -- "$message" "$work/stderr" || fail "zibblebot-post $*: stderr lacks '$message': $(cat "$work/stderr")"
    [ ! -s "$work/stdout" ] || fail "zibblebot-post $*: wrote to stdout"
}
long=$(printf 'a%.0s' $(seq 256))
expect 2 "missing NAME"
expect 2 "the name is empty" ""
expect 2 "256 bytes long; at most 255" "$long"
expect 2 "not valid UTF-8" $'com.mornixtouchbar.\xff'
expect 2 "exactly one NAME" com.mornixtouchbar.read com.mornixtouchbar.done
expect 2 "unknown option '--bogus'" --bogus
expect 1 "no D-Bus session bus to post on" com.mornixtouchbar.read
expect 1 "no D-Bus session bus to post on" -- -dashed-name
# 255 bytes is still allowed: it fails only for want of a bus.
expect 1 "no D-Bus session bus" "${long:1}"
echo "zibblebot-post command line: ok"
