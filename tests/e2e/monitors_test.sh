#!/bin/sh
# On a desktop of several monitors the popup takes the primary one for its screen, wherever that
# stands: it rises to 270 pixels left of that monitor's right edge and 200 above its bottom edge,
# parks just below its bottom edge, and its message box stands centred on it. A change of primary
# monitor while the popup is parked is a change of screen size: the popup stays where it stood,
# no rise or fall moves it, and only the close button brings it back, on the new primary monitor.
#
# Xvnc serves one large framebuffer that each arrangement divides into monitors. The hold and the
# park end on the program's clock, moved ahead by libfaketime, not after minutes of waiting.
. "$(dirname "$0")/e2e_lib.sh"

command -v Xvnc >/dev/null || fail "Xvnc is missing (package tigervnc-standalone-server)"
command -v xrandr >/dev/null || fail "xrandr is missing (package x11-xserver-utils)"
start_xvnc 2304x1792
start_wm

hold_s=1000
park_s=100000

# Replaces the monitors with those given as WIDTHxHEIGHT+X+Y, the primary one starred, defined in
# this order. The first takes the server's one output, whose own monitor would cover the whole
# framebuffer; the others have none.
defined=""
set_monitors() {
  for name in $defined; do xrandr --delmonitor "$name" || fail "xrandr could not delete $name"; done
  defined=""
  n=0
  output=VNC-0
  for spec in "$@"; do
    n=$((n + 1))
    star=""
    case $spec in \**) star="*" spec=${spec#\*} ;; esac
    set -- $(echo "$spec" | tr 'x+' '  ')
    xrandr --setmonitor "${star}M$n" "$1/$(($1 / 4))x$2/$(($2 / 4))+$3+$4" "$output" >/dev/null ||
      fail "xrandr could not define monitor $spec"
    defined="$defined M$n"
    output=none
  done
}

# The primary monitor as the server tells it, "X Y WIDTH HEIGHT": the one marked primary, or the
# first one listed when none is.
primary_monitor() {
  xrandr --listmonitors | awk 'NR > 1 { g = $3; if (first == "") first = g; if ($2 ~ /\*/) p = g }
    END { if (p == "") p = first; gsub(/\/[0-9]+/, "", p); split(p, a, /[x+]/)
          print a[3], a[4], a[1], a[2] }'
}

at() { [ "$("$PROBE" position "$win")" = "$1 $2" ]; }

# Waits for the popup's face to stand at $1,$2 (root pixels); $3 says what it was doing.
expect_at() {
  within 200 at "$1" "$2" || fail "$arrangement: $3 at $1,$2, but it stands at $("$PROBE" position "$win")"
}

# Fails unless the popup's face stays at $1,$2 for the next two seconds: a rise or a fall would
# have moved it within a tick of 70 ms.
expect_still() {
  "$PROBE" follow 2000 -99999 0 >"$work/moves" || true
  moves=$(awk '$4 != "start"' "$work/moves" | tr '\n' '|')
  [ -z "$moves" ] && at "$1" "$2" ||
    fail "$arrangement: $3: it should stand still at $1,$2, it went $moves to $("$PROBE" position "$win")"
}

# Opens the box with a press on the title, checks that its frame (its own rectangle when no
# manager runs) stands centred on the primary monitor ($1..$4: X Y WIDTH HEIGHT), and dismisses
# it. Sets `box_at` to the frame's rectangle.
check_box() {
  xdotool mousemove $((left + 100)) $((raised + 14)) click 1
  box=$("$PROBE" box 10000) || fail "$arrangement: no message box after a press on the title"
  expect_box_centred "$@"
  xdotool key Return
  "$PROBE" nobox 10000 || fail "$arrangement: Enter did not dismiss the box"
}

# The box that is open now stands centred on the monitor $1..$4 (X Y WIDTH HEIGHT) to a pixel,
# which is as near as the box moves a frame that a manager placed.
expect_box_centred() {
  within 100 frame_placed || fail "$arrangement: the box's frame never settled"
  set -- "$@" $("$PROBE" toplevel "$box")
  box_at="$5,$6 ${7}x$8"
  dx=$(($5 - ($1 + ($3 - $7) / 2)))
  dy=$(($6 - ($2 + ($4 - $8) / 2)))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
    fail "$arrangement: the box stands at $box_at, not centred on the monitor $3x$4+$1+$2"
}
# A manager frames the box and then centres the frame: the place must be the same twice running.
frame_placed() {
  first=$("$PROBE" toplevel "$box")
  sleep 0.3
  [ "$("$PROBE" toplevel "$box")" = "$first" ]
}

# Changes of the primary monitor while the popup is parked below it (at $left,$parked); each
# starts from its arrangement below.

