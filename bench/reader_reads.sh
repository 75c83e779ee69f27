#!/bin/sh
# How many times the text reader reads from a stamped copy of 1 MiB and of 1 GiB: prank-stamp
# --show reads the texts through the popup's own reader, and strace counts the read() calls on the
# copy's descriptor. Both copies are sparse files, the image a hole and a typical block at the
# end, so neither takes room on disk. Runs the release build.
#
#   sh bench/reader_reads.sh            # builds the release preset first
#   sh bench/reader_reads.sh --no-build # uses build/release as it is
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
stamp="$root/build/release/tools/stamp/prank-stamp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The four bytes of the number $1, least significant first.
offset_bytes() {
  printf '%b' "$(printf '\\0%o\\0%o\\0%o\\0%o' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

# A copy of $1 bytes in all: a hole, then "系统消息", a body of 120 bytes and "小明", then the offset.
sparse_copy() {
  texts="$work/texts"
  { printf '\317\265\315\263\317\373\317\242\0' && head -c 120 /dev/zero | tr '\0' b &&
    printf '\0\320\241\303\367\0'; } >"$texts"
  image=$(($1 - $(wc -c <"$texts") - 4))
  truncate -s "$image" "$work/copy-$1"
  cat "$texts" >>"$work/copy-$1"
  offset_bytes "$image" >>"$work/copy-$1"
  echo "$work/copy-$1"
}

# Prints "calls bytes": the read() calls made on the copy $1 and the bytes they returned.
reads_of() {
  strace -qq -e trace=openat,read,close -e signal=none -o "$work/trace" "$stamp" --show "$1" \
    >/dev/null
  awk -v path="\"$1\"" '
    $1 ~ /^openat\(/ && $2 == path "," { fd[$NF] = 1 }
    $1 ~ /^read\(/ { n = substr($1, 6); sub(/,$/, "", n); if (n in fd) { calls++; bytes += $NF } }
    $1 ~ /^close\(/ { n = substr($1, 7); sub(/\)$/, "", n); delete fd[n] }
    END { print calls + 0, bytes + 0 }' "$work/trace"
}

small=$(reads_of "$(sparse_copy 1048576)")
large=$(reads_of "$(sparse_copy 1073741824)")
echo "reader: read() calls on a stamped copy of 1 MiB: ${small% *} (${small#* } bytes), of 1 GiB:" \
  "${large% *} (${large#* } bytes)    goal: a few small reads, the same for both"
