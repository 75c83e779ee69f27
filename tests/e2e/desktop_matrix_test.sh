#!/bin/sh
# The popup on a desktop as its users have it: under one window manager (WM: openbox, xfwm4,
# metacity, marco, mutter, icewm, awesome, i3, fvwm), in its default configuration, compositing
# where it can, with a 30-pixel panel along the bottom of the screen (DESKTOP_PANEL=0: without).
# Judged from what the X server reports and what the screen shows, in three runs of the popup:
#   1. rise: it rises in steps of 10 pixels to exactly (W - 270, H - 200) and holds there;
#      frame: no manager's frame around it, nothing drawn around it;
#      park: after the hold (its clock moved on past it) it falls to top H, and the screen is then
#      the empty desktop's to the pixel;
#   2. drag: a drag by its bare frame moves it by exactly the pointer's travel;
#      box: a press on its title opens the message box, whose frame stands in the middle of the
#      screen;
#   3. focus: it takes the keyboard focus from the user's window (an xterm) once it shows;
#      giveback: a click on the user's window gives the focus back, and typing reaches it;
#      activate: a press on the popup takes the focus again; close: Alt+F4 then ends it with exit
#      code 0;
# and quiet: the program wrote nothing (no sanitizer's report) in any of them.
# Prints "CHECK <desktop> <check> PASS|FAIL <detail>" for each, and fails if any check fails.
#
#   sh desktop_matrix_test.sh POPUP PROBE WM
. "$(dirname "$0")/desktop_lib.sh"

desktop=$WM
[ "$panel_height" -gt 0 ] || desktop="$WM-nopanel"
checked_on=$desktop

faketime=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1) ||
  fail "libfaketime is not installed (package faketime)"

start_x
began=$(now_ms)
start_desktop "$WM"
panel=none
[ "$panel_height" -eq 0 ] || panel="$("$PROBE" position "$(cat "$work/panel")" | tr ' ' ,)"
echo "DESKTOP $desktop ready in $desktop_ms ms; work area: $workarea; panel at: $panel"
left=$((screen_width - 270))
raised=$((screen_height - 200))
screenshot_still "$work/empty.png" ||
  fail "the empty desktop under $WM did not stand still for 10 s"

# Every clock the program reads is shifted by the offset in this file (libfaketime), so that its
# hold of 16 minutes 40 seconds ends when the test says. The sanitizers' runtime comes second to it.
clock="$work/clock-offset"
run_popup() {
  echo +0 >"$clock"
  start_popup LD_PRELOAD="$faketime" FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
}

no_popup() { ! "$PROBE" find 0; }

# Ends the popup, whose window must go with it.
end_popup_and_window() {
  end_popup
  within 100 no_popup || fail "the popup's window outlived the program"
}

at() { "$PROBE" position "$win"; }
stands_at() { [ "$(at)" = "$1" ]; }

# How many pixels differ between two screenshots within the rectangle $3 x $4 at $5,$6. mutter
# paints its background, a gradient, dithered afresh wherever it repaints: a pixel may then differ
# by one level of 255 in a channel from the same background painted before. Under mutter only such
# a difference does not count; anything the popup left, a shadow's faint edge included, differs by
# more.
fuzz=0
[ "$WM" != mutter ] || fuzz=0.5%
differ() { compare -metric AE -fuzz "$fuzz" -extract "$3x$4+$5+$6" "$1" "$2" null: 2>&1 || true; }

# Run 1: the rise, the frame, the park.
"$PROBE" follow 15000 "$raised" 1000 >"$work/moves" &
follower=$!
run_popup
win=$("$PROBE" find 10000) || fail "no popup window under $WM"
rose=0
wait "$follower" && rose=1
if awk -v bottom="$screen_height" -v left="$left" -v raised="$raised" -v then=1000 \
  -f "$here/rise_verdict.awk" "$work/moves" >"$work/verdict" && [ "$rose" = 1 ]; then
  check rise PASS "$(cat "$work/verdict")"
else
  rose=0
  check rise FAIL "$(cat "$work/verdict"); it went: $(head -n 30 "$work/moves" | tr '\n' '|')"
fi

# A frame shows in the window that stands for the popup among the root's children and in the
# extents the manager announces; a border or a shadow shows on the screen around it.
read -r frame_x frame_y frame_w frame_h frame_b <<EOF_TOP
$("$PROBE" toplevel "$win")
EOF_TOP
extents=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS = //p')
frame="the window among the root's children: ${frame_w}x${frame_h}+$frame_x+$frame_y"
frame="$frame border $frame_b"
frame="$frame; _NET_FRAME_EXTENTS: ${extents:-none}"
framed=0
[ "$frame_w $frame_h $frame_b" = "254 173 0" ] || framed=1
[ -z "$extents" ] || [ "$extents" = "0, 0, 0, 0" ] || framed=1
if [ "$rose" = 1 ]; then
  # The 16-pixel band around its place, inside the screen.
  moving=""
  screenshot_still "$work/risen.png" || moving=" (the screen kept changing for 10 s)"
  band=$(differ "$work/empty.png" "$work/risen.png" $((254 + 32)) $((screen_height - raised + 16)) \
    $((left - 16)) $((raised - 16)))
  inside=$(differ "$work/empty.png" "$work/risen.png" 254 $((screen_height - raised)) \
    "$left" "$raised")
  around=$((band - inside))
  frame="$frame; $around pixels changed in the 16 pixels around it$moving"
  [ "$around" -eq 0 ] || framed=1
fi
if [ "$framed" = 0 ]; then check frame PASS "$frame"; else check frame FAIL "$frame"; fi

