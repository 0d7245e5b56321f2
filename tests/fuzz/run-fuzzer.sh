#!/usr/bin/env bash
# Runs the resource fuzzer for a while over a fresh corpus seeded with the
# regression inputs and every .res file of the build.
# Usage: run-fuzzer.sh FUZZER SECONDS WORKDIR REGRESSIONS BUILDDIR
# A finding is left in WORKDIR/artifacts as crash-*, leak-* or timeout-*.
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3 regressions=$4 build=$5
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$regressions"/* "$work/corpus/" 2>/dev/null || true
find "$build" -name '*.res' -not -path "$work/*" -exec cp {} "$work/corpus/" \;
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus"
