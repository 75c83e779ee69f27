#!/bin/sh
# Checks the Windows zip as a user gets it: one folder holding exactly the two executables and the
# read-me; the read-me with CR LF line ends; the commands the read-me gives, run as written under
# Wine in the unpacked folder, make a copy whose texts prank-stamp.exe reads back; and that copy
# rises to its place on the X display and ends with exit code 0 on a close request.
#   sh zip_test.sh <package.zip> <Wine prefix>   (on an X display: scripts/test.sh runs it on one
#                                                 of its own; the prefix is made when missing)
set -eu
zip=$(realpath "$1")
prefix=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "zip_test: no X display" >&2; exit 2; }

sh "$root/tests/win32/wine_run.sh" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all

kind=zip
. "$root/tests/packages/package_lib.sh"

# One folder, so that unpacking it puts nothing loose beside the zip, and in it the two programs
# and the read-me, nothing of the tests.
unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/entries"
top=$(sed 's,/.*,,' "$work/entries" | sort -u)
sed 's,^[^/]*/,,' "$work/entries" >"$work/files"
printf '%s\n' README-windows.txt prank-popup.exe prank-stamp.exe >"$work/expected"
check files "$([ "$(echo "$top" | wc -l)" -eq 1 ] || echo "not in one folder: $(echo "$top" | paste -s -d ' ');")$(
  diff "$work/expected" "$work/files" | sed -n 's/^</missing/p; s/^>/unexpected/p' | paste -s -d ' ')"

unzip -q "$zip" -d "$work/unpacked"
folder="$work/unpacked/$top"
readme="$folder/README-windows.txt"
check readme_crlf "$(awk '!/\r$/ { if (!bad++) first = NR }
  END { if (bad) print bad " lines without CR, the first line " first }' \
  "$readme" 2>&1)$(tail -c 1 "$readme" | od -An -c | grep -qv '\\n' && echo " no line end at the end")"

# The read-me's commands (its lines "  prank-stamp.exe ..."), as a user would type them.
sed -n 's/\r$//; s/^  \(prank-stamp\.exe .*\)/\1/p' "$readme" >"$work/commands"
stamp_line=$(grep -e ' -o ' "$work/commands" | head -n 1) || true
show_line=$(grep -e '--show' "$work/commands" | head -n 1) || true
result=""
if [ -z "$stamp_line" ] || [ -z "$show_line" ]; then
  result="the read-me gives no stamping or no --show command"
else
  # The texts the stamping command gives, in the order --show prints them.
  eval "set -- $stamp_line"
  expected=""
  copy=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --title | --body | --signature) expected="$expected${1#--}: $2
" ; shift ;;
      -o) copy=$2; shift ;;
    esac
    shift
  done
  cd "$folder"
  eval "wine $stamp_line" >"$work/stamp.out" 2>&1 || result="the stamping command failed: $(cat "$work/stamp.out")"
  eval "wine $show_line" 2>&1 | tr -d '\r' >"$work/shown" || true
  printf '%s' "$expected" | diff - "$work/shown" >"$work/diff" ||
    result="$result --show printed: $(paste -s -d '|' "$work/shown")"
  cd "$root"
fi
check readme_commands "$result"

# The copy on the X server: Wine names its window after the executable; it rises 10 pixels at a
# time to the right of the screen, 200 pixels above the bottom edge.
position() {
  xwininfo -root -tree | sed -n "s/.*(\"$copy\" [^)]*)  254x173+\\(-*[0-9]*\\)+\\(-*[0-9]*\\) .*/\\1 \\2/p" |
    head -n 1
}
size=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\)+.*/\1 \2/p')
raised="$((${size% *} - 270)) $((${size#* } - 200))"
result=""
if [ -z "$copy" ] || [ ! -f "$folder/$copy" ]; then
  result="the read-me's command made no copy"
else
  (cd "$folder" && exec wine "$copy" </dev/null >"$work/popup.log" 2>&1) &
  popup_pid=$!
  # Wine's start, up to a minute on a busy machine, then some 1.5 s of rise.
  tries=600
  while [ "$(position)" != "$raised" ] && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  if [ "$(position)" != "$raised" ]; then
    result="the copy did not rise to $raised (it stands at: $(position))"
  elif ! wine taskkill /im "$copy" >/dev/null 2>&1; then
    result="taskkill found no $copy to close"
  else
    await_popup_end "the copy" "a close request"
    result=$ended
  fi
fi
check popup_runs "$result"

finish
echo "zip_test: PASS"
