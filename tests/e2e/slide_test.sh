#!/bin/sh
# The rise as a client of the X server sees it: from the bottom edge up in steps of 10 pixels, at
# its left edge all the way, to exactly 200 pixels above the bottom edge, where the popup then
# stands still; and a close request during that hold ends the program at once with exit code 0.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

# Every place the face passes through, from the server's own reports, until a second after it has
# reached its raised place.
"$PROBE" follow 20000 "$raised" 1000 >"$work/moves" &
follower=$!
start_popup
wait "$follower" ||
  fail "the popup never stood at top $raised; it went: $(tr '\n' '|' <"$work/moves")"
win=$("$PROBE" find 10000) || fail "no popup window"

# Each place is the next step of 10 pixels up, to the raised place and no further.
awk -v bottom="$screen_height" -v left="$left" -v raised="$raised" -v then=1000 \
  -f "$here/rise_verdict.awk" "$work/moves" >"$work/verdict" ||
  fail "$(cat "$work/verdict"); it went: $(tr '\n' '|' <"$work/moves")"
cat "$work/verdict"

# Holding now. Alt+F4 under a manager, as the user closes it; without one, a close request.
asked=$(date +%s%N)
if [ "$WM" = openbox ]; then
  xdotool key alt+F4
else
  "$PROBE" close-delete "$win"
fi
wait_end "$popup" 100
echo "closed during the hold, it ended $((($(date +%s%N) - asked) / 1000000)) ms after the request"
[ "$status" -eq 0 ] || fail "closed during the hold, it ended with status $status"
[ ! -s "$work/popup.err" ] || fail "the program wrote: $(cat "$work/popup.err")"
echo "PASS ($WM)"
