#!/bin/sh
# prank-stamp.exe started from the desktop, as a double-click or a drop starts it (here under Wine,
# which gives it no console of a shell): its window, typed into with the keyboard as a user does,
# the copy it saves read back with --show, its preview and its status line read from the screen;
# unsaved texts kept until the user says otherwise; and a build whose manifest asks for no UTF-8
# code page, as Windows before 10 1903 runs every build, opening a copy in a Chinese folder.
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
# The box named $1 that the window opened, once it shows: `box`.
wait_for_box() {
  box_name=$1
  wait_for 30 'box=$(xdotool search --onlyvisible --name "^$box_name\$" 2>/dev/null | grep -v "^$window\$" | head -n 1); [ -n "$box" ]' ||
    fail "no box named $box_name was shown"
}
# The window closed with Esc, and the program ended with exit code 0. With "discard", the texts
# typed were saved in no copy: the window asks first, and is told not to save them.
close_window() {
  xdotool windowfocus --sync "$window" key Escape
  if [ "${1:-}" = discard ]; then
    wait_for_box prank-stamp
    # Yes (save), No, Cancel: the focus starts on Yes.
    xdotool windowfocus --sync "$box" key Tab space
  fi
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
# opens given the name $1, in its folder $2 when there is one; the copy is then looked for in the
# folder $3, by default $2 or the current one.
save_as() {
  name=$1
  saved=${3:-${2:-.}}/$1
  xdotool windowfocus --sync "$window" key Tab space
  wait_for 30 'dialog=$(xdotool search --onlyvisible --name "^Save copy as\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' ||
    fail "the save button opened no save dialog"
  xdotool windowfocus --sync "$dialog" key ctrl+a
  xdotool type --delay 30 "${2:+$2\\}$name"
  xdotool key Return
  wait_for 30 '[ -f "$saved" ]' || fail "the save dialog wrote no $saved: $(ls)"
}
# What the status line says, read from it through the clipboard: a click puts the focus in it
# (it is no Tab stop), in the bottom row of the window, left of the buttons.
status_line() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # An empty line copies nothing: the clipboard is emptied first.
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  xdotool mousemove --window "$window" 40 $((HEIGHT - 22)) click 1
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null | tr -d '\r'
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
# Saved in a folder whose name is longer than the status line: the line keeps the file's name and
# cuts the folders' in the middle; typing again clears it.
folder=a-folder-whose-name-is-far-too-long-for-the-status-line-of-the-window
mkdir "$folder"
save_as typed.exe "$folder"
mv "$folder/typed.exe" typed.exe
printf 'title: Hello 你好\nbody: first line\\r\\n第二行\nsignature: signed\n' >expected
shown typed.exe >got
cmp -s got expected || fail "the copy saved from the typed texts shows: $(cat got)"
said=$(status_line)
case "$said" in
  Saved\ *'...'*\\typed.exe) ;;
  *) fail "the status line after saving says \"$said\", not the path cut in its middle" ;;
esac
# From the status line, back past Close and Save to the signature.
xdotool key shift+Tab shift+Tab shift+Tab
fill_field "signed again"
[ -z "$(status_line)" ] || fail "the status line still says \"$(status_line)\" after an edit"
close_window discard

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
wait_for_box "Copy not saved"
! xdotool search --onlyvisible --name "^Save copy as\$" >/dev/null 2>&1 ||
  fail "the save dialog opened for a text GBK cannot hold"
xdotool windowfocus --sync "$box" key Return
wait_for 15 '! xdotool search --onlyvisible --name "^Copy not saved\$" >/dev/null 2>&1' ||
  fail "the box did not close on Enter"
# The status line says the same, and lets it be copied.
status_line | grep -q "the title holds U+D55C \"한\" (character 2)" ||
  fail "the status line does not name the character: $(status_line)"
[ "$(ls ./*.exe | sort | tr '\n' ' ')" = "./dropped.exe ./prank-popup.exe ./prank-stamp.exe ./resaved.exe ./typed.exe " ] ||
  fail "a file was written: $(ls)"
close_window discard

# 4. The Tab order follows the layout, with no stop the eye cannot see: Shift+Tab from the title
# reaches Choose…, which asks before the popup chosen replaces typed texts and keeps them when
# told not to; Tab goes round from the status line through every control back to Choose….
# What does not fit is said as it is typed.
choose() {
  wait_for 30 'dialog=$(xdotool search --onlyvisible --name "^Choose the popup to copy\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' ||
    fail "$1 opened no dialog to choose the popup"
}
start_window
xdotool windowfocus --sync "$window"
fill_field "kept"
xdotool key shift+Tab space
choose "Shift+Tab from the title, then the space bar,"
xdotool windowfocus --sync "$dialog" key ctrl+a
xdotool type --delay 30 dropped.exe
xdotool key Return
wait_for_box prank-stamp
# OK, Cancel: the focus starts on Cancel.
xdotool windowfocus --sync "$box" key space
wait_for 15 '! xdotool search --onlyvisible --name "^prank-stamp\$" 2>/dev/null | grep -qv "^$window\$"' ||
  fail "the box asking to replace the texts did not close"
xdotool windowfocus --sync "$window" key Tab ctrl+a ctrl+c
sleep 0.3
title=$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)
[ "$title" = kept ] || fail "the typed title became \"$title\", though the user kept it"
xdotool key Tab Tab
fill_field "The administrator"
wait_for 10 'status_line | grep -q "^The signature is cut after '"'"'The admin"' ||
  fail "the status line does not say the signature is cut: $(status_line)"
# From the status line: Choose…, Title, Body, Signature, Save, Close, and round to Choose….
xdotool windowfocus --sync "$window" key Tab Tab Tab Tab Tab Tab Tab space
choose "Tab seven times from the status line, then the space bar,"
xdotool windowfocus --sync "$dialog" key Escape
close_window discard

# 5. A build whose manifest asks for no UTF-8 code page, in this prefix's Western code page: a copy
# in a Chinese folder dropped on it opens the window with its texts, and is saved again there.
perl -0777 -pe 's{(<activeCodePage [^>]*>UTF-8</activeCodePage>)}{"<!--" . (" " x (length($1) - 7)) . "-->"}e' \
  prank-stamp.exe >legacy.exe
! cmp -s prank-stamp.exe legacy.exe || fail "the manifest holds no UTF-8 code page to take out"
mkdir 中文目录
cp dropped.exe 中文目录/副本.exe
wine legacy.exe "中文目录/副本.exe" </dev/null >window.log 2>&1 &
pid=$!
wait_for 60 'window=$(xdotool search --onlyvisible --name "^prank-stamp\$" 2>/dev/null | head -n 1); [ -n "$window" ]' ||
  fail "a copy in a Chinese folder dropped on a build without the UTF-8 code page opened no window"
xdotool windowfocus --sync "$window" key Tab Tab
save_as resaved.exe "" 中文目录
shown 中文目录/副本.exe >expected
shown 中文目录/resaved.exe >got
cmp -s got expected || fail "the copy in the Chinese folder came back as: $(cat got)"
close_window
echo "PASS"
