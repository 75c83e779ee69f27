#!/bin/sh
# Checks the Debian package as a user gets it: what it installs (the two programs, their manual
# pages, the copyright and changelog Debian asks for, lintian's overrides; nothing of the tests);
# that the popup as installed carries the sample texts; that the copyright file states LICENSE's
# terms and the changelog the package's version; that its Depends line names the package of every
# library the programs load; that the manual pages render without a warning and document every
# option prank-stamp's help lists; that its programs work once unpacked: prank-stamp stamps the
# packaged popup anew and reads the texts back, and the popup as installed rises on the X display;
# and that lintian finds no error and no warning beyond those the package overrides.
#   sh deb_test.sh <package.deb>      (on an X display: scripts/test.sh runs it on one of its own)
set -eu
deb=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "deb_test: no X display" >&2; exit 2; }

kind=deb
. "$root/tests/packages/package_lib.sh"

# What it installs: exactly these; a test, benchmark or tool of the build would show here.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
./usr/bin/prank-popup
./usr/bin/prank-stamp
./usr/share/doc/prank-popup/changelog.Debian.gz
./usr/share/doc/prank-popup/copyright
./usr/share/lintian/overrides/prank-popup
./usr/share/man/man1/prank-popup.1.gz
./usr/share/man/man1/prank-stamp.1.gz
LIST
check files "$(diff "$work/expected" "$work/files" | sed -n 's/^</missing/p; s/^>/unexpected/p' |
  paste -s -d ' ')"

dpkg -x "$deb" "$work/root"
bin="$work/root/usr/bin"

# The popup as installed shows the sample texts, read by the popup's own reader, not the bytes of
# its own first lines.
"$bin/prank-stamp" --show "$bin/prank-popup" >"$work/installed-texts" 2>&1 || true
check installed_texts "$(diff "$root/packaging/sample-texts.txt" "$work/installed-texts" |
  sed -n 's/^> /shown: /p' | paste -s -d '|')"

# The copyright file: Debian's machine-readable form, with LICENSE's holder and terms, the terms
# as a field's continuation lines (" ." for an empty line).
doc="$work/root/usr/share/doc/prank-popup"
sed -n 's/^Copyright (c) //p' "$root/LICENSE" >"$work/licence"
sed '1,/^Copyright (c) /d' "$root/LICENSE" | sed '1{/^$/d}' >>"$work/licence"
{
  sed -n 's/^Copyright: //p' "$doc/copyright"
  sed -n '/^License: Expat$/,/^$/p' "$doc/copyright" | sed '1d; /^$/d; s/^ \.$//; s/^ //'
} >"$work/copyright-terms" 2>&1
check copyright "$(head -n 1 "$doc/copyright" 2>&1 |
  grep -vx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/')$(
  diff "$work/licence" "$work/copyright-terms" | sed -n 's/^[<>] //p' | head -n 3 | paste -s -d '|')"
# The changelog's latest entry is of the package's own version.
version=$(dpkg-deb -f "$deb" Version)
entry=$(zcat "$doc/changelog.Debian.gz" 2>&1 | head -n 1)
check changelog "$(echo "$entry" | grep -q "^prank-popup ($version) " || echo "first line: $entry")"

# Depends: the package that holds each library the programs name (their NEEDED entries), as the
# system resolves it, must be among the dependencies, or installing the package on a system
# without that library leaves programs that cannot start.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | awk -F '[,|]' '{ for (i = 1; i <= NF; i++) { split($i, word, " "); print word[1] } }' |
  sort -u >"$work/depends"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in "$bin"/*; do
  readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | sort -u >"$work/needed"
missing=""
while read -r library; do
  owner=$(dpkg -S "*/$library" 2>/dev/null | awk -v lib="/lib/$multiarch/$library" '
    $NF == lib || $NF == "/usr" lib { sub(/[:,].*/, "", $1); print $1; exit }')
  if [ -z "$owner" ]; then
    missing="$missing $library(no package holds it)"
  elif ! grep -qx "$owner" "$work/depends"; then
    missing="$missing $library($owner)"
  fi
