#!/bin/sh
# What prank-popup.exe costs under Wine while it holds: the processor time its own process uses
# over 60 s once it has risen, and what Wine's server and helper processes use meanwhile. Runs
# the Windows build on an Xvfb of its own, in the build's Wine prefix.
#
#   sh bench/wine_idle.sh            # builds the windows preset first
#   sh bench/wine_idle.sh --no-build # uses build/windows as it is
#   IDLE_SECONDS=5 sh bench/wine_idle.sh --no-build  # a shorter measurement
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${IDLE_SECONDS:-60}

. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" windows
popup="$root/build/windows/app/prank-popup.exe"
use_wine_prefix

. "$root/scripts/popup_session.sh"
trap session_end EXIT
start_own_x

# Output to a file: Wine's helper processes would keep a pipe open.
wine "$popup" </dev/null >"$session_dir/popup.log" 2>&1 &
pid=$!
session_pids="$session_pids $pid"

size=$(screen_size)
raised="254x173+$((${size% *} - 270))+$((${size#* } - 200))"
tries=300
until xwininfo -root -tree | grep -q "(\"prank-popup.exe\" \"prank-popup.exe\")  $raised "; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "wine_idle: the popup did not rise" >&2; exit 1; }
  sleep 0.1
done
# The 21st tick of the rise starts the hold 70 ms after the last step.
sleep 0.5
# Wine's loader has become the program by now, in the same process.
case "$(tr '\0' ' ' <"/proc/$pid/cmdline")" in
  *wine*) echo "wine_idle: process $pid is still Wine's loader, not the program" >&2
          exit 1 ;;
esac

# Wine's processes of this prefix other than the program: its server and the helpers it started.
helpers=
server=
for dir in /proc/[0-9]*; do
  p=${dir#/proc/}
  [ "$p" = "$pid" ] && continue
  { tr '\0' '\n' <"$dir/environ" | grep -qx "WINEPREFIX=$prefix"; } 2>/dev/null || continue
  case "$(cat "$dir/comm" 2>/dev/null)" in
    wineserver*) server=$p ;;
    *) helpers="$helpers $p" ;;
  esac
done

# Time on a processor in microseconds, all threads of the processes $@ together, from the
# scheduler's own count.
cpu_us() {
  total=0
  for p in "$@"; do
    for task in /proc/"$p"/task/*/schedstat; do
      [ -r "$task" ] || continue
      total=$((total + $(cut -d ' ' -f 1 "$task") / 1000))
    done
  done
  echo "$total"
}

program_before=$(cpu_us "$pid")
server_before=$(cpu_us $server)
# The helpers start and end threads of their own; utime and stime keep the time of ended threads.
process_us() {
  set -- $(sed 's/^.*) //' "/proc/$1/stat" | cut -d ' ' -f 12,13)
  echo $((($1 + $2) * 1000000 / $(getconf CLK_TCK)))
}
for p in $helpers; do echo "$p $(process_us "$p")"; done >"$session_dir/helpers_before"
sleep "$seconds"
program_after=$(cpu_us "$pid")
server_after=$(cpu_us $server)
# A helper that ended meanwhile takes its time with it: only those still there are counted.
helpers_used=0
while read -r p before; do
  [ -d "/proc/$p" ] || continue
  helpers_used=$((helpers_used + $(process_us "$p") - before))
done <"$session_dir/helpers_before"
kill -0 "$pid" 2>/dev/null || { echo "wine_idle: the popup ended during the measurement" >&2; exit 1; }

ms() { echo "$((($1) / 1000)).$(((($1) % 1000) / 100))"; }
echo "wine_idle: processor time over ${seconds} s while holding:"
echo "  prank-popup.exe (pid $pid):  $(ms $((program_after - program_before))) ms"
echo "  wineserver (pid ${server:-none}):  $(ms $((server_after - server_before))) ms"
echo "  Wine's other helper processes ($(echo $helpers | wc -w) of them):" \
  "$(ms "$helpers_used") ms"

wine taskkill /im prank-popup.exe >/dev/null 2>&1 || true
wait_end "$pid" 150
echo "wine_idle: the program ended on a close request with exit code $status"
