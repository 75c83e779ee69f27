#!/bin/sh
# The popup's window as the desktop sees it: its size, no frame, its state and hints, where it
# starts and how it rises, and what shows on the screen once it has risen.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

"$PROBE" watch 20000 "$raised" >"$work/watch" &
watcher=$!
start_popup
wait "$watcher" || fail "the popup never stood at top $raised; seen at: $(cat "$work/watch")"
win=$("$PROBE" find 10000) || fail "no popup window"

# Seen first below the screen, then only ever rising, in line, to exactly its raised place.
read -r first_ms first_left first_top <"$work/watch"
[ "$first_top" -eq "$screen_height" ] || fail "first seen at top $first_top, not $screen_height"
previous=$first_top
while read -r ms x y; do
  [ "$x" -eq "$left" ] || fail "left edge $x at $ms ms, not $left"
  [ "$y" -le "$previous" ] && [ "$y" -ge "$raised" ] || fail "top $y at $ms ms after $previous"
  previous=$y
done <"$work/watch"
rise_ms=$(tail -n 1 "$work/watch" | cut -d ' ' -f 1)
echo "risen after $rise_ms ms"
[ "$rise_ms" -le 10000 ] || fail "the rise took $rise_ms ms"

# 254 x 173, and nothing around it: no manager frames, places or lists the popup's window.
xwininfo -id "$win" >"$work/info"
grep -q 'Width: 254$' "$work/info" && grep -q 'Height: 173$' "$work/info" ||
  fail "window size: $(grep -E 'Width|Height' "$work/info")"
grep -q 'Override Redirect State: yes' "$work/info" || fail "the window is left to the manager"
read -r tx ty tw th tb <<EOF_TOP
$("$PROBE" toplevel "$win")
EOF_TOP
[ "$tw $th $tb" = "254 173 0" ] || fail "the outermost window is $tw x $th, border $tb"
[ "$tx $ty" = "$left $raised" ] || fail "the outermost window stands at $tx $ty"

xprop -id "$win" >"$work/props"
for expected in \
  '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE' \
  '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_SKIP_TASKBAR' \
  '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_SKIP_PAGER' \
  '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NOTIFICATION' \
  'WM_CLASS(STRING) = "prank-popup", "prank-popup"' \
  "_NET_WM_PID(CARDINAL) = $popup\$" \
  'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW' \
  '_NET_WM_ICON(CARDINAL) = ' \
  '^WM_NAME(STRING) = $'; do
  grep -q "$expected" "$work/props" || fail "no property line like: $expected"
done
if [ "$WM" = openbox ]; then
  xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$win")" &&
    fail "the manager lists the popup among its clients, as a taskbar would show it"
fi

# On the screen: the popup's pixels inside its rectangle and the black root right around it.
read -r vx vy vw vh <<EOF_VISIBLE
$("$PROBE" visible "$win")
EOF_VISIBLE
[ "$vx" -ge "$left" ] && [ "$vy" -ge "$raised" ] && [ "$vw" -ge 250 ] && [ "$vh" -ge 170 ] &&
  [ $((vx + vw)) -le $((left + 254)) ] && [ $((vy + vh)) -le $((raised + 173)) ] ||
  fail "visible part $vx $vy $vw $vh"
import -window root "$work/screen.png"
[ "$(pixel "$work/screen.png" $((left + 127)) $((raised + 86)))" != 000000 ] ||
  fail "nothing drawn in the middle of the popup"
[ "$(pixel "$work/screen.png" $((left - 3)) $((raised + 86)))" = 000000 ] ||
  fail "something drawn left of the popup"
# The corner pixel lies outside the outline cut from the background picture.
[ "$(pixel "$work/screen.png" "$left" "$raised")" = 000000 ] ||
  fail "the popup's corner pixel shows: no outline"
[ "$(pixel "$work/screen.png" $((left + 127)) $((raised + 176)))" = 000000 ] ||
  fail "something drawn below the popup"

# Pixels of the frame, the softened corners (the close button covers the top right one), the
# title band left of the emblem and between it and the title strip, the separator and its
# highlight, the bottom band, and the margins left and right of the body: exactly the background
# picture's.
background="$(dirname "$0")/../../assets/popup_background.bmp"
for point in 1,100 252,100 100,1 100,172 3,1 250,172 2,2 2,171 251,171 5,2 5,3 5,9 5,14 5,20 \
  5,26 28,10 28,20 100,142 100,143 6,142 100,150 100,165 150,171 5,60 250,60; do
  x=${point%,*}
  y=${point#*,}
  shown=$(pixel "$work/screen.png" $((left + x)) $((raised + y)))
  expected=$(pixel "$background" "$x" "$y")
  [ "$shown" = "$expected" ] || fail "pixel $point of the popup is $shown, the picture has $expected"
done

# The bounding shape, row by row, is the notched panel cut from the background picture's key
# colour: columns 3-250 in rows 1 and 172, 2-251 in rows 2 and 171, 1-252 in rows 3 to 170.
"$PROBE" shape "$win" | awk '
  { for (y = $2; y < $2 + $4; y++) for (x = $1; x < $1 + $3; x++) row[y, x] = 1 }
  END {
    for (y = -1; y <= 174; y++) {
      first = ""; last = ""
      for (x = -1; x <= 256; x++) if ((y, x) in row) { if (first == "") first = x; last = x }
      if (first != "") print y, first, last
    }
  }' >"$work/shape"
awk 'BEGIN {
  for (y = 1; y <= 172; y++) {
    inset = (y == 1 || y == 172) ? 3 : (y == 2 || y == 171) ? 2 : 1
    print y, inset, 253 - inset
  }
}' >"$work/outline"
cmp -s "$work/shape" "$work/outline" ||
  fail "the window's shape is not the outline: $(diff "$work/outline" "$work/shape" | head -n 5)"

alive "$popup" || fail "the popup ended by itself"
echo "PASS ($WM)"
