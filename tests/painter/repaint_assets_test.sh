#!/bin/sh
# The committed pictures are the painter's: painted again into an empty folder, each of the six
# comes out the same, byte for byte, as the one in assets/.
# Arguments: PAINTER, the prank-painter executable; ASSETS, the assets/ folder.
PAINTER=$1
ASSETS=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

"$PAINTER" "$work" >"$work/painter.out" 2>&1 || {
  echo "FAIL: prank-painter ended with $? and said:"
  sed 's/^/  /' "$work/painter.out"
  exit 1
}
failures=0
for picture in popup_background.bmp title_bar.jpg close_normal.jpg close_hover.jpg \
  close_pressed.jpg app_icon.ico; do
  if [ ! -f "$work/$picture" ]; then
    echo "FAIL: the painter did not paint $picture"
    failures=$((failures + 1))
  elif ! cmp "$ASSETS/$picture" "$work/$picture"; then
    echo "FAIL: $picture painted again differs from assets/$picture; repaint with scripts/paint-assets.sh"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "the six pictures in assets/ are the painter's, byte for byte"
exit "$failures"
