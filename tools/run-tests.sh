#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (offscreen, no display needed).
# --sanitize builds and runs it with AddressSanitizer and
# UndefinedBehaviorSanitizer instead, in build-sanitize/ (docs/testing.md).
# The fuzz run (label "fuzz") is not part of it: tools/run-fuzz.sh runs that.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=${BUILD_DIR:-$root/build-sanitize}
  export CMAKE_EXTRA_ARGS="${CMAKE_EXTRA_ARGS:-} -DPLATFORM_SANITIZE=ON -DPLATFORM_BUILD_BENCH=OFF"
  # Qt's and the test support's own allocations that live until exit are
  # not leaks of ours; every other report ends the run.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
source "$root/tools/setup.sh"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 -LE fuzz
