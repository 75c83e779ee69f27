#!/bin/sh
# Peak resident memory of copies whose texts are far longer than their labels can show, beside a
# copy of one character in the same script: each label lays out only what can show, so the
# difference stays under 1 MiB.
#
#   sh bench/label_memory.sh             # builds the release preset first
#   sh bench/label_memory.sh --no-build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repeat() { python3 -c "import sys; print(sys.argv[1] * int(sys.argv[2]), end='')" "$1" "$2"; }
peak() { PRANK_POPUP="$1" IDLE_SECONDS=1 sh bench/idle.sh --no-build | sed -n 's/.*(\([0-9]*\) KiB).*/\1/p'; }
copy() {
  name=$1
  shift
  build/release/tools/stamp/prank-stamp "$@" -o "$work/$name" build/release/app/prank-popup \
    >/dev/null 2>&1
  echo "$(peak "$work/$name")"
}
a=$(repeat A 16384)
zh=$(repeat 中 5000)
one=$(copy one --title A --body A --signature A)
one_zh=$(copy one-zh --title 中 --body 中 --signature 中)
report() {
  echo "label_memory: $1: $2 KiB, $(($2 - $3)) KiB above a copy of one character    goal: under 1024"
}
report "title of 16 KiB of A" "$(copy long --title "$a" --body A --signature A)" "$one"
report "body of 16 KiB of A" "$(copy long --title A --body "$a" --signature A)" "$one"
report "body of 8192 words" "$(copy long --title A --body "$(repeat 'A ' 8192)" --signature A)" "$one"
report "signature of 16 KiB of W" "$(copy long --title A --body A --signature "$(repeat W 16384)")" "$one"
report "5000 Chinese characters in each text" \
  "$(copy long --title "$zh" --body "$zh" --signature "$zh")" "$one_zh"
