# Shared by the end-to-end tests: a private X server, openbox when asked for, and the popup on it.
# Sourced by each test with its arguments: POPUP PROBE WM, where WM is "bare" or "openbox".
set -eu

POPUP=$1
PROBE=$2
WM=${3:-bare}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
children=""

# The sanitized test build reports the few bytes fontconfig keeps for good as a leak at exit.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
# openbox keeps its cache and reads its configuration from here, not from the user's home.
export XDG_CACHE_HOME="$work" XDG_CONFIG_HOME="$work"

# Ends the children, the last started first, so that clients go while their server is still there;
# one that outlives its server's end by a few seconds (xterm may) is killed outright.
cleanup() {
  status_at_exit=$?
  last_first=""
  for pid in $children; do last_first="$pid $last_first"; done
  for pid in $last_first; do
    kill "$pid" 2>/dev/null || true
    tries=50
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  note_x_errors
  if [ -s "$work/x-errors" ]; then
    echo "FAIL ($WM): the program reported X errors:" >&2
    sort "$work/x-errors" | uniq -c >&2
    status_at_exit=1
  fi
  rm -rf "$work"
  exit "$status_at_exit"
}

# An X error is a fault of the program wherever it happens: whatever a test checks, one reported
# by any popup it ran fails it.
note_x_errors() {
  [ -f "$work/popup.err" ] || return 0
  grep 'X error' "$work/popup.err" >>"$work/x-errors" || true
}
trap cleanup EXIT
# A test killed by a signal still ends its server, manager and session bus.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL ($WM): $*" >&2
  if [ -s "$work/popup.err" ]; then
    echo "the program wrote:" >&2
    cat "$work/popup.err" >&2
  fi
  exit 1
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
within() {
  tries=$1
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

has_line() { [ -s "$1" ]; }

# A server of our own on a display number it picks itself (-displayfd), with a black root, that
# stays up between clients (a server that resets when its last client leaves turns the next away).
# $1, if given, is the screen's depth in bits (8 gives a pseudo-colour display).
start_x() {
  Xvfb -displayfd 3 -screen 0 "1024x768x${1:-24}" -br -noreset -nolisten tcp 3>"$work/display" \
    2>"$work/xserver.log" &
  use_server Xvfb
}

# Xvnc in place of Xvfb, for a test that divides the screen into monitors (Xvfb ignores
# xrandr --setmonitor): a framebuffer of $1 (WIDTHxHEIGHT), no VNC port, no password.
start_xvnc() {
  Xvnc -displayfd 3 -geometry "$1" -depth 24 -SecurityTypes None -rfbport -1 -br -noreset \
    -nolisten tcp 3>"$work/display" 2>"$work/xserver.log" &
  use_server Xvnc
}

# The server just started in the background ($1 names it) becomes this test's display.
use_server() {
  xserver=$!
  children="$children $xserver"
  within 100 has_line "$work/display" || fail "$1 did not start: $(cat "$work/xserver.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  read -r screen_width screen_height <<EOF_SCREEN
$("$PROBE" screen)
EOF_SCREEN
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

start_wm() {
  [ "$WM" = openbox ] || return 0
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  children="$children $!"
  within 100 wm_ready || fail "openbox did not start on $DISPLAY: $(cat "$work/openbox.log")"
}

# A test's checks, each printed as "CHECK WHERE NAME PASS|FAIL DETAIL", where WHERE is
# $checked_on (by default the manager or compositor, $WM); the failed ones are kept in $failed.
failed=""
check() {
  echo "CHECK ${checked_on:-$WM} $1 $2 $3"
  [ "$2" = PASS ] || failed="$failed $1"
}
# The last check, that the program wrote nothing (the words after "nothing" given as $1, if any),
# and the test's verdict.
finish_checks() {
  if [ -z "$wrote" ]; then
    check quiet PASS "the program wrote nothing${1:+ $1}"
  else
    check quiet FAIL "the program wrote: $wrote"
  fi
  [ -z "$failed" ] || { echo "FAIL (${checked_on:-$WM}):$failed" >&2; exit 1; }
  echo "PASS (${checked_on:-$WM})"
}

# Ends the popup last started, keeping what it wrote in $wrote for the test's "quiet" check.
wrote=""
end_popup() {
  kill "$popup" 2>/dev/null || true
  wait "$popup" 2>/dev/null || true
  if [ -s "$work/popup.err" ]; then
    wrote="$wrote$(head -c 600 "$work/popup.err" | tr '\n' '|')"
    : >"$work/popup.err"
  fi
}

# Starts the popup, with the environment variables given as arguments (NAME=VALUE) if any.
start_popup() {
  note_x_errors
  env "$@" "$POPUP" 2>"$work/popup.err" &
  popup=$!
  children="$children $popup"
}

# Starts the popup on a clock of its own that `move_clock` sets ahead, so that a hold or a park
# ends without waiting hours: libfaketime shifts every clock the program reads by the offset in a
# file, read afresh at each call. The program sleeps until its next wait ends as its clock went
# when it fell asleep: after a move of the clock, wake it with "$PROBE" wake WINDOW.
start_popup_on_moved_clock() {
  faketime_lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1) ||
    fail "libfaketime is not installed (package faketime)"
  echo "+0" >"$work/clock-offset"
  # The sanitizers want their runtime loaded first; the preloaded clock comes before it.
  start_popup "$@" LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$work/clock-offset" \
    FAKETIME_NO_CACHE=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
}

# Sets the program's clock $1 seconds ahead of the real one (from its start, not from the last move).
move_clock() { echo "+$1" >"$work/clock-offset"; }

# Waits until the program sleeps in a wait of more than a minute (a hold, a park, the close
# button's), so that the clock moves past a wait that has begun. Where the popup stands cannot
# tell: the park, say, begins with the tick after the popup has reached its place. On x86-64 the
# sleeping program is blocked in poll (system call 7) with that long a timeout, or none; elsewhere
# it has a few seconds to get there.
await_long_wait() {
  if [ "$(uname -m)" != x86_64 ]; then
    sleep 3
    return
  fi
  within 200 in_long_wait || fail "the program never began its wait; it does $(cat "/proc/$popup/syscall")"
}
in_long_wait() {
  set -- $(cat "/proc/$popup/syscall" 2>/dev/null)
  [ "${1:-}" = 7 ] || return 1
  case $4 in 0xffffffff*) return 0 ;; esac
  [ $(($4)) -gt 60000 ]
}

