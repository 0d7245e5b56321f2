#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing, then
# configures and builds the project in build/. Sourced by run-ferngrove.sh,
# run-knobwell.sh and run-tests.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

# The icon theme gives file icons per type; FreeSans draws the stand-ins
# shown for control characters in names (U+2409, U+240A); Liberation Sans
# stands in for the dialog templates' "MS Sans Serif". lld is the faster
# linker (the build falls back to the default one without it).
packages=(cmake g++ make ninja-build lld qt6-base-dev libgl-dev binutils-mingw-w64-x86-64 googletest libgtest-dev libgmock-dev
  libbenchmark-dev desktop-file-utils appstream adwaita-icon-theme libqt6printsupport6 poppler-utils
  fonts-freefont-ttf fonts-liberation)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Ninja when installed. A clean build takes about as long with it as with
# make (the compiler's time is the cost, docs/building.md); Ninja's log of
# each step's time (.ninja_log) shows where that time goes. A build folder
# keeps the generator it was made with.
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" -j"$jobs"
