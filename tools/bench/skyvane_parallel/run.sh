#!/usr/bin/env bash
# Save batches over 1, 5 and 20 simulated access points, one at a time and
# all at once, in a private test LAN:
#   tools/bench/skyvane_parallel/run.sh build/dev/bench/skyvane_parallel_batch [COMMANDS]
# COMMANDS display commands per save (default 57: with login and "quit",
# 60 console lines, a typical access point).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=$1
commands=${2:-57}
sims=() ips=()
for n in $(seq 11 30); do
  ip=10.77.0.$n
  sims+=(--sim "ap$n=$ip" "--device kind=1,mac=0080451201$n,ip=$ip,user=admin,password=pw --console --setting ssid=ap$n")
  ips+=("$ip")
done
exec "$here/../../testlan/testlan.sh" "${sims[@]}" -- "$bench" bench "$commands" "${ips[@]}"
