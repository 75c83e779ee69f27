#!/bin/sh
# Alt+F4 ends the program at once with exit code 0, and so does a close request sent to its window
# (as a pager or a tool sends it); Esc, Enter and F1 do nothing.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm

has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

close_with() {
  start_popup
  win=$("$PROBE" find 10000) || fail "no popup window"
  within 100 has_focus "$win" || fail "the popup never took the focus"
  xdotool key Escape Return F1
  sleep 0.3
  alive "$popup" || fail "a key ended the program"
  case $1 in
    alt+F4) xdotool key alt+F4 ;;
    *) "$PROBE" "$1" "$win" ;;
  esac
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  [ ! -s "$work/popup.err" ] || fail "$1: the program wrote: $(cat "$work/popup.err")"
  echo "closed by $1"
}

close_with alt+F4
close_with close-delete
close_with close-net
echo "PASS ($WM)"
