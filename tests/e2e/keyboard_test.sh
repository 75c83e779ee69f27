#!/bin/sh
# The keyboard stays the user's, on a desktop as its users have it: under one window manager of the
# desktop matrix, or none (WM: bare), with a 30-pixel panel along the bottom of the screen. The
# user's own window is an xterm that has the focus when the popup starts. Judged from the X server
# (the focus, the stacking order, whether a client holds the keyboard) and from what the screen
# and the xterm show:
#   1. parked: once the popup has fallen out of sight after its hold (its clock moved on past
#      it), typing reaches the xterm without any click;
#      back: when it rises again a day later, it leaves the focus with the xterm;
#      above: an xterm mapped later over its raised place, and then activated, does not cover it;
#   2. copies2, copies3: with two and with three copies held on the screen, each Alt+F4 ends one
#      copy, with exit code 0, and the user's xterm survives every one (KEYBOARD_COPIES="1 20"
#      tries other counts, KEYBOARD_ONLY_COPIES=1 runs only these);
#   3. giveback-noxinput: with the XInput extension hidden from the program, a click on the xterm
#      gives the focus back, and typing reaches it; without a manager also giveback, with XInput;
# and quiet: the program wrote nothing in any run.
# Prints "CHECK <desktop> <check> PASS|FAIL <detail>" for each, and fails if any check fails.
#
#   sh keyboard_test.sh POPUP PROBE WM HIDE_XINPUT_LIBRARY
. "$(dirname "$0")/desktop_lib.sh"
hide_xinput=$4

start_x
start_desktop "$WM"
echo "DESKTOP $WM ready in $desktop_ms ms; work area: $workarea"
left=$((screen_width - 270))
raised=$((screen_height - 200))
# The sanitizers want their runtime loaded first; a library preloaded before it needs this.
preloading="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# The user's window, with the focus: given by a click, as a user gives it, and without a manager,
# where a click gives nothing, set as a program sets it.
xterm -geometry 60x8+20+20 -e sh -c 'cat >"$0"' "$work/typed" 2>/dev/null &
xterm_pid=$!
children="$children $xterm_pid"
within 100 xdotool search --class '^XTerm$' || fail "xterm did not start under $WM"
user=$(xdotool search --class '^XTerm$' | head -n 1)
focus_user() {
  xdotool mousemove --window "$user" 30 30 click 1
  [ "$WM" != bare ] || xdotool windowfocus "$user"
  within 100 "$PROBE" focus "$user"
}
focus_user || fail "the xterm did not get the focus under $WM"

# Types a word followed by Return; succeeds once the xterm has received it.
types_into_xterm() {
  xdotool type --delay 20 "$1" && xdotool key Return && within 100 grep -q "^$1\$" "$work/typed"
}
typed() { tr '\n' ' ' <"$work/typed"; }
user_alive() { alive "$xterm_pid" && xwininfo -id "$user" >/dev/null 2>&1; }

at() { "$PROBE" position "$win"; }
stands_at() { [ "$(at)" = "$1" ]; }

if [ -z "${KEYBOARD_ONLY_COPIES:-}" ]; then
# Run 1: one copy on a clock of its own, through its hold, its park and its next rise.
start_popup_on_moved_clock
win=$("$PROBE" find 10000) || fail "no popup window under $WM"
within 200 stands_at "$left $raised" || fail "the popup did not rise to $left,$raised: it stands at $(at)"
within 100 "$PROBE" focus "$win" ||
  fail "the popup did not take the focus when it showed; the focus is on $("$PROBE" focus "$win")"
await_long_wait
move_clock 1000
"$PROBE" wake "$win"
if within 100 stands_at "$left $screen_height" && within 100 "$PROBE" focus "$user" &&
  types_into_xterm parked; then
  check parked PASS "fallen out of sight, it gave the focus back to the xterm, and typing reached it"
else
  check parked FAIL "it stands at $(at); the focus is on $("$PROBE" focus "$user"), not on the" \
    "xterm's $user; the xterm received: $(typed)"
fi

# The park of 27 hours 46 minutes 40 seconds, and the next rise.
await_long_wait
move_clock 101010
"$PROBE" wake "$win"
if within 200 stands_at "$left $raised" && "$PROBE" focus "$user" >/dev/null &&
  types_into_xterm back; then
  check back PASS "risen again, it left the focus with the xterm, and typing reached it"
else
  check back FAIL "it stands at $(at); the focus is on $("$PROBE" focus "$user"); the xterm" \
    "received: $(typed)"
fi

