#!/bin/sh
# How evenly the popup rises: the interval between the moves of its rise on the real X11 program,
# their mean, standard deviation, minimum and maximum over several rises. Runs the release build
# on an Xvfb of its own under openbox, as a desktop would have it.
#
# Method: the program runs under strace, which stamps each of its writes to the X server with the
# kernel's clock, to the microsecond. Each step of the rise sends the server one ConfigureWindow
# request (X opcode 12), flushed in one writev() that begins with it: its first byte is 12, "\f" in
# strace's escaping. Writes less than 2 ms apart count as one move (placing the popup at start
# takes two). The rise is the last 20 moves before the hold; the placement below the screen comes
# before them. Each rise gives 19 intervals. The timer keeps its phase: a late step does not delay
# the next, which comes the sooner. So neither strace, which holds the program for some
# microseconds at each write, nor a busy machine makes the delays add up from step to step; they
# show in the spread.
#
#   sh bench/rise_ticks.sh            # builds the release preset first
#   sh bench/rise_ticks.sh --no-build # uses build/release as it is
#   RISES=10 sh bench/rise_ticks.sh --no-build  # more rises than the 5 it measures by default
#   PRANK_RELEASE_DIR=build/mine sh bench/rise_ticks.sh --no-build  # another release build folder
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rises=${RISES:-5}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
popup="${PRANK_RELEASE_DIR:-$root/build/release}/app/prank-popup"

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x
start_openbox || echo "rise_ticks: openbox did not start; going on without a window manager" >&2

# The times of the 20 moves of one rise, in seconds, from trace $1.
rise_moves() {
  awk 'index($0, "writev(") && index($0, "iov_base=\"\\f") {
         if (n == 0 || $1 - last > 0.002) first[++n] = $1
         last = $1
       }
       END {
         if (n < 21) { printf "%d moves, fewer than the placement and 20 steps\n", n; exit 1 }
         for (i = n - 19; i <= n; i++) print first[i]
       }' "$1"
}

: >"$session_dir/intervals"
run=1
while [ "$run" -le "$rises" ]; do
  trace="$session_dir/trace.$run"
  strace -qq -ttt -s 4 -e trace=writev -o "$trace" "$popup" &
  tracer=$!
  session_pids="$session_pids $tracer"
  win=$(find_popup) || { echo "rise_ticks: the popup window did not appear" >&2; exit 1; }
  wait_risen "$win" 100 || { echo "rise_ticks: the popup did not rise" >&2; exit 1; }
  # Into the hold, which moves nothing.
  sleep 0.5
  xdotool windowclose "$win" 2>/dev/null || true
  wait_end "$tracer" 50
  rise_moves "$trace" >"$session_dir/moves" ||
    { echo "rise_ticks: run $run: $(cat "$session_dir/moves")" >&2; exit 1; }
  awk 'NR > 1 { printf "%.3f\n", ($1 - last) * 1000 } { last = $1 }' "$session_dir/moves" \
    >>"$session_dir/intervals"
  run=$((run + 1))
done

awk -v rises="$rises" '
  { sum += $1; squares += $1 * $1; if (NR == 1 || $1 < min) min = $1; if (NR == 1 || $1 > max) max = $1 }
  $1 >= 65 && $1 <= 75 { within++ }
  END {
    mean = sum / NR
    sd = NR > 1 ? sqrt((squares - NR * mean * mean) / (NR - 1)) : 0
    printf "rise_ticks: interval between the moves of a rise, %d rises, %d intervals: mean %.2f ms," \
      " standard deviation %.2f ms, min %.2f ms, max %.2f ms, %d of %d within 65..75 ms" \
      "    goal: 70 ms +- 5\n", rises, NR, mean, sd, min, max, within, NR
  }' "$session_dir/intervals"
