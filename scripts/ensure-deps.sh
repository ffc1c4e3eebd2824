#!/usr/bin/env bash
# Makes sure the Debian packages one command of the Makefile needs are installed, and no
# more: installs the missing ones when run as root, otherwise names them and stops.
#   ensure-deps.sh door|test|bench|install|package [more packages]
set -euo pipefail

# The door speaks telnet through Debian's libtelnet.
door=(cmake g++ make pkg-config libncurses-dev libtelnet-dev)
# The manual page is rendered by a script of ours and compressed.
install=("${door[@]}" python3 gzip)
# A real telnet client calls the door served by socat; chromium opens the exported results
# page and libpng reads its screenshot; strace holds a watcher up at a chosen system call;
# lintian checks the package against Debian's rules.
test=("${install[@]}" libgtest-dev libgmock-dev libvterm-dev faketime man-db groff-base
      dpkg-dev file systemd inetutils-telnet socat chromium libpng-dev strace lintian)
# The speed table counts system calls with strace.
bench=("${test[@]}" libbenchmark-dev hyperfine)
package=("${install[@]}" dpkg-dev file)

purpose=${1:-test}
[ $# -gt 0 ] && shift
case "$purpose" in
  door) packages=("${door[@]}") ;;
  install) packages=("${install[@]}") ;;
  test) packages=("${test[@]}") ;;
  bench) packages=("${bench[@]}") ;;
  package) packages=("${package[@]}") ;;
  *) echo "ensure-deps.sh: unknown purpose '$purpose' (door, install, test, bench, package)" >&2
     exit 2 ;;
esac
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
  exit 0
fi

echo "Missing Debian packages: ${missing[*]}" >&2
echo "Install them with: sudo apt-get install ${missing[*]}" >&2
exit 1
