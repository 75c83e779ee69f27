#!/bin/sh
# Dragging the popup by its bare frame moves it with the pointer: through the window manager's own
# move under openbox, through the program's pointer grab without a manager.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

start_popup
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
sleep 0.3 # into the hold, so that no step of the rise moves it meanwhile

# The bottom band left of the view link belongs to the window itself.
drag $((left + 40)) $((raised + 155)) -150 -100
sleep 0.3

read -r x y <<EOF_AT
$("$PROBE" position "$win")
EOF_AT
[ "$x $y" = "$((left - 150)) $((raised - 100))" ] ||
  fail "dragged by -150,-100 from $left,$raised it stands at $x,$y"
alive "$popup" || fail "the program ended"
echo "PASS ($WM)"
