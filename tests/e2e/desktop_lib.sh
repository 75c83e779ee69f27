# Sourced by the desktop tests with their arguments (POPUP PROBE WM ...): a desktop as its users
# have it, under one of the window managers that Debian packages, in its default configuration,
# with a bottom panel that reserves its rows as a desktop's taskbar does.
#
# start_desktop sets desktop_ms (how long the manager took to be ready), workarea (the work area
# the manager reports, or "none") and panel_height (0 without the panel: DESKTOP_PANEL=0); the
# panel's window is in $work/panel.
. "$(dirname "$0")/e2e_lib.sh"

panel_height=30
[ "${DESKTOP_PANEL:-1}" = 1 ] || panel_height=0

# Every manager keeps its settings, caches and runtime files in the test's folder, never in the
# user's; those that read GSettings (metacity, marco, mutter) get its defaults and write nothing,
# and none starts the accessibility bus.
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A session bus of the test's own, as every desktop has one: mutter and xfwm4 talk to theirs.
start_bus() {
  dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
    3>"$work/bus.address" 2>"$work/bus.log" &
  children="$children $!"
  within 100 has_line "$work/bus.address" || fail "no session bus: $(cat "$work/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# The default configurations without what changes the screen by itself, so that a screenshot of the
# empty desktop stays valid for the whole run: the clocks and load meters of icewm's taskbar,
# awesome's and i3's bars; and without i3's autostarted session helpers.
configure_wm() {
  case $1 in
  icewm)
    mkdir -p "$HOME/.icewm"
    printf '%s\n' TaskBarShowClock=0 TaskBarShowCPUStatus=0 TaskBarShowMEMStatus=0 \
      TaskBarShowNetStatus=0 TaskBarShowMailboxStatus=0 TaskBarShowAPMStatus=0 \
      >"$HOME/.icewm/preferences"
    ;;
  awesome)
    mkdir -p "$XDG_CONFIG_HOME/awesome"
    sed '/^ *mytextclock,$/d' /etc/xdg/awesome/rc.lua >"$XDG_CONFIG_HOME/awesome/rc.lua"
    ;;
  i3)
    grep -v -e '^exec' -e 'status_command' /etc/i3/config >"$work/i3.config"
    ;;
  esac
}

# The manager's command line; compositing on where the manager offers it.
wm_command() {
  case $1 in
  openbox) echo openbox --sm-disable ;;
  xfwm4) echo xfwm4 --compositor=on --sm-client-disable ;;
  metacity) echo metacity --composite --sm-disable ;;
  marco) echo marco --composite --sm-disable ;;
  mutter) echo mutter --x11 --replace --sm-disable ;;
  icewm) echo icewm ;;
  awesome) echo awesome ;;
  i3) echo i3 -c "$work/i3.config" ;;
  fvwm) echo fvwm ;;
  *) fail "no such desktop: $1" ;;
  esac
}

compositing() { case $1 in xfwm4 | metacity | marco | mutter) return 0 ;; esac; return 1; }

# Ready: the manager has named its check window, and a compositing one owns the compositing
# selection, so that what it paints is what the screen shows.
desktop_ready() {
  wm_ready || return 1
  ! compositing "$1" || "$PROBE" owner _NET_WM_CM_S0
}

# Prints the bottom edge of the work area of the first desktop, or "none" where the manager keeps
# none (i3).
workarea_bottom() {
  area=$(xprop -root -notype _NET_WORKAREA | sed -n 's/^_NET_WORKAREA = //p')
  if [ -z "$area" ]; then echo none; return; fi
  echo "$area" | awk -F', *' '{ print $2 + $4 }'
}

# The work area has shrunk by the panel's rows, or by more where the manager has a taskbar of its
# own at the bottom (icewm).
workarea_shrunk() {
  bottom=$(workarea_bottom)
  [ "$bottom" = none ] || [ "$bottom" -le $((screen_height - panel_height)) ]
}

# "bare" is a desktop without a window manager: only the panel.
start_desktop() {
  start_bus
  started=$(now_ms)
  if [ "$1" != bare ]; then
    configure_wm "$1"
    command=$(wm_command "$1")
    # shellcheck disable=SC2086
    $command >"$work/wm.log" 2>&1 &
    wm=$!
    children="$children $wm"
    # Generous: mutter draws with the processor and may share it with other tests.
    within 300 desktop_ready "$1" ||
      fail "$1 did not become ready in 30 s; it wrote: $(tail -n 20 "$work/wm.log")"
    alive "$wm" || fail "$1 ended at start: $(tail -n 20 "$work/wm.log")"
  else
    wm=""
    : >"$work/wm.log"
  fi
  desktop_ms=$(($(now_ms) - started))
  if [ "$panel_height" -gt 0 ]; then
    "$PROBE" panel "$panel_height" >"$work/panel" 2>"$work/panel.err" &
    children="$children $!"
    within 300 has_line "$work/panel" || fail "the panel was not mapped under $1 in 30 s;" \
      "the panel wrote: $(cat "$work/panel.err"); $1 is $( [ -z "$wm" ] || alive "$wm" &&
        echo running || echo gone) and wrote: $(tail -n 20 "$work/wm.log")"
    within 100 workarea_shrunk ||
      fail "the work area under $1 ends at $(workarea_bottom), not above the panel"
  fi
  workarea=$(xprop -root -notype _NET_WORKAREA | sed -n 's/^_NET_WORKAREA = //p' | cut -d, -f1-4)
  [ -n "$workarea" ] || workarea=none
}

# Succeeds when the screen shows what it showed at the previous call: the manager has painted what
# it paints by itself (mutter fades its background in) and a compositor has caught up. Remove
# $work/still.png to start afresh.
screen_still() {
  [ ! -f "$work/still.png" ] || mv "$work/still.png" "$work/still.before.png"
  import -window root "$work/still.png"
  [ -f "$work/still.before.png" ] &&
    compare -metric AE "$work/still.before.png" "$work/still.png" null: 2>/dev/null
}

# Waits up to 10 s for the screen to stand still and leaves its picture in file $1; fails if it
# did not, leaving the last picture.
screenshot_still() {
  rm -f "$work/still.png" "$work/still.before.png"
  still=0
  within 100 screen_still || still=1
  cp "$work/still.png" "$1"
  return $still
}
