#!/bin/sh
# A copy made with prank-stamp shows its own texts: the title in black on the title strip, the
# body line by line and the signature in blue, where a copy stamped with empty texts shows no ink
# at all; and prank-stamp --show gives the texts back.
# Arguments: POPUP PROBE WM STAMP, where STAMP is prank-stamp.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4

title="系统消息：好友留言"
line1="您的好友给您留言了，"
line2="请于今日内查收，"
line3="过期作废。"
body="$line1
$line2
$line3"
signature="系统管理员"

"$STAMP" --title "$title" --body "$body" --signature "$signature" -o "$work/stamped" "$POPUP" \
  >/dev/null || fail "prank-stamp made no copy"
"$STAMP" --title "" --body "" --signature "" -o "$work/blank" "$POPUP" >/dev/null ||
  fail "prank-stamp made no copy with empty texts"

# The texts come back one to a line; the body shows, escaped, the CR LF of its line breaks.
"$STAMP" --show "$work/stamped" >"$work/shown" || fail "prank-stamp --show failed"
printf 'title: %s\nbody: %s\\r\\n%s\\r\\n%s\nsignature: %s\n' \
  "$title" "$line1" "$line2" "$line3" "$signature" >"$work/expected"
cmp -s "$work/shown" "$work/expected" ||
  fail "prank-stamp --show printed: $(od -c "$work/shown" | head -n 20)"

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))


# Pixels of colour $2 in the title strip, the body above the signature, and the signature's box
# of screenshot $1.
title_ink() { colour_count "$1" "$2" $((left + 32)) $((raised + 2)) 176 24; }
body_ink() { colour_count "$1" "$2" $((left + 16)) $((raised + 46)) 216 72; }
signature_ink() { colour_count "$1" "$2" $((left + 159)) $((raised + 118)) 81 16; }

# How many bands of rows of the body hold ink of colour $2 (neither black nor white, which the
# mask is made of): one for each line of text.
body_lines() {
  convert "$1" -crop "216x72+$((left + 16))+$((raised + 46))" +repage \
    -fill black +opaque "#$2" -fill white -opaque "#$2" -scale '1x72!' -threshold 0 -depth 8 \
    txt:- | awk -F '[(,)]' 'NR > 1 { ink = $3 > 0; if (ink && !before) bands++; before = ink }
                             END { print bands + 0 }'
}

shoot_copy "$work/blank" "$work/blank.png"
shoot_copy "$work/stamped" "$work/stamped.png"

for part in title:000000 body:0060C0 signature:0060C0; do
  name=${part%:*}
  colour=${part#*:}
  blank=$("${name}_ink" "$work/blank.png" "$colour")
  stamped=$("${name}_ink" "$work/stamped.png" "$colour")
  echo "$name: $stamped pixels of $colour, $blank with empty texts"
  [ "$blank" -eq 0 ] || fail "with empty texts the $name shows $blank pixels of $colour"
  [ "$stamped" -ge 30 ] || fail "the $name shows only $stamped pixels of $colour"
done
lines=$(body_lines "$work/stamped.png" 0060C0)
[ "$lines" -eq 3 ] || fail "the body shows $lines lines of text, not 3"
echo "body: 3 lines"
echo "PASS ($WM)"
