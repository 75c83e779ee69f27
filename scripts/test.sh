#!/bin/sh
# Builds prank-popup with the sanitizers and runs every test: unit, sim scenarios and end to end;
# then cross-builds the Windows executables and runs their tests under Wine on a private Xvfb.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sh scripts/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test -j 2
ctest --preset test -j 2

cmake --preset windows >/dev/null
cmake --build --preset windows -j 2
status=0
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset windows -j 2 || status=$?
# Wine's server outlives the last program by a few seconds; it goes now, with its display.
WINEPREFIX="$root/build/windows/wine-prefix" wineserver -k 2>/dev/null || true
exit "$status"
