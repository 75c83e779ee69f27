#!/bin/sh
# The popup in a Wayland session, as its users have it under GNOME (mutter) and KDE Plasma (KWin):
# on the compositor's XWayland, with keys and clicks given through the compositor's own seat as a
# real keyboard and mouse give them, judged from the compositor's own screenshots and from what
# the X server says. The user's own application is a native Wayland window (wayland_probe app).
#   rise: it rises in steps of 10 pixels to (W - 270, H - 200), and the screenshot differs from the
#      empty desktop's exactly within the bounds of its outline there;
#   box: a click on its title opens the message box, whose frame stands in the middle of the
#      screen and shows the box's face, and Enter dismisses it;
#   park: after the hold (its clock moved on past it) it falls to top H, and the screenshot is the
#      empty desktop's to the pixel;
#   altf4: with the user's application active when the popup shows, Alt+F4 ends the popup with exit
#      code 0; the application is not closed and is told of no key press;
#   clicked: while the popup shows, a click on the application makes it active, and typing reaches
#      it; a click on the popup then, and Alt+F4, end the popup with exit code 0, and the
#      application is not closed;
#   close: a close request sent to its window ends it with exit code 0;
# and quiet: the program wrote nothing in any run.
# Prints "CHECK <compositor> <check> PASS|FAIL <detail>" for each, and fails if any check fails.
# The compositor runs in a mount, network and process namespace of its own: its X display number
# clashes with no other run, and all it started ends with the test.
#
#   sh session_test.sh POPUP PROBE COMPOSITOR WAYLAND_PROBE     (COMPOSITOR: kwin or mutter)
set -eu
skip() {
  echo "SKIP: $*"
  exit 77
}
if [ -z "${PRANK_WAYLAND_NAMESPACE:-}" ]; then
  unshare --mount --net --pid --fork --mount-proc true 2>/dev/null ||
    skip "no namespaces can be made here (unshare needs root or user namespaces)"
  PRANK_WAYLAND_NAMESPACE=1 exec unshare --mount --net --pid --fork --mount-proc sh "$0" "$@"
fi
# X servers' sockets, private to this namespace.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
WAYLAND_PROBE=$4
. "$(dirname "$0")/../e2e/e2e_lib.sh"
. "$here/compositors.sh"
e2e="$here/../e2e"
export LSAN_OPTIONS="suppressions=$e2e/lsan.supp:print_suppressions=0"

start_compositor "$WM"
read -r screen_width screen_height <<EOF_SCREEN
$("$PROBE" screen)
EOF_SCREEN
left=$((screen_width - 270))
raised=$((screen_height - 200))
echo "COMPOSITOR $WM: XWayland on $DISPLAY, screen ${screen_width}x$screen_height"

# Takes screenshots until two in a row show the same (a hundred at most) and leaves the last in
# file $1: the compositor has painted what it paints by itself.
shot_count=0
still() {
  shot_count=$((shot_count + 1))
  shoot "$work/shot.$shot_count.png" || return 1
  [ "$shot_count" -gt 1 ] &&
    [ "$(differ "$work/shot.$((shot_count - 1)).png" "$work/shot.$shot_count.png")" = 0 ]
}
# PRANK_WAYLAND_SHOTS=DIR keeps these pictures there, for a look at a failure.
shoot_still() {
  shot_count=$((shot_count + 1))
  shoot "$work/shot.$shot_count.png" || fail "$WM took no screenshot"
  within 100 still || fail "the screen under $WM did not stand still"
  cp "$work/shot.$shot_count.png" "$1"
  [ -z "${PRANK_WAYLAND_SHOTS:-}" ] || cp "$1" "$PRANK_WAYLAND_SHOTS/$WM-$(basename "$1")"
}
# How many pixels differ between two screenshots.
differ() { compare -metric AE -fuzz "$(fuzz)" "$1" "$2" null: 2>&1 || true; }
# The rectangle that holds every pixel that differs, as WIDTHxHEIGHT+LEFT+TOP, or 0x0 if none.
changed_area() {
  compare -fuzz "$(fuzz)" -compose src -highlight-color white -lowlight-color black "$1" "$2" \
    "$work/changed.png" 2>/dev/null || true
  convert "$work/changed.png" -trim -format '%wx%h%X%Y' info: 2>/dev/null | sed 's/+-.*/+0+0/'
}

