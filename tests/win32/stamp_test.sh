#!/bin/sh
# prank-stamp.exe as users run it on Windows (here under Wine): texts and file names given in
# UTF-8 on the command line, whatever the system's code page; the texts stored as GBK.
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
echo "PASS"
