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

# Waits up to 30 s for the popup started last ($popup_pid) to end after `$2` (what it was asked
# with); sets `ended` to "" when it ended with exit code 0, else to what went wrong, naming it `$1`.
await_popup_end() {
  tries=300
  while kill -0 "$popup_pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  ended=
  if kill -0 "$popup_pid" 2>/dev/null; then
    ended="$1 did not end on $2"
    return
  fi
  status=0
  wait "$popup_pid" || status=$?
  popup_pid=
  [ "$status" -eq 0 ] || ended="$1 ended with exit code $status"
}

# Ends the check with a failure code when any check failed.
finish() {
  [ "$failures" -eq 0 ] || { echo "${kind}_test: $failures check(s) failed" >&2; exit 1; }
}
