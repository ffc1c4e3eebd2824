#!/usr/bin/env bash
# Prints the speed table of the build folder given (default build/): every row measured in
# one run against its baseline. With --all after the folder, the detailed Google benchmarks
# and the live-door measurement run first.
set -euo pipefail
build=${1:-build}
status=0
if [ "${2:-}" = "--all" ]; then
  for bench in "$build"/bench/*_bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" --benchmark_counters_tabular=true || status=1
  done
  if [ -x "$build/bench/session_measure" ]; then
    echo "== session_measure"
    "$build/bench/session_measure" || status=1
  fi
fi
"$build/bench/speed_table" || status=1
exit $status
