#!/bin/sh
# The program opens no file for writing. A run through its start, its rise, a message box and its
# close, traced by strace, shows no open or openat with O_WRONLY, O_RDWR or O_CREAT and no creat,
# with one exception, which is not ours: fontconfig writes its cache of the fonts it found under
# $XDG_CACHE_HOME/fontconfig/ when the system's cache (/var/cache/fontconfig) is out of date. It
# does read its own executable, read-only, for its texts: through /proc/self/exe, or by its path.
. "$(dirname "$0")/e2e_lib.sh"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))
trace="$work/trace"

# LeakSanitizer cannot work under ptrace; leaks are the other tests' business.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=open,openat,creat -o "$trace" "$POPUP" 2>"$work/popup.err" &
popup=$!
children="$children $popup"
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
sleep 0.3
xdotool mousemove $((left + 100)) $((raised + 14)) click 1
"$PROBE" box 10000 >/dev/null || fail "no message box after a press on the title"
xdotool key Return
"$PROBE" nobox 10000 || fail "Enter did not dismiss the box"
"$PROBE" close-delete "$win"
wait_end "$popup" 100
[ "$status" -eq 0 ] || fail "exit status $status"

executable=$(readlink -f "$POPUP")
grep -F -e "\"$executable\", O_RDONLY" -e '"/proc/self/exe", O_RDONLY' "$trace" >/dev/null ||
  fail "the trace shows no read-only open of the executable: $(head -c 2000 "$trace")"
grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(' "$trace" | grep -vF "\"$XDG_CACHE_HOME/fontconfig/" \
  >"$work/writes" || true
[ ! -s "$work/writes" ] || fail "opened for writing: $(cat "$work/writes")"
echo "$(grep -c . "$trace") opens traced, none for writing"
echo "PASS ($WM)"
