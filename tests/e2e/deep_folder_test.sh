#!/bin/sh
# A copy in a folder 4,500 bytes deep, deeper than any path the system can name or open (4,095
# bytes), shows the texts that prank-stamp --show reads from it: its face is pixel for pixel that
# of the same copy in a short folder, and not that of a copy with empty texts. The folder is
# reached one relative cd at a time, the only way there is.
# Arguments: POPUP PROBE WM STAMP, where STAMP is prank-stamp.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4

"$STAMP" --title "深处的副本" --body "路径再长，文字照样显示。" --signature "测试员" \
  -o "$work/stamped" "$POPUP" >/dev/null || fail "prank-stamp made no copy"
"$STAMP" --title "" --body "" --signature "" -o "$work/blank" "$POPUP" >/dev/null ||
  fail "prank-stamp made no copy with empty texts"
"$STAMP" --show "$work/stamped" >"$work/shown" || fail "prank-stamp --show failed"

start_x
left=$((screen_width - 270))
raised=$((screen_height - 200))

# Runs copy $1 until it has risen, keeps the popup's face from a screenshot in $2, and closes it.
shoot_face() {
  shoot_copy "$1" "$work/screen.png"
  convert "$work/screen.png" -crop "254x173+$left+$raised" +repage "$2"
  # The sanitized build's runtime cannot name the deep executable either, and says so; that is
  # not the program writing.
  written=$(grep -v 'WARNING: reading executable name failed' "$work/popup.err") || true
  [ -z "$written" ] || fail "$1 wrote: $written"
}

# Pixels that differ between faces $1 and $2.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

shoot_face "$work/stamped" "$work/short.png"
shoot_face "$work/blank" "$work/blank.png"
[ "$(differing "$work/short.png" "$work/blank.png")" -gt 100 ] ||
  fail "the stamped copy's face is that of a copy with empty texts"

# 45 folders of 100 bytes each.
cd "$work"
depth=0
while [ "$depth" -lt 45 ]; do
  folder=$(printf 'd%02d' "$depth")$(head -c 97 /dev/zero | tr '\0' x)
  mkdir "$folder" && cd -P "$folder" || fail "cannot make folder $depth"
  depth=$((depth + 1))
done
cp "$work/stamped" prank-popup
"$STAMP" --show prank-popup >"$work/deep-shown" ||
  fail "prank-stamp --show failed in the deep folder"
cmp -s "$work/deep-shown" "$work/shown" ||
  fail "prank-stamp --show read other texts in the deep folder: $(cat "$work/deep-shown")"
shoot_face ./prank-popup "$work/deep.png"
cd "$work"
[ -z "$exe_named" ] ||
  fail "the system could name the deep copy's path, $exe_named: not deep enough"
difference=$(differing "$work/deep.png" "$work/short.png")
[ "$difference" = 0 ] ||
  fail "the deep copy's face differs from the short copy's in $difference pixels"
echo "in a folder of $((45 * 100 + ${#work})) bytes: the texts --show reads," \
  "on a face like the short copy's"
echo "PASS ($WM)"
