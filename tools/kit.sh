#!/usr/bin/env bash
# Set-up of the kit on a Debian 12 machine.
#   bash tools/kit.sh run    install what is missing, build, start the kit
#   bash tools/kit.sh test   install what is missing, build, run every test
#   bash tools/kit.sh demo [--site FILE]
#                            (root) install what is missing, build, start the
#                            kit on a simulated site in a private test LAN
#                            (tools/demo/site.json unless FILE is given);
#                            KIT_DEMO_PRESET=dev uses the dev build instead
#   bash tools/kit.sh test-windows-core
#                            install what is missing, cross-build the core for
#                            Windows (mingw-w64) and run its unit tests under Wine
#   bash tools/kit.sh windows
#                            install what is missing, build Qt and libcurl for
#                            Windows when they are not in the cache yet
#                            (tools/windows/build-deps.sh), cross-build every
#                            program and test and pack build/windows/kit/ into
#                            build/windows/kit-windows-x64.zip
#   bash tools/kit.sh test-windows
#                            the same, then run the Windows tests under Wine
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
caller_dir=$PWD
cd "$root"

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-translations-l10n libgl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev
  lrzsz python3 python3-pyftpdlib iproute2
  fonts-ipafont-gothic xvfb xauth poppler-utils chromium
)

# The core for Windows: the compiler, GoogleTest's sources and Wine to run the
# tests (console programs; no display needed).
windows_core_packages=(
  cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64
)

# install_packages [apt-get option...] -- package...
# The whole kit for Windows: the core's packages, the host Qt whose tools
# (moc, rcc, uic) and translations the Windows build uses, apt-get source's
# helpers, and Xvfb for the programs' windows under Wine; the Japanese locale's
# data, for Wine runs as a Japanese Windows only where the machine has it.
windows_packages=(
  "${windows_core_packages[@]}" dpkg-dev qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  xvfb xauth x11-apps xdotool imagemagick fonts-ipafont-gothic locales python3 python3-pyftpdlib iproute2
)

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

# Wine takes its Windows locale, and with it the Japanese fonts it puts in for
# MS Gothic and MS UI Gothic, from the machine's locale: without ja_JP.UTF-8 it
# runs as an English Windows and Japanese text shows as boxes.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

build() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$(nproc)"
}

# pack_windows_kit <build folder>: checks that the program folder holds the
# kit and zips it as kit-windows-x64.zip beside it (the folder "kit" inside).
pack_windows_kit() {
  local folder=$1
  for file in Trelliq.exe Skyvane.exe Cordivo.exe skyvane-cli.exe Winlrz.exe Winsz.exe Skyvane.dlf qt.conf \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll libcurl.dll styles/qwindowsvistastyle.dll \
    platforms/qwindows.dll translations/qtbase_ja.qm; do
    if [ ! -f "$folder/kit/$file" ]; then
      echo "The Windows kit lacks $file" >&2
      exit 1
    fi
  done
  rm -f "$folder/kit-windows-x64.zip"
  (cd "$folder" && cmake -E tar cf kit-windows-x64.zip --format=zip kit)
  echo "The Windows kit: $folder/kit/ and $folder/kit-windows-x64.zip" \
    "($(du -sh "$folder/kit" | cut -f1), zip $(du -sh "$folder/kit-windows-x64.zip" | cut -f1))"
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
  demo)
    shift
    site=tools/demo/site.json
    while [ $# -gt 0 ]; do
      case "$1" in
        --site)
          [ $# -ge 2 ] || { echo "demo: --site needs a file" >&2; exit 2; }
          case "$2" in /*) site=$2 ;; *) site="$caller_dir/$2" ;; esac
          shift 2 ;;
        *) echo "usage: bash tools/kit.sh demo [--site FILE]" >&2; exit 2 ;;
      esac
    done
    [ -f "$site" ] || { echo "demo: no site description at $site" >&2; exit 2; }
    if [ "$(id -u)" -ne 0 ]; then
      echo "The demo site runs in a private test LAN of network namespaces, which needs root:" >&2
      echo "  sudo --preserve-env=DISPLAY,XAUTHORITY bash tools/kit.sh demo" >&2
      exit 1
    fi
    install_packages -- "${packages[@]}"
    preset=${KIT_DEMO_PRESET:-release}
    build "$preset"
    exec bash tools/demo/demo.sh --programs "build/$preset/kit" --site "$site"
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
  windows | test-windows)
    install_packages --no-install-recommends -- "${windows_packages[@]}"
    # The first build of Qt takes long; it yields to everything else on the machine.
    nice -n 19 bash tools/windows/build-deps.sh
    build windows
    pack_windows_kit build/windows
    if [ "$1" = test-windows ]; then
      # The Linux programs that the Windows ones are compared with.
      install_packages -- "${packages[@]}"
      cmake --preset dev
      cmake --build --preset dev -j "$(nproc)" --target Cordivo skyvane-cli
      ensure_japanese_locale
      bash tools/windows/test-windows.sh build/windows build/dev
    fi
    ;;
  *)
    echo "usage: bash tools/kit.sh run|demo [--site FILE]|test|test-windows-core|windows|test-windows" >&2
    exit 2
    ;;
esac
