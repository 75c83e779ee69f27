#!/bin/sh
# prank-stamp.exe --preview under Wine: a PNG through the system's imaging component, of the
# popup's size, transparent at the corners the outline cuts away, the background picture's own
# pixels where no control and no text lies, and the same picture for a stamped copy as for the
# texts it was stamped with; a text GBK lacks, or a file that cannot be written, leave nothing.
#   sh preview_test.sh <Wine prefix> <prank-stamp.exe> <prank-popup.exe> <popup_background.bmp>
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
stamp=$2
popup=$3
background=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cd "$work"
cp "$popup" prank-popup.exe

# Output goes to files: Wine's helper processes would keep a pipe open.
run() { wine "$stamp" "$@" </dev/null >out 2>&1; }
run --title "系统消息" --body "你好 & 再见，这是一段会换行的正文。" --signature "署名" \
  --preview "预览.png" -o copy.exe prank-popup.exe || fail "preview and stamping failed: $(cat out)"
run --preview copy.png copy.exe || fail "the preview of the copy failed: $(cat out)"
run --title "" --body "" --signature "" --preview empty.png ||
  fail "the preview of empty texts failed: $(cat out)"

[ "$(head -c 8 "预览.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "预览.png is no PNG: $(head -c 8 "预览.png" | od -An -tx1)"
shape=$(identify -format '%m %wx%h %[channels]' "预览.png")
[ "$shape" = "PNG 254x173 srgba" ] || fail "the preview is $shape, not a PNG of 254x173 with alpha"

# RGBA of a pixel, as ImageMagick names it.
rgba() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
for corner in "0 0" "253 0" "0 172" "253 172"; do
  at=$(rgba "预览.png" $corner)
  case $at in
    srgba\(*,*,*,0\) | none) ;;
    *) fail "the corner at $corner is $at, not transparent" ;;
  esac
done
# The frame beside the body and below the signature: the background picture, which nothing covers.
for point in "1 100" "252 100" "100 170" "3 60"; do
  want=$(convert "$background" -format "%[hex:p{${point% *},${point#* }}]" info:)
  got=$(convert "预览.png" -alpha off -format "%[hex:p{${point% *},${point#* }}]" info:)
  alpha=$(convert "预览.png" -alpha extract -format "%[fx:p{${point% *},${point#* }}]" info:)
  [ "$got" = "$want" ] && [ "$alpha" = 1 ] ||
    fail "pixel $point is $got with alpha $alpha, not the background's $want, opaque"
done

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "预览.png" copy.png)" = 0 ] ||
  fail "the copy's preview differs from its texts' in $(differing "预览.png" copy.png) pixels"
n=$(differing "预览.png" empty.png)
[ "$n" -gt 100 ] 2>/dev/null || fail "the texts change only $n pixels of the preview"
echo "the texts change $n pixels of the preview"

# Refused or unwritable: exit code 1, and no file left.
status=0
run --title "😀" --body "" --signature "" --preview refused.png || status=$?
[ "$status" -eq 1 ] || fail "a text GBK cannot hold gave exit code $status: $(cat out)"
status=0
run --title "" --body "" --signature "" --preview "nowhere/p.png" || status=$?
[ "$status" -eq 1 ] || fail "an unwritable preview gave exit code $status: $(cat out)"
grep -q "nowhere" out || fail "the error does not name the file: $(cat out)"
rm out
left=$(ls | sort | tr '\n' ' ')
[ "$left" = "copy.exe copy.png empty.png prank-popup.exe 预览.png " ] || fail "files left: $left"
echo "PASS"
