#!/bin/sh
# The popup's answers to the pointer while it holds, as the screen shows them: the body's text
# lights up under the pointer, stays lit over the signature, and darkens over the bare frame; a
# press on the title opens the box "信息："; the close button takes the popup from the screen and
# back below it, and the program goes on until it is closed.
# Arguments: POPUP PROBE WM STAMP, where STAMP is prank-stamp.
. "$(dirname "$0")/e2e_lib.sh"
STAMP=$4

start_x
start_wm
left=$((screen_width - 270))
raised=$((screen_height - 200))

# A copy with a body text, so that the body has ink whose colour shows.
"$STAMP" --title "系统消息" --body "您的好友给您留言了，请注意查收。" --signature "管理员" \
  -o "$work/popup" "$POPUP" >/dev/null || fail "prank-stamp made no copy"
POPUP=$work/popup
start_popup
"$PROBE" watch 20000 "$raised" >/dev/null || fail "the popup never rose"
win=$("$PROBE" find 10000) || fail "no popup window"
# The hold begins one tick (70 ms) after the last step up.
sleep 0.3

# The body's label, above the two rows that the signature's box covers.
shoot() { import -window root "$work/shot.png"; }
body_count() { colour_count "$work/shot.png" "$1" $((left + 16)) $((raised + 46)) 216 72; }
# All of the body's ink in colour $1, none in colour $2.
body_in() { shoot && [ "$(body_count "$1")" -eq "$ink" ] && [ "$(body_count "$2")" -eq 0 ]; }
body_colours() { echo "$(body_count 0088FF) pixels of 0088FF and $(body_count 0060C0) of 0060C0"; }

shoot
ink=$(body_count 0060C0)
[ "$ink" -gt 100 ] || fail "before any pointer movement the body shows $(body_colours)"
[ "$(body_count 0088FF)" -eq 0 ] || fail "before any pointer movement the body shows $(body_colours)"

xdotool mousemove $((left + 100)) $((raised + 60))
within 100 body_in 0088FF 0060C0 || fail "under the pointer the body shows $(body_colours), of $ink"
# The signature is a control of its own: moving over it changes nothing.
xdotool mousemove $((left + 200)) $((raised + 126))
sleep 0.3
body_in 0088FF 0060C0 || fail "with the pointer on the signature the body shows $(body_colours)"
# The bottom band left of the view link is the window's own area.
xdotool mousemove $((left + 40)) $((raised + 155))
within 100 body_in 0060C0 0088FF || fail "with the pointer on the frame the body shows $(body_colours)"
echo "body: $ink pixels of ink, 0088FF under the pointer, 0060C0 again over the frame"

# The title opens the box, found by its caption; it is the program's own.
named_box() { xdotool search --name '^信息：$' | head -n 1 | grep .; }
xdotool mousemove $((left + 100)) $((raised + 14)) click 1
within 100 named_box || fail "no window named 信息： after a press on the title"
box=$(named_box)
[ "$box" = "$("$PROBE" box 10000)" ] || fail "the window named 信息： is not the program's box"
xdotool key Return
"$PROBE" nobox 10000 || fail "Return did not dismiss the box"
echo "the title opened the box 信息："

# The close button hides the popup and puts it back where a rise starts.
xdotool mousemove $((left + 233)) $((raised + 11)) click 1
within 100 hidden || fail "after the close button the popup is still on view"
[ "$("$PROBE" position "$win")" = "$left $screen_height" ] ||
  fail "after the close button the popup stands at $("$PROBE" position "$win")"
sleep 1
alive "$popup" || fail "the program ended after the close button"
hidden || fail "the popup came back within a second of the close button"
echo "the close button hid the popup ($("$PROBE" viewable "$win")) and the program goes on"

# Hidden, it still ends on a close request.
"$PROBE" close-delete "$win"
wait_end "$popup" 100
[ "$status" -eq 0 ] || fail "exit status $status"
[ ! -s "$work/popup.err" ] || fail "the program wrote: $(cat "$work/popup.err")"
echo "PASS ($WM)"
