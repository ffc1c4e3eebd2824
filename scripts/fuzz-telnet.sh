#!/usr/bin/env bash
# Builds the telnet line layer's libFuzzer target with clang (address and undefined-behaviour
# sanitizers, libtelnet from the system; CMake's POLLWRIGHT_FUZZ) in build-fuzz/ and runs it
# for a bounded time: FUZZ_SECONDS (default 60). The corpus is kept in build-fuzz/telnet-corpus, crashes in
# build-fuzz/telnet-crashes. Extra arguments go to the fuzzer.
set -euo pipefail

cd "$(dirname "$0")/.."
out=build-fuzz
seconds="${FUZZ_SECONDS:-60}"
mkdir -p "$out/telnet-corpus" "$out/telnet-crashes"

# The build is the interpreter's; the target links the serial library, which loads libtelnet
# as the door does.
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLLWRIGHT_FUZZ=ON -DBUILD_TESTING=OFF -DPOLLWRIGHT_BENCH=OFF >/dev/null
cmake --build "$out" --target telnet_fuzz -j "$(nproc)" >/dev/null
fuzzer="$out/fuzz/telnet_fuzz"

# Seeds: a client's opening burst with its subnegotiations, keys among doubled 0xFF bytes, and
# a subnegotiation that outgrows the buffer.
seed() { printf "$2" > "$out/telnet-corpus/seed-$1"; }
seed opening '\377\375\046\377\373\046\377\375\003\377\373\030\377\373\037\377\375\001\377\372\030\000XTERM\377\360\377\372\037\000\120\000\030\377\360'
seed keys 'ab\377\377c\r\000d\r\n\377\361\377\366e'
head -c 20000 /dev/zero | tr '\0' 'x' | { printf '\377\372\030'; cat; printf '\377\360k'; } \
  > "$out/telnet-corpus/seed-long"

exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/telnet-crashes/" -print_final_stats=1 "$@" "$out/telnet-corpus"
