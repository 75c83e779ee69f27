#!/bin/sh
# A press on the title or the body opens the message box; while it is open the popup takes no
# pointer input; Enter or Esc dismisses it and the popup goes on.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

start_popup
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
# The hold begins one tick (70 ms) after the last step up. A box opened before it would hold the
# hold inside its own call, and the popup would take no pointer input until the hold is over.
sleep 0.3

click_popup() { xdotool mousemove $((left + $1)) $((raised + $2)) click 1; }

# The title, then the body; Enter ends the first box, Esc the second.
for press in "100 14 Return" "120 80 Escape"; do
  set -- $press
  click_popup "$1" "$2"
  "$PROBE" box 10000 >/dev/null || fail "no message box after a press at $1,$2"
  # The popup takes no pointer input while the box is open: a second press opens nothing.
  click_popup 120 80
  sleep 0.5
  boxes=$("$PROBE" boxes)
  [ "$boxes" -eq 1 ] || fail "$boxes boxes open: a press reached the popup behind the box"
  xdotool key "$3"
  "$PROBE" nobox 10000 || fail "$3 did not dismiss the box"
  alive "$popup" || fail "the program ended with the box"
done

# Still holding where it rose to, and still closable.
"$PROBE" close-delete "$win"
wait_end "$popup" 100
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS ($WM)"
