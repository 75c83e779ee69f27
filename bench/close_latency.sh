#!/bin/sh
# How soon the popup ends once it is asked to close: from the close request, sent during the hold
# to the end of the process as its parent sees it. Over several runs on an Xvfb of its own, without
# a window manager (WM_DELETE_WINDOW sent straight to the window, as a pager or a tool sends it)
# and under openbox (Alt+F4, as the user closes it). The time
# includes starting the end-to-end tests' probe that sends the request, a few milliseconds. Runs
# the release build. The end-to-end tests only check that the program ends, within 10 s; this is
# the figure.
#
#   sh bench/close_latency.sh            # builds the release preset first
#   sh bench/close_latency.sh --no-build # uses build/release as it is
#   RUNS=20 sh bench/close_latency.sh --no-build  # more runs than the 10 it makes by default
#   PRANK_POPUP=build/test/app/prank-popup sh bench/close_latency.sh --no-build  # another build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-10}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
popup=${PRANK_POPUP:-$root/build/release/app/prank-popup}

. "$root/scripts/popup_session.sh"
start_probed_session

# Closes the popup $runs times with the probe's verb $1 (or the key alt+F4), noting each time in
# file $2.
measure_closes() {
  run=0
  while [ "$run" -lt "$runs" ]; do
    run=$((run + 1))
    "$popup" 2>/dev/null &
    pid=$!
    session_pids="$session_pids $pid"
    win=$("$probe" find 20000) || { echo "close: run $run: no popup window" >&2; exit 1; }
    wait_risen "$win" 200 || { echo "close: run $run: the popup did not rise" >&2; exit 1; }
    # Into the hold: the 21st tick of the rise starts it 70 ms after the last step.
    sleep 0.3
    asked=$(now_us)
    if [ "$1" = alt+F4 ]; then xdotool key alt+F4; else "$probe" "$1" "$win"; fi
    status=0
    wait "$pid" || status=$?
    ended=$(now_us)
    [ "$status" -eq 0 ] || { echo "close: run $run: exit status $status" >&2; exit 1; }
    echo $((ended - asked)) >>"$2"
  done
}

measure_closes close-delete "$session_dir/closes-bare"
start_openbox || { echo "close: openbox did not start" >&2; exit 1; }
measure_closes alt+F4 "$session_dir/closes-openbox"

echo "close: from a close request during the hold to the end of the process, $runs runs each:" \
  "without a window manager $(summary_ms "$session_dir/closes-bare"); under openbox" \
  "$(summary_ms "$session_dir/closes-openbox")    goal: under 100 ms"
