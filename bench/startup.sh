#!/bin/sh
# How long the popup takes from its start to its window being mapped: from starting the process to
# the moment an X client sees its window viewable, over several runs on an Xvfb of its own with no
# window manager. The end-to-end tests' probe, started before the popup, looks for the window every
# millisecond. Runs the release build. The goal, 100 ms, puts the window up before the rise's second
# step is due (its steps are 70 ms apart).
#
#   sh bench/startup.sh            # builds the release preset first
#   sh bench/startup.sh --no-build # uses build/release as it is
#   RUNS=20 sh bench/startup.sh --no-build  # more runs than the 10 it makes by default
#   PRANK_POPUP=path/to/a-stamped-copy sh bench/startup.sh --no-build  # another executable
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-10}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
popup=${PRANK_POPUP:-$root/build/release/app/prank-popup}

. "$root/scripts/popup_session.sh"
start_probed_session

run=0
while [ "$run" -lt "$runs" ]; do
  run=$((run + 1))
  start_until_mapped "$popup" 20000 startup
  "$probe" close-delete "$win"
  wait_end "$pid" 50
done

echo "startup: from start to the window mapped, $runs runs: $(summary_ms "$session_dir/times")" \
  "   goal: under 100 ms"
