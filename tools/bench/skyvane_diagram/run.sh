#!/usr/bin/env bash
# The diagram run against N simulated dual-band access points (default 50),
# each on its own address of one simulator, with 30 stations in three replies
# each (root only):
#   tools/bench/skyvane_diagram/run.sh [build/dev] [N] [rounds]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${1:-$root/build/dev}
n=${2:-50}
devices="" stations="" addresses=""
for i in $(seq 1 "$n"); do
  ip="10.77.1.$i" ap=$(printf '0080451201%02x' "$i")
  devices+=" --device kind=Q,bands=abg,mac=$ap,ip=$ip,name=AP-$i,main=MU$((i % 5))"
  addresses+="ip addr add $ip/16 dev eth0; "
  for s in $(seq 1 30); do
    stations+=" --station A:$(printf '0080451302%02x' "$s"):$ap@$ap"
  done
done
exec "$root/tools/testlan/testlan.sh" --subnet 10.77.0 \
  --sim aps=10.77.0.11 "$devices $stations --station-chunk 10" \
  --exec aps "$addresses" \
  -- "$build/bench/skyvane_diagram_bench" run "$n" "${3:-3}"
