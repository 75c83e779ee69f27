#!/bin/sh
# Checks that every source file includes only what its folder may include, its system headers
# too: each folder names the families of system headers it may use, and a header of no known
# family fails wherever the table does not allow everything. Run by ctest (the `layering` test);
# prints each forbidden include as FILE:LINE and fails when there is one.
#
# Usage: check-layering.sh [ROOT]   (the repository root; by default the one this script is in)

root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

# The may-include table: the one place these rules are written. Data flows one way, platform
# events -> app/ -> popup/ -> platform/ through its interface, and only the code that draws with a
# window system includes that system's headers.
#
# A file follows the row of the deepest folder that has one, or its own row. Its own folder's
# headers are always allowed; the second column names what else it may include: folders (their
# headers, not their subfolders'), single headers, `platform-interface` (the headers listed below
# the table) or `*` (anything). The third column names the families of system headers it may
# include besides the C and C++ standard libraries, which every file may: os (POSIX's and the
# Windows C runtime's system calls), x11, windows, pango, cairo, jpeg, `*` (any header at all) or
# `-` (none). The families are defined in system_family below. A file in a folder without a row
# fails the check: a new folder gets a row here.
table='
# folder or file                  | may include                                         | system
app                               | platform-interface                                  | -
# The composition root: the backend this executable was built with, and the popup on it.
app/main.cpp                      | platform-interface popup                            | -
texts                             | platform-interface                                  | -
popup                             | platform-interface app texts assets                 | -
assets                            | -                                                   | -
# The popup as a copy will show it, for the one who makes the copy: the face of the popup itself,
# drawn with the text drawer the backends use and cut by the outline, outside any window.
preview                           | platform-interface popup texts platform/text/text_drawer.h | -
# Neutral code every backend shares, and the operating system services (files, code pages, the
# start failure, the answer to a command-line option) that each system provides whatever its
# window system.
platform                          | -                                                   | -
platform/gbk_iconv.cpp            | -                                                   | os
platform/posix_file.cpp           | -                                                   | os
platform/gbk_win32.cpp            | -                                                   | windows
platform/start_failure_win32.cpp  | -                                                   | windows
platform/command_answer_win32.cpp | -                                                   | windows
platform/wide_text.cpp            | -                                                   | windows
platform/win32_file.cpp           | -                                                   | windows
platform/picture                  | platform                                            | -
platform/picture/jpeg_decoder.cpp | platform                                            | jpeg
# Text drawing into our own pixel buffers, shared by the backends and the sim: Pango on Linux,
# GDI on Windows. The interface the sim includes, text_drawer.h, names neither.
platform/text                     | platform                                            | -
platform/text/pango_text.cpp      | platform                                            | pango cairo
platform/text/raster_advances.h   | platform                                            | pango cairo
platform/text/raster_advances.cpp | platform                                            | pango cairo
platform/text/gdi_text.cpp        | platform                                            | windows
# The DIB section GDI draws into, shared by the GDI text drawer and the Windows backend.
platform/text/gdi_dib.h           | platform                                            | windows
# The Chinese form of the default user-interface font, for the GDI text drawer and for the fields
# of the stamping window alike.
platform/text/gdi_font.h          | platform                                            | windows
# The backends: each includes the shared code, never another backend.
platform/x11                      | platform platform/text                              | x11 pango cairo os
platform/win32                    | platform platform/text                              | windows
platform/sim                      | platform platform/text                              | -
tools/painter                     | platform-interface                                  | pango cairo jpeg
tools/stamp                       | platform-interface texts preview platform/gbk.h platform/wide_text.h | os
tools/stamp/system_files.cpp      | platform-interface texts platform/gbk.h platform/wide_text.h | windows os
# The preview written as PNG by the encoder the system itself has.
tools/stamp/preview_png_cairo.cpp | preview                                             | cairo
tools/stamp/preview_png_wic.cpp   | preview                                             | windows
# The stamping window on Windows: native controls, the preview, the texts in the font of the popup.
tools/stamp/stamp_window_win32.cpp | platform-interface texts preview platform/wide_text.h platform/text/gdi_font.h | windows
tests                             | *                                                   | *
bench                             | *                                                   | *
fuzz                              | *                                                   | *
'

# The platform interface: the operations, the types they take, the backend's factory, and the
# picture decoding and outline cut that the popup asks of the shared code.
interface='
platform/platform.h platform/bitmap.h platform/colour.h platform/file.h platform/geometry.h
platform/message.h platform/start_failure.h platform/command_answer.h platform/native_platform.h
platform/picture/picture.h platform/picture/outline.h
'

# Include paths start at the repository root, so an include in angle brackets whose first folder
# is one of the root's, or of the table's, is ours too.
top=$(for d in */; do printf '%s ' "${d%/}"; done)

