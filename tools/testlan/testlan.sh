#!/usr/bin/env bash
# A private test LAN of Linux network namespaces, so that broadcasts and
# device traffic never leave the machine's own sandbox.
#
#   testlan.sh [--subnet 10.77.0] [--pc-ip 10.77.0.2]
#              [--lan2 10.88.0] [--pc-ip2 10.88.0.2]
#                                             a second LAN on a bridge of its own,
#                                             the PC's second interface on it
#              [--no-default-route]           the PC gets no default route
#              [--lan 1|2]                    the --host/--sim options after it
#                                             join that LAN (default 1)
#              [--host NAME=IP]...            another namespace on the LAN
#              [--sim NAME=IP 'SIM ARGS']...  a namespace running device_sim.py
#                                             (waits until it is ready)
#              [--exec NAME 'COMMAND']...     any background command (bash -c)
#                                             in namespace NAME, e.g. an FTP server
#              -- COMMAND [ARGS...]           run in the PC namespace
#
# One hub namespace per LAN holds a bridge; the PC and every host get a veth
# link to it (the PC's eth0 on LAN 1, eth1 on LAN 2) with a /24 address.
# Every host has a default route on its link, so it answers any sender; the
# PC has one on eth0 unless --no-default-route. A host's address may lie
# outside the PC's subnet: the PC accepts datagrams from it all the same
# (no reverse-path filter). Names are unique per run. COMMAND sees:
#   TESTLAN_ID         the run's unique prefix
#   TESTLAN_PC_NS      the PC namespace (COMMAND already runs in it)
#   TESTLAN_PC_IP      the PC's address (TESTLAN_PC_IP2 on LAN 2)
#   TESTLAN_NS_<NAME>  the namespace of each host (NAME upper-cased, - -> _)
#   TESTLAN_IP_<NAME>  its address
#   TESTLAN_DIR        a scratch folder (logs of the background commands:
#                      $TESTLAN_DIR/<NAME>.log), removed at the end
# Everything started here is stopped and every namespace deleted on exit,
# also on failure or Ctrl-C. The exit status is COMMAND's.
#
# Needs root. Without root the LAN cannot exist: COMMAND runs as it is with
# TESTLAN_SKIP set to the reason, so tests can skip (they must never send
# anything without TESTLAN_PC_NS).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sim="$here/../device_sim/device_sim.py"
subnet=10.77.0
pc_ip=""
subnet2=""
pc_ip2=""
default_route=1
lan=1
hosts=()    # LAN:NAME=IP
execs=()    # NAME<TAB>COMMAND<TAB>wait(0/1)

while [ $# -gt 0 ]; do
  case "$1" in
    --subnet) subnet=$2; shift 2 ;;
    --pc-ip) pc_ip=$2; shift 2 ;;
    --lan2) subnet2=$2; shift 2 ;;
    --pc-ip2) pc_ip2=$2; shift 2 ;;
    --no-default-route) default_route=0; shift ;;
    --lan) lan=$2; shift 2 ;;
    --host) hosts+=("$lan:$2"); shift 2 ;;
    --sim) hosts+=("$lan:$2"); execs+=("${2%%=*}"$'\t'"python3 -u '$sim' $3"$'\t'1); shift 3 ;;
    --exec) execs+=("$2"$'\t'"$3"$'\t'0); shift 3 ;;
    --) shift; break ;;
    *) echo "testlan.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "testlan.sh: no command after --" >&2; exit 2; }
pc_ip=${pc_ip:-$subnet.2}
if [ -n "$subnet2" ]; then pc_ip2=${pc_ip2:-$subnet2.2}; fi
for host in "${hosts[@]}"; do
  case "${host%%:*}" in
    1) ;;
    2) [ -n "$subnet2" ] || { echo "testlan.sh: LAN 2 needs --lan2" >&2; exit 2; } ;;
    *) echo "testlan.sh: --lan takes 1 or 2" >&2; exit 2 ;;
  esac
done

if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null; then
  export TESTLAN_SKIP="the test LAN needs root and iproute2"
  exec "$@"
fi

id="svl$(printf '%04x%04x' $$ $RANDOM)"

