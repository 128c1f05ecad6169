#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest does for the Windows presets:
# wine-run.sh <program.exe> [arguments...]. Console programs need no display;
# windowed ones use $DISPLAY.
# The Wine prefix (its C: drive and registry) is $WINEPREFIX when set, else a
# folder of its own in the temporary folder, so root in a container needs no
# home folder for it.
# Inside a test LAN (tools/testlan/testlan.sh, TESTLAN_PC_NS set) the prefix
# is always one of that LAN's own, in $TESTLAN_DIR: Wine's server, which holds
# the programs' sockets, is then started inside the LAN's namespace and never
# shares the machine's network with a server started outside.
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/kit-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Without .NET and the HTML engine a new prefix asks nothing to be installed.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

wine=""
for candidate in wine64 /usr/lib/wine/wine64; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: wine64 is not installed (Debian package wine64)" >&2
  exit 127
fi

# make_prefix <prefix>: the first run creates the prefix; runs that start
# together wait for it.
make_prefix() {
  local prefix=$1
  [ -f "$prefix/.kit-prefix-ready" ] && return 0
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" bash -c \
    '[ -f "$2/.kit-prefix-ready" ] || { WINEPREFIX="$2" "$1" wineboot --init >/dev/null 2>&1 && touch "$2/.kit-prefix-ready"; }' \
    _ "$wine" "$prefix"
}

if [ -n "${TESTLAN_PC_NS:-}" ]; then
  if [ -z "${TESTLAN_DIR:-}" ]; then
    echo "wine-run.sh: inside a test LAN without its folder (TESTLAN_DIR)" >&2
    exit 1
  fi
  lan_prefix="$TESTLAN_DIR/wine"
  if [ "$WINEPREFIX" != "$lan_prefix" ]; then
    # A copy of the ready prefix is quicker than a new one (a few seconds).
    make_prefix "$WINEPREFIX"
    flock "$lan_prefix.lock" bash -c \
      '[ -f "$2/.kit-prefix-ready" ] || { rm -rf "$2" && cp -a "$1" "$2"; }' _ "$WINEPREFIX" "$lan_prefix"
    export WINEPREFIX="$lan_prefix"
  fi
fi

make_prefix "$WINEPREFIX"
# KIT_WINE_COM_PORT="COM20=/dev/pts/3": that serial port of the prefix leads
# to that device (a test's pseudo-terminal).
if [ -n "${KIT_WINE_COM_PORT:-}" ]; then
  port=${KIT_WINE_COM_PORT%%=*}
  ln -sfn "${KIT_WINE_COM_PORT#*=}" "$WINEPREFIX/dosdevices/${port,,}"
fi
exec "$wine" "$@"
