#!/bin/sh
# prank-popup.exe end to end under Wine, on the X display the tests run on: it rises to its place
# above the bottom edge, shows the background picture's frame and bands pixel for pixel, follows a
# drag by its margin, opens the prank message box on a press on the title, and ends with exit
# code 0 on a close request and on Alt+F4.
#   sh popup_e2e_test.sh <Wine prefix> <prank-popup.exe> <popup_background.bmp>
set -eu
prefix=$1
exe=$2
background=$3

. "$(dirname "$0")/e2e_lib.sh"
left=$((width - 270))
top=$((height - 200))

# The program's output goes to a file: Wine's helper processes would keep a pipe open.
start_popup "$exe"

# It rises 10 pixels every 70 ms from below the bottom edge: some 1.5 s, plus Wine's start.
wait_for 30 '[ "$(popup_position)" = "$left $top" ]' ||
  fail "the popup did not rise to $left,$top on a ${width}x$height screen (it stands at: $(popup_position))"
sleep 0.5
[ "$(popup_position)" = "$left $top" ] || fail "the popup did not stay where it rose to"

# Pixels of the frame, the softened corners (the close button covers the top right one), the
# title band left of the emblem and between it and the title strip, the separator and its
# highlight, the bottom band, and the margins left and right of the body: exactly the background
# picture's. In the corner notches and around the popup, whatever lies beneath shows (never the
# key colour).
inside="1,100 252,100 100,1 100,172 3,1 250,172 2,2 2,171 251,171 5,2 5,3 5,9 5,14 5,20 5,26
        28,10 28,20 100,142 100,143 6,142 100,150 100,165 150,171 5,60 250,60"
import -window root "$work/screen.png"
for point in $inside; do
  x=${point%,*}
  y=${point#*,}
  echo "$((left + x)),$((top + y))"
done >"$work/on-screen"
pixels "$background" $inside >"$work/expected"
pixels "$work/screen.png" $(cat "$work/on-screen") >"$work/shown"
i=0
for point in $inside; do
  i=$((i + 1))
  expected=$(sed -n "${i}p" "$work/expected")
  shown=$(sed -n "${i}p" "$work/shown")
  [ "$expected" = "$shown" ] || fail "pixel $point of the popup is $shown, the picture has $expected"
done
for point in 0,0 1,1 2,1 253,100 0,172 252,172 100,173; do
  x=${point%,*}
  y=${point#*,}
  shown=$(pixels "$work/screen.png" "$((left + x)),$((top + y))")
  beneath=$(pixels "$work/screen.png" "$((left - 20)),$((top + y))")
  [ "$shown" = "$beneath" ] || fail "pixel $point lies outside the outline but shows $shown"
done

# Dragged by its left margin, the popup follows the pointer and stays where it is dropped.
xdotool mousemove "$((left + 5))" "$((top + 60))" mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove "$((left + 5 - step * 10))" "$((top + 60 - step * 5))"
  sleep 0.05
done
xdotool mouseup 1
left=$((left - 100))
top=$((top - 50))
wait_for 5 '[ "$(popup_position)" = "$left $top" ]' ||
  fail "a drag by (-100, -50) left the popup at $(popup_position), not at $left $top"

press_title() {
  xdotool mousemove "$((left + 100))" "$((top + 14))" click 1
  wait_for 10 box_shown || fail "a press on the title opened no box named 信息："
}

# The box opens on the press and goes with its OK button (Enter); the program runs on.
press_title
box=$(xdotool search --name '^信息：$' | head -n 1)
xdotool windowfocus --sync "$box" key Return
wait_for 10 '! box_shown' || fail "Enter did not dismiss the box"
kill -0 "$pid" 2>/dev/null || fail "the program ended with its box"

# A close request, with a box open: the box goes, and the program ends with exit code 0.
press_title
close_popup "$exe"

# Alt+F4 on the popup is a close request too.
start_popup "$exe"
left=$((width - 270))
top=$((height - 200))
wait_for 30 '[ "$(popup_position)" = "$left $top" ]' || fail "the popup did not rise a second time"
window=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) .*"prank-popup\.exe")  254x173+.*/\1/p')
# Without a window manager nobody hands the keyboard to the popup; the test does.
xdotool windowfocus --sync "$window" key alt+F4
wait_for 15 '! kill -0 "$pid" 2>/dev/null' || fail "the program did not end on Alt+F4"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended on Alt+F4 with exit code $status"
echo "PASS"
