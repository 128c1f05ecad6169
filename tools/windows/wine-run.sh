#!/usr/bin/env bash
# Runs a Windows console program under Wine, as CTest does for the windows-core
# preset: wine-run.sh <program.exe> [arguments...]. No display is needed.
# The Wine prefix (its C: drive and registry) is $WINEPREFIX when set, else a
# folder of its own in the temporary folder, so root in a container needs no
# home folder for it.
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/kit-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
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
# The first run creates the prefix; tests that start together wait for it.
ready="$WINEPREFIX/.kit-prefix-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" bash -c \
    '[ -f "$2" ] || { "$1" wineboot --init >/dev/null 2>&1 && touch "$2"; }' _ "$wine" "$ready"
fi
exec "$wine" "$@"
