#!/usr/bin/env bash
# Run by tools/testlan/testlan.sh with 20 simulated access points at
# 10.77.0.11..30: the save batch one at a time and with all 20 at once; every
# row OK and the 20 save files of both byte-equal.
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

batch=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
ips=()
for n in $(seq 11 30); do ips+=("10.77.0.$n"); done
one="$TESTLAN_DIR/one-at-a-time"
all="$TESTLAN_DIR/all-at-once"

"$batch" save 1 "$one" 6 "${ips[@]}" >"$TESTLAN_DIR/one.out" || fail "batch one at a time"
"$batch" save 20 "$all" 6 "${ips[@]}" >"$TESTLAN_DIR/all.out" || fail "batch of 20 at once"
[ "$(grep -c ' OK$' "$TESTLAN_DIR/all.out")" -eq 20 ] || fail "not every row OK: $(cat "$TESTLAN_DIR/all.out")"
for ip in "${ips[@]}"; do
  [ -s "$one/AP$ip.txt" ] || fail "no save file of $ip one at a time"
  cmp "$one/AP$ip.txt" "$all/AP$ip.txt" || fail "save files of $ip differ"
done
grep -q "^SSID: ap30" "$all/AP10.77.0.30.txt" || fail "the last device's file lacks its SSID"
echo "parallel save batch: ok"
