#!/bin/sh
# The keyboard under each manager of the desktop matrix, and none, with the release build: whether
# typing reaches the user's xterm once the popup has fallen out of sight and after it rose again,
# whether it stays above a window mapped later, and what Alt+F4 does with 1, 2, 3 and 20 copies
# running (each must end one copy; the xterm must survive). One line per manager.
#
#   sh bench/keyboard_table.sh             # builds the release and test presets first
#   sh bench/keyboard_table.sh --no-build
#   MANAGERS="openbox i3" KEYBOARD_COPIES="1 20" sh bench/keyboard_table.sh --no-build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. "$root/bench/bench_lib.sh"
build_unless_told "${1:-}" release test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export KEYBOARD_COPIES="${KEYBOARD_COPIES:-1 2 3 20}"
printf '%-9s %-7s %-7s %-7s' manager parked back above
for n in $KEYBOARD_COPIES; do printf ' %-9s' "alt+f4x$n"; done
echo
for wm in ${MANAGERS:-bare openbox xfwm4 metacity marco mutter icewm awesome i3}; do
  sh tests/e2e/keyboard_test.sh build/release/app/prank-popup build/test/tests/e2e/e2e_probe "$wm" \
    build/test/tests/e2e/libhide_xinput.so >"$work/$wm.log" 2>&1 || true
  result() { awk -v c="$1" '$1 == "CHECK" && $3 == c { print $4 }' "$work/$wm.log"; }
  printf '%-9s %-7s %-7s %-7s' "$wm" "$(result parked)" "$(result back)" "$(result above)"
  for n in $KEYBOARD_COPIES; do printf ' %-9s' "$(result "copies$n")"; done
  echo
  grep '^CHECK .* FAIL' "$work/$wm.log" | sed 's/^/    /' || true
done