at() { "$PROBE" position "$win"; }
stands_at() { [ "$(at)" = "$1" ]; }
no_popup() { ! "$PROBE" find 0; }
# Ends the popup, whose window must go with it.
end_popup_and_window() {
  end_popup
  within 100 no_popup || fail "the popup's window outlived the program"
}

shoot_still "$work/empty.png"

# Run 1: the rise, the box, the park, on a clock of the program's own.
"$PROBE" follow 15000 "$raised" 1000 >"$work/moves" &
follower=$!
start_popup_on_moved_clock
win=$("$PROBE" find 10000) || fail "no popup window under $WM"
rose=0
wait "$follower" && rose=1
if [ "$rose" = 1 ] && awk -v bottom="$screen_height" -v left="$left" -v raised="$raised" \
  -v then=1000 -f "$e2e/rise_verdict.awk" "$work/moves" >"$work/verdict"; then
  shoot_still "$work/risen.png"
  shown=$(changed_area "$work/empty.png" "$work/risen.png")
  # Every pixel of its outline, which the X server holds, and nothing else.
  outline=$("$PROBE" visible "$win" | awk '{ printf "%dx%d+%d+%d", $3, $4, $1, $2 }')
  if [ "$shown" = "$outline" ]; then
    check rise PASS "$(cat "$work/verdict"); the screen changed in $shown, its outline's bounds"
  else
    check rise FAIL "$(cat "$work/verdict"); but the screen changed in $shown, its outline's bounds are $outline"
  fi
else
  check rise FAIL "$(cat "$work/verdict" 2>/dev/null); it went: $(head -n 30 "$work/moves" | tr '\n' '|')"
fi

# The box: the frame the user sees round it; a manager frames the box and then may move the
# frame, so the place is read once it stays the same for 0.3 s.
frame_placed() {
  first=$("$PROBE" frame "$box")
  sleep 0.3
  [ "$("$PROBE" frame "$box")" = "$first" ]
}
seat click $((left + 100)) $((raised + 14)) || fail "$WM took no click"
if box=$("$PROBE" box 10000); then
  within 100 frame_placed || true
  read -r frame_x frame_y frame_w frame_h <<EOF_BOX
