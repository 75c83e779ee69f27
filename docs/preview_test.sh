#!/bin/sh
# The README's picture is what the build draws today: docs/preview.png drawn again by make_preview.sh
# is the same picture. A pixel may differ a little, so that a font package's new hinting or
# smoothing does not fail it; a pixel that differs more fails it, as a changed text or layout does
# (a full stop added to the signature changes two pixels wholly).
# Usage: preview_test.sh PRANK-STAMP COMMITTED.png FRESH.png
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/make_preview.sh" "$1" "$3"
# Pixels whose colours, alpha included, lie further apart than a fifth of the range.
differing=$(compare -metric AE -fuzz 20% "$2" "$3" null: 2>&1) || true
echo "docs/preview.png: $differing pixels differ from the picture drawn now"
case $differing in
  '' | *[!0-9]*) echo "FAIL: compare could not compare them: $differing" >&2; exit 1 ;;
esac
if [ "$differing" -gt 0 ]; then
  echo "FAIL: the README's picture is out of date: cmake --build --preset release --target docs_preview" >&2
  exit 1
fi
