#!/bin/sh
# Prints every figure the project tracks, each beside its goal: what the popup costs while it holds
# and while it is parked, its peak memory, how soon its window is mapped, how evenly it rises, how
# soon it ends when closed, what a huge text costs it, what reading its texts costs, how long
# drawing its face takes, how long the sim takes for a whole cycle, and the Windows build's size,
# its cost under Wine and how soon prank-stamp's window previews a typed key, when that build is
# there. A figure that cannot be measured is reported, and the command then fails once all the
# others are printed.
#
#   sh bench/all.sh             # builds the release and bench presets first
#   sh bench/all.sh --no-build  # uses build/release and build/bench as they are
#   IDLE_SECONDS=5 sh bench/all.sh --no-build  # shorter processor-time measurements
#
# The popup runs as a copy stamped with sample texts, as a user would make one: the texts load the
# font, which a copy without texts never does.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=""

# Runs a measurement, noting it when it fails: $1 names it, the rest is the command.
measure() {
  name=$1
  shift
  "$@" || { failed="$failed $name"; echo "$name: FAILED to measure" >&2; }
}

sample="$work/prank-popup-sample"
build/release/tools/stamp/prank-stamp --title "系统消息" \
  --body "恭喜您成为本月幸运用户！您的好友给您留言了，点击查看详情。" \
  --signature "系统管理员" -o "$sample" build/release/app/prank-popup >/dev/null

echo "== The popup at rest: processor time over a hold (bench/idle.sh), over a park"
echo "   (bench/park_idle.sh), and peak memory, with its sample texts and without texts"
measure idle env PRANK_POPUP="$sample" sh bench/idle.sh --no-build
if [ -f bench/park_idle.sh ]; then
  measure park sh bench/park_idle.sh --no-build
else
  echo "park: not measured, bench/park_idle.sh is missing"
fi
measure idle_without_texts env IDLE_SECONDS=1 sh bench/idle.sh --no-build >"$work/plain"
sed -n 's/^idle: peak resident memory/idle: peak resident memory of a copy without texts/p' \
  "$work/plain"

echo "== Start-up and the rise (bench/startup.sh, bench/rise_ticks.sh)"
measure startup env PRANK_POPUP="$sample" sh bench/startup.sh --no-build
if [ -f bench/rise_ticks.sh ]; then
  measure rise sh bench/rise_ticks.sh --no-build
else
  echo "rise: not measured, bench/rise_ticks.sh is missing"
fi

echo "== Closing (bench/close_latency.sh)"
measure close env PRANK_POPUP="$sample" sh bench/close_latency.sh --no-build

echo "== A copy with a 300 MB title (bench/huge_text.sh)"
measure huge_text sh bench/huge_text.sh --no-build

echo "== Copies with texts far longer than their labels (bench/label_memory.sh)"
measure label_memory sh bench/label_memory.sh --no-build

echo "== A preview (bench/preview_time.sh)"
measure preview sh bench/preview_time.sh --no-build

echo "== Reading the texts, drawing the face, a whole cycle on the sim (prank_bench)"
measure reads sh bench/reader_reads.sh --no-build
measure prank_bench build/bench/bench/prank_bench --benchmark_format=csv \
  --benchmark_filter='^(BM_ReadAppendedTexts|ComposeWholeFace|RedrawBodyInANewColour|FullCycleOnSim|RenderPreviewOfNewTexts)' \
  >"$work/bench.csv" 2>/dev/null
awk -F, '
  { gsub(/"/, "") }
  $1 ~ /^BM_ReadAppendedTexts\// { read[$1 == "BM_ReadAppendedTexts/1048576" ? "small" : "large"] = $4 " " $5 }
  $1 == "ComposeWholeFace" { printf "face: composing the whole face: %.1f %s    goal: under 1 ms\n", $4, $5 }
  $1 == "RedrawBodyInANewColour" {
    printf "face: redrawing the body in a new colour: %.1f %s    goal: under 1 ms\n", $4, $5
  }
  $1 == "RenderPreviewOfNewTexts" {
    printf "preview: rendering new texts on a renderer already made: %.1f %s    goal: under 16 ms\n", $4, $5
  }
  $1 == "FullCycleOnSim" {
    printf "sim: one whole slide cycle (about 28 hours) on the sim: %.1f %s    goal: under 100 ms\n", $4, $5
  }
  END {
    if ("small" in read) {
      printf "reader: reading the texts of a stamped copy of 1 GiB: %s, of 1 MiB: %s    goal: the same for both\n", read["large"], read["small"]
    }
  }' "$work/bench.csv"

echo "== The Windows build (build/windows)"
exe=$(find build/windows -name prank-popup.exe -path '*/app/*' 2>/dev/null | head -n 1)
if [ -n "$exe" ]; then
  echo "windows: $exe: $(stat -c %s "$exe") bytes    goal: at most 745,472 bytes"
  measure wine_idle sh bench/wine_idle.sh --no-build
  stamp=build/windows/tools/stamp/prank-stamp.exe
  echo "windows: $stamp: $(stat -c %s "$stamp") bytes (with its window and the preview)"
  measure stamp_preview sh bench/stamp_preview.sh --no-build
else
  echo "windows: prank-popup.exe not built (cmake --preset windows && cmake --build --preset windows)"
fi

if [ -n "$failed" ]; then
  echo "bench: could not measure:$failed" >&2
  exit 1
fi
