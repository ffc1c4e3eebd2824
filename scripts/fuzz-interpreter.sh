#!/usr/bin/env bash
# Builds the local screen interpreter's libFuzzer target with clang (address and
# undefined-behaviour sanitizers; CMake's POLLWRIGHT_FUZZ) in build-fuzz/ and runs it for a
# bounded time: FUZZ_SECONDS (default 60). The corpus is kept in build-fuzz/corpus, crashes in
# build-fuzz/crashes. Extra arguments go to the fuzzer.
set -euo pipefail

cd "$(dirname "$0")/.."
out=build-fuzz
seconds="${FUZZ_SECONDS:-60}"
mkdir -p "$out/corpus" "$out/crashes"

# The build is clang's with the fuzzer's instrumentation; the target links the screen library.
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLLWRIGHT_FUZZ=ON -DBUILD_TESTING=OFF -DPOLLWRIGHT_BENCH=OFF >/dev/null
cmake --build "$out" --target interpreter_fuzz -j "$(nproc)" >/dev/null
fuzzer="$out/fuzz/interpreter_fuzz"

# A few seeds so the run starts from each kind of sequence.
seed() { printf "$2" > "$out/corpus/seed-$1"; }
seed ansi '\033[1;5;7;31;44mHello\033[10;20H\033[K\033[2J\033[s\033[u'
seed music '\033[MFT120 CDEFG\016after'
seed avatar '\026\010\012\024\031x\005\026\011X\026\005\026\016\026\001\037'
seed areas '\026\012\001\002\001\004\120\026\013\000\001\001\027\120\026\014\040\002\002\026\015\116#\001\002'
seed repeat '\026\031\007a\026\031\001b\002c\377'

exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$@" "$out/corpus"
