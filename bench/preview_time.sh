#!/bin/sh
# How long prank-stamp takes to write one preview: the whole run of `prank-stamp --preview` with
# sample texts, from starting the process to its end, the PNG written (the font set up, the face
# composed, the PNG encoded and renamed into place). No display is needed. Runs the release build;
# the render alone, on a renderer already made, is prank_bench's RenderPreviewOfNewTexts.
#
#   sh bench/preview_time.sh             # builds the release preset first
#   sh bench/preview_time.sh --no-build  # uses build/release as it is
#   RUNS=50 sh bench/preview_time.sh --no-build  # more runs than the 20 it makes by default
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-20}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release
stamp=${PRANK_RELEASE_DIR:-$root/build/release}/tools/stamp/prank-stamp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: >"$work/times"
run=0
while [ "$run" -lt "$runs" ]; do
  start=$(now_us)
  "$stamp" --title "系统消息" --body "恭喜您成为本月幸运用户！您的好友给您留言了，点击查看详情。" \
    --signature "系统管理员" --preview "$work/preview.png"
  echo $(($(now_us) - start)) >>"$work/times"
  run=$((run + 1))
done
echo "preview: prank-stamp --preview, start to end, $runs runs: $(summary_ms "$work/times")    goal: under 1 s"
