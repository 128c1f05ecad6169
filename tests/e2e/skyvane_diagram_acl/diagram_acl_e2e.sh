#!/usr/bin/env bash
# skyvane-cli against simulated devices in the private test LAN (run by
# tools/testlan/testlan.sh):
#   diagram CLI   the connection diagram of both bands, exactly as expected
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=$1
cli=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$mode" in
  diagram)
    out=$("$cli" diagram 2>"$TESTLAN_DIR/diagram.err") || fail "diagram failed: $(cat "$TESTLAN_DIR/diagram.err")"
    diff <(printf '%s\n' "$out") "$here/diagram_expected.txt" >&2 || fail "the diagram differs"
    echo "diagram: ok"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
