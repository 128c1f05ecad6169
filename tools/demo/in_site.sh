#!/usr/bin/env bash
# The part of tools/demo/demo.sh that runs in the PC's namespace of the
# site's test LAN:
#   in_site.sh SITE PROGRAMS [COMMAND [ARGS...]]
# Copies the programs into a folder of the demo's own, writes its Skyvane.ini,
# puts the serial handset on a pseudo-terminal as its COM port, waits for the
# FTP server and the LAN handsets, and runs Trelliq (or COMMAND) from there.
set -uo pipefail

# Without the test LAN every search would go out on the real network.
if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "The demo site needs its private test LAN: ${TESTLAN_SKIP:-not inside the test LAN}." >&2
  echo "Run it as root: sudo --preserve-env=DISPLAY,XAUTHORITY bash tools/kit.sh demo" >&2
  exit 77
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$1 programs=$2
shift 2

kit="$TESTLAN_DIR/kit"
mkdir -p "$kit"
for program in Trelliq Skyvane Cordivo skyvane-cli Winlrz Winsz Skyvane.dlf; do
  if [ -e "$programs/$program" ]; then cp "$programs/$program" "$kit/"; fi
done
[ -x "$kit/Trelliq" ] || { echo "demo: no Trelliq in $programs" >&2; exit 1; }
python3 "$here/site.py" ini "$site" "$kit" || exit 1

# The handset on the USB cable: a pseudo-terminal linked as COMn in the folder.
serial_args=()
serial_pid=""
while IFS= read -r -d '' arg; do serial_args+=("$arg"); done < <(python3 "$here/site.py" serial-args "$site")
if [ ${#serial_args[@]} -gt 0 ]; then
  python3 "$here/site.py" store "$site" serial "$TESTLAN_DIR/serial" || exit 1
  python3 -u "$here/../handset_sim/handset_sim.py" --dir "$kit" --store "$TESTLAN_DIR/serial" \
    "${serial_args[@]}" </dev/null >"$TESTLAN_DIR/serial.log" 2>&1 &
  serial_pid=$!
  trap 'kill "$serial_pid" 2>/dev/null; wait "$serial_pid" 2>/dev/null' EXIT
fi

# Everything answers before the kit starts.
ready() {
  [ -z "$serial_pid" ] || grep -q READY "$TESTLAN_DIR/serial.log" 2>/dev/null || return 1
  for log in "$TESTLAN_DIR"/ipcl*.log; do
    [ -e "$log" ] || continue # a site without LAN handsets
    grep -q ready "$log" || return 1
  done
  grep -q "starting FTP server\|concurrency model" "$TESTLAN_DIR/ftp.log" 2>/dev/null
}
for _ in $(seq 100); do ready && break; sleep 0.1; done
if ! ready; then
  echo "demo: the site did not come up; its logs:" >&2
  tail -n 5 "$TESTLAN_DIR"/*.log >&2
  exit 1
fi

export DEMO_KIT_DIR="$kit" DEMO_SITE="$site"
if [ $# -gt 0 ]; then
  "$@"
  exit $?
fi

echo "Demo site $site is up in the test LAN $TESTLAN_ID."
echo "The kit runs from $kit (its own Skyvane.ini); logs of the site: $TESTLAN_DIR."
echo "Close Trelliq to end the demo."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Trelliq under Xvfb."
  xvfb-run -a "$kit/Trelliq"
else
  "$kit/Trelliq"
fi
