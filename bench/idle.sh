#!/bin/sh
# What the popup costs while it holds: the processor time it uses over 60 s once it has risen, and
# its peak resident memory with its fonts loaded. Runs the release build on an Xvfb of its own.
#
#   sh bench/idle.sh            # builds the release preset first
#   sh bench/idle.sh --no-build # uses build/release as it is
#   IDLE_SECONDS=5 sh bench/idle.sh --no-build  # a shorter measurement
#   PRANK_POPUP=path/to/a-stamped-copy sh bench/idle.sh --no-build  # another executable
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${IDLE_SECONDS:-60}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
popup=${PRANK_POPUP:-$root/build/release/app/prank-popup}

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x

"$popup" &
pid=$!
session_pids="$session_pids $pid"
win=$(find_popup) || { echo "idle: the popup window did not appear" >&2; exit 1; }
wait_risen "$win" 100 || { echo "idle: the popup did not rise" >&2; exit 1; }
# The 21st tick of the rise starts the hold 70 ms after the last step.
sleep 0.5

measure_cpu "$pid" "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "idle: the popup ended during the measurement" >&2; exit 1; }
peak_kib=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status")

echo "idle: processor time over ${seconds} s while holding: ${cpu_ms} ms by utime+stime" \
  "(${cpu_us} us on the processor)    goal: under 10 ms"
echo "idle: peak resident memory (VmHWM): $((peak_kib / 1024)).$(((peak_kib % 1024) * 10 / 1024)) MiB" \
  "(${peak_kib} KiB)    goal: under 16 MiB"

xdotool windowclose "$win" 2>/dev/null || true
wait_end "$pid" 30
