#!/bin/sh
# Runs a Windows program under Wine for CTest, in a Wine prefix of the build's own, which is made
# on first use and kept for later runs:
#   sh wine_run.sh <Wine prefix> <program.exe> [arguments...]
#   sh wine_run.sh <Wine prefix>      (only makes the prefix; the build does this)
# Windows need an X display: run the tests inside xvfb-run (scripts/test.sh does).
set -eu
prefix=$1
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No offer to install .NET or Internet Explorer replacements while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A default prefix, as a user's Wine has it, plus Tahoma, the face behind the default
# user-interface font, which Debian ships outside Wine's search path. No Chinese font is linked to
# it: the program must find the system's Chinese face itself, as on a Western Windows.
make_prefix() {
  wineboot -i >/dev/null 2>&1
  if ls /usr/share/wine/fonts/tahoma*.ttf >/dev/null 2>&1; then
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  wineserver -w
  echo "$recipe" >"$WINEPREFIX/.prank-popup-ready"
}

# Which way of making the prefix made it: a prefix made another way is made again. (Version 1
# linked a Chinese font to Tahoma, which hid the texts' want of Chinese glyphs.)
recipe=2
ready() { [ "$(cat "$prefix/.prank-popup-ready" 2>/dev/null)" = "$recipe" ]; }
if ! ready; then
  mkdir -p "$(dirname "$prefix")"
  # Tests start in parallel; the first makes the prefix, the others wait for it.
  exec 9>"$prefix.lock"
  flock 9
  if ! ready; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    make_prefix
  fi
  exec 9>&-
fi
[ $# -gt 0 ] || exit 0

# Wine starts helper processes (its server, the desktop process) that outlive the program and
# would hold our output open: CTest would then wait for them before it ends the test. So they get
# a file, and what the program printed is passed on once it has ended.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" </dev/null >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
