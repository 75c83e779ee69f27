#!/bin/sh
# prank-stamp.exe as users run it on Windows (here under Wine): texts and file names given in
# UTF-8 on the command line, whatever the system's code page and whether the system honours the
# manifest's; the texts stored as GBK; only the popup stamped; the picture on standard output.
#   sh stamp_test.sh <Wine prefix> <prank-stamp.exe> <prank-popup.exe>
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
stamp=$2
popup=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cd "$work"
cp "$popup" prank-popup.exe
size=$(stat -c %s prank-popup.exe)

# Output goes to files: Wine's helper processes would keep a pipe open.
wine "$stamp" --title "系统消息" --body "你好 & 再见" --signature "署名" -o "副本.exe" prank-popup.exe \
  </dev/null >out 2>&1 || fail "stamping failed: $(cat out)"
[ -f "副本.exe" ] || fail "the copy is not named 副本.exe: $(ls)"

# The block: the three texts in GBK, each ending in a zero byte, then the image's size as four
# bytes, least significant first.
printf '\317\265\315\263\317\373\317\242\0\304\343\272\303 & \324\331\274\373\0\312\360\303\373\0' >expected
for shift in 0 8 16 24; do
  printf "\\$(printf %o $(((size >> shift) & 255)))" >>expected
done
tail -c "$(stat -c %s expected)" "副本.exe" >block
cmp -s block expected || fail "the block is not the texts in GBK: $(od -An -tx1 block)"
[ "$(stat -c %s "副本.exe")" -eq "$((size + $(stat -c %s expected)))" ] ||
  fail "the copy is not the image followed by the block"

wine "$stamp" --show "副本.exe" </dev/null 2>&1 | tr -d '\r' >shown
printf 'title: 系统消息\nbody: 你好 & 再见\nsignature: 署名\n' >expected-shown
cmp -s shown expected-shown || fail "--show printed: $(cat shown)"

# A copy stamped again in place, over itself: Windows renames over no file that is still open.
wine "$stamp" --title "再" --body "" --signature "" -o "副本.exe" "副本.exe" \
  </dev/null >out 2>&1 || fail "stamping a copy in place failed: $(cat out)"
wine "$stamp" --show "副本.exe" </dev/null 2>&1 | tr -d '\r' >shown
printf 'title: 再\nbody: \nsignature: \n' >expected-shown
cmp -s shown expected-shown || fail "--show of the copy stamped in place printed: $(cat shown)"

# A character GBK lacks is refused, and nothing is written.
status=0
wine "$stamp" --title "😀" --body "" --signature "" -o "不写.exe" prank-popup.exe \
  </dev/null >out 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a text GBK cannot hold gave exit code $status"
[ ! -e "不写.exe" ] || fail "a refused stamping wrote a copy"

# Both programs say their version; the popup starts on no other argument it is given.
[ "$(wine "$stamp" --version </dev/null 2>&1 | tr -d '\r')" = "$(wine "$popup" --version </dev/null 2>&1 | tr -d '\r' | sed 's/popup/stamp/')" ] ||
  fail "the versions differ: $(wine "$stamp" --version </dev/null 2>&1) $(wine "$popup" --version </dev/null 2>&1)"
wine "$popup" --version </dev/null 2>&1 | grep -q '^prank-popup [0-9]' ||
  fail "prank-popup.exe --version printed: $(wine "$popup" --version </dev/null 2>&1)"

# Only the popup is stamped: a read-me chosen by mistake is refused by name.
printf 'Make your own copy\r\n' >README-windows.txt
status=0
wine "$stamp" --title "T" --body "" --signature "" -o "不写.exe" README-windows.txt \
  </dev/null >out 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q "README-windows.txt: is neither prank-popup nor a copy of it" out ||
  fail "a read-me was not refused as no popup ($status): $(cat out)"

# The picture on standard output is the PNG's own bytes, not text with its line ends changed; a
# text that does not fit is said, and the picture written all the same.
wine "$stamp" --title "系统消息" --body "你好" --signature "The administrator" --preview look.png \
  </dev/null >out 2>&1 || fail "no preview: $(cat out)"
wine "$stamp" --title "系统消息" --body "你好" --signature "The administrator" --preview - \
  </dev/null >piped.png 2>out || fail "no preview on standard output: $(cat out)"
cmp -s look.png piped.png || fail "the picture on standard output differs from the file's"
grep -q "warning: the signature is cut after 'The admin" out ||
  fail "the cut signature was not said: $(cat out)"

# Windows before 10 1903 does not honour the manifest's UTF-8 code page. A copy of the tool whose
# manifest does not ask for it, in a prefix whose code page is a Western one, takes Chinese texts,
# a Chinese folder and a Chinese file name all the same: its command line is read in UTF-16.
acp=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP </dev/null 2>/dev/null |
  tr -d '\r' | awk '$1 == "ACP" { print $3 }')
case "$acp" in
  '' | 936 | 65001) fail "the prefix's code page is ${acp:-unknown}, not one without Chinese" ;;
esac
perl -0777 -pe 's{(<activeCodePage [^>]*>UTF-8</activeCodePage>)}{"<!--" . (" " x (length($1) - 7)) . "-->"}e' \
  "$stamp" >prank-stamp.exe
! cmp -s "$stamp" prank-stamp.exe || fail "the manifest holds no UTF-8 code page to take out"
mkdir 中文目录
cp prank-popup.exe 中文目录/
wine ./prank-stamp.exe --title "中文标题" --body "你好" --signature "署名" -o "中文目录/副本.exe" \
  "中文目录/prank-popup.exe" </dev/null >out 2>&1 ||
  fail "code page $acp: stamping into a Chinese folder failed: $(cat out)"
wine ./prank-stamp.exe --show "中文目录/副本.exe" </dev/null 2>&1 | tr -d '\r' >shown
printf 'title: 中文标题\nbody: 你好\nsignature: 署名\n' >expected-shown
cmp -s shown expected-shown || fail "code page $acp: --show printed: $(cat shown)"
# Without EXE and -o: the popup beside the tool, copied into the current folder.
(cd 中文目录 && wine ../prank-stamp.exe --title "标题" --body "" --signature "" </dev/null >../out 2>&1) ||
  fail "code page $acp: stamping the popup beside the tool failed: $(cat out)"
wine ./prank-stamp.exe --show "中文目录/prank-popup-stamped.exe" </dev/null 2>&1 | tr -d '\r' >shown
printf 'title: 标题\nbody: \nsignature: \n' >expected-shown
cmp -s shown expected-shown || fail "code page $acp: the default copy shows: $(cat shown)"
echo "PASS"
