#!/bin/sh
# The window manager's close ends the program at once with exit code 0; Esc, Enter and F1 do
# nothing. Without a manager the close requests come straight to the window.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm

has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

close_with() {
  start_popup
  win=$("$PROBE" find 10000) || fail "no popup window"
  if [ "$WM" = openbox ]; then
    within 100 has_focus "$win" || fail "the popup never took the focus"
  fi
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

if [ "$WM" = openbox ]; then
  close_with alt+F4
  close_with close-net-root
else
  close_with close-delete
  close_with close-net
fi
echo "PASS ($WM)"
