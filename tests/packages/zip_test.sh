#!/bin/sh
# Checks the Windows zip as a user gets it: one folder holding exactly the two executables, the
# read-me and the licence; the licence as LICENSE says it; both executables with the icon and the
# version information Explorer shows; the read-me readable in every Notepad (a UTF-8 byte-order
# mark, CR LF line ends) and no wider than 79 characters, the double-click route first; the popup
# as it comes carrying the sample texts; the read-me's commands, run as written in a command
# prompt under Wine in the unpacked folder, make a copy whose texts prank-stamp.exe reads back, and
# its PowerShell lines say the same; and that copy rises to its place on the X display and ends
# with exit code 0 on a close request.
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

# One folder, so that unpacking it puts nothing loose beside the zip, and in it the two programs,
# the read-me and the licence, nothing of the tests.
unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/entries"
top=$(sed 's,/.*,,' "$work/entries" | sort -u)
sed 's,^[^/]*/,,' "$work/entries" >"$work/files"
printf '%s\n' LICENSE.txt README-windows.txt prank-popup.exe prank-stamp.exe | sort >"$work/expected"
check files "$([ "$(echo "$top" | wc -l)" -eq 1 ] || echo "not in one folder: $(echo "$top" | paste -s -d ' ');")$(
  diff "$work/expected" "$work/files" | sed -n 's/^</missing/p; s/^>/unexpected/p' | paste -s -d ' ')"

unzip -q "$zip" -d "$work/unpacked"
folder="$work/unpacked/$top"
readme="$folder/README-windows.txt"
version=$(echo "$top" | sed -n 's/^prank-popup-\(.*\)-win64$/\1/p')

# The licence, with the CR LF line ends Notepad needs.
check licence "$(sed 's/$/\r/' "$root/LICENSE" | cmp - "$folder/LICENSE.txt" 2>&1)"

# Both programs carry an icon and version information of the package's version.
resources=""
for exe in prank-popup.exe prank-stamp.exe; do
  x86_64-w64-mingw32-windres -i "$folder/$exe" -O rc -o "$work/$exe.rc" 2>"$work/windres.err" ||
    resources="$resources $exe: $(cat "$work/windres.err");"
  grep -q 'RT_GROUP_ICON' "$work/$exe.rc" 2>/dev/null || resources="$resources $exe has no icon;"
  grep -q "VALUE \"FileVersion\", \"$version\"" "$work/$exe.rc" 2>/dev/null ||
    resources="$resources $exe has no version information of $version;"
done
check resources "${resources# }"

# The read-me as every Notepad reads it: a UTF-8 byte-order mark, which Notepad before Windows 10
# (1903) needs to take the file as UTF-8, then UTF-8; CR LF line ends, without which Notepad before
# Windows 10 (1809) shows one long line; and lines of at most 79 characters.
check readme_encoding "$([ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  echo "no UTF-8 byte-order mark;")$(iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || echo " not UTF-8")"
check readme_crlf "$(awk '!/\r$/ { if (!bad++) first = NR }
  END { if (bad) print bad " lines without CR, the first line " first }' \
  "$readme" 2>&1)$(tail -c 1 "$readme" | od -An -c | grep -qv '\\n' && echo " no line end at the end")"
LC_ALL=C sed '1s/^\xef\xbb\xbf//; s/\r$//' "$readme" >"$work/readme"
check readme_width "$(LC_ALL=C.UTF-8 grep -n '^.\{80\}' "$work/readme" | cut -d: -f1 |
  paste -s -d ' ' | sed 's/^./lines wider than 79 characters: &/')"