find . \( -path './build*' -o -path './.*' \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | LC_ALL=C sort |
  LAYERING_TABLE=$table LAYERING_INTERFACE=$interface LAYERING_TOP=$top awk '
function trim(s) {
  gsub(/^[ \t]+|[ \t]+$/, "", s)
  return s
}
function dir_of(p) {
  return sub(/\/[^\/]*$/, "", p) ? p : ""
}
function row_for(p) {
  if (p in may) return p
  while ((p = dir_of(p)) != "")
    if (p in may) return p
  return ""
}
# The family of a system header: "std" for the C and C++ standard libraries, "" for one the table
# does not know.
function system_family(h, lower) {
  lower = tolower(h)
  if (h !~ /[.\/]/) return "std"
  if (lower ~ /^(assert|ctype|errno|float|inttypes|limits|locale|math|setjmp|stdarg|stddef|stdint|stdio|stdlib|string|wchar)\.h$/)
    return "std"
  if (lower ~ /^(x11|xcb)\//) return "x11"
  if (lower ~ /^(windows|windowsx|winuser|wingdi|commctrl|commdlg|shellapi|shlobj|shlwapi|uxtheme|dwmapi|objbase|wincodec)\.h$/)
    return "windows"
  if (lower ~ /^pango\//) return "pango"
  if (lower ~ /^cairo[^\/]*\.h$/) return "cairo"
  if (lower ~ /^(jpeglib|jerror|jconfig|jmorecfg)\.h$/) return "jpeg"
  if (lower ~ /^(unistd|fcntl|poll|time|signal|iconv|dlfcn|io)\.h$/ || lower ~ /^sys\//) return "os"
  return ""
}
function may_include(row, h, n, tokens, i) {
  n = split(may[row], tokens, /[ \t]+/)
  for (i = 1; i <= n; i++) {
    if (tokens[i] == "*" || tokens[i] == h || tokens[i] == dir_of(h)) return 1
    if (tokens[i] == "platform-interface" && (h in interface)) return 1
  }
  return 0
}
function may_use_system(row, family, n, tokens, i) {
  n = split(allowed_system[row], tokens, /[ \t]+/)
  for (i = 1; i <= n; i++)
    if (tokens[i] == "*" || tokens[i] == family) return 1
  return 0
}
function forbid(file, line, why) {
  printf "%s:%d: %s\n", file, line, why
  ++forbidden
}
BEGIN {
  n = split(ENVIRON["LAYERING_TABLE"], rows, "\n")
  for (i = 1; i <= n; i++) {
    if (rows[i] ~ /^[ \t]*(#|$)/) continue
    if (split(rows[i], cols, "|") != 3) {
      print "check-layering.sh: a row of the table is not FILE | INCLUDES | GUI: " rows[i]
      broken = 1
      exit 2
    }
    key = trim(cols[1])
    first = key
    sub(/\/.*/, "", first)
    top[first] = 1
    may[key] = trim(cols[2])
    allowed_system[key] = trim(cols[3])
  }
  n = split(ENVIRON["LAYERING_INTERFACE"], names, /[ \t\n]+/)
  for (i = 1; i <= n; i++) if (names[i] != "") interface[names[i]] = 1
  n = split(ENVIRON["LAYERING_TOP"], names, " ")
  for (i = 1; i <= n; i++) top[names[i]] = 1
}
{
  file = $0
  files++
  row = row_for(file)
  if (row == "") {
    forbid(file, 1, "no row of the layering table covers this file")
    next
  }
  own = dir_of(file)
  line = 0
  while ((getline text < file) > 0) {
    line++
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
    if (!match(text, /[<"][^>"]*[>"]/)) continue
    includes++
    h = substr(text, RSTART + 1, RLENGTH - 2)
    quoted = substr(text, RSTART, 1) == "\""
    first = h
    sub(/\/.*/, "", first)
    if (quoted || (h ~ /\// && (first in top))) {
      if (h ~ /(^|\/)\.\.(\/|$)/)
        forbid(file, line, "includes \"" h "\" by a relative path; write it from the repository root")
      else if (h ~ /\// && dir_of(h) != own && !may_include(row, h))
        forbid(file, line, "includes " h ", which " row " may not include")
    } else if ((family = system_family(h)) == "") {
      if (!may_use_system(row, "*"))
        forbid(file, line, "includes <" h ">, a system header of no family the table knows")
    } else if (family != "std" && !may_use_system(row, family)) {
      forbid(file, line, "includes <" h ">, a " family " header, which " row " may not include")
    }
  }
  close(file)
}
END {
  if (broken) exit 2
  if (forbidden) {
    printf "%d forbidden include(s); the rules are the table in scripts/check-layering.sh\n", forbidden
    exit 1
  }
  printf "layering: the %d includes of %d files follow the table\n", includes, files
}
'
