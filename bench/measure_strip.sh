#!/usr/bin/env bash
# Measures the running companion: both characters animating on a private Xvfb and session bus for a while
# (a working signal for each every 10 s), then the CPU time it used and its peak resident memory.
# Goals: under 0.3 % of one core, under 10 MB resident. Not a test: it prints the figures and exits 0.
# Usage: bench/measure_strip.sh [BUILD_DIR [SECONDS]]   (default build/release, built by scripts/run, 60 s)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-60}
program="$build/zibblebot-touchbar"
post="$build/zibblebot-post"
if [ ! -x "$program" ] || [ ! -x "$post" ]; then
    echo "measure_strip: build first (scripts/run builds $root/build/release), or give the build folder" >&2
    exit 1
fi
source "$root/tests/integration/strip/session.sh"
start_session 1280x800

"$program" >/dev/null 2>"$session_dir/companion.err" &
pid=$!
session_pids=("$pid" "${session_pids[@]}")  # stopped first
wait_for 10 grep -q "hosting " "$XDG_STATE_HOME/zibblebot-touchbar/ZibbleBotTouchBar.log" ||
    { echo "measure_strip: the companion did not start" >&2; cat "$session_dir/companion.err" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }  # utime + stime
start_ticks=$(cpu_ticks)
start_time=$(date +%s.%N)
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    if [ $((elapsed % 10)) -eq 0 ]; then
        "$post" com.zibblebottouchbar.working
        "$post" com.mornixtouchbar.working
    fi
    sleep 1
    elapsed=$((elapsed + 1))
done
end_ticks=$(cpu_ticks)
end_time=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")

awk -v t0="$start_ticks" -v t1="$end_ticks" -v hz="$ticks" -v w0="$start_time" -v w1="$end_time" \
    -v peak="$peak_kb" -v rss="$rss_kb" 'BEGIN {
    cpu = (t1 - t0) / hz; wall = w1 - w0; share = 100 * cpu / wall;
    printf "wall time:     %.1f s (both characters animating, a working signal each every 10 s)\n", wall;
    printf "CPU time:      %.2f s = %.3f %% of one core (goal: under 0.3 %%)\n", cpu, share;
    printf "peak resident: %.1f MB, now %.1f MB (goal: under 10 MB)\n", peak / 1024, rss / 1024;
}'
