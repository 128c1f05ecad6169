#!/usr/bin/env bash
# Set-up of the kit on a Debian 12 machine.
#   bash tools/kit.sh run    install what is missing, build, start the kit
#   bash tools/kit.sh test   install what is missing, build, run every test
#   bash tools/kit.sh test-windows-core
#                            install what is missing, cross-build the core for
#                            Windows (mingw-w64) and run its unit tests under Wine
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-translations-l10n libgl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev
  lrzsz python3 python3-pyftpdlib iproute2
  fonts-ipafont-gothic xvfb xauth
)

# The core for Windows: the compiler, GoogleTest's sources and Wine to run the
# tests (console programs; no display needed).
windows_core_packages=(
  cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64
)

# install_packages [apt-get option...] -- package...
install_packages() {
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

build() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_packages -- "${packages[@]}"
    build release
    program=""
    for name in Trelliq Skyvane Cordivo; do
      if [ -x "build/release/kit/$name" ]; then program="build/release/kit/$name"; break; fi
    done
    if [ -z "$program" ]; then
      echo "No program of the kit is built yet."; exit 1
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting $program under Xvfb."
      exec xvfb-run -a "$program"
    fi
    exec "$program"
    ;;
  test)
    install_packages -- "${packages[@]}"
    build dev
    ctest --preset dev
    ;;
  test-windows-core)
    install_packages --no-install-recommends -- "${windows_core_packages[@]}"
    build windows-core
    ctest --preset windows-core -j "$(nproc)"
    ;;
  *)
    echo "usage: bash tools/kit.sh run|test|test-windows-core" >&2
    exit 2
    ;;
esac
