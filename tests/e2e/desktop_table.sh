#!/bin/sh
# Runs the desktop test under every window manager, with the bottom panel and without, and prints
# the outcome as a table (desktop x check) with each manager's start-up and the run's time, then
# the details of every failed check.
#
#   sh tests/e2e/desktop_table.sh [BUILD_DIR]   # the test preset's build by default
#   DESKTOPS="metacity mutter" sh tests/e2e/desktop_table.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/test}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for panel in 1 0; do
  for wm in ${DESKTOPS:-openbox xfwm4 metacity marco mutter icewm awesome i3 fvwm}; do
    DESKTOP_PANEL=$panel sh "$here/desktop_matrix_test.sh" "$build/app/prank-popup" \
      "$build/tests/e2e/e2e_probe" "$wm" >"$out/run" 2>&1 || true
    # A run that stopped short (a desktop that could not be set up, a screen that never stood
    # still) says why in a column of its own.
    name=$wm
    [ "$panel" = 1 ] || name="$wm-nopanel"
    grep -q '^RUN ' "$out/run" ||
      echo "CHECK $name stopped FAIL $(grep '^FAIL' "$out/run" | head -n 1)" >>"$out/run"
    cat "$out/run" >>"$out/all"
  done
done

awk '
  function or_dash(key, table) { return key in table ? table[key] : "-" }
  $1 == "DESKTOP" { ready[$2] = $5 }
  $1 == "RUN" { took[$2] = $4 }
  $1 == "CHECK" {
    if (!($2 in seen)) { seen[$2] = 1; rows[++nrows] = $2 }
    if (!($3 in known)) { known[$3] = 1; cols[++ncols] = $3 }
    cell[$2, $3] = $4
    if ($4 != "PASS") failures = failures $0 "\n"
  }
  END {
    line = "| desktop |"; rule = "|---|"
    for (c = 1; c <= ncols; c++) { line = line " " cols[c] " |"; rule = rule "---|" }
    print line " start-up ms | run ms |"; print rule "---|---|"
    for (r = 1; r <= nrows; r++) {
      line = "| " rows[r] " |"
      for (c = 1; c <= ncols; c++) line = line " " or_dash(rows[r] SUBSEP cols[c], cell) " |"
      print line " " or_dash(rows[r], ready) " | " or_dash(rows[r], took) " |"
    }
    if (failures != "") printf "\n%s", failures
  }' "$out/all"
