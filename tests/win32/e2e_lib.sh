# Helpers of the end-to-end tests of prank-popup.exe under Wine, on the X display the tests run
# on. Sourced with `prefix` set to the Wine prefix: sets `work` to a scratch folder that goes at the
# end with the program started last ($pid), and `width` and `height` to the screen's size.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls `condition` (a shell command) every 0.1 s for up to `seconds`.
wait_for() {
  seconds=$1
  shift
  tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    if eval "$@"; then return 0; fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# "x y" of the popup's X window: the program's only window of its size.
popup_position() {
  xwininfo -root -tree | sed -n 's/.*"prank-popup[^"]*\.exe")  254x173+\(-*[0-9]*\)+\(-*[0-9]*\) .*/\1 \2/p' |
    head -n 1
}

# The red, green and blue values of the pixels of picture $1 at the points $2, $3, ...
# (each "x,y"), one "r,g,b" per line.
pixels() {
  picture=$1
  shift
  format=
  for point in "$@"; do
    at="p{$point}"
    format="$format%[fx:round(255*$at.r)],%[fx:round(255*$at.g)],%[fx:round(255*$at.b)]\n"
  done
  convert "$picture" -format "$format" info:
}

# Sets `width` and `height` to the screen's size.
read_screen_size() {
  [ -n "${DISPLAY:-}" ] || fail "no X display: run the tests inside xvfb-run (scripts/test.sh does)"
  screen_size=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\)+.*/\1 \2/p')
  width=${screen_size% *}
  height=${screen_size#* }
}

box_shown() { xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1; }

# Sets `left` and `top` to where the popup stands while it rises, once its row $1 is on the
# screen, and leaves the program stopped there (SIGSTOP) until `resume_popup`: what the test then
# does with the pointer reaches the program before its next rise tick, whatever the machine's load,
# as a system delivers input before timer messages. A popup that rose past before it was seen is
# started again, up to three times.
wait_until_rising() {
  row=$1
  for attempt in 1 2 3; do
    if catch_rising "$row"; then return 0; fi
    echo "the popup rose past row $row before it was seen (attempt $attempt); starting it again" >&2
    close_popup "$started"
    WINEDEBUG=$started_debug start_popup "$started"
  done
  fail "the popup rose past the point to be caught at before it was seen, three times"
}

# One try of `wait_until_rising`; false if the popup had finished its rise when seen.
catch_rising() {
  # Wine's start, up to a minute on a busy machine, then some 1.5 s of rise: polled often, as
  # the popup moves 10 pixels in 70 ms.
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -le "$deadline" ]; do
    set -- $(popup_position)
    # (Before the creation step places it, the hidden window stands at the screen's centre.)
    if [ $# -eq 2 ] && [ "$1" -eq "$((width - 270))" ] && [ "$2" -lt "$((height - 2 - row))" ]; then
      kill -STOP "$pid"
      stopped=$pid
      # Where it stands now that it cannot move.
      set -- $(popup_position)
      if [ "$2" -gt "$((height - 200))" ]; then
        left=$1
        top=$2
        return 0
      fi
      resume_popup
      return 1
    fi
    sleep 0.02
  done
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it rose: $(tail -n 5 "$work/popup.log")"
  fail "the popup was never seen rising with its row $row on the screen (it stands at: $(popup_position))"
}

# Lets the program stopped by `wait_until_rising` run on.
resume_popup() {
  [ -n "$stopped" ] && kill -CONT "$stopped"
  stopped=
}

# Starts the program $1 under Wine with its output in $work/popup.log; `pid` is its process.
start_popup() {
  started=$1
  started_debug=$WINEDEBUG
  wine "$1" </dev/null >"$work/popup.log" 2>&1 &
  pid=$!
}

# Closes the program $1 as the system would and checks that it ended with exit code 0.
close_popup() {
  wine taskkill /im "$(basename "$1")" >/dev/null 2>&1 || fail "taskkill found no program to close"
  wait_for 15 '! kill -0 "$pid" 2>/dev/null' || fail "the program did not end on a close request"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

export WINEPREFIX="$prefix" WINEDEBUG=-all
work=$(mktemp -d)
pid=
stopped=
cleanup() {
  [ -n "$stopped" ] && kill -CONT "$stopped" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
read_screen_size
