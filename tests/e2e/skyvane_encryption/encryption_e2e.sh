#!/usr/bin/env bash
# skyvane-cli encrypt against simulated devices in the private test LAN (run
# by tools/testlan/testlan.sh): a key the page refuses never reaches a device,
# a type the page would not offer is a usage error naming the offered ones,
# and a batch of one station and two dual-band access points runs the station
# first and leaves each device with the type and key.
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

cli=$1
state=$TESTLAN_DIR/encryption.json
requests=$TESTLAN_DIR/devs-requests.log
fail() { echo "FAIL: $*" >&2; exit 1; }

# The simulator's namespace answers for the access points' addresses too.
for ip in 10.77.0.41 10.77.0.42; do
  ip netns exec "$TESTLAN_NS_DEVS" ip addr add "$ip/24" dev eth0 || fail "adding $ip"
done
select=10.77.0.42,10.77.0.31,10.77.0.41

# A key with a CR is refused before anything goes on the network.
errors=$("$cli" encrypt --band a --type aes-ocb --key $'0123456789abcdef0123456789abcde\r' \
  --select "$select" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "a key with a CR was not refused as bad usage"
grep -q "^114 " <<<"$errors" || fail "expected message 114, got: $errors"
[ ! -s "$requests" ] || fail "the refused key reached the LAN: $(cat "$requests")"

# A station with dual-band access points allows 802.11a without passphrases.
errors=$("$cli" encrypt --band a --type tkip --generate-key --select "$select" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "a type the page does not offer was not a usage error"
grep -q "offered: none, wep64, wep128, wep152, aes-ocb" <<<"$errors" ||
  fail "the usage error does not name the offered types: $errors"
grep -q '"login"' "$requests" && fail "a refused type reached a console"

output=$("$cli" encrypt --band a --type aes-ocb --generate-key --select "$select") ||
  fail "the batch failed: $output"
key=$(sed -n 's/^key //p' <<<"$output")
[[ $key =~ ^[0-9a-f]{32}$ ]] || fail "no generated key of 32 hex digits: $output"
expected=$(printf 'key %s\n10.77.0.31 ST OK\n10.77.0.41 AP2 OK\n10.77.0.42 AP2 OK' "$key")
[ "$output" = "$expected" ] || fail "unexpected output: $output"

python3 - "$state" "$key" <<'PY' || fail "the devices' encryption state is not as set"
import json, sys
state, key = json.load(open(sys.argv[1])), sys.argv[2]
def check(ip, **expected):
    radio = state[ip]["radios"][0]
    for name, value in expected.items():
        assert radio[name] == value, (ip, name, radio[name], value)
check("10.77.0.31", wep="enable", key=["128", key], default=1, cipher="aes", authentication="open")
for ip in ("10.77.0.41", "10.77.0.42"):
    check(ip, wep="enable", key=["128", key], default=1, cipher="aes", authentication="open")
    assert state[ip]["radios"][1]["wep"] == "disable", ip  # the 802.11b/g radio is untouched
assert state["10.77.0.31"]["changed"] < state["10.77.0.41"]["changed"] < state["10.77.0.42"]["changed"]
PY
echo "encryption batch: ok"
