#!/bin/sh
# Under XWayland, as in the Wayland sessions of GNOME and KDE, the popup rises to its place at its
# own size even on a desktop of Xft.dpi 192: the compositor enlarges X programs itself, and the
# popup must not enlarge itself a second time. The compositor is mutter, headless, with one
# virtual monitor of 1024 x 768 and XWayland for X programs, in a D-Bus session of its own.
# Skipped, with the reason, when mutter or its XWayland cannot start here.
set -eu
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in dbus-run-session mutter Xwayland xdpyinfo xrdb xrandr; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
# mutter wants a session bus; the whole test runs inside one, which ends with it.
if [ -z "${PRANK_E2E_SESSION_BUS:-}" ]; then
  PRANK_E2E_SESSION_BUS=1 exec dbus-run-session -- sh "$0" "$@"
fi
. "$(dirname "$0")/e2e_lib.sh"

# mutter keeps its Wayland socket and XWayland's authority file here, as a login session would.
XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
unset WAYLAND_DISPLAY DISPLAY PRANK_POPUP_SCALE
mutter --headless --wayland --virtual-monitor 1024x768 >"$work/mutter.log" 2>&1 &
children="$children $!"

# mutter says which display its XWayland serves.
xwayland_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/mutter.log"; }
has_display() { [ -n "$(xwayland_display)" ]; }
within 300 has_display ||
  skip "mutter started no XWayland display: $(tail -n 5 "$work/mutter.log" | tr '\n' ' ')"
DISPLAY=$(xwayland_display)
export DISPLAY
has_authority() { ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* >/dev/null 2>&1; }
within 300 has_authority || skip "mutter's XWayland gave no authority file"
XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
export XAUTHORITY
within 300 xdpyinfo || skip "XWayland on $DISPLAY takes no clients: $(tail -n 5 "$work/mutter.log" | tr '\n' ' ')"

# How this server can be told for XWayland: an extension of that name (XWayland 23.1 on), and the
# names of its outputs.
extension=$(xdpyinfo -queryExtensions | grep -c '^ *XWAYLAND ' || true)
outputs=$(xrandr | awk '/ connected/ { print $1 }' | tr '\n' ' ')
echo "XWayland on $DISPLAY: XWAYLAND extension listed $extension times; outputs: $outputs"

echo "Xft.dpi: 192" | xrdb -merge
read -r screen_width screen_height <<EOF_SCREEN
$("$PROBE" screen)
EOF_SCREEN
left=$((screen_width - 270))
raised=$((screen_height - 200))
start_popup
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose to top $raised"
win=$("$PROBE" find 10000) || fail "no popup window"
at=$("$PROBE" position "$win")
[ "$at" = "$left $raised" ] || fail "the popup rose to $at, not $left $raised"
size=$("$PROBE" toplevel "$win" | cut -d ' ' -f 3,4)
[ "$size" = "254 173" ] || fail "the popup is $size pixels: enlarged under XWayland"
echo "risen to $at on ${screen_width}x$screen_height at Xft.dpi 192, $size pixels"

"$PROBE" close-delete "$win"
wait_end "$popup" 100
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS ($WM)"
