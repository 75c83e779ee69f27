# The verdict on a rise as `e2e_probe follow` reports it ("ms left top what-moved" per line).
# Variables: bottom (the screen's height), left (W - 270), raised (H - 200), then (how long the
# follower watched after the face reached its raised place, in ms).
#
# Each place is the next step of 10 pixels up, to the raised place and no further: one move each,
# never a place in between. (On a busy machine the follower may find the popup a step or two late:
# the first place it reports must be a step.)
function bad(why) { printf "%s, at %d ms\n", why, ms[i]; failed = 1; exit 1 }
{ ms[NR] = $1; x[NR] = $2; y[NR] = $3 }
END {
  if (failed) exit 1
  i = 1
  if (y[1] > bottom || y[1] < raised || (bottom - y[1]) % 10) bad("first seen at top " y[1])
  step = y[1]
  for (i = 1; i <= NR; i++) {
    if (x[i] != left) bad("left edge " x[i] ", not " left)
    if (i == 1) continue
    if (step == raised) bad("moved on from its raised place to top " y[i])
    if (y[i] == step - 10) { step = y[i]; continue }
    bad("top " y[i] " after " step)
  }
  if (step != raised) { i = NR; bad("the rise stopped at top " step) }
  printf "rose from top %d to %d in steps of 10; still there %d ms later\n", y[1], raised, then
}
