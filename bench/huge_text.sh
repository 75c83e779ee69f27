#!/bin/sh
# What a huge text costs the popup: a copy whose first text is 300 MB with no zero byte, beside a
# copy stamped with the same short body and signature and a short title. For each, the time from
# starting the process to its window being mapped (the texts are read before it is shown) and its
# peak resident memory once it has risen, on an Xvfb of its own without a window manager. Only
# what can show of a text is kept, so the huge text costs reading time, not memory. Runs the
# release build.
#
#   sh bench/huge_text.sh            # builds the release preset first
#   sh bench/huge_text.sh --no-build # uses build/release as it is
#   RUNS=5 sh bench/huge_text.sh --no-build        # more runs than the 3 it makes by default
#   HUGE_BYTES=1000000 sh bench/huge_text.sh --no-build  # another length of the huge title
#   PRANK_RELEASE_DIR=build/mine sh bench/huge_text.sh --no-build  # another release build folder
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-3}
huge_bytes=${HUGE_BYTES:-300000000}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
release=${PRANK_RELEASE_DIR:-$root/build/release}

. "$root/scripts/popup_session.sh"
start_probed_session

# The four bytes of the number $1, least significant first.
offset_bytes() {
  printf '%b' "$(printf '\\0%o\\0%o\\0%o\\0%o' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

body="恭喜您成为本月幸运用户！您的好友给您留言了，点击查看详情。"
normal="$session_dir/normal"
"$release/tools/stamp/prank-stamp" --title "系统消息" --body "$body" \
  --signature "系统管理员" -o "$normal" "$release/app/prank-popup" >/dev/null
# The same block with a title of $huge_bytes bytes, one letter over and over: the texts after it
# are the normal copy's, found right after the title's zero byte.
huge="$session_dir/huge"
image=$(wc -c <"$release/app/prank-popup")
cp "$release/app/prank-popup" "$huge"
{
  head -c "$huge_bytes" /dev/zero | tr '\0' W
  printf '\0'
  # The normal copy's body and signature with their zero bytes: its block after the title.
  tail -c +"$((image + 1))" "$normal" | head -c -4 | tr '\0' '\n' | tail -n +2 | tr '\n' '\0'
  offset_bytes "$image"
} >>"$huge"
[ "$("$release/tools/stamp/prank-stamp" --show "$huge" | tail -n 2)" = \
  "$("$release/tools/stamp/prank-stamp" --show "$normal" | tail -n 2)" ] ||
  { echo "huge_text: the huge copy's body and signature are not the normal copy's" >&2; exit 1; }

# Runs copy $1 $runs times; sets `shown` to the median time to the window mapped, in ms, and `peak`
# to the largest peak resident memory, in KiB.
measure_copy() {
  : >"$session_dir/times"
  peak=0
  run=0
  while [ "$run" -lt "$runs" ]; do
    run=$((run + 1))
    start_until_mapped "$1" 120000 huge_text
    wait_risen "$win" 200 || { echo "huge_text: $1: the popup did not rise" >&2; exit 1; }
    kib=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status")
    [ "$kib" -gt "$peak" ] && peak=$kib
    "$probe" close-delete "$win"
    wait_end "$pid" 100
  done
  shown=$(sort -n "$session_dir/times" | awk '{ t[NR] = $1 / 1000 }
    END { printf "%.1f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
}

measure_copy "$normal"
normal_shown=$shown
normal_peak=$peak
measure_copy "$huge"
mib() { echo "$(($1 / 1024)).$((($1 % 1024) * 10 / 1024)) MiB"; }
echo "huge_text: a copy whose first text is $huge_bytes bytes with no zero byte: window mapped" \
  "after $shown ms (median of $runs), peak resident memory $(mib "$peak"); the same copy with a" \
  "short title: $normal_shown ms, $(mib "$normal_peak"); $((peak - normal_peak)) KiB more" \
  "   goal: at most 1 MiB more"