$("$PROBE" frame "$box")
EOF_BOX
  dx=$((frame_x - (screen_width - frame_w) / 2))
  dy=$((frame_y - (screen_height - frame_h) / 2))
  inner=$(xwininfo -id "$box" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ {
    y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  set -- $inner
  shoot_still "$work/box.png"
  # The box's light grey face, where the X server says the box stands.
  face=$(colour_count "$work/box.png" D4D0C8 "$1" "$2" "$3" "$4")
  detail="frame ${frame_w}x$frame_h+$frame_x+$frame_y, off the middle by $dx,$dy; $face of its $(($3 * $4)) pixels show its face"
  if [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] && [ "$face" -gt $(($3 * $4 / 2)) ]; then
    seat key 28
    if "$PROBE" nobox 10000; then
      check box PASS "$detail; Enter dismissed it"
    else
      check box FAIL "$detail; Enter did not dismiss it"
    fi
  else
    check box FAIL "$detail"
  fi
  "$PROBE" close-delete "$box" 2>/dev/null || true
  "$PROBE" nobox 10000 || fail "a close request did not dismiss the box"
else
  check box FAIL "no message box after a click on the title at $((left + 100)),$((raised + 14))"
fi

# The park: the hold is over as the program's clock goes.
await_long_wait
move_clock 1000
"$PROBE" wake "$win"
if within 100 stands_at "$left $screen_height"; then
  shoot_still "$work/parked.png"
  shown=$(differ "$work/empty.png" "$work/parked.png")
  if [ "$shown" = 0 ]; then
    check park PASS "fell to top $screen_height; 0 pixels differ from the empty desktop"
  else
    check park FAIL "fell to top $screen_height; $shown pixels differ from the empty desktop, within $(changed_area "$work/empty.png" "$work/parked.png")"
  fi
else
  check park FAIL "did not fall to top $screen_height within 10 s: it stands at $(at)"
fi
end_popup_and_window

# Run 2: the user's own application, a native Wayland window, active when the popup shows.
WAYLAND_DISPLAY=prank-wayland "$WAYLAND_PROBE" app user-app >"$work/app.log" 2>&1 &
app=$!
children="$children $app"
within 100 grep -q configure "$work/app.log" || fail "the native application did not start under $WM"
app_alive() { alive "$app" && ! grep -q close "$work/app.log"; }
# Where the application's window shows: its plain colour on the screen.
app_centre() {
  convert "$1" -fill black +opaque '#3060A0' -fill white -opaque '#3060A0' -trim \
    -format '%[fx:page.x + w / 2] %[fx:page.y + h / 2]' info: 2>/dev/null
}
shoot_still "$work/app.png"
read -r app_x app_y <<EOF_APP
$(app_centre "$work/app.png")
EOF_APP
[ -n "${app_y:-}" ] || fail "the native application's window does not show under $WM"
# The last thing the compositor told the application about its keyboard: enter or leave.
app_keyboard() { grep -E '^(enter|leave)$' "$work/app.log" | tail -n 1; }
app_active() { [ "$(app_keyboard)" = enter ]; }
app_inactive() { [ "$(app_keyboard)" = leave ]; }
seat click "$app_x" "$app_y"
within 100 app_active || fail "a click on the native application did not make it active under $WM"

# Starts the popup, waits for it to rise, and sets `took` to what the application was told.
rise_popup() {
  : >"$work/app.log.mark"
  start_popup
  win=$("$PROBE" find 10000) || fail "no popup window under $WM"
  "$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose to top $raised under $WM"
  took="the application stayed active"
  ! within 100 app_inactive || took="the application was told it lost the keyboard"
}
# Alt+F4 through the seat; succeeds when the popup ends with exit code 0 and the application lives.
alt_f4_ends_popup() {
  keys_before=$(grep -c '^key [0-9]* 1$' "$work/app.log" || true)
  seat key 56+62
  outcome="the popup still ran 10 s after Alt+F4"
  within 100 gone "$popup" || return 1
  status=0
  wait "$popup" || status=$?
  outcome="Alt+F4 ended the popup with exit code $status"
  [ "$status" -eq 0 ] || return 1
  app_alive || { outcome="$outcome, and closed the application"; return 1; }
  # A key let go after the popup has gone is the application's to be told of; a press is not.
  keys_after=$(grep -c '^key [0-9]* 1$' "$work/app.log" || true)
  [ "$keys_after" = "$keys_before" ] || {
    outcome="$outcome; the application was told of $((keys_after - keys_before)) key presses"
    return 1
  }
}

rise_popup
if alt_f4_ends_popup; then
  check altf4 PASS "$took; $outcome; the application lives and was told of no key press"
else
  check altf4 FAIL "$took; $outcome"
fi
end_popup_and_window
app_alive || fail "the application is gone"

# The user goes back to the application while the popup shows, then to the popup.
seat click "$app_x" "$app_y"
within 100 app_active || true
rise_popup
seat click "$app_x" "$app_y"
typed=0
if within 100 app_active; then
  seat key 30
  within 100 grep -q '^key 30 1$' "$work/app.log" && typed=1
fi
seat click $((left + 40)) $((raised + 155))
if [ "$typed" = 0 ]; then
  check clicked FAIL "after a click on the application it is $(app_keyboard), and typing did not reach it"
elif alt_f4_ends_popup; then
  check clicked PASS "a click made the application active and typing reached it; after a click on the popup, $outcome; the application lives"
else
  check clicked FAIL "a click made the application active and typing reached it; after a click on the popup, $outcome"
fi
end_popup_and_window

# Run 3: a close request sent to the popup's window, as a pager or xdotool sends it.
rise_popup
"$PROBE" close-delete "$win"
status=unknown
if within 100 gone "$popup"; then
  status=0
  wait "$popup" || status=$?
fi
if [ "$status" = 0 ]; then
  check close PASS "a close request ended it with exit code 0"
else
  check close FAIL "a close request left it with status $status after 10 s"
fi
end_popup_and_window

finish_checks
