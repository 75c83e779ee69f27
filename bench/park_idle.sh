#!/bin/sh
# What the popup costs while it is parked below the screen: the processor time it uses over 60 s
# of the 27-hour wait that follows each fall (bench/idle.sh measures the hold before it). Runs the
# release build on an Xvfb of its own.
#
# The park begins only after the hold's 1,000,000 ms. So the program runs under libfaketime, which
# shifts every clock it reads, CLOCK_MONOTONIC included, by an offset that it reads from a file at
# each call. Once the popup holds, the offset goes 1000 s on; the program, blocked in poll() until
# the hold's end as a wait should be, is woken by a pointer movement over it, finds the hold over,
# falls and parks. The measurement starts only when the face stands with its top on the screen's
# bottom edge, and counts only if it still stands there at the end.
#
#   sh bench/park_idle.sh            # builds the release preset first
#   sh bench/park_idle.sh --no-build # uses build/release as it is
#   IDLE_SECONDS=5 sh bench/park_idle.sh --no-build  # a shorter measurement
#   PRANK_RELEASE_DIR=build/mine sh bench/park_idle.sh --no-build  # another release build folder
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${IDLE_SECONDS:-60}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
popup="${PRANK_RELEASE_DIR:-$root/build/release}/app/prank-popup"
faketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1) ||
  { echo "park_idle: libfaketime is not installed (package faketime)" >&2; exit 1; }

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x
size=$(screen_size)
left=$((${size% *} - 270))
bottom=${size#* }

offset="$session_dir/clock-offset"
echo "+0" >"$offset"
LD_PRELOAD="$faketime" FAKETIME_TIMESTAMP_FILE="$offset" FAKETIME_NO_CACHE=1 "$popup" &
pid=$!
session_pids="$session_pids $pid"
win=$(find_popup) || { echo "park_idle: the popup window did not appear" >&2; exit 1; }
wait_risen "$win" 100 || { echo "park_idle: the popup did not rise" >&2; exit 1; }
# The 21st tick of the rise starts the hold 70 ms after the last step.
sleep 0.5

# The hold is over as the program's clock goes; a movement over the popup's frame wakes it.
echo "+1000" >"$offset"
xdotool mousemove $((left + 40)) $((bottom - 200 + 155))
tries=100
until [ "$(window_position "$win")" = "$left $bottom" ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "park_idle: the popup did not fall; it stands at $(window_position "$win")" >&2; exit 1; }
  sleep 0.1
done
# The 21st tick of the fall starts the park 70 ms after the last step.
sleep 0.5

measure_cpu "$pid" "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "park_idle: the popup ended during the measurement" >&2; exit 1; }
at=$(window_position "$win")
[ "$at" = "$left $bottom" ] || { echo "park_idle: the popup left its park for $at" >&2; exit 1; }

echo "park_idle: processor time over ${seconds} s while parked (face at $at):" \
  "${cpu_ms} ms by utime+stime (${cpu_us} us on the processor)    goal: under 10 ms"

xdotool windowclose "$win" 2>/dev/null || true
wait_end "$pid" 30
