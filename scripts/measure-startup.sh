#!/usr/bin/env bash
# Measures the door's start-up with the C++ run-time shared and linked in: builds both
# (optimised as the package is, the door alone) into build-startup/shared and
# build-startup/static, then has hyperfine time `pollwright --version` and a start that reads
# pollcfg.dat and stops at a missing drop file, each way.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh door hyperfine
jobs=${JOBS:-$(nproc)}
out=build-startup
for kind in shared static; do
  static=OFF
  [ "$kind" = static ] && static=ON
  cmake -S . -B "$out/$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLLWRIGHT_STATIC_RUNTIME=$static >/dev/null
  cmake --build "$out/$kind" -j "$jobs" --target pollwright >/dev/null
done

door=$(mktemp -d)
trap 'rm -rf "$door"' EXIT
printf 'Sysop\r\nWelcome\r\n%s/missing/DOOR32.SYS\r\n' "$door" > "$door/pollcfg.dat"
cd "$door"
hyperfine -N --warmup 50 --runs "${RUNS:-1000}" \
  "$OLDPWD/$out/shared/pollwright --version" "$OLDPWD/$out/static/pollwright --version"
hyperfine -N --warmup 50 --runs "${RUNS:-1000}" \
  "$OLDPWD/$out/shared/pollwright" "$OLDPWD/$out/static/pollwright"
