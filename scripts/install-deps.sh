#!/bin/sh
# Installs the Debian packages that building, running and testing prank-popup need, asking apt only
# when one of them is missing.
set -eu

packages="
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libx11-dev libxext-dev libxi-dev libxrandr-dev libpango1.0-dev libcairo2-dev fonts-wqy-zenhei
  xvfb xauth xdotool x11-utils x11-apps xterm openbox imagemagick
  clang libclang-rt-14-dev valgrind strace
  mingw-w64 g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 fonts-wine
"
# Screens: Xvnc serves monitors that xrandr defines; mutter runs headless with XWayland.
packages="$packages tigervnc-standalone-server x11-xserver-utils xwayland"
# The benchmarks and the desktop tests: faketime moves the program's clock past the hold
# (bench/park_idle.sh, tests/e2e/desktop_matrix_test.sh); strace,
# above for the tests, also times the moves of the rise (bench/rise_ticks.sh).
packages="$packages faketime"
# The desktops of the end-to-end tests: their window managers, a session bus, and the MATE settings
# that marco reads at start.
packages="$packages xfwm4 metacity marco mate-settings-daemon-common mutter icewm awesome i3-wm fvwm
  dbus-daemon"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages:$missing (run this script as root to install them)" >&2
  exit 1
fi
echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
