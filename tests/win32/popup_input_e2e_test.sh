#!/bin/sh
# prank-popup.exe under Wine, on the X display the tests run on, where Windows' own loops and
# rules come in: a box opened by a press on the body during the rise still takes Enter, and in a
# second run Esc, once the hold's wait runs inside the box's loop; a sideways drag started during
# the rise follows the pointer through the start of the hold to the release and stops there; the
# close button is normal again once the pointer has left the popup upward from it; a Chinese title
# is drawn with its glyphs in a prefix whose user-interface font links to no Chinese one; and
# the box loads the themed controls that the manifest asks for.
#   sh popup_input_e2e_test.sh <Wine prefix> <prank-popup.exe> <prank-stamp.exe> <assets folder>
set -eu
prefix=$1
exe=$2
stamp=$3
assets=$4

. "$(dirname "$0")/e2e_lib.sh"
final_left=$((width - 270))
final_top=$((height - 200))

# The title: four characters of one stroke, then four of many. Drawn with glyphs, the second half
# carries several times the ink of the first; as the hollow boxes of a font without them, both
# halves are alike.
cd "$work"
cp "$exe" prank-popup.exe
wine "$stamp" --title "一一一一田田田田" --body "你好" --signature "署名" -o prank-popup-cjk.exe \
  prank-popup.exe </dev/null >stamp.log 2>&1 || fail "stamping failed: $(cat stamp.log)"
popup=$work/prank-popup-cjk.exe

# Wine links Tahoma to the Chinese fonts of Windows, which a Wine prefix does not have; the
# Chinese font here must not be among them.
if wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma </dev/null 2>&1 | grep -qi 'wqy\|wenquanyi'; then
  fail "the Wine prefix links a Chinese font to Tahoma; the glyph check needs one without (remove $prefix)"
fi

# ---- The box's keys, with the hold's wait running inside the box's loop.
for key in Return Escape; do
  if [ "$key" = Return ]; then
    # Which DLLs the program loads: the box must bring in the themed common controls.
    WINEDEBUG=+loaddll start_popup "$popup"
  else
    start_popup "$popup"
  fi
  wait_until_rising 46
  # The body's top row, pressed while the rise stands still: the press comes before its next tick.
  xdotool mousemove "$((left + 100))" "$((top + 46))" click 1
  resume_popup
  wait_for 10 box_shown || fail "a press on the body during the rise opened no box"
  # The rise goes on behind the box; its last tick starts the hold inside the box's loop.
  wait_for 10 '[ "$(popup_position)" = "$final_left $final_top" ]' ||
    fail "the popup did not rise behind the box (it stands at $(popup_position))"
  sleep 0.5
  box=$(xdotool search --onlyvisible --name '^信息：$' | head -n 1)
  xdotool windowfocus --sync "$box" key "$key"
  wait_for 10 '! box_shown' || fail "$key did not dismiss a box whose loop runs the hold's wait"
  kill -0 "$pid" 2>/dev/null || fail "the program ended with its box"
  if [ "$key" = Return ]; then
    grep -qi 'common-controls_6595b64144ccf1df_6\.0.*comctl32\.dll' popup.log ||
      fail "the box did not load the common controls of version 6: $(grep -i comctl32 popup.log)"
  fi
  close_popup "$popup"
done

# ---- A drag started during the rise, through the start of the hold.
start_popup "$popup"
wait_until_rising 30
press_x=$((left + 5))
press_y=$((top + 30)) # the left margin, beside the body's box
xdotool mousemove "$press_x" "$press_y" mousedown 1
resume_popup
sleep 0.2
x=$press_x
for step in 1 2 3 4 5 6 7 8 9 10; do
  x=$((x - 10))
  xdotool mousemove "$x" "$press_y"
  sleep 0.05
done
# Moved sideways, the popup's next rise tick has begun the hold, a wait of 16 minutes.
sleep 0.5
for step in 1 2 3 4 5; do
  x=$((x - 10))
  xdotool mousemove "$x" "$press_y"
  sleep 0.05
