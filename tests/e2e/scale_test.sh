#!/bin/sh
# On a high-density display the popup shows at twice its size: the risen face of a stamped copy at
# scale 2, forced by PRANK_POPUP_SCALE or asked for by the desktop's Xft.dpi of 192, is the face at
# scale 1 enlarged twice, each pixel a square of four, except where text is drawn: the text is
# drawn anew in a font twice as large, sharper than an enlargement. The place, the outline and the
# pointer follow the scale, which never puts any of the risen popup off the screen.
# Arguments: POPUP PROBE WM STAMP, where STAMP is prank-stamp.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4
unset PRANK_POPUP_SCALE

"$STAMP" --title "系统消息：好友留言" --body "您的好友给您留言了，
请于今日内查收，过期作废。" --signature "系统管理员" -o "$work/stamped" "$POPUP" >/dev/null ||
  fail "prank-stamp made no copy"
POPUP=$work/stamped

start_x
start_wm
# Out of the way: a pointer over the body would change its colour.
xdotool mousemove 0 0

# The labels that hold text, "x y width height" in the popup's own pixels: title, body, signature.
labels="32 3 176 24
16 46 216 74
159 118 81 16"

# Runs the copy at scale $1 with the environment given after it, until it has risen to its place
# (the screen's size in the popup's pixels is the display's divided by the scale); keeps the face
# in $work/face-$2.png and its outline in $work/shape-$2, and leaves it running.
run_at_scale() {
  scale=$1
  name=$2
  shift 2
  left=$(((screen_width / scale - 270) * scale))
  raised=$(((screen_height / scale - 200) * scale))
  "$PROBE" follow 20000 "$raised" 0 >"$work/moves" &
  follower=$!
  start_popup "$@"
  wait "$follower" || fail "$name: the popup never rose to top $raised: $(tr '\n' '|' <"$work/moves")"
  win=$("$PROBE" find 10000) || fail "$name: no popup window"
  # Every step of the rise is 10 of the popup's pixels, at its left edge all the way.
  awk -v left="$left" -v step=$((10 * scale)) '
    NR > 1 && ($2 != left || $3 != top - step) { exit 1 }
    { top = $3 }' "$work/moves" || fail "$name: the rise went $(tr '\n' '|' <"$work/moves")"
  # Holding: a press before the hold began would put the hold inside the box it opens.
  await_long_wait
  at=$("$PROBE" position "$win")
  [ "$at" = "$left $raised" ] || fail "$name: risen to $at, not $left $raised"
  size=$("$PROBE" toplevel "$win" | cut -d ' ' -f 3,4)
  [ "$size" = "$((254 * scale)) $((173 * scale))" ] || fail "$name: the popup is $size pixels"
  import -window root -crop "$((254 * scale))x$((173 * scale))+$left+$raised" +repage \
    "$work/face-$name.png"
  "$PROBE" shape "$win" | sort >"$work/shape-$name"
  echo "$name: risen to $at, $((254 * scale))x$((173 * scale)) pixels"
}

close_popup() {
  "$PROBE" close-delete "$win"
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# Pixels that differ between two images.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Pixels that differ between $1 and $2 outside the text labels (at scale 2).
differ_outside_text() {
  masks=$(echo "$labels" | awk '{ printf "rectangle %d,%d %d,%d ", \
    2 * $1, 2 * $2, 2 * ($1 + $3) - 1, 2 * ($2 + $4) - 1 }')
  convert "$1" -fill magenta -draw "$masks" "$work/masked-a.png"
  convert "$2" -fill magenta -draw "$masks" "$work/masked-b.png"
  differ "$work/masked-a.png" "$work/masked-b.png"
}

# Cuts the rectangle $2 $3 $4 $5 ("x y width height") out of image $1 into $6.
crop() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }

run_at_scale 1 one
close_popup
run_at_scale 2 forced PRANK_POPUP_SCALE=2
# The pointer at scale 2: a press on the title, in the display's pixels, opens the box.
xdotool mousemove $((left + 2 * 100)) $((raised + 2 * 14)) click 1
"$PROBE" box 10000 >/dev/null || fail "a press on the title at scale 2 opened no box"
xdotool key Return
"$PROBE" nobox 10000 || fail "Enter did not dismiss the box"
# ...and a click on the close button hides the popup.
xdotool mousemove $((left + 2 * 230)) $((raised + 2 * 10)) click 1
within 100 hidden || fail "a click on the close button at scale 2 did not hide it"
xdotool mousemove 0 0
close_popup
echo "Xft.dpi: 192" | xrdb -merge
run_at_scale 2 dpi
close_popup

# A density no monitor has, from the fonts or forced, gives the largest scale at which the risen
# popup still lies inside the screen (1024 x 768: 3), so its close button can be reached; a forced
# value that is no number keeps scale 1.
echo "Xft.dpi: 1e9" | xrdb -merge
for forced in "" 8; do
  run_at_scale 3 "huge${forced}" ${forced:+PRANK_POPUP_SCALE=$forced}
  set -- $("$PROBE" toplevel "$win")
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$screen_width" ] &&
    [ $(($2 + $4)) -le "$screen_height" ] || fail "huge${forced}: the popup lies at $*, off the screen"
  close_popup
done
run_at_scale 1 not-a-number PRANK_POPUP_SCALE=eight
close_popup
echo "Xft.dpi: 192" | xrdb -merge

# The outline: each rectangle twice as large.
awk '{ print 2 * $1, 2 * $2, 2 * $3, 2 * $4 }' "$work/shape-one" | sort >"$work/shape-doubled"
cmp -s "$work/shape-doubled" "$work/shape-forced" ||
  fail "the outline at scale 2 is not the one at scale 1 doubled: $(diff "$work/shape-doubled" "$work/shape-forced" | head)"

# Xft.dpi 192 gives the very face that the forced scale gives.
n=$(differ "$work/face-forced.png" "$work/face-dpi.png")
[ "$n" = 0 ] || fail "at Xft.dpi 192 the face differs from the forced scale 2 in $n pixels"

convert "$work/face-one.png" -scale 200% "$work/face-enlarged.png"
n=$(differ_outside_text "$work/face-enlarged.png" "$work/face-forced.png")
echo "pixels that differ from the scale-1 face enlarged, outside the text labels: $n (goal 0)"
[ "$n" = 0 ] || fail "the face at scale 2 is not the face at scale 1 enlarged: $n pixels differ"

# Inside each label the text is drawn anew: not the enlarged text, and with detail finer than the
# squares of four pixels that an enlargement is made of.
echo "$labels" | while read -r x y w h; do
  crop "$work/face-forced.png" $((2 * x)) $((2 * y)) $((2 * w)) $((2 * h)) "$work/label.png"
  crop "$work/face-enlarged.png" $((2 * x)) $((2 * y)) $((2 * w)) $((2 * h)) "$work/label-enlarged.png"
  convert "$work/label.png" -sample 50% -sample 200% "$work/label-blocky.png"
  from_enlarged=$(differ "$work/label.png" "$work/label-enlarged.png")
  finer=$(differ "$work/label.png" "$work/label-blocky.png")
  echo "label at $x,$y: $from_enlarged pixels differ from the enlarged text, $finer from squares of four"
  [ "$from_enlarged" -gt 0 ] && [ "$finer" -gt 0 ] || exit 1
done || fail "the text at scale 2 is the text at scale 1 enlarged"
echo "PASS ($WM)"
