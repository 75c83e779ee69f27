#!/bin/sh
# The keyboard focus as the user meets it: the popup takes it from the user's window when it first
# shows, and gives it back when the user clicks that window or when the close button hides the
# popup; typing then reaches the user's window again. A press on the popup makes it active again. No window manager looks after the focus of
# the popup's window, so the program does.
# Arguments: POPUP PROBE WM.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

focus() { xdotool getwindowfocus 2>/dev/null; }
focus_is() { [ "$(focus)" = "$1" ]; }

# The user's window, focused by a click as a user focuses it.
xterm -geometry 60x10+20+20 -e sh -c 'cat >"$0"' "$work/typed" 2>/dev/null &
children="$children $!"
within 100 xdotool search --class '^XTerm$' || fail "xterm did not start"
xdotool mousemove 100 60 click 1
within 100 sh -c '[ "$(xdotool getwindowfocus)" -gt 1 ]' || true
user=$(focus)

start_popup
win=$("$PROBE" find 10000) || fail "no popup window"
within 100 focus_is "$win" || fail "the popup did not take the focus when it first showed: $(focus)"
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"

# A click on the user's window gives the focus back, and typing reaches it.
xdotool mousemove 100 60 click 1
within 100 focus_is "$user" || fail "a click on the user's window left the focus at $(focus)"
xdotool type --delay 20 "abc" && xdotool key Return
within 100 grep -q abc "$work/typed" || fail "typing after the click did not reach the user's window"
echo "a click on the user's window took the focus back from the popup"

# A press on the popup makes it the active window again, as a click on any window does; hidden by
# its close button, it gives the focus back. (By now the rise has long reached its hold: a close
# during the rise would show the popup again at the next step.)
xdotool mousemove $((left + 40)) $((raised + 155)) click 1
within 100 focus_is "$win" || fail "a press on the popup's frame left the focus at $(focus)"
xdotool mousemove $((left + 233)) $((raised + 11)) click 1
within 100 focus_is "$user" || fail "hidden by its close button, the popup left the focus at $(focus), not at $user"
"$PROBE" viewable "$win" >/dev/null && fail "the close button did not hide the popup"
echo "pressed, the popup took the focus; hidden by its close button, it gave it back"

"$PROBE" close-delete "$win"
wait_end "$popup" 100
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS ($WM)"
