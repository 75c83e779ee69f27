#!/bin/sh
# When the X server goes away (the session ends) the program ends at once, quietly: no message,
# no crash.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
start_popup
"$PROBE" find 10000 >/dev/null || fail "no popup window"
kill -9 "$xserver"
wait_end "$popup" 100
[ "$status" -lt 128 ] || fail "the program died of signal $((status - 128))"
[ ! -s "$work/popup.err" ] || fail "the program wrote: $(cat "$work/popup.err")"
echo "ended with status $status"
echo "PASS ($WM)"
