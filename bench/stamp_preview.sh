#!/bin/sh
# How soon prank-stamp.exe's window shows the preview after a key is typed, under Wine: the time
# from the key's message being taken from the queue to the preview painted with the new texts
# (rendered, composited, handed to the system), as the window itself measures it when
# PRANK_STAMP_PREVIEW_TIMES names a file. Wine's delivery of the key from the X server is not in
# it. Types KEYS letters into the body, one at a time, on an Xvfb of its own, in the build's
# Wine prefix.
#
#   sh bench/stamp_preview.sh            # builds the windows preset first
#   sh bench/stamp_preview.sh --no-build # uses build/windows as it is
#   KEYS=200 sh bench/stamp_preview.sh --no-build  # more keys than the 60 it types by default
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
keys=${KEYS:-60}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" windows
use_wine_prefix

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x

cp build/windows/tools/stamp/prank-stamp.exe build/windows/app/prank-popup.exe "$session_dir/"
cd "$session_dir"
wine prank-stamp.exe --title "系统消息" --body "" --signature "系统管理员" -o copy.exe \
  prank-popup.exe </dev/null >stamp.log 2>&1
mv copy.exe prank-popup.exe
PRANK_STAMP_PREVIEW_TIMES="$session_dir/times.log" wine prank-stamp.exe </dev/null >window.log 2>&1 &
pid=$!
session_pids="$session_pids $pid"
tries=600
until window=$(xdotool search --onlyvisible --name '^prank-stamp$' 2>/dev/null | head -n 1) &&
  [ -n "$window" ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "stamp_preview: the window did not appear" >&2; exit 1; }
  sleep 0.1
done
# Into the body, one key at a time: 100 ms apart, so that no key waits behind another's preview.
xdotool windowfocus --sync "$window" key Tab
text=$(awk -v n="$keys" 'BEGIN { for (i = 0; i < n; i++) printf "%c", 97 + i % 26 }')
xdotool type --delay 100 "$text"
tries=300
until [ "$(wc -l <times.log 2>/dev/null || echo 0)" -ge "$keys" ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "stamp_preview: $(wc -l <times.log) of $keys previews timed" >&2; exit 1; }
  sleep 0.1
done
echo "stamp_preview: from a key to the preview shown, $keys keys: $(summary_ms times.log)"
xdotool windowfocus --sync "$window" key Escape
wait_end "$pid" 150
