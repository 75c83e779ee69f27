#!/bin/sh
# Runs a command on an X server of its own (Xvfb, 1024x768), whose display number the server picks
# itself when it starts (-displayfd), so that servers started at the same moment never take the
# same number, as xvfb-run's guess can. Ends the server with the command; exits with its status.
#   sh on_own_x.sh COMMAND [ARGUMENT...]
set -eu
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
tries=100
while [ ! -s "$work/display" ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")" "$@"
