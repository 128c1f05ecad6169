#!/usr/bin/env bash
# The encryption-type batch of skyvane-cli against N simulated access points in
# a private test LAN (root only): its wall time divided by the waits the batch
# cannot avoid, for each N. Those waits are the search window (2 s), 400 ms
# after each console line (user name, password, the six WEP commands of an
# access point and "reboot": nine lines per device) and the last device's 25 s
# restart wait (it answers the first search after it at once). A ratio near 1
# means the batch adds almost nothing to those waits.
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
  printf '%8s %10s %10s %8s\n' devices wall_ms waits_ms ratio
  for n in "$@"; do
    select=$(seq -s, -f '10.77.0.1%02g' 1 "$n")
    begin=$(date +%s%N)
    "$cli" encrypt --band a --type wep128 --key 0123456789abcdef0123456789 \
      --select "$select" >/dev/null 2>"$TESTLAN_DIR/bench.err" ||
      { echo "$n devices: the batch failed:"; cat "$TESTLAN_DIR/bench.err"; exit 1; }
    end=$(date +%s%N)
    wall=$(( (end - begin) / 1000000 ))
    waits=$(( 2000 + n * 9 * 400 + 25000 ))
    python3 -c "print('%8d %10d %10d %8.3f' % ($n, $wall, $waits, $wall / $waits))"
    sleep 1.5 # the last device restarts (1 s) before the next run searches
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
