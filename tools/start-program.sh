# Starts a built program; sourced by run-ferngrove.sh and run-knobwell.sh
# after setup.sh. Without a display it runs offscreen in screenshot mode and
# prints where the picture is.
# start_program PROGRAM PICTURE WHAT [ARGS...]
start_program() {
  local program=$1 picture=$2 what=$3
  shift 3
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    local shot=${PLATFORM_SCREENSHOT:-$build/$picture}
    QT_QPA_PLATFORM=offscreen PLATFORM_SCREENSHOT="$shot" "$program" "$@"
    echo "No display: $what is at $shot"
  else
    exec "$program" "$@"
  fi
}
