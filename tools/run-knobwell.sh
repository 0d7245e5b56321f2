#!/usr/bin/env bash
# Sets up, builds and starts Knobwell. Without a display it runs offscreen
# in screenshot mode and prints where the picture is.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/setup.sh"
source "$root/tools/start-program.sh"
start_program "$build/knobwell/Knobwell" knobwell.png "the dialog's picture" "$@"