# The read-me's commands: lines "  .\prank-stamp.exe ...", where a line ending in " ^" (a command
# prompt's) or " `" (PowerShell's) goes on in the next. Each is written as it stands to a batch
# file, command-N.bat, and listed in "commands" as "N<tab>shell<tab>the command on one line", the
# shell being cmd, powershell or both.
awk -v dir="$work" '
  going_on { part = $0; sub(/^ +/, "", part); line = line " " part }
  !going_on && /^  \.\\prank-stamp\.exe / {
    n++; line = substr($0, 3); shell = "both"; print "@echo off\r" >(dir "/command-" n ".bat")
  }
  line != "" {
    print $0 "\r" >(dir "/command-" n ".bat")
    going_on = 1
    if (sub(/ \^$/, "", line)) { shell = "cmd"; next }
    if (sub(/ `$/, "", line)) { shell = "powershell"; next }
    print n "\t" shell "\t" line
    going_on = 0; line = ""
  }' "$work/readme" >"$work/commands"

# The popup as it comes carries the sample texts, as the zip's own prank-stamp.exe reads them.
cd "$folder"
wine prank-stamp.exe --show prank-popup.exe </dev/null 2>&1 | tr -d '\r' >"$work/installed-texts"
cd "$root"
check installed_texts "$(diff "$root/packaging/sample-texts.txt" "$work/installed-texts" |
  sed -n 's/^> /shown: /p' | paste -s -d '|')"

# Double-clicking prank-stamp.exe, the easiest route, comes before any command.
first_command=$(grep -n '^  \.\\prank-stamp\.exe ' "$work/readme" | head -n 1 | cut -d: -f1)
double_click=$(grep -n 'Double-click prank-stamp\.exe' "$work/readme" | head -n 1 | cut -d: -f1)
check readme_order "$([ -n "$double_click" ] || echo "the read-me gives no double-click route")$(
  [ -z "$double_click" ] || [ -z "$first_command" ] || [ "$double_click" -lt "$first_command" ] ||
  echo "the double-click route (line $double_click) comes after a command (line $first_command)")"

# Every command for a command prompt runs as written there, continued lines included, in order;
# the stamping command's copy has the texts it gives, as its --show command prints them.
result=""
copy=""
expected=""
shown=""
stamp_cmd=$(awk -F '\t' '$2 != "powershell" && / -o / { print $3; exit }' "$work/commands")
stamp_powershell=$(awk -F '\t' '$2 != "cmd" && / -o / { print $3; exit }' "$work/commands")
if [ -z "$stamp_cmd" ] || ! grep -q -e '--show' "$work/commands"; then
  result="the read-me gives no stamping or no --show command for a command prompt"
else
  # The texts and the copy the stamping command gives, in the order --show prints them.
  eval "set -- $stamp_cmd"
  while [ $# -gt 0 ]; do
    case "$1" in
      --title | --body | --signature) expected="$expected${1#--}: $2
" ; shift ;;
      -o) copy=$2; shift ;;
    esac
    shift
  done
  while IFS="$(printf '\t')" read -r n shell line; do
    [ "$shell" != powershell ] || continue
    cp "$work/command-$n.bat" "$folder/command.bat"
    status=0
    (cd "$folder" && wine cmd /c command.bat </dev/null >"$work/command.out" 2>&1) || status=$?
    rm -f "$folder/command.bat"
    [ "$status" -eq 0 ] || result="$result \"$line\" failed ($status): $(tr -d '\r' <"$work/command.out");"
    case "$line" in *--show*) shown=$(tr -d '\r' <"$work/command.out") ;; esac
  done <"$work/commands"
  [ "$shown" = "${expected%
}" ] || result="$result --show printed: $(echo "$shown" | paste -s -d '|')"
fi
check readme_commands "${result# }"

# PowerShell runs nothing from the current folder without ".\" before it, and takes ` and $ in
# double quotes as its own: its stamping command is the command prompt's, continued with a
# backquote instead, and the commands for both shells hold none of ^ % $ `.
check readme_powershell "$([ -n "$stamp_powershell" ] || echo "the read-me gives no stamping command for PowerShell")$(
  [ -z "$stamp_powershell" ] || [ "$stamp_powershell" = "$stamp_cmd" ] ||
  echo "it differs from the command prompt's: $stamp_powershell")$(
  awk -F '\t' '$2 == "both" && /[\^%$`]/ { print " not for both shells: " $3 }' "$work/commands")"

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
