#!/bin/sh
# Installs the Debian packages that prank-popup needs, asking apt only when one of them is missing:
#   sh scripts/install-deps.sh              building and running the popup (scripts/run.sh)
#   sh scripts/install-deps.sh --on-display the same, on the display of a desktop session
#   sh scripts/install-deps.sh --tests      everything the tests, the benchmarks and the packages
#                                           need too (scripts/test.sh), and the deb-src entries from
#                                           which the Windows build takes libjpeg's source
#                                           (scripts/build-windows-libjpeg.sh)
set -eu

own_display=true
tests=false
for option in "$@"; do
  case "$option" in
    --on-display) own_display=false ;;
    --tests) tests=true ;;
    *) echo "usage: sh scripts/install-deps.sh [--on-display | --tests]" >&2; exit 2 ;;
  esac
done

# Building the release preset, and the font that has the glyphs of the Chinese sample texts.
packages="cmake ninja-build g++ pkg-config
  libjpeg62-turbo-dev libx11-dev libxext-dev libxi-dev libxrandr-dev libpango1.0-dev libcairo2-dev
  fonts-wqy-zenhei"
# Running without a display: an X server and a window manager of its own, the tools that find the
# popup's window and close it, and the screenshot.
if $own_display || $tests; then
  packages="$packages xvfb openbox xdotool x11-utils imagemagick"
fi
if $tests; then
  packages="$packages
    libgtest-dev libgmock-dev libbenchmark-dev
    xauth x11-apps xterm
    clang libclang-rt-14-dev valgrind strace
    mingw-w64 g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine"
  # Screens: Xvnc serves monitors that xrandr defines; mutter runs headless with XWayland.
  packages="$packages tigervnc-standalone-server x11-xserver-utils xwayland"
  # The benchmarks and the desktop tests: faketime moves the program's clock past the hold
  # (bench/park_idle.sh, tests/e2e/desktop_matrix_test.sh); strace,
  # above for the tests, also times the moves of the rise (bench/rise_ticks.sh).
  packages="$packages faketime"
  # The Windows window test reads what a field of prank-stamp's window says through the clipboard.
  packages="$packages xclip"
  # The packages (tests/packages/): CPack's .deb takes its Depends line from dpkg-shlibdeps
  # (dpkg-dev) and finds the programs with file; the zip unpacked, the manual pages rendered, and
  # lintian's judgement of the .deb.
  packages="$packages dpkg-dev file unzip man-db lintian"
  # The desktops of the end-to-end tests: their window managers, a session bus, and the MATE
  # settings that marco reads at start.
  packages="$packages xfwm4 metacity marco mate-settings-daemon-common mutter icewm awesome i3-wm
    fvwm dbus-daemon"
  # The Wayland sessions of the tests (tests/wayland/): KWin (Plasma's look) and mutter headless;
  # their seats through KWin's fake input, in a client built from the protocols' descriptions,
  # and mutter's remote desktop over D-Bus; mutter's screenshots from a PipeWire stream.
  packages="$packages kwin-wayland breeze plasma-wayland-protocols libwayland-dev wayland-protocols
    pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-good
    python3-dbus python3-gi gir1.2-glib-2.0"
fi

# apt-get source needs deb-src entries; Debian installs come with deb entries only. The source twin
# of an entry through which apt reaches a Debian archive, with the same options (keys included), so
# that the source matches the installed release. $1 is FILE:ENTRY as apt-get indextargets names it.
source_twin() {
  file=${1%:*}
  entry=${1##*:}
  case "$file" in
    *.sources) # entry: the entry-th stanza, a paragraph with a Types field
      awk -v n="$entry" 'BEGIN { RS = "" }
        /(^|\n)Types:/ && ++seen == n {
          sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print; print "" }' "$file" ;;
    *) # entry: the line
      sed -n "${entry}s/^[[:space:]]*deb[[:space:]]/deb-src /p" "$file" ;;
  esac
}

add_source_entries() {
  entries=$(apt-get indextargets --format '$(SOURCESENTRY)' 'Identifier: Packages' \
    'Origin: Debian' | sort -u)
  [ -n "$entries" ] || { echo "install-deps: apt reaches no Debian archive" >&2; exit 1; }
  sources=/etc/apt/sources.list.d/prank-popup-deb-src.sources
  list=/etc/apt/sources.list.d/prank-popup-deb-src.list
  for entry in $entries; do
    case "${entry%:*}" in
      *.sources) source_twin "$entry" >>"$sources.new" ;;
      *) source_twin "$entry" >>"$list.new" ;;
    esac
  done
  for f in "$sources" "$list"; do
    if [ -s "$f.new" ]; then mv "$f.new" "$f"; else rm -f "$f.new"; fi
  done
  echo "install-deps: added deb-src entries to /etc/apt/sources.list.d/prank-popup-deb-src.*"
}

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
# Only the Windows build, which the tests make, needs the source entries.
has_sources=true
if $tests; then
  apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1 || has_sources=false
fi
[ -z "$missing" ] && $has_sources && exit 0

if [ "$(id -u)" -ne 0 ]; then
  # Without the source entries the Linux builds still work.
  $has_sources ||
    echo "install-deps: apt has no deb-src entries for the Windows build's libjpeg (run this script as root to add them)" >&2
  [ -z "$missing" ] && exit 0
  echo "install-deps: missing packages:$missing (run this script as root to install them)" >&2
  exit 1
fi
$has_sources || add_source_entries
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ -z "$missing" ] && exit 0
echo "install-deps: installing$missing"
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
