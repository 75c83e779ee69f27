#!/bin/sh
# Builds prank-popup with the sanitizers and runs every test: unit, sim scenarios and end to end,
# the sim scenarios again under valgrind and each fuzz target for 30 s;
# then cross-builds the Windows executables and runs their tests under Wine on a private Xvfb.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sh scripts/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test -j 2
ctest --preset test -j 2

# The sim scenarios under valgrind's memcheck, from a build without the sanitizers.
cmake --preset valgrind >/dev/null
cmake --build --preset valgrind -j 2
ctest --preset valgrind

# Every fuzz target for 30 s, one after another (clang's libFuzzer, with ASan and UBSan).
sh fuzz/run.sh 30

cmake --preset windows >/dev/null
cmake --build --preset windows -j 2
status=0
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset windows -j 2 || status=$?
# Wine's server outlives the last program by a few seconds; it goes now, with its display.
WINEPREFIX="$root/build/windows/wine-prefix" wineserver -k 2>/dev/null || true
exit "$status"
