# Helpers of the package checks, sourced with `kind` set to the package's name in their output
# ("deb", "zip"): a scratch folder `work` that goes at the end with the popup started last
# (`popup_pid`), and `check`, which counts the failures that `finish` reports.

work=$(mktemp -d)
popup_pid=
cleanup() {
  [ -z "$popup_pid" ] || kill "$popup_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check NAME CONDITION-OUTPUT: PASS when the output is empty, else FAIL with it
  if [ -z "$2" ]; then
    echo "CHECK $kind $1 PASS"
  else
    echo "CHECK $kind $1 FAIL: $2"
    failures=$((failures + 1))
  fi
}

# Ends the check with a failure code when any check failed.
finish() {
  [ "$failures" -eq 0 ] || { echo "${kind}_test: $failures check(s) failed" >&2; exit 1; }
}
