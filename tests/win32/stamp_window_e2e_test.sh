#!/bin/sh
# prank-stamp.exe started from the desktop, as a double-click or a drop starts it (here under Wine,
# which gives it no console of a shell): its window, typed into with the keyboard as a user does,
# the copy it saves read back with --show, and its preview read from the screen.
#   sh stamp_window_e2e_test.sh <Wine prefix> <prank-stamp.exe> <prank-popup.exe> <assets folder>
set -eu
prefix=$1
stamp_exe=$2
popup_exe=$3
assets=$4
. "$(dirname "$0")/e2e_lib.sh"
cd "$work"
cp "$stamp_exe" prank-stamp.exe
cp "$popup_exe" prank-popup.exe

# The texts a copy holds, as --show prints them.
shown() { wine prank-stamp.exe --show "$1" </dev/null 2>&1 | tr -d '\r'; }
stamp() {
  wine prank-stamp.exe --title "$1" --body "$2" --signature "$3" -o "$4" prank-popup.exe \
    </dev/null >stamp.log 2>&1 || fail "stamping failed: $(cat stamp.log)"
}
# The window's X window, once it is shown: `window`.
start_window() {
  wine prank-stamp.exe "$@" </dev/null >window.log 2>&1 &
  pid=$!
  wait_for 60 'window=$(xdotool search --onlyvisible --name "^prank-stamp\$" 2>/dev/null | head -n 1); [ -n "$window" ]' ||
    fail "no window named prank-stamp was shown: $(tail -n 5 window.log)"
}
# The window closed with Esc, and the program ended with exit code 0.
close_window() {
  xdotool windowfocus --sync "$window" key Escape
  wait_for 30 '! kill -0 "$pid" 2>/dev/null' || fail "Esc did not close the window"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the window's program ended with exit code $status"
}
# The focused field made to hold $1 (a line break in it typed as Enter). xdotool types a character
# the keyboard lacks by mapping it to a spare key for a moment, and Wine may translate the key after
# the next such mapping has replaced it: the field is read back through the clipboard and typed
# again until it holds the text.
fill_field() {
  want=$1
  for attempt in 1 2 3; do
    xdotool key ctrl+a
    xdotool type --delay 60 -- "$want"
    xdotool key ctrl+a ctrl+c
    if wait_for 10 '[ "$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null | tr -d "\r")" = "$want" ]'; then
      return 0
    fi
    echo "the field holds \"$(xclip -selection clipboard -t UTF8_STRING -o 2>&1)\" (attempt $attempt); typing again" >&2
  done
  fail "the field never came to hold \"$want\""
}
# Tab from the signature to the save button, pressed with the space bar; the save dialog that it
# opens given the name $1.
save_as() {
  name=$1
  xdotool windowfocus --sync "$window" key Tab space
  wait_for 30 'dialog=$(xdotool search --onlyvisible --name "^Save copy as\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' ||
    fail "the save button opened no save dialog"
  xdotool windowfocus --sync "$dialog" key ctrl+a
  xdotool type --delay 30 "$name"
  xdotool key Return
  wait_for 30 '[ -f "$name" ]' || fail "the save dialog wrote no $name: $(ls)"
}
# The pixels of the window as the screen shows them, in `screen.png`.
shoot() { import -window root -crop "$(xwininfo -id "$window" | sed -n 's/.*-geometry \([0-9x+-]*\).*/\1/p')" +repage screen.png; }

# 1. Double-clicked beside a popup that holds texts: the fields hold them, and three texts typed
# over them, Chinese and a line break among them, are what the copy saved shows.
stamp "旧标题" "旧内容" "旧署名" old.exe
mv old.exe prank-popup.exe
start_window

# The preview is the popup's own picture, one to one: a piece of the background picture that no
# text and no other picture covers (the bottom left, with the outline's left edge) is on the screen,
# and where that picture is transparent the window's background shows.
convert "$assets/popup_background.bmp" -crop 24x24+1+140 +repage piece.png
piece_shown() {
  shoot
  match=$(compare -metric AE -subimage-search screen.png piece.png null: 2>&1 |
    sed -n 's/^0 @ \([0-9]*\),\([0-9]*\).*/\1 \2/p') || true
  [ -n "$match" ]
}
wait_for 20 piece_shown || fail "the preview does not show the background picture one to one"
cp screen.png before.png
set -- $match
left=$(($1 - 1))
top=$(($2 - 140))
set -- $(pixels screen.png "$((left + 2)),$((top + 2))" "$((left + 0)),$((top + 133))" "$((left - 2)),$((top + 133))")
[ "$1" = "$(pixels "$assets/popup_background.bmp" 2,2)" ] ||
  fail "the preview's top left corner shows $1, not the background picture's"
[ "$2" = "$3" ] || fail "outside its outline the preview shows $2, not the window's background $3"
[ "$2" != "255,0,255" ] && [ "$2" != "0,0,0" ] || fail "outside its outline the preview shows $2"

# Typed: the focus starts in the title.
xdotool windowfocus --sync "$window"
fill_field "Hello 你好"
xdotool key Tab
fill_field "first line
第二行"
xdotool key Tab
fill_field "signed"
# The preview follows: its title bar no longer shows the old title.
title_bar="176x22+$((left + 32))+$((top + 2))"
changed() {
  shoot
  ! compare -metric AE screen.png[$title_bar] before.png[$title_bar] null: 2>/dev/null
}
wait_for 15 changed || fail "the preview did not change as the title was typed"
save_as typed.exe
printf 'title: Hello 你好\nbody: first line\\r\\n第二行\nsignature: signed\n' >expected
shown typed.exe >got
cmp -s got expected || fail "the copy saved from the typed texts shows: $(cat got)"
close_window

# 2. A copy dropped on the executable: the fields hold its texts, so a copy saved at once shows
# them, not those of the popup beside it.
stamp "投下" "the dropped
copy" "署名二" dropped.exe
start_window dropped.exe
xdotool windowfocus --sync "$window" key Tab Tab
save_as resaved.exe
shown dropped.exe >expected
shown resaved.exe >got
cmp -s got expected || fail "the dropped copy's texts came back as: $(cat got)"
close_window

# 3. A character GBK has no code for (Hangul) is named before anything is written: no save dialog,
# a box naming the character, no file.
start_window
xdotool windowfocus --sync "$window"
fill_field "a한"
xdotool key Tab Tab
xdotool windowfocus --sync "$window" key Tab space
wait_for 30 'box=$(xdotool search --onlyvisible --name "^Copy not saved\$" 2>/dev/null | head -n 1); [ -n "$box" ]' ||
  fail "no box said the copy was not saved"
! xdotool search --onlyvisible --name "^Save copy as\$" >/dev/null 2>&1 ||
  fail "the save dialog opened for a text GBK cannot hold"
xdotool windowfocus --sync "$box" key Return
wait_for 15 '! xdotool search --onlyvisible --name "^Copy not saved\$" >/dev/null 2>&1' ||
  fail "the box did not close on Enter"
# The status line says the same, and lets it be copied: Tab from the save button past Close and
# Choose reaches it.
xdotool windowfocus --sync "$window" key Tab Tab Tab ctrl+c
wait_for 15 'xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null | grep -q "the title holds U+D55C \"한\""' ||
  fail "the status line does not name the character: $(xclip -selection clipboard -t UTF8_STRING -o 2>&1)"
[ "$(ls ./*.exe | sort | tr '\n' ' ')" = "./dropped.exe ./prank-popup.exe ./prank-stamp.exe ./resaved.exe ./typed.exe " ] ||
  fail "a file was written: $(ls)"
close_window
echo "PASS"
