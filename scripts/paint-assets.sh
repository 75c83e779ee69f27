#!/bin/sh
# Re-creates the six pictures in assets/ with our own painter (tools/painter).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/painter"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPRANK_BUILD_TESTS=OFF -DPRANK_BUILD_PAINTER=ON >/dev/null
cmake --build "$build" --target prank-painter
"$build/tools/painter/prank-painter" "$root/assets"
