#!/bin/sh
# The layering check against small trees of one file each: an include the table allows passes, a
# forbidden one fails and is named by its file and line, whatever else the tree holds.
# Arguments: CHECK, the path of scripts/check-layering.sh.
CHECK=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# expect_check pass|fail FILE INCLUDE-LINE WHY [LINE]: a tree holding FILE with the include on
# line 2; a failure must name FILE and LINE (2 unless given).
expect_check() {
  tree=$work/tree$((cases = cases + 1))
  mkdir -p "$tree/$(dirname "$2")"
  printf '#pragma once\n%s\n' "$3" >"$tree/$2"
  sh "$CHECK" "$tree" >"$tree.out" 2>&1
  status=$?
  case $1:$status in
    pass:0) return ;;
    fail:1) grep -q "^$2:${5:-2}: " "$tree.out" && return ;;
  esac
  echo "FAIL: $4: $2 with '$3' should $1; the check ended with $status and said:"
  sed 's/^/  /' "$tree.out"
  failures=$((failures + 1))
}

# What the one-way flow allows.
expect_check pass app/a.cpp '#include "platform/platform.h"' "app reaches the platform interface"
expect_check pass app/main.cpp '#include "popup/popup_program.h"' "the composition root starts the popup"
expect_check pass popup/a.cpp '#include "app/program.h"' "popup builds on app"
expect_check pass popup/a.cpp '#include <texts/appended_texts.h>' "popup reads the texts"
expect_check pass popup/a.cpp '#include "platform/picture/picture.h"' "popup decodes its pictures"
expect_check pass texts/a.cpp '#include "platform/file.h"' "texts read through platform files"
expect_check pass platform/x11/a.cpp '#include "platform/message_queue.h"' "a backend shares the queue"
expect_check pass platform/x11/a.cpp '#include <X11/Xlib.h>' "the X11 backend uses Xlib"
expect_check pass platform/win32/a.cpp '#include <Windows.h>' "the Windows backend uses windows.h"
expect_check pass platform/text/pango_text.cpp '#include <pango/pangocairo.h>' "the Pango drawer"
expect_check pass platform/sim/a.cpp '#include "platform/text/text_drawer.h"' "the sim draws text"
expect_check pass tests/sim/a.cpp '#include "platform/x11/x11_platform.h"' "tests include anything"
expect_check pass popup/a.cpp '#include <vector>' "standard headers are free"

# Includes against the flow, into internals, or across backends.
expect_check fail app/a.cpp '#include "texts/appended_texts.h"' "app below texts"
expect_check fail app/a.cpp '#include "popup/face.h"' "app below popup"
expect_check fail app/a.cpp '#include "platform/message_queue.h"' "the queue is no interface"
expect_check fail texts/a.cpp '#include "app/program.h"' "texts beside app"
expect_check fail popup/a.cpp '#include <platform/x11/x11_platform.h>' "popup into a backend"
expect_check fail popup/a.cpp '#include "platform/picture/dib.h"' "popup into the decoders"
expect_check fail platform/a.cpp '#include "platform/sim/sim_platform.h"' "shared code into a backend"
expect_check fail platform/a.cpp '#include "popup/face.h"' "the platform calls no layer above"
expect_check fail platform/x11/a.cpp '#include "platform/win32/win32_platform.h"' "backend to backend"
expect_check fail tools/stamp/a.cpp '#include "popup/face.h"' "tools use neutral code only"
expect_check fail app/a.cpp '#include "../texts/appended_texts.h"' "a relative path hides the folder"

# Window-system headers outside the code that draws with them.
expect_check fail platform/sim/a.cpp '#include <X11/Xlib.h>' "the sim shows no GUI"
expect_check fail popup/a.cpp '#include <pango/pangocairo.h>' "the popup draws through the platform"
expect_check fail app/a.cpp '#  include <windows.h>' "windows.h in app"
expect_check fail platform/a.cpp '#include <cairo.h>' "cairo in the shared code"
expect_check fail platform/text/text_drawer.h '#include <pango/pango.h>' "the drawers' interface"
expect_check fail platform/win32/a.cpp '#include <X11/Xutil.h>' "X11 in the Windows backend"

# System headers are named by family: a header of no family the table knows fails wherever the
# row does not allow everything, and the operating system's calls stay out of the portable core.
expect_check pass popup/a.cpp '#include <stdint.h>' "the C library is standard"
expect_check pass platform/x11/a.cpp '#include <unistd.h>' "the X11 backend waits on its socket"
expect_check pass tests/a.cpp '#include <gtest/gtest.h>' "tests include anything"
expect_check fail popup/a.cpp '#include <gtk/gtk.h>' "a toolkit the table does not know"
expect_check fail popup/a.cpp '#include <wayland-client.h>' "Wayland unknown to the table"
expect_check fail popup/a.cpp '#include <wincodec.h>' "a Windows header in the core"
expect_check fail popup/a.cpp '#include <unistd.h>' "system calls in the core"
expect_check fail platform/x11/a.cpp '#include <gtk/gtk.h>' "a backend includes only its families"

# A folder the table does not know.
expect_check fail extras/a.cpp '#include <vector>' "a new folder needs a row" 1

echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
