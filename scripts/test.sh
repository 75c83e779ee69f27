#!/bin/sh
# Builds prank-popup with the sanitizers and runs every test: unit, sim scenarios and end to end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sh scripts/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test -j 2
ctest --preset test -j 2
