#!/bin/sh
# Runs a Windows program under Wine for CTest, in a Wine prefix of the build's own, which is made
# on first use and kept for later runs:
#   sh wine_run.sh <Wine prefix> <program.exe> [arguments...]
#   sh wine_run.sh <Wine prefix>      (only makes the prefix; the build does this)
# Windows need an X display: run the tests inside xvfb-run (scripts/test.sh does).
set -eu
prefix=$1
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No offer to install .NET or Internet Explorer replacements while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A Windows desktop as the program expects it: Tahoma, the face behind the default user-interface
# font, which Debian ships outside Wine's search path; and CJK glyphs linked into it, as Windows
# links them into its own user-interface fonts.
make_prefix() {
  wineboot -i >/dev/null 2>&1
  if ls /usr/share/wine/fonts/tahoma*.ttf >/dev/null 2>&1; then
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  link=$(mktemp)
  cat >"$link" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"=hex(7):77,71,79,2d,7a,65,6e,68,65,69,2e,74,74,63,2c,57,65,6e,51,75,61,6e,59,69,20,5a,\
  65,6e,20,48,65,69,20,53,68,61,72,70,00,00
REG
  # wqy-zenhei.ttc,WenQuanYi Zen Hei Sharp
  wine regedit /S "$(winepath -w "$link")" >/dev/null 2>&1
  rm -f "$link"
  wineserver -w
  touch "$WINEPREFIX/.prank-popup-ready"
}

if [ ! -f "$prefix/.prank-popup-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Tests start in parallel; the first makes the prefix, the others wait for it.
  exec 9>"$prefix.lock"
  flock 9
  [ -f "$prefix/.prank-popup-ready" ] || make_prefix
  exec 9>&-
fi
[ $# -gt 0 ] || exit 0

# Wine starts helper processes (its server, the desktop process) that outlive the program and
# would hold our output open: CTest would then wait for them before it ends the test. So they get
# a file, and what the program printed is passed on once it has ended.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" </dev/null >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
