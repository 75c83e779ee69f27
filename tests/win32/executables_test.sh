#!/bin/sh
# What the Windows executables are, read from their headers: prank-popup.exe a GUI program and
# prank-stamp.exe a console one, each needing no DLL that Windows does not ship; the popup with
# its icon and version information and no larger than 745,472 bytes; both with a manifest that
# names Windows 10 and 11, makes an explicit choice of DPI awareness and asks for the common
# controls of version 6 (the popup's themed message box, prank-stamp's window), prank-stamp's also
# for UTF-8.
#   sh executables_test.sh <objdump> <prank-popup.exe> <prank-stamp.exe>
set -eu
objdump=$1
popup=$2
stamp=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))$/\1/p'; }
dlls() { "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u; }
# The resource types, as hexadecimal IDs: 3 icon, e icon group, 10 version, 18 manifest. They are
# the entries of the directory's first level, which objdump indents by three spaces.
resource_types() {
  "$objdump" -p "$1" | sed -n '/Resource Directory section/,$p' |
    sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p'
}

[ "$(subsystem "$popup")" = "Windows GUI" ] || fail "prank-popup.exe is a $(subsystem "$popup") program"
[ "$(subsystem "$stamp")" = "Windows CUI" ] || fail "prank-stamp.exe is a $(subsystem "$stamp") program"

for exe in "$popup" "$stamp"; do
  for dll in $(dlls "$exe"); do
    case "$dll" in
      kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll) ;;
      # COM, through which prank-stamp reaches the imaging component that writes its previews.
      ole32.dll) [ "$exe" = "$stamp" ] || fail "$(basename "$exe") needs $dll" ;;
      # The system's open and save dialogs, for prank-stamp's window.
      comdlg32.dll) [ "$exe" = "$stamp" ] || fail "$(basename "$exe") needs $dll" ;;
      # CommandLineToArgvW, by which prank-stamp reads its arguments in UTF-16.
      shell32.dll) [ "$exe" = "$stamp" ] || fail "$(basename "$exe") needs $dll" ;;
      *) fail "$(basename "$exe") needs $dll, which Windows does not ship" ;;
    esac
  done
done

size=$(stat -c %s "$popup")
[ "$size" -le 745472 ] || fail "prank-popup.exe has $size bytes, more than 745,472"

types=$(resource_types "$popup" | tr '\n' ' ')
for type in 3 e 10; do
  case " $types" in *" $type "*) ;; *) fail "prank-popup.exe lacks resource type 0x$type ($types)" ;; esac
done
# The manifest's text lies in the resources as it was written.
has_text() { LC_ALL=C grep -aq -- "$2" "$1"; }
for exe in "$popup" "$stamp"; do
  name=$(basename "$exe")
  case " $(resource_types "$exe" | tr '\n' ' ')" in
    *" 18 "*) ;;
    *) fail "$name has no manifest" ;;
  esac
  has_text "$exe" 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' ||
    fail "$name's manifest does not name Windows 10 and 11"
  has_text "$exe" '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">false</dpiAware>' ||
    fail "$name's manifest makes no choice of DPI awareness"
done
for exe in "$popup" "$stamp"; do
  has_text "$exe" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' ||
    fail "$(basename "$exe")'s manifest does not ask for the common controls of version 6"
done
has_text "$popup" '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">unaware</dpiAwareness>' ||
  fail "prank-popup.exe's manifest does not declare it unaware of the display's scale"
has_text "$stamp" '>UTF-8</activeCodePage>' || fail "prank-stamp.exe's manifest does not ask for UTF-8"
echo "PASS: prank-popup.exe $size bytes"