alive() { kill -0 "$1" 2>/dev/null; }
# The popup's window $win is off the screen: hidden or gone.
hidden() { ! "$PROBE" viewable "$win" >/dev/null; }
gone() { ! alive "$1"; }

# Waits up to $2 tenths of a second for process $1 to end, and sets `status` to its exit status.
wait_end() {
  within "$2" gone "$1" || fail "process $1 still runs after $(($2 / 10)) s"
  status=0
  wait "$1" || status=$?
}

# Drags with the left button from $1,$2 by $3,$4 in five steps, as a hand does.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $(($1 + $3 * step / 5)) $(($2 + $4 * step / 5))
    sleep 0.05
  done
  xdotool mouseup 1
}

# Runs copy $1 until it has risen, keeps a screenshot of the screen in $2 and closes it; it must
# end with exit code 0. Sets `exe_named` to the executable's name as the system gives it.
shoot_copy() {
  POPUP=$1
  start_popup
  "$PROBE" watch 20000 "$raised" >/dev/null || fail "$1 never rose"
  win=$("$PROBE" find 10000) || fail "no popup window for $1"
  import -window root "$2"
  exe_named=$(readlink "/proc/$popup/exe" 2>/dev/null) || exe_named=""
  "$PROBE" close-delete "$win"
  wait_end "$popup" 100
  [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}

# The colour of a screen pixel in a screenshot, as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# How many pixels of colour RRGGBB ($2) a screenshot ($1) holds in the rectangle at $3,$4 of
# $5 x $6 pixels.
colour_count() {
  convert "$1" -crop "$5x$6+$3+$4" +repage -format %c histogram:info: |
    awk -v colour="#$2" '{ for (i = 2; i <= NF; i++) if (toupper($i) == colour) n = $1 + 0 }
                         END { print n + 0 }'
}