done
dropped_left=$((left - 150))
left_is() {
  set -- $(popup_position) ""
  [ "$1" = "$dropped_left" ]
}
wait_for 10 left_is ||
  fail "the popup stopped following the drag once the hold began (it stands at $(popup_position), the pointer went to x $((dropped_left + 5)))"
xdotool mouseup 1
sleep 0.5
set -- $(popup_position)
[ "$1" = "$dropped_left" ] || fail "the drag ended with the popup at x $1, not at $dropped_left"
dropped_top=$2
# The pointer only went sideways: the popup kept the height at which the press found it, still
# rising, so at or above where it was seen and short of where the rise ends.
[ "$dropped_top" -le "$top" ] && [ "$dropped_top" -gt "$final_top" ] ||
  fail "the drag left the popup at y $dropped_top; the press found it between y $top and $final_top"
xdotool mousemove "$((x - 60))" "$((press_y + 60))"
sleep 1
[ "$(popup_position)" = "$dropped_left $dropped_top" ] ||
  fail "after the release the popup still follows the pointer (it stands at $(popup_position))"
left=$dropped_left
top=$dropped_top

# ---- The title's glyphs, counted on the screen against the title strip beside them.
import -window root screen.png
# The title label's one line, from the strip's top row to its bottom row, in the popup's pixels.
convert screen.png -crop "176x23+$((left + 32))+$((top + 2))" +repage -depth 8 txt:- >title.txt
# Ink: a pixel much darker than the strip at x 168 of the same row, where no title reaches.
halves=$(awk -F'[ ,:()]+' '
  NR > 1 { x = $1; y = $2; lum[x, y] = ($4 + $5 + $6) / 3; if (x > w) w = x; if (y > h) h = y }
  END {
    first = -1; last = -1
    for (x = 0; x < 160; x++) for (y = 0; y <= h; y++)
      if (lum[x, y] < lum[168, y] - 60) { ink[x] += 1; if (first < 0) first = x; last = x }
    middle = (first + last) / 2
    for (x = first; x <= last; x++) { if (x < middle) left += ink[x]; else right += ink[x] }
    printf "%d %d\n", left, right
  }' title.txt)
set -- $halves
[ "$1" -ge 8 ] || fail "the title shows no ink ($halves), as if it were empty"
[ "$2" -ge $(($1 * 2)) ] ||
  fail "the title's halves carry ink $1 and $2: its characters are drawn alike, as hollow boxes"

# ---- The close button's hover, left upward.
# Whether the button at its pixel (6, 3) shows `state`'s picture rather than the other's.
button_shows() {
  import -window root button.png
  set -- $(pixels button.png "$((left + 220)),$((top + 5))" | tr ',' ' ') \
    $(pixels "$assets/close_normal.jpg" 6,3 | tr ',' ' ') \
    $(pixels "$assets/close_hover.jpg" 6,3 | tr ',' ' ')
  to_normal=$((($1 - $4) * ($1 - $4) + ($2 - $5) * ($2 - $5) + ($3 - $6) * ($3 - $6)))
  to_hover=$((($1 - $7) * ($1 - $7) + ($2 - $8) * ($2 - $8) + ($3 - $9) * ($3 - $9)))
  if [ "$state" = hover ]; then [ "$to_hover" -lt "$to_normal" ]; else [ "$to_normal" -lt "$to_hover" ]; fi
}
xdotool mousemove "$((left + 233))" "$((top + 11))"
sleep 0.2
xdotool mousemove "$((left + 232))" "$((top + 10))"
state=hover
wait_for 10 button_shows || fail "the close button does not show its hover picture under the pointer"
xdotool mousemove "$((left + 232))" "$((top - 40))"
state=normal
wait_for 10 button_shows || fail "the close button kept its hover picture after the pointer left upward"

close_popup "$popup"
echo "PASS"