# Another monitor, wider, becomes the primary one: the left edge is wrong from then on.
primary_moves() {
  xrandr --delmonitor M2 && xrandr --setmonitor '*M2' 1280/320x1024/256+1024+0 none >/dev/null ||
    fail "xrandr could not make the second monitor primary"
  read -r nx ny nw nh <<EOF_MONITOR
$(primary_monitor)
EOF_MONITOR
  [ "$nx $ny $nw $nh" = "1024 0 1280 1024" ] || fail "the server's primary monitor is $nx $ny $nw $nh"
  arrangement="$arrangement, then the right one primary"
  expect_still "$left" "$parked" "parked when the primary monitor changed"
  # The park ends: the width is wrong, so the rise holds where the popup stands...
  move_clock $((hold_s + park_s + 1))
  "$PROBE" wake "$win"
  expect_still "$left" "$parked" "after the park, holding in place"
  await_long_wait
  # ...and the fall after that hold stalls.
  move_clock $((2 * hold_s + park_s + 2))
  "$PROBE" wake "$win"
  expect_still "$left" "$parked" "after the hold, stalled"
  echo "$arrangement: stays at $left,$parked through the rise's hold and the stalled fall"
  # The close button hides it and, a hold later, starts it again from below the new primary
  # monitor, with the box centred there.
  xdotool mousemove $((left + 230)) $((parked + 10)) click 1
  within 100 hidden || fail "$arrangement: the close button did not hide it"
  expect_at $((nx + nw - 270)) $((ny + nh)) "hidden by the close button, put back where a rise starts"
  await_long_wait
  move_clock $((3 * hold_s + park_s + 3))
  "$PROBE" wake "$win"
  box=$("$PROBE" box 10000) || fail "$arrangement: no message box a hold after the close button"
  left=$((nx + nw - 270))
  raised=$((ny + nh - 200))
  "$PROBE" watch 20000 "$raised" >/dev/null || fail "$arrangement: the popup never rose to top $raised"
  expect_at "$left" "$raised" "risen again after the close button"
  expect_box_centred "$nx" "$ny" "$nw" "$nh"
  echo "$arrangement: after the close button, rises to $left,$raised with the box at $box_at"
  # The rise showed the popup again, which took the keyboard from the box: closed as a manager
  # closes it.
  "$PROBE" close-delete "$box"
  "$PROBE" nobox 10000 || fail "$arrangement: a close request did not dismiss the box"
}

# The primary monitor takes a resolution 200 pixels taller: the parked popup stands where the
# taller monitor's hold is, so the first rise tick holds at once, and the fall after it parks the
# popup below the new bottom edge; from there the cycle goes on as on any screen.
primary_grows() {
  xrandr --delmonitor M2 && xrandr --setmonitor '*M2' 1024/256x968/242+1280+0 none >/dev/null ||
    fail "xrandr could not change the primary monitor"
  [ "$(primary_monitor)" = "1280 0 1024 968" ] || fail "the server's primary monitor is $(primary_monitor)"
  arrangement="$arrangement, then 1024x968"
  move_clock $((hold_s + park_s + 1))
  "$PROBE" wake "$win"
  expect_still "$left" "$parked" "after the park, holding at once"
  await_long_wait
  move_clock $((2 * hold_s + park_s + 2))
  "$PROBE" wake "$win"
  expect_at "$left" 968 "parked below the taller monitor"
  await_long_wait
  move_clock $((2 * hold_s + 2 * park_s + 3))
  "$PROBE" wake "$win"
  expect_at "$left" 768 "raised on the taller monitor"
  echo "$arrangement: holds at $left,$parked, parks at $left,968 and rises to $left,768"
}

# Each arrangement: a name, the change of primary monitor made once the popup has parked (- for
# none), then its monitors, the primary one starred.
arrangements="
left    primary_moves  *1024x768+0+0    1280x1024+1024+0
right   primary_grows  1280x1024+0+0    *1024x768+1280+0
above   -              *1024x768+128+0  1280x1024+0+768
none    -              1280x1024+0+256  1024x768+1280+0
"
# Read from descriptor 3, so that nothing in the loop can take the table's lines.
while read -r arrangement change monitors <&3; do
  [ -n "$arrangement" ] || continue
  set_monitors $monitors
  read -r mx my mw mh <<EOF_MONITOR
$(primary_monitor)
EOF_MONITOR
  # The table's primary monitor, or its first one when none is starred, is the server's.
  wanted=$(echo "$monitors" | tr ' ' '\n' | grep '^\*' || echo "${monitors%% *}")
  [ "${wanted#\*}" = "${mw}x$mh+$mx+$my" ] ||
    fail "$arrangement: the server's primary monitor is ${mw}x$mh+$mx+$my, not ${wanted#\*}"
  left=$((mx + mw - 270))
  raised=$((my + mh - 200))
  parked=$((my + mh))

  start_popup_on_moved_clock
  "$PROBE" watch 20000 "$raised" >/dev/null || fail "$arrangement: the popup never rose to top $raised"
  win=$("$PROBE" find 10000) || fail "$arrangement: no popup window"
  expect_at "$left" "$raised" "raised"
  # The hold begins with the tick after the last step; a box opened before it would put it off.
  await_long_wait
  check_box "$mx" "$my" "$mw" "$mh"

  move_clock $hold_s
  "$PROBE" wake "$win"
  expect_at "$left" "$parked" "parked after the hold"
  await_long_wait
  echo "$arrangement ($monitors; primary ${mw}x$mh+$mx+$my): raised at $left,$raised;" \
    "box at $box_at; parked at $left,$parked"
  [ "$change" = - ] || "$change"

  "$PROBE" close-delete "$win"
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "$arrangement: exit status $status"
done 3<<EOF_TABLE
$arrangements
EOF_TABLE
echo "PASS ($WM)"
