#!/bin/sh
# Closing the window ends the program at once with exit code 0 in every phase it reaches within
# seconds of its start: while it rises, while it holds, and while its message box is open. No
# manager handles the popup's window, so the close request comes straight to it, as a pager's or a
# tool's does (the box, not the popup, holds the focus while it is open).
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

top_of() {
  position=$("$PROBE" position "$1") || fail "the popup window went away"
  echo "${position#* }"
}

close_now() {
  "$PROBE" close-delete "$1"
  kill -CONT "$popup"
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "$2: exit status $status"
  [ ! -s "$work/popup.err" ] || fail "$2: the program wrote: $(cat "$work/popup.err")"
  echo "closed while $2"
}

# Rising: closed as soon as the window shows, well before the rise's 1.5 s are over. Stopped
# once found, so that the request is sent while it still rises; the program reads it when it runs
# on. A popup that a loaded machine let finish its rise before it was found is tried again.
for attempt in 1 2 3; do
  start_popup
  win=$("$PROBE" find 10000) || fail "no popup window"
  kill -STOP "$popup"
  [ "$(top_of "$win")" -gt "$raised" ] && break
  echo "the popup had risen before it was found (attempt $attempt); trying again"
  kill -CONT "$popup"
  "$PROBE" close-delete "$win"
  wait_end "$popup" 100
  [ "$attempt" -lt 3 ] || fail "the popup had risen before it could be closed, three times"
done
close_now "$win" rising

# Holding: closed once it stands fully raised; the hold would last 16 minutes 40 seconds.
start_popup
"$PROBE" watch 10000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
sleep 0.3
[ "$(top_of "$win")" -eq "$raised" ] || fail "the popup left its place during the hold"
close_now "$win" holding

# A message box open: a press on the title opens it; the popup is closed behind it, and the box
# goes with the program.
start_popup
"$PROBE" watch 10000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
sleep 0.3
xdotool mousemove $((left + 100)) $((raised + 14)) click 1
"$PROBE" box 10000 >/dev/null || fail "no message box after a press on the title"
close_now "$win" "a message box is open"
"$PROBE" nobox 10000 || fail "the message box outlived the program"
echo "PASS ($WM)"
