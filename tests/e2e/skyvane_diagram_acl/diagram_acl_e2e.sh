#!/usr/bin/env bash
# skyvane-cli against simulated devices in the private test LAN (run by
# tools/testlan/testlan.sh):
#   diagram CLI [EXPECTED]
#                 the connection diagram of both bands, exactly as in EXPECTED
#                 (default diagram_expected.txt)
#   report CLI    the site report (HTML and PDF) and the diagram's pictures:
#                 every device's name and MAC in both and in what headless
#                 Chromium shows of the HTML, the picture shown at its size,
#                 no console login
#   acl CLI N     a handset added to the ACL of three access points, N at
#                 once: each one's saved settings list the handset afterwards
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=$1
cli=$2
parallel=(${3:+--parallel "$3"}) # acl
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$mode" in
  diagram)
    out=$("$cli" diagram 2>"$TESTLAN_DIR/diagram.err") || fail "diagram failed: $(cat "$TESTLAN_DIR/diagram.err")"
    diff <(printf '%s\n' "$out") "$here/${3:-diagram_expected.txt}" >&2 || fail "the diagram differs"
    echo "diagram: ok"
    ;;
  report)
    d=$TESTLAN_DIR
    "$cli" diagram --svg "$d/site.svg" --png "$d/site.png" --pdf "$d/site.pdf" >/dev/null \
      2>"$d/pictures.err" || fail "diagram pictures failed: $(cat "$d/pictures.err")"
    grep -q "<svg" "$d/site.svg" || fail "no SVG"
    head -c 8 "$d/site.png" | grep -q PNG || fail "no PNG"
    head -c 5 "$d/site.pdf" | grep -q %PDF || fail "no PDF"
    for out in site-report.html site-report.pdf; do
      "$cli" report --out "$d/$out" >/dev/null 2>"$d/report.err" || fail "report failed: $(cat "$d/report.err")"
    done
    pdftotext "$d/site-report.pdf" "$d/site-report.txt" || fail "pdftotext failed"
    for text in 会議室AP TEL-1 0080451200a1 0080451200d4 0080451200c3 "data:image/svg+xml"; do
      grep -q "$text" "$d/site-report.html" || fail "the HTML lacks $text"
    done
    for text in 会議室AP TEL-1 0080451200a1 0080451200d4 0080451200c3; do
      grep -q "$text" "$d/site-report.txt" || fail "the PDF lacks $text"
    done
    # What a browser shows of the HTML: the texts, and the picture at the PNG's size.
    "$here/render_in_browser.py" "$d/site-report.html" >"$d/site-report.json" 2>"$d/browser.err" ||
      fail "the browser did not render the report: $(cat "$d/browser.err")"
    python3 - "$d/site-report.json" "$d/site.png" <<'CHECK' || fail "the browser shows the report wrong"
import json, struct, sys
shown = json.load(open(sys.argv[1], encoding="utf-8"))
png = open(sys.argv[2], "rb").read(24)
size = list(struct.unpack(">II", png[16:24]))
assert shown["pictures"] == [size], f"pictures {shown['pictures']}, the PNG is {size}"
for text in ["会議室AP", "TEL-1", "ST-3", "0080451200a1", "0080451200d4", "0080451200c3"]:
    assert text in shown["text"], f"the browser shows no {text}"
CHECK
    for secret in inst-user inst-secret; do
      ! grep -q "$secret" "$d/site-report.html" "$d/site-report.txt" "$d/site-report.json" ||
        fail "the report shows $secret"
    done
    echo "report: ok"
    ;;
  acl)
    kit_dir=$(dirname "$cli")
    tag="e2e$$"
    trap 'rm -f "$kit_dir"/AP20"$tag"*.txt' EXIT
    out=$("$cli" "${parallel[@]}" acl --select 10.77.0.13,10.77.0.14,10.77.0.11,10.77.0.12 \
      2>"$TESTLAN_DIR/acl.err") || fail "acl failed: $(cat "$TESTLAN_DIR/acl.err")"
    # Rows are printed as they end, which in parallel is in any order.
    expected=$'10.77.0.11 AP2 OK\n10.77.0.12 AP2 OK\n10.77.0.13 AP2 OK'
    [ "$(sort <<<"$out")" = "$expected" ] || fail "acl printed: $out"
    grep -q '"set acl allow 00:80:45:12:00:d4"' "$TESTLAN_DIR/apc.jsonl" || fail "AP-C got no ACL line"
    for ap in 11 12 13; do
      "$cli" save --ip "10.77.0.$ap" --kind AP2 --user admin --password pw \
        --file "AP20${tag}$ap.txt" >/dev/null 2>&1 || fail "saving 10.77.0.$ap"
      grep -q "^acl [0-9]*: 00:80:45:12:00:d4 - " "$kit_dir/AP20${tag}$ap.txt" ||
        fail "10.77.0.$ap does not list the handset: $(grep '^acl' "$kit_dir/AP20${tag}$ap.txt")"
    done
    echo "acl: ok"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
