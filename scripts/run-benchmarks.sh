#!/usr/bin/env bash
# Runs every benchmark of the build folder given (default build/), then the measurement of
# the live door.
set -euo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_counters_tabular=true || status=1
done
if [ -x "$build/bench/session_measure" ]; then
  echo "== session_measure"
  "$build/bench/session_measure" || status=1
fi
exit $status
