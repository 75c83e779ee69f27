#!/bin/sh
# Forty copies with random and hostile text blocks all start, show their window, rise to their place
# and end with exit code 0 when closed, without a word from the sanitizers: texts of megabytes with
# no zero byte, text offsets at every boundary of the file, bytes that are not GBK, "&" and line
# breaks, empty and missing texts. The random blocks come from a fixed seed, so every run makes the
# same copies. They run five at a time on one screen, which two processors cope with.
. "$(dirname "$0")/e2e_lib.sh"

SEED=20261212
BATCH=5
RANDOM_COPIES=18

# The four bytes of the signed 32-bit number $1, least significant first.
offset_bytes() {
  u=$((($1 + 4294967296) % 4294967296))
  printf '%b' "$(printf '\\0%o\\0%o\\0%o\\0%o' $((u & 255)) $((u >> 8 & 255)) \
    $((u >> 16 & 255)) $((u >> 24 & 255)))"
}

# Copy $1 of the popup followed by what the command after $2 writes, then the text offset $2: a
# number, or "image" (where the appended bytes start), "image+1", "end" (N, the copy's size),
# "end-4", "end-3" or "end+1".
make_copy() {
  copy="$work/$1"
  kind=$2
  shift 2
  cp "$POPUP" "$copy"
  image=$(wc -c <"$copy")
  "$@" >>"$copy"
  size=$(($(wc -c <"$copy") + 4))
  case $kind in
    image) offset=$image ;;
    image+1) offset=$((image + 1)) ;;
    end) offset=$size ;;
    end-4) offset=$((size - 4)) ;;
    end-3) offset=$((size - 3)) ;;
    end+1) offset=$((size + 1)) ;;
    *) offset=$kind ;;
  esac
  offset_bytes "$offset" >>"$copy"
}

# Writes bytes given as backslash escapes (\0ooo for any byte).
bytes() { printf '%b' "$1"; }
# $1 bytes of one letter: a word with no space and no zero byte.
word() { head -c "$1" /dev/zero | tr '\0' W; }
# $1 bytes of short GBK words ("你好 &") and CR LF line breaks, with no zero byte.
words() { yes "$(printf '\304\343\272\303 & \304\343\272\303\r')" | head -c "$1"; }
three_huge() { words 1048576 && bytes '\0' && words 1048576 && bytes '\0' && words 1048576 && bytes '\0'; }
# A short title, then a body of 2 MiB in lines of one GBK word, with no zero byte.
huge_body() { bytes 'T\0' && yes "$(printf '\304\343\272\303\r')" | head -c 2097152; }
line_breaks() { bytes '\r\n\r\n\0' && yes "$(printf '\r')" | head -c 2000 && bytes '\0\n\n\n\0'; }
normal() { bytes '\317\265\315\263\317\373\317\242\0\304\343\272\303\r\n\324\331\274\373\0\320\241\303\367\0'; }

# One copy a line: its name, its text offset, and what writes its block.
cat >"$work/copies" <<'EOF_COPIES'
huge_title image word 4194304
huge_body image huge_body
huge_texts image three_huge
offset_zero 0 normal
offset_on_itself end-4 normal
offset_inside_itself end-3 normal
offset_at_the_end end normal
offset_past_the_end end+1 normal
offset_minus_one -1 normal
offset_most_negative -2147483648 normal
offset_most_positive 2147483647 normal
offset_into_the_image 1000 normal
one_byte_in image+1 normal
not_gbk image bytes \201\0\377\376\200\0\201\177\241\0
lone_lead_bytes image bytes \201\201\201\0\376\0\241\0
ampersands image bytes &\0&&\r\n&\0a&b\n\rc&&\0
line_breaks image line_breaks
control_bytes image bytes \001\002\t\013\014\033[31m\0\177\0\010\0
empty_texts image bytes \0\0\0
one_text image bytes only\0
no_texts image true
no_zero_byte image bytes abc
EOF_COPIES

# Random blocks: three texts of up to 300 bytes of any value but zero, often GBK pairs, "&" and
# line breaks, mostly followed by a fitting offset, else by one from the boundaries.
awk -v seed="$SEED" -v n="$RANDOM_COPIES" 'BEGIN {
  srand(seed)
  split("image image image image 0 end-4 end-3 end end+1 -1 -2147483648 2147483647 inside", kinds)
  for (c = 1; c <= n; c++) {
    kind = kinds[1 + int(rand() * 13)]
    if (kind == "inside") kind = 1 + int(rand() * 100000)
    block = ""
    for (t = 0; t < 3; t++) {
      length_ = int(rand() * 301)
      for (i = 0; i < length_; i++) {
        r = rand()
        if (r < 0.1) b = 38
        else if (r < 0.15) b = 13
        else if (r < 0.2) b = 10
        else if (r < 0.6) { b = 129 + int(rand() * 126); block = block sprintf("\\0%o", b); b = 64 + int(rand() * 191) }
        else b = 1 + int(rand() * 255)
        block = block sprintf("\\0%o", b)
      }
      block = block "\\0"
    }
    print "random_" c, kind, "bytes", block
  }
}' >>"$work/copies"
count=$(wc -l <"$work/copies")
[ "$count" -eq 40 ] || fail "$count copies instead of 40"

start_x
raised=$((screen_height - 200))

window_of() { xdotool search --all --pid "$1" --classname '^prank-popup$' | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
risen() { [ "$("$PROBE" position "$1")" = "$((screen_width - 270)) $raised" ]; }

copy_failed() {
  fail "copy $1: $2$( [ -s "$work/$1.err" ] && printf '\nit wrote:\n' && head -c 4000 "$work/$1.err")"
}

# Starts copies $@ together, waits until each has risen, then closes each.
run_batch() {
  started=""
  for name in "$@"; do
    "$work/$name" </dev/null 2>"$work/$name.err" &
    children="$children $!"
    started="$started $name:$!"
  done
  for entry in $started; do
    name=${entry%%:*}
    pid=${entry#*:}
    within 300 has_window "$pid" || copy_failed "$name" "no window"
    within 100 risen "$(window_of "$pid")" || copy_failed "$name" "never rose to its place"
  done
  for entry in $started; do
    name=${entry%%:*}
    pid=${entry#*:}
    "$PROBE" close-delete "$(window_of "$pid")"
    within 100 gone "$pid" || copy_failed "$name" "still runs after being closed"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || copy_failed "$name" "exit status $status"
    [ ! -s "$work/$name.err" ] || copy_failed "$name" "wrote to its error output"
    rm -f "$work/$name"
  done
  echo "rose and closed: $*"
}

batch=""
while read -r name kind command argument; do
  make_copy "$name" "$kind" "$command" ${argument:+"$argument"}
  batch="$batch $name"
  if [ "$(echo $batch | wc -w)" -eq "$BATCH" ]; then
    run_batch $batch
    batch=""
  fi
done <"$work/copies"
[ -z "$batch" ] || run_batch $batch
echo "PASS ($WM): $count copies"