done <"$work/needed"
check depends "$([ -s "$work/needed" ] || echo "the programs name no library")${missing# }"

# The manual pages: rendered as man shows them, without a warning from groff or man.
for page in "$work/root/usr/share/man/man1/"*.1.gz; do
  name=$(basename "$page" .1.gz)
  warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/$name.txt") || true
  check "manual_page_$name" "$warnings$([ -s "$work/$name.txt" ] || echo "renders empty")"
done
# Every option the help lists (its lines "  -o OUT, --output OUT", "  --show", ...) is in the page.
"$bin/prank-stamp" --help >"$work/help" || true
undocumented=""
for option in $(sed -n 's/^  \(-.*\)/\1/p' "$work/help" | tr ',' '\n' | awk '{ print $1 }'); do
  grep -q -e "$option\\b" "$work/prank-stamp.txt" 2>/dev/null || undocumented="$undocumented $option"
done
check manual_page_options "$([ -n "$(sed -n '/^  -/p' "$work/help")" ] || echo "the help lists no option")${undocumented:+not in the page:$undocumented}"

# The unpacked programs, with the system's libraries: prank-stamp stamps the packaged popup with
# texts of two lines and Chinese characters, and reads them back.
help_first=$("$bin/prank-stamp" --help | head -n 1) || help_first="prank-stamp --help failed"
check stamp_help "$([ "$help_first" = "Usage:" ] || echo "$help_first")"
# The installed popup already carries texts: the copy has them replaced, its block where the
# installed popup's began (the last four bytes of both name the same place).
copy="$work/popup-copy"
"$bin/prank-stamp" --title "系统消息" --body "第一行
second line" --signature "管理员" -o "$copy" "$bin/prank-popup" 2>"$work/stamp.err" ||
  echo "prank-stamp failed: $(cat "$work/stamp.err")" >>"$work/stamp.err"
"$bin/prank-stamp" --show "$copy" >"$work/shown" 2>>"$work/stamp.err" || true
printf '%s\n' "title: 系统消息" 'body: 第一行\r\nsecond line' "signature: 管理员" >"$work/texts"
check stamp_show "$(cat "$work/stamp.err")$(diff "$work/texts" "$work/shown" | sed -n 's/^> /shown: /p')"
offset() { tail -c 4 "$1" | od -An -tu4 | tr -d ' '; }
check stamp_replaces "$([ "$(offset "$copy")" = "$(offset "$bin/prank-popup")" ] ||
  echo "the copy's block starts at $(offset "$copy"), the installed popup's at $(offset "$bin/prank-popup")")"

# The popup as installed, on the X server: its window is mapped, rises to its place at the right,
# 200 pixels above the bottom edge, and the popup ends with exit code 0 on Alt+F4, which it takes
# while it has the focus.
# shellcheck source=scripts/popup_session.sh
. "$root/scripts/popup_session.sh"
"$bin/prank-popup" 2>"$work/popup.err" &
popup_pid=$!
shown=""
if ! win=$(find_popup); then
  shown="no window of the popup appeared: $(cat "$work/popup.err")"
elif ! wait_risen "$win" 300; then
  shown="the popup did not rise to its place (it stands at $(window_position "$win"))"
else
  xdotool key alt+F4
  await_popup_end "the popup" Alt+F4
  shown=$ended
fi
session_end
check popup_runs "$shown"

# lintian, as Debian judges a package: no error, and no warning the package does not override
# (packaging/lintian-overrides gives the reason for each). Its findings are printed, notes
# included, for whoever reads the log.
if ! command -v lintian >/dev/null; then
  check lintian "lintian is not installed"
else
  lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
  grep -v 'running with root privileges' "$work/lintian" || true
  # An override without its reason above it, or one lintian no longer needs, fails as well.
  unjustified=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next } !reason' \
    "$work/root/usr/share/lintian/overrides/prank-popup" 2>&1)
  check lintian "$(grep -E '^[EW]: |unused-override' "$work/lintian" | paste -s -d '|')${unjustified:+ no reason given for: $(echo "$unjustified" | paste -s -d '|')}"
fi

finish
echo "deb_test: PASS"
