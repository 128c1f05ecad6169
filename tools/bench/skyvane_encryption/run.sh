#!/usr/bin/env bash
# The encryption-type batch of skyvane-cli against N simulated access points in
# a private test LAN (root only), one device at a time (W = 1) and all N at
# once (W = N). Printed: wall time ÷ the waits of the slowest single device,
# which no batch can go below: the search window (2 s), 400 ms after each
# console line (user name, password, the six WEP commands of an access point
# and "reboot": nine lines) and the 25 s restart wait (the device answers the
# first search after it at once). W = 1 adds 3.6 s of console lines per
# further device; W = N should stay near 1. Also printed: skyvane-cli's CPU
# time per device.
#
#   tools/bench/skyvane_encryption/run.sh [build/dev] [N...]   (default N: 1 5 20)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "${1:-}" = "--in-lan" ]; then
  shift
  cli=$1; shift
  [ -z "${TESTLAN_SKIP:-}" ] || { echo "skipped: $TESTLAN_SKIP"; exit 0; }
  for n in $(seq 2 20); do
    ip netns exec "$TESTLAN_NS_DEVS" ip addr add "10.77.0.$((100 + n))/24" dev eth0
  done
  printf '%8s %6s %10s %10s %8s %14s\n' devices W wall_ms waits_ms ratio cpu_ms/device
  waits=$((2000 + 9 * 400 + 25000))
  for n in "$@"; do
    select=$(seq -s, -f '10.77.0.1%02g' 1 "$n")
    widths=(1)
    [ "$n" -eq 1 ] || widths+=("$n")
    for w in "${widths[@]}"; do
      # Wall and CPU time of one skyvane-cli run, measured by its parent.
      python3 - "$n" "$w" "$waits" "$TESTLAN_DIR/bench.err" "$cli" --parallel "$w" encrypt \
        --band a --type wep128 --key 0123456789abcdef0123456789 --select "$select" <<'PY'
import resource, subprocess, sys, time
n, w, waits, err = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
begin = time.monotonic()
with open(err, "w") as stderr:
    done = subprocess.run(sys.argv[5:], stdout=subprocess.DEVNULL, stderr=stderr)
wall = (time.monotonic() - begin) * 1000
if done.returncode != 0:
    sys.exit("%d devices, W %d: the batch failed:\n%s" % (n, w, open(err).read()))
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = (usage.ru_utime + usage.ru_stime) * 1000
print("%8d %6d %10.0f %10d %8.3f %14.1f" % (n, w, wall, waits, wall / waits, cpu / n))
PY
      sleep 1.5 # the last device restarts (1 s) before the next run searches
    done
  done
  exit 0
fi

build=${1:-$here/../../../build/dev}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 5 20)
devices=""
for n in $(seq 1 20); do
  devices+=" --device kind=1,mac=0080451201$(printf '%02x' "$n"),ip=10.77.0.$((100 + n)),user=admin,password=pw"
done
exec "$here/../../testlan/testlan.sh" \
  --sim devs=10.77.0.101 "$devices --console --reboot-seconds 1" \
  -- "$here/run.sh" --in-lan "$build/kit/skyvane-cli" "${counts[@]}"