# A window that comes over the popup's place: mapped there, then activated as a user activates it.
screenshot_still "$work/before.png" || true
changed=unmeasured
xterm -geometry 50x20+$((left - 60))+$((raised - 120)) -title over 2>/dev/null &
children="$children $!"
within 100 xdotool search --name '^over$' || fail "the second xterm did not start under $WM"
over=$(xdotool search --name '^over$' | head -n 1)
within 100 "$PROBE" viewable "$over" || fail "the second xterm was not mapped under $WM"
read -r over_x over_y over_w over_h over_b <<EOF_OVER
$("$PROBE" toplevel "$over")
EOF_OVER
covers=$((over_x < left + 254 && over_x + over_w > left && over_y < raised + 173 &&
  over_y + over_h > raised))
# As a user brings a window to the front: through the manager, or without one by raising it.
activate() {
  [ "$WM" = bare ] || xdotool windowactivate "$1" 2>/dev/null || return 1
  xdotool windowraise "$1"
}
# Inside the outline's corners, the popup's own pixels: unchanged if nothing covers them.
covered() {
  screenshot_still "$work/over.png" || true
  changed=$(compare -metric AE -extract "248x167+$((left + 3))+$((raised + 3))" "$work/before.png" \
    "$work/over.png" null: 2>&1 || true)
  [ "$changed" != 0 ]
}
above_it() { within 100 "$PROBE" above "$win" "$over" && ! covered; }
if [ "$covers" = 0 ]; then
  check above FAIL "the second xterm stands at ${over_w}x$over_h+$over_x+$over_y, not over the popup"
elif above_it && activate "$over" && above_it; then
  check above PASS "an xterm mapped over its place at ${over_w}x$over_h+$over_x+$over_y, then" \
    "activated, stood below it"
else
  check above FAIL "stacking (popup, xterm): $("$PROBE" above "$win" "$over"); $changed pixels" \
    "of the popup changed"
fi
end_popup
xdotool windowclose "$over" 2>/dev/null || xdotool windowkill "$over" 2>/dev/null || true
focus_user || true
fi

# Run 2: N copies, started together; each Alt+F4, pressed once a copy holds the keyboard as it
# does when it shows, must end one copy and leave the xterm.
running() { for pid in $pids; do alive "$pid" && echo "$pid"; done; }
all_risen() { [ "$("$PROBE" popups | awk -v top="$raised" '$3 == top' | wc -l)" -eq "$n" ]; }
fewer_running() { [ "$(running | wc -l)" -lt "$before" ]; }
copies() {
  n=$1
  pids=""
  for i in $(seq "$n"); do
    start_popup
    pids="$pids $popup"
  done
  if ! within $((300 + 20 * n)) all_risen; then
    copies_detail="$n copies did not all rise: $("$PROBE" popups | tr '\n' ';')"
    return 1
  fi
  for round in $(seq "$n"); do
    if ! within 100 "$PROBE" grabbed; then
      copies_detail="after $((round - 1)) of $n ended, no copy held the keyboard"
      return 1
    fi
    before=$(running | wc -l)
    xdotool key alt+F4
    if ! within 100 fewer_running; then
      copies_detail="Alt+F4 number $round ended no copy"
      return 1
    fi
    for pid in $pids; do
      alive "$pid" && continue
      status=0
      wait "$pid" || status=$?
      [ "$status" -eq 0 ] || { copies_detail="a copy ended with exit code $status"; return 1; }
    done
    pids=$(running | tr '\n' ' ')
    if ! user_alive; then
      copies_detail="Alt+F4 number $round closed the user's xterm"
      return 1
    fi
  done
  copies_detail="$n times Alt+F4 ended the $n copies one by one with exit code 0; the xterm survived"
}
for n in ${KEYBOARD_COPIES:-2 3}; do
  if copies "$n"; then
    check "copies$n" PASS "$copies_detail"
  else
    check "copies$n" FAIL "$copies_detail"
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  fi
  end_popup
  user_alive || fail "the user's xterm is gone"
done

# Run 3: a click on the user's window gives the focus back, with XInput hidden from the program
# and, without a manager, also with it. $1: the word typed afterwards; then the popup's
# environment.
giveback() {
  word=$1
  shift
  focus_user || return 1
  start_popup "$@"
  win=$("$PROBE" find 10000) || return 1
  within 200 stands_at "$left $raised" && within 100 "$PROBE" focus "$win" || return 1
  xdotool mousemove --window "$user" 30 30 click 1
  within 100 "$PROBE" focus "$user" && types_into_xterm "$word"
}
giveback_check() {
  if giveback "$@"; then
    check "$name" PASS "a click on the xterm gave it the focus back, and typing reached it"
  else
    check "$name" FAIL "the focus is on $("$PROBE" focus "$user"); the xterm received: $(typed)"
  fi
  end_popup
}
if [ -z "${KEYBOARD_ONLY_COPIES:-}" ]; then
  name=giveback-noxinput giveback_check noxinput "LD_PRELOAD=$hide_xinput" "$preloading"
  [ "$WM" != bare ] || name=giveback giveback_check xinput
fi

finish_checks
