#!/bin/sh
# prank-stamp --preview draws what the copy shows: the preview of a stamped copy, and the preview
# of the same texts before stamping, equal the screen's pixels of the risen copy inside the
# outline, and the screen shows the root window where the preview is transparent. A preview of
# other texts differs, so the comparison sees text.
# Arguments: POPUP PROBE WM STAMP, where STAMP is prank-stamp.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4

title="系统消息：好友留言"
body="您的好友给您留言了，请于今日内查收，过期作废。
第二行 & 第三行"
signature="系统管理员"

"$STAMP" --title "$title" --body "$body" --signature "$signature" -o "$work/stamped" "$POPUP" \
  >/dev/null || fail "prank-stamp made no copy"
"$STAMP" --preview "$work/copy.png" "$work/stamped" || fail "no preview of the copy"
"$STAMP" --title "$title" --body "$body" --signature "$signature" --preview "$work/texts.png" ||
  fail "no preview of the texts"
"$STAMP" --title "$title" --body "$body" --signature "" --preview "$work/other.png" ||
  fail "no preview of other texts"
[ "$(identify -format '%wx%h %[channels]' "$work/copy.png")" = "254x173 srgba" ] ||
  fail "the preview is $(identify -format '%wx%h %[channels]' "$work/copy.png")"

start_x
# Out of the way: a pointer over the body would change its colour.
xdotool mousemove 0 0
left=$((screen_width - 270))
raised=$((screen_height - 200))
shoot_copy "$work/stamped" "$work/screen.png"
convert "$work/screen.png" -crop "254x173+$left+$raised" +repage "$work/face.png"

# The preview's alpha as a mask: white inside the outline, black outside.
convert "$work/copy.png" -alpha extract "$work/inside.png"
convert "$work/inside.png" -negate "$work/outside.png"
inside=$(colour_count "$work/inside.png" FFFFFF 0 0 254 173)
echo "inside the outline: $inside pixels"
[ "$inside" -ge 40000 ] || fail "only $inside pixels of the preview are opaque"

# Pixels of picture $1 that differ from picture $2 where mask $3 is white; both are cut to black
# elsewhere first.
differing() {
  convert "$1" -alpha off "$3" -compose multiply -composite "$work/a.png"
  convert "$2" -alpha off "$3" -compose multiply -composite "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}

for preview in copy texts; do
  n=$(differing "$work/$preview.png" "$work/face.png" "$work/inside.png")
  echo "$preview: $n pixels differ from the screen inside the outline"
  [ "$n" = 0 ] || fail "the preview of the $preview differs from the screen in $n pixels"
done
n=$(differing "$work/other.png" "$work/face.png" "$work/inside.png")
echo "other texts: $n pixels differ"
[ "$n" -gt 0 ] 2>/dev/null || fail "the preview of other texts equals the screen ($n)"
# Outside the outline the screen shows the root, black: the window is cut where the preview is
# transparent.
convert "$work/face.png" "$work/outside.png" -compose multiply -composite "$work/c.png"
lit=$(($(identify -format '%w*%h' "$work/c.png") - $(colour_count "$work/c.png" 000000 0 0 254 173)))
echo "outside the outline: $lit lit pixels on the screen"
[ "$lit" -eq 0 ] || fail "the screen shows $lit pixels of the window outside the outline"
echo "PASS ($WM)"
