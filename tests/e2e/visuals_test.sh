#!/bin/sh
# On a display of 16 or 8 bits (true colour with fewer bits; pseudo colour with a shared map of
# 256 colours) the popup and the message box show their pictures and text in the nearest colours
# the display has: what the screen shows is close to what a 24-bit display shows, not black.
# Arguments: POPUP PROBE WM STAMP.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4

"$STAMP" --title "系统消息" --body "您的好友给您留言了。" --signature "系统管理员" \
  -o "$work/stamped" "$POPUP" >/dev/null || fail "prank-stamp made no copy"
POPUP=$work/stamped

# Root-mean-square difference of two pictures, 0 (same) to 1.
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true; }
# Mean brightness, 0 (black) to 1.
mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# On a fresh display of depth $1 under the manager: the risen popup's face into face-$1.png, and
# the message box a click on its title opens into box-$1.png.
shoot_at_depth() {
  start_x "$1"
  start_wm
  xdotool mousemove 0 0
  left=$((screen_width - 270))
  raised=$((screen_height - 200))
  "$PROBE" follow 20000 "$raised" 0 >/dev/null &
  follower=$!
  start_popup
  wait "$follower" || fail "depth $1: the popup never rose"
  await_long_wait
  import -window root -crop "254x173+$left+$raised" +repage "$work/face-$1.png"
  xdotool mousemove $((left + 100)) $((raised + 14)) click 1
  box=$("$PROBE" box 10000) || fail "depth $1: a click on the title opened no box"
  # The box is drawn once it is mapped and exposed: taken when two pictures in a row agree.
  within 100 settled "$box" "$work/box-$1.png" || fail "depth $1: the box never settled"
  xdotool key Return
  "$PROBE" close-delete "$("$PROBE" find 10000)"
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "depth $1: exit status $status"
  cleanup_server
}

# Takes window $1 into $2; succeeds when that picture equals the one taken before.
settled() {
  [ -f "$2" ] && mv "$2" "$2.before"
  import -window "$1" "$2" 2>/dev/null || return 1
  [ -f "$2.before" ] && [ "$(compare -metric AE "$2" "$2.before" null: 2>&1)" = 0 ]
}

# Ends this depth's manager and server, keeping the pictures.
cleanup_server() {
  last_first=""
  for pid in $children; do last_first="$pid $last_first"; done
  for pid in $last_first; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  children=""
  # The next server writes its display number here: nothing of the last one's may be read.
  rm -f "$work/display"
}

for depth in 24 16 8; do shoot_at_depth "$depth"; done
for depth in 16 8; do
  for what in face box; do
    difference=$(rmse "$work/$what-24.png" "$work/$what-$depth.png")
    brightness=$(mean "$work/$what-$depth.png")
    echo "$what at $depth bits: difference from 24 bits $difference, brightness $brightness (24 bits: $(mean "$work/$what-24.png"))"
    awk -v d="$difference" 'BEGIN { exit !(d < 0.1) }' ||
      fail "the $what at $depth bits is not the $what at 24 bits in near colours ($difference)"
  done
done
echo "PASS ($WM)"
