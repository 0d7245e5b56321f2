#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks every installed
# program as the desktop meets it: the desktop entry and the metainfo pass
# their validators, the theme icons exist at their sizes, and the program
# runs from / without the build tree: --help and --version answer without a
# display, a plain start without one explains and fails at once, and the
# screenshot mode draws the main window.
#
# Usage: InstallTest.sh <cmake> <build folder>. Exits 77 (skipped) when the
# validators are missing; tools/setup.sh installs them.
set -uo pipefail
cmake=$1
build=$2

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (tools/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }

entry_value() { sed -n "s/^$2=//p" "$1" | head -n1; }

# Runs the program from / with no display and a private home.
run_bare() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u PLATFORM_DUMP -u PLATFORM_SCREENSHOT \
     HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" PLATFORM_DIALOG_LOG="$work/dialogs.log" \
     timeout 20 "$@")
}

entries=("$prefix"/share/applications/*.desktop)
[ -e "${entries[0]}" ] || { fail "no desktop entries installed"; exit 1; }

for entry in "${entries[@]}"; do
  id=$(basename "$entry" .desktop)
  echo "== $id"
  desktop-file-validate "$entry" || fail "$id: desktop-file-validate"
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "$id: appstreamcli validate"

  program=$(entry_value "$entry" TryExec)
  name=$(basename "$program")
  [ -x "$program" ] || fail "$id: TryExec $program is not an installed program"
  [ "$(entry_value "$entry" StartupWMClass)" = "$name" ] || fail "$id: StartupWMClass is not $name"
  [ "$(entry_value "$entry" Icon)" = "$id" ] || fail "$id: the icon is not named after the entry"
  for size in 16 32 48; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(png_size "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "$id: no ${size}x${size} icon at $png"
  done
  grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "$id: no scalable icon"

  out=$(run_bare "$program" --version) || fail "$id: --version failed"
  [[ "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+ ]] || fail "$id: --version printed '$out'"
  out=$(run_bare "$program" --help) || fail "$id: --help failed"
  [[ "$out" == Usage:\ $name* ]] || fail "$id: --help printed '$out'"

  start=$(date +%s%N)
  run_bare "$program" >"$work/out" 2>"$work/err" && fail "$id: started without a display and succeeded"
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  grep -q "no display" "$work/err" || fail "$id: no explanation on standard error without a display"
  [ -s "$work/out" ] && fail "$id: wrote to standard output without a display"
  [ "$elapsed" -lt 1000 ] || fail "$id: took ${elapsed} ms to give up without a display"

  shot="$work/$id.png"
  run_bare env PLATFORM_SCREENSHOT="$shot" "$program" >/dev/null 2>"$work/err" || { cat "$work/err"; fail "$id: screenshot mode failed"; }
  [ -s "$shot" ] || fail "$id: screenshot mode wrote no picture"
done

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
