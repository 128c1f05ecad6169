#!/usr/bin/env bash
# Save and restore against simulated devices in the private test LAN (run by
# tools/testlan/testlan.sh): save device A, restore that file into device B,
# save B and compare the two files; then a device that rejects a setting.
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

cli=$1
kit_dir=$(dirname "$cli")
tag="e2e$$"
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() { rm -f "$kit_dir"/AP"$tag"*.txt "$kit_dir"/ST"$tag"*.txt; }
trap cleanup EXIT

"$cli" save --ip "$TESTLAN_IP_APA" --kind AP --user admin --password pwA \
  --file "AP${tag}A.txt" >/dev/null || fail "saving A"
grep -q "^SSID: alpha" "$kit_dir/AP${tag}A.txt" || fail "A's listing lacks its SSID"

"$cli" restore --ip "$TESTLAN_IP_APB" --kind AP --user admin --password pwB \
  --file "AP${tag}A.txt" >/dev/null || fail "restoring A's file into B"
# The restore put A's login password into B, which now restarts (1 s).
sleep 1.5
"$cli" save --ip "$TESTLAN_IP_APB" --kind AP --user admin --password pwA \
  --file "AP${tag}B.txt" >/dev/null || fail "saving B"
cmp "$kit_dir/AP${tag}A.txt" "$kit_dir/AP${tag}B.txt" || {
  diff <(tr -d '\r' <"$kit_dir/AP${tag}A.txt") <(tr -d '\r' <"$kit_dir/AP${tag}B.txt") >&2
  fail "B's saved settings differ from A's"
}

# A device that rejects a setting: 121, and nothing is sent after it.
errors=$("$cli" restore --ip "$TESTLAN_IP_APC" --kind AP --user admin --password pwC \
  --file "AP${tag}A.txt" 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a rejected setting did not fail the restore"
grep -q "^121 " <<<"$errors" || fail "expected message 121, got: $errors"
last=$(grep '"command"' "$TESTLAN_DIR/apc-commands.log" | tail -1)
grep -q '"set ssid alpha"' <<<"$last" || fail "commands went on after the rejected one: $last"

# A file name that leaves the program folder is refused before connecting.
"$cli" restore --ip "$TESTLAN_IP_APB" --kind AP --user admin --password pwA \
  --file "AP/../x.txt" 2>/dev/null && fail "a path outside the program folder was accepted"
echo "save and restore: ok"
