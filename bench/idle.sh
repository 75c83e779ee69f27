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

if [ "${1:-}" != --no-build ]; then
  sh scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
fi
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

ticks_per_second=$(getconf CLK_TCK)
# utime + stime, in clock ticks: fields 14 and 15, counted after the ")" that ends the name.
cpu_ticks() {
  set -- $(sed 's/^.*) //' "/proc/$pid/stat" | cut -d ' ' -f 12,13)
  echo $(($1 + $2))
}
# Time on a processor in nanoseconds, finer than the clock ticks.
cpu_ns() { cut -d ' ' -f 1 "/proc/$pid/schedstat"; }

ticks_before=$(cpu_ticks)
ns_before=$(cpu_ns)
sleep "$seconds"
ticks_after=$(cpu_ticks)
ns_after=$(cpu_ns)
kill -0 "$pid" 2>/dev/null || { echo "idle: the popup ended during the measurement" >&2; exit 1; }
peak_kib=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status")

cpu_ms=$(((ticks_after - ticks_before) * 1000 / ticks_per_second))
cpu_us=$(((ns_after - ns_before) / 1000))
echo "idle: processor time over ${seconds} s while holding: ${cpu_ms} ms by utime+stime" \
  "(${cpu_us} us on the processor)    goal: under 10 ms"
echo "idle: peak resident memory (VmHWM): $((peak_kib / 1024)).$(((peak_kib % 1024) * 10 / 1024)) MiB" \
  "(${peak_kib} KiB)    goal: under 16 MiB"

xdotool windowclose "$win" 2>/dev/null || true
wait_end "$pid" 30
