#!/bin/sh
# Builds prank-popup with the sanitizers and runs every test: unit, sim scenarios and end to end,
# the sim scenarios again under valgrind and each fuzz target for 30 s;
# then cross-builds the Windows executables and runs their tests under Wine on a private Xvfb;
# last, makes the packages users install, a .deb of the release build and a zip of the Windows one,
# and checks what they hold and that their programs run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sh scripts/install-deps.sh --tests
cmake --preset test >/dev/null
cmake --build --preset test -j 2
# The end-to-end tests drive real window managers, compositors and Wine through real X servers,
# whose timing on a shared, loaded machine no test controls: a test that fails once runs once more,
# and only a second failure fails the run.
ctest --preset test -j 2 --repeat until-pass:2

# The sim scenarios under valgrind's memcheck, from a build without the sanitizers.
cmake --preset valgrind >/dev/null
cmake --build --preset valgrind -j 2
ctest --preset valgrind

# Every fuzz target for 30 s, one after another (clang's libFuzzer, with ASan and UBSan).
sh fuzz/run.sh 30

cmake --preset windows >/dev/null
cmake --build --preset windows -j 2
# Wine's server outlives the last program by a few seconds; it goes with the display it was using.
end_wine() { WINEPREFIX="$root/build/windows/wine-prefix" wineserver -k 2>/dev/null || true; }
status=0
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset windows -j 2 --repeat until-pass:2 ||
  status=$?
end_wine

# The packages, from the release build and from the Windows build tested above; old ones go
# first, so that each glob below names the one just made.
cmake --preset release >/dev/null
cmake --build --preset release -j 2
rm -f build/release/*.deb build/windows/*.zip
cpack --preset release >/dev/null
cpack --preset windows >/dev/null
sh tests/e2e/on_own_x.sh sh tests/packages/deb_test.sh build/release/*.deb || status=$?
sh tests/e2e/on_own_x.sh sh tests/packages/zip_test.sh build/windows/*.zip \
  "$root/build/windows/wine-prefix" || status=$?
end_wine
exit "$status"
