# Sourced by the Wayland-session tests, inside the namespaces session_test.sh makes: starts one
# headless Wayland compositor with XWayland, and gives the test what a user has there.
#
#   start_compositor NAME   kwin or mutter, on a virtual monitor of 1024 x 768; sets DISPLAY (its
#                           XWayland), XAUTHORITY and WAYLAND_DISPLAY, and starts the seat
#   seat key KEYS | seat move X Y | seat click X Y
#                           input through the compositor's seat, as a real keyboard and mouse give
#                           it: KEYS are evdev codes joined by '+' (56+62 is Alt+F4)
#   shoot FILE              the compositor's own screenshot of the screen, as a PNG file
#   fuzz                    how far a pixel may differ between two screenshots of the same thing
#
# Needs $work, $children, within, fail and skip (e2e_lib.sh and session_test.sh), and
# $WAYLAND_PROBE.
seat_tool="/usr/bin/python3 $(dirname "$0")/compositor_seat.py"

# Every compositor keeps its settings, caches and sockets in the test's folder, as a login session
# keeps them in the user's; its session bus is its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

start_session_bus() {
  dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
    3>"$work/bus.address" 2>"$work/bus.log" &
  children="$children $!"
  within 100 test -s "$work/bus.address" || fail "no session bus: $(cat "$work/bus.log")"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
}

compositor_log() { tail -n 15 "$work/compositor.log" | tr '\n' '|'; }

start_compositor() {
  compositor=$1
  start_session_bus
  "start_$compositor"
  export WAYLAND_DISPLAY=prank-wayland
  within 300 xdpyinfo || fail "$compositor's XWayland on $DISPLAY takes no clients: $(compositor_log)"
}

# ---- KWin (Plasma)
start_kwin() {
  command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed (package kwin-wayland)"
  # The Debian binary carries the file capability cap_sys_resource, which a container's bounding
  # set may lack: exec then fails. A copy has no capability; KWin's platform plugin wants the
  # program's name to be kwin_wayland.
  mkdir -p "$work/kwin"
  cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
  # The session's first program tells the test which X display KWin's XWayland serves.
  printf '#!/bin/sh\necho "$DISPLAY" >"%s"\nexec sleep 100000\n' "$work/display" >"$work/kwin/session"
  chmod +x "$work/kwin/session"
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$work/kwin/kwin_wayland" --virtual --width 1024 --height 768 --xwayland --no-lockscreen \
    --socket prank-wayland "$work/kwin/session" >"$work/compositor.log" 2>&1 &
  children="$children $!"
  within 300 test -s "$work/display" || fail "KWin started no XWayland: $(compositor_log)"
  DISPLAY=$(cat "$work/display")
  export DISPLAY
  # One client gives every key and click of the test: KWin makes an input device of each client.
  mkfifo "$work/seat"
  WAYLAND_DISPLAY=prank-wayland "$WAYLAND_PROBE" kwin-serve "$work/seat" >"$work/seat.log" 2>&1 &
  children="$children $!"
  within 100 grep -q ready "$work/seat.log" || fail "KWin's fake input refused: $(cat "$work/seat.log")"
}
kwin_seat() {
  seat_count=$((${seat_count:-0} + 1))
  echo "$* $work/seat.$seat_count" >"$work/seat"
  within 100 test -s "$work/seat.$seat_count" && [ "$(cat "$work/seat.$seat_count")" = 0 ]
}
kwin_shoot() { $seat_tool kwin-shot "$1"; }
kwin_fuzz() { echo 0; }

# ---- mutter (GNOME)
start_mutter() {
  for tool in mutter pipewire wireplumber gst-launch-1.0; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  # The screen-cast stream that carries the remote-desktop pointer and the screenshots goes
  # through PipeWire.
  pipewire >"$work/pipewire.log" 2>&1 &
  children="$children $!"
  wireplumber >"$work/wireplumber.log" 2>&1 &
  children="$children $!"
  mutter --headless --wayland --wayland-display=prank-wayland --virtual-monitor 1024x768 \
    >"$work/compositor.log" 2>&1 &
  children="$children $!"
  # mutter says which display its XWayland serves, and keeps the authority file beside its socket.
  within 300 grep -q 'Using public X11 display' "$work/compositor.log" ||
    fail "mutter started no XWayland: $(compositor_log)"
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/compositor.log")
  within 300 ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* || fail "mutter's XWayland has no authority file"
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
  export DISPLAY XAUTHORITY
  $seat_tool mutter-serve "$work/seat" >"$work/seat.log" 2>&1 &
  children="$children $!"
  within 300 grep -q ready "$work/seat.log" ||
    fail "no remote-desktop session of mutter: $(tail -n 5 "$work/seat.log" | tr '\n' '|')"
  # The session's first key press went nowhere once in a while: a Shift, while nothing listens.
  mutter_seat key 42
}
mutter_seat() { $seat_tool mutter "$work/seat" "$@"; }
mutter_shoot() { $seat_tool mutter "$work/seat" shot "$1"; }
# mutter paints its background, a gradient, dithered afresh wherever it repaints: a pixel may
# differ by one level in a channel from the same background painted before.
mutter_fuzz() { echo 0.5%; }

seat() { "${compositor}_seat" "$@"; }
shoot() { "${compositor}_shoot" "$1"; }
fuzz() { "${compositor}_fuzz"; }
