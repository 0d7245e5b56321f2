#!/usr/bin/env bash
# Sets up, builds and starts Knobwell. Without a display it runs offscreen
# in screenshot mode and prints where the picture is.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/setup.sh"

program="$build/knobwell/Knobwell"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=${PLATFORM_SCREENSHOT:-$build/knobwell.png}
  QT_QPA_PLATFORM=offscreen PLATFORM_SCREENSHOT="$shot" "$program" "$@"
  echo "No display: the dialog's picture is at $shot"
else
  exec "$program" "$@"
fi