# Root alone is not enough inside some containers: try one namespace with a
# bridge and a veth pair first, and let the tests skip when the machine
# cannot build the LAN.
probe="$id-probe"
if ! { ip netns add "$probe" &&
       ip -n "$probe" link add br0 type bridge &&
       ip -n "$probe" link add p0 type veth peer name p1; } 2>/dev/null; then
  ip netns del "$probe" 2>/dev/null
  export TESTLAN_SKIP="this machine cannot create network namespaces with a bridge and veth links"
  exec "$@"
fi
ip netns del "$probe"
short=$(printf '%05x' $(( ($$ * 7919 + RANDOM) % 0xFFFFF )))
namespaces=()
pids=()
scratch=$(mktemp -d "/tmp/$id.XXXX")

teardown() {
  local status=$?
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for ns in "${namespaces[@]}"; do
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  done
  sleep 0.2
  for ns in "${namespaces[@]}"; do
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    ip netns del "$ns" 2>/dev/null
  done
  rm -rf "$scratch"
  exit $status
}
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

add_ns() { ip netns add "$1"; namespaces+=("$1"); ip -n "$1" link set lo up; }

hubs=("$id-hub")
if [ -n "$subnet2" ]; then hubs+=("$id-hub2"); fi
for hub in "${hubs[@]}"; do
  add_ns "$hub"
  ip -n "$hub" link add br0 type bridge
  ip -n "$hub" link set br0 up
done

link_index=0
join() { # namespace address lan interface default-route(0/1)
  local ns=$1 address=$2 hub=${hubs[$3 - 1]} name=$4 route=$5
  local outer="v${short}h$link_index" inner="v${short}n$link_index"
  link_index=$((link_index + 1))
  ip link add "$inner" netns "$ns" type veth peer name "$outer" netns "$hub"
  ip -n "$ns" link set "$inner" name "$name"
  ip -n "$ns" addr add "$address/24" dev "$name"
  ip -n "$ns" link set "$name" up
  if [ "$route" = 1 ]; then ip -n "$ns" route add default dev "$name"; fi
  ip -n "$hub" link set "$outer" master br0
  ip -n "$hub" link set "$outer" up
}

pc="$id-pc"
add_ns "$pc"
# Like a Windows PC, the PC takes a device's answer from an address that no
# route of its own leads back to (a device outside its subnet).
for conf in all default; do
  ip netns exec "$pc" sh -c "echo 0 > /proc/sys/net/ipv4/conf/$conf/rp_filter"
done
join "$pc" "$pc_ip" 1 eth0 "$default_route"
export TESTLAN_ID="$id" TESTLAN_PC_NS="$pc" TESTLAN_PC_IP="$pc_ip" TESTLAN_DIR="$scratch"
if [ -n "$subnet2" ]; then
  join "$pc" "$pc_ip2" 2 eth1 0
  export TESTLAN_PC_IP2="$pc_ip2"
fi

for host in "${hosts[@]}"; do
  lan=${host%%:*} host=${host#*:}
  name=${host%%=*} address=${host#*=}
  ns="$id-$name"
  add_ns "$ns"
  join "$ns" "$address" "$lan" eth0 1
  var=$(echo "$name" | tr 'a-z-' 'A-Z_')
  export "TESTLAN_NS_$var=$ns" "TESTLAN_IP_$var=$address"
done

# A link that has just come up drops datagrams for a moment: seen here, a
# broadcast sent within a second of the second LAN's set-up never reached its
# hosts. COMMAND starts only once the last link has been up for two seconds
# (the background commands start meanwhile).
links_up=$(date +%s%N)

waits=()
for entry in "${execs[@]}"; do
  IFS=$'\t' read -r name cmd wait <<<"$entry"
  ns="$id-$name"
  ip netns exec "$ns" bash -c "$cmd" >"$scratch/$name.log" 2>&1 &
  pids+=($!)
  [ "$wait" = 1 ] && waits+=("$name")
done
for name in "${waits[@]}"; do
  for _ in $(seq 50); do
    grep -q ready "$scratch/$name.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q ready "$scratch/$name.log" || { echo "testlan.sh: $name did not start:" >&2; cat "$scratch/$name.log" >&2; exit 1; }
done

left_ms=$(( 2000 - ($(date +%s%N) - links_up) / 1000000 ))
[ "$left_ms" -gt 0 ] && sleep "$(( left_ms / 1000 )).$(printf '%03d' $(( left_ms % 1000 )))"

set +e
ip netns exec "$pc" "$@"
