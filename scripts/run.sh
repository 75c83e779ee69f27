#!/bin/sh
# Builds the release preset and runs the popup. On $DISPLAY when there is one: it runs until you
# close it (Alt+F4). Without a display it runs on an Xvfb of its own under openbox, waits until the
# popup has risen, saves a screenshot of the screen, prints where, and closes it with Alt+F4.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# On a desktop's display it needs no X server of its own.
if [ -n "${DISPLAY:-}" ]; then
  sh scripts/install-deps.sh --on-display
else
  sh scripts/install-deps.sh
fi
cmake --preset release >/dev/null
cmake --build --preset release

# The popup as a user installs it, stamped with the sample texts (packaging/sample-texts.txt).
cmake --install build/release --prefix "$root/build/release/installed" >/dev/null
popup="$root/build/release/installed/bin/prank-popup"

if [ -n "${DISPLAY:-}" ]; then
  exec "$popup"
fi

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x
start_openbox || echo "run: openbox did not start; going on without a window manager" >&2

"$popup" &
pid=$!
session_pids="$session_pids $pid"
win=$(find_popup) || { echo "run: the popup window did not appear" >&2; exit 1; }
wait_risen "$win" 100 || { echo "run: the popup did not rise" >&2; exit 1; }

screenshot="$root/build/screenshot.png"
import -window root "$screenshot"
echo "run: the popup stands at $(window_position "$win") on a $(screen_size | tr ' ' x) screen"
echo "run: screenshot saved to $screenshot"

# The window manager's close, as the user would give it; the program ends with exit code 0.
xdotool key alt+F4
wait_end "$pid" 50
echo "run: prank-popup ended with exit code $status"
exit "$status"
