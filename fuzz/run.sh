#!/bin/sh
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds, one after another, from the seeds in
# fuzz/corpus/<target>/. Prints each target's execution count; fails at the first target that finds
# a fault (a crash, a sanitizer report, a leak, a broken expectation, an input that takes over
# 25 s), leaving the input in build/fuzz/findings/<target>/.
#
#   sh fuzz/run.sh 30
#   FUZZ_TARGETS="bmp jpeg" sh fuzz/run.sh 600    # only these targets
#
# Inputs that reach new code are kept in build/fuzz/corpus/<target>/, so a later run goes on from
# them; the committed seeds are only read.
set -eu
seconds=${1:?usage: sh fuzz/run.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="$root/build/fuzz"
targets=${FUZZ_TARGETS:-"appended_texts text_block bmp ico jpeg outline"}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2 >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }

for target in $targets; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  # The text reader's target writes its file here; nothing is left in the system's folder.
  tmp="$build/tmp/$target"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")" "$tmp"
  status=0
  TMPDIR="$tmp" "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "fuzz: fuzz_$target FAILED after ${runs:-?} executions (exit $status); input kept in $findings/" >&2
    exit 1
  fi
  echo "fuzz: fuzz_$target: ${runs} executions in ${seconds} s, no finding"
done
