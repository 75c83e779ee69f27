# Sourced by scripts/run.sh and the benchmarks in bench/: a private X server, the popup on it, and
# the few questions they ask of it. Needs Xvfb, xdotool and x11-utils.

session_dir=$(mktemp -d)
session_pids=""

session_end() {
  for pid in $session_pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $session_pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$session_dir"
}

# Starts Xvfb on a display number it picks itself and points DISPLAY at it. -noreset keeps it up
# between clients: a server that resets when its last client leaves turns the next one away.
start_own_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$session_dir/display" \
    2>"$session_dir/xvfb.log" &
  session_pids="$session_pids $!"
  tries=100
  while [ ! -s "$session_dir/display" ]; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "Xvfb did not start: $(cat "$session_dir/xvfb.log")" >&2
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=":$(cat "$session_dir/display")"
  export DISPLAY
}

# Starts openbox on that server, as a desktop would have it.
start_openbox() {
  XDG_CACHE_HOME="$session_dir" XDG_CONFIG_HOME="$session_dir" openbox --sm-disable \
    >"$session_dir/openbox.log" 2>&1 &
  session_pids="$session_pids $!"
  tries=100
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Prints the popup's window, waiting up to 10 s for it.
find_popup() {
  tries=100
  while :; do
    win=$(xdotool search --classname '^prank-popup$' 2>/dev/null | head -n 1) || true
    [ -n "$win" ] && break
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
  echo "$win"
}

# Prints "width height" of the screen.
screen_size() { xwininfo -root | sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# Prints "left top" of window $1: for the popup, where its face shows, also while it stands partly
# or wholly below the screen.
window_position() {
  xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *\(-*[0-9]*\)$/\1/p' | paste -s -d ' '
}

# Waits up to $2 tenths of a second for the popup's window $1 to stand fully raised.
wait_risen() {
  size=$(screen_size)
  raised="$((${size% *} - 270)) $((${size#* } - 200))"
  tries=$2
  while [ "$(window_position "$1")" != "$raised" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Waits up to $2 tenths of a second for process $1 to end, and sets `status` to its exit status.
wait_end() {
  tries=$2
  while kill -0 "$1" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  status=0
  wait "$1" || status=$?
}
