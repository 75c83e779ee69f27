#!/bin/sh
# Dragging the popup by its bare frame moves it with the pointer: through the window manager's own
# move under openbox, through the program's pointer grab without a manager. At a display scale
# (the fourth argument, 1 if none) the popup's pixels are squares of that side, and the drag moves
# it by the display's pixels all the same.
. "$(dirname "$0")/e2e_lib.sh"
scale=${4:-1}

start_x
start_wm
left=$(((screen_width / scale - 270) * scale))
raised=$(((screen_height / scale - 200) * scale))

start_popup PRANK_POPUP_SCALE="$scale"
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
sleep 0.3 # into the hold, so that no step of the rise moves it meanwhile

# The bottom band left of the view link belongs to the window itself.
drag $((left + 40 * scale)) $((raised + 155 * scale)) -150 -100
sleep 0.3

read -r x y <<EOF_AT
$("$PROBE" position "$win")
EOF_AT
[ "$x $y" = "$((left - 150)) $((raised - 100))" ] ||
  fail "dragged by -150,-100 from $left,$raised it stands at $x,$y"
alive "$popup" || fail "the program ended"
echo "PASS ($WM)"
