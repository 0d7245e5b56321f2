#!/usr/bin/env bash
# Builds the resource readers' fuzz target with clang (libFuzzer, ASan and
# UBSan) in build-fuzz/ and runs it: 60 seconds, or FUZZ_SECONDS.
# docs/fuzzing.md says how to run it longer and what to do with a finding.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
if ! command -v clang++ >/dev/null; then
  echo "run-fuzz.sh: clang++ is not installed (apt-get install clang)" >&2
  exit 1
fi
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLATFORM_FUZZ=ON -DPLATFORM_WERROR=OFF -DPLATFORM_BUILD_TESTS=OFF -DPLATFORM_BUILD_BENCH=OFF \
  -DPLATFORM_FUZZ_SECONDS="$seconds"
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$build" -L fuzz --output-on-failure
