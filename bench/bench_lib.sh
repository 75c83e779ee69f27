# Sourced by the benchmarks in this folder, from the repository's root.

# Builds the given presets (all their targets) unless the benchmark was told --no-build.
# $1: the benchmark's first argument; the rest: the presets.
build_unless_told() {
  told=$1
  shift
  [ "$told" = --no-build ] && return 0
  sh scripts/install-deps.sh --tests
  for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" >/dev/null
  done
}

# Sets `prefix` to the Windows build's Wine prefix, made if the build has not made it, and
# exports it as WINEPREFIX. A Wine server still running from an earlier session keeps its desktop
# on that session's display: this waits for it to go.
use_wine_prefix() {
  prefix="$root/build/windows/wine-prefix"
  sh tests/win32/wine_run.sh "$prefix"
  export WINEPREFIX="$prefix" WINEDEBUG=-all
  wineserver -w
}

# The processor time that process $1 uses over the next $2 seconds: sets cpu_ms from utime+stime
# (clock ticks, fields 14 and 15 of its stat, counted after the ")" that ends the name) and cpu_us
# from its time on a processor in schedstat, finer than the clock ticks.
measure_cpu() {
  cpu_pid=$1
  cpu_ticks() {
    set -- $(sed 's/^.*) //' "/proc/$cpu_pid/stat" | cut -d ' ' -f 12,13)
    echo $(($1 + $2))
  }
  cpu_ns() { cut -d ' ' -f 1 "/proc/$cpu_pid/schedstat"; }
  ticks_before=$(cpu_ticks)
  ns_before=$(cpu_ns)
  sleep "$2"
  ticks_after=$(cpu_ticks)
  ns_after=$(cpu_ns)
  cpu_ms=$(((ticks_after - ticks_before) * 1000 / $(getconf CLK_TCK)))
  cpu_us=$(((ns_after - ns_before) / 1000))
}

# An X server of the benchmark's own, with the end-to-end tests' probe built beside it in
# $probe, and now_us for timing. Needs popup_session.sh sourced first.
start_probed_session() {
  trap session_end EXIT
  probe="$session_dir/probe"
  cc -O2 -o "$probe" "$root/tests/e2e/e2e_probe.c" -lX11 -lXext
  start_own_x
}

now_us() { echo $(($(date +%s%N) / 1000)); }

# Starts executable $1 with the probe already looking for its window, waiting up to $2 ms for it,
# and adds the microseconds from the start to the window mapped to file $session_dir/times. Sets
# `pid` and `win`; fails the benchmark named $3 if no window came.
start_until_mapped() {
  "$probe" find "$2" >"$session_dir/window" &
  finder=$!
  # Let the probe connect and start looking before the popup starts.
  sleep 0.3
  start=$(now_us)
  "$1" &
  pid=$!
  session_pids="$session_pids $pid"
  wait "$finder" || { echo "$3: $1: the popup window did not appear" >&2; exit 1; }
  echo $(($(now_us) - start)) >>"$session_dir/times"
  win=$(cat "$session_dir/window")
}

# Prints median, minimum and maximum of the microseconds in file $1, in milliseconds.
summary_ms() {
  sort -n "$1" | awk '{ t[NR] = $1 / 1000 }
    END {
      median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "median %.1f ms, min %.1f ms, max %.1f ms", median, t[1], t[NR]
    }'
}