# The hold is over as the program's clock goes; a pointer movement over the popup wakes it.
echo +1000 >"$clock"
xdotool mousemove $((left + 40)) $((raised + 155))
if within 100 stands_at "$left $screen_height"; then
  moving=""
  screenshot_still "$work/parked.png" || moving=" (the screen kept changing for 10 s)"
  shown=$(differ "$work/empty.png" "$work/parked.png" "$screen_width" "$screen_height" 0 0)
  if [ "$shown" -eq 0 ] && [ -z "$moving" ]; then
    check park PASS "fell to top $screen_height; 0 pixels differ from the empty desktop"
  else
    # Where they lie: the bounding box of the pixels that differ.
    box=$(convert "$work/empty.png" "$work/parked.png" -compose difference -composite \
      -threshold 0 -trim -format '%wx%h%O' info: 2>/dev/null || true)
    check park FAIL \
      "fell to top $screen_height; $shown pixels differ from the empty desktop, within $box$moving"
  fi
else
  check park FAIL "did not fall to top $screen_height within 10 s: it stands at $(at)"
fi
end_popup_and_window

# Run 2: a drag by the bottom band, left of the view link, which belongs to the window itself;
# once it holds, so that no step of the rise moves it meanwhile.
"$PROBE" follow 15000 "$raised" 300 >"$work/moves" &
follower=$!
run_popup
win=$("$PROBE" find 10000) || fail "no popup window under $WM"
if wait "$follower" && stands_at "$left $raised"; then
  drag $((left + 40)) $((raised + 155)) -150 -100
  if within 100 stands_at "$((left - 150)) $((raised - 100))"; then
    check drag PASS "dragged by -150,-100 from $left,$raised, it followed the pointer"
  else
    check drag FAIL "dragged by -150,-100 from $left,$raised, it stands at $(at)"
  fi
else
  check drag FAIL "not tried: the popup did not hold at $left,$raised (it stands at $(at))"
fi
# The box a press on the title opens: the frame the user sees, where the manager put it, in the
# middle of the screen to a pixel (a manager may move it a while after mapping it, so it is read
# once it stays the same for 0.3 s).
frame_placed() {
  first=$("$PROBE" frame "$box")
  sleep 0.3
  [ "$("$PROBE" frame "$box")" = "$first" ]
}
read -r title_x title_y <<EOF_TITLE
$(at)
EOF_TITLE
xdotool mousemove $((title_x + 100)) $((title_y + 14)) click 1
if box=$("$PROBE" box 10000) && within 100 frame_placed; then
  read -r frame_x frame_y frame_w frame_h <<EOF_BOX
$("$PROBE" frame "$box")
EOF_BOX
  dx=$((frame_x - (screen_width - frame_w) / 2))
  dy=$((frame_y - (screen_height - frame_h) / 2))
  if [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]; then
    check box PASS "its frame ${frame_w}x$frame_h+$frame_x+$frame_y stands in the middle"
  else
    check box FAIL "its frame ${frame_w}x$frame_h+$frame_x+$frame_y is off the middle by $dx,$dy"
  fi
  "$PROBE" close-delete "$box"
  "$PROBE" nobox 10000 || fail "a close request did not dismiss the box under $WM"
else
  check box FAIL "no box after a press on the title, or its frame never settled"
fi
end_popup_and_window

# Run 3: the user's own window, an xterm, has the keyboard focus; the popup takes it once it shows;
# a click on the user's window gives it back, and typing reaches that window again; a press on the
# popup makes it the active window again; Alt+F4 then ends it, once it holds, as a user who has
# seen it would press it (or after 15 s, where it never holds).
xterm -geometry 60x8+20+20 -e sh -c 'cat >"$0"' "$work/typed" 2>/dev/null &
children="$children $!"
within 100 xdotool search --class '^XTerm$' || fail "xterm did not start under $WM"
user=$(xdotool search --class '^XTerm$' | head -n 1)
within 100 xdotool mousemove --window "$user" 30 30 click 1
within 100 "$PROBE" focus "$user" || fail "$WM did not give the focus to a clicked xterm"
"$PROBE" follow 15000 "$raised" 300 >"$work/moves" &
follower=$!
run_popup
win=$("$PROBE" find 10000) || fail "no popup window under $WM"
if within 100 "$PROBE" focus "$win"; then
  check focus PASS "the popup's window $win took the keyboard focus from the xterm's"
else
  check focus FAIL "the keyboard focus is on $("$PROBE" focus "$win"), not on the popup's $win"
fi
wait "$follower" || true
xdotool mousemove --window "$user" 30 30 click 1
if within 100 "$PROBE" focus "$user" && xdotool type --delay 20 abc && xdotool key Return &&
  within 100 grep -q abc "$work/typed"; then
  check giveback PASS "a click on the xterm gave it the focus back, and typing reached it"
else
  check giveback FAIL "after a click on the xterm the focus is on $("$PROBE" focus "$user"), typed:" \
    "$(cat "$work/typed")"
fi
xdotool mousemove $((left + 40)) $((raised + 155)) click 1
if within 100 "$PROBE" focus "$win"; then
  check activate PASS "a press on the popup's frame made it the active window again"
else
  check activate FAIL "after a press on the popup the focus is on $("$PROBE" focus "$win")"
fi
xdotool key alt+F4
if within 100 gone "$popup"; then
  status=0
  wait "$popup" || status=$?
  if [ "$status" -eq 0 ]; then
    check close PASS "Alt+F4 ended it with exit code 0"
  else
    check close FAIL "Alt+F4 ended it with exit code $status"
  fi
else
  check close FAIL "still running 10 s after Alt+F4"
fi
end_popup_and_window

echo "RUN $desktop took $(($(now_ms) - began)) ms, of which $desktop_ms ms the manager's start-up"
finish_checks "in the three runs"
