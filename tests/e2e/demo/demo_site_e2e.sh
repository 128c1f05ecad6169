#!/usr/bin/env bash
# The demo site (tools/demo/site.json) driven as a user of the kit would,
# from the demo's own program folder (run by tools/demo/demo.sh, which sets
# DEMO_KIT_DIR and DEMO_SITE): the search finds every device of the site,
# consoles save, the diagram shows the site, an access point moves to a new
# address, a firmware download restarts its access point, the ACL addition,
# the encryption type and the automatic registration reach the devices, and
# Cordivo saves, writes back and updates the LAN handsets (modes 3, 4, 2) and
# logs in to a LAN handset (mode 1) and to the handset on the serial line
# (mode 0).
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ] || [ -z "${DEMO_KIT_DIR:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the demo site}"
  exit 77
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kit=$DEMO_KIT_DIR
cli="$kit/skyvane-cli"
export QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
same() { cmp -s "$1" "$2" || fail "$3: $1 differs from $2"; }
site_value() { python3 -c "import json,sys; s=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$DEMO_SITE" "$1"; }

# --- Skyvane: search, save, diagram --------------------------------------
found=$("$cli" search --json 2>/dev/null | python3 -c 'import json,sys; print("\n".join(sorted(d["mac"] for d in json.load(sys.stdin))))')
expected=$(python3 "$here/../../../tools/demo/site.py" macs "$DEMO_SITE" | sort)
[ "$found" = "$expected" ] || fail "search found:"$'\n'"$found"$'\n'"expected:"$'\n'"$expected"

user=$(site_value 's["devices"]["console_user"]') password=$(site_value 's["devices"]["console_password"]')
for target in "10.77.0.11 AP2 AP200080451d0001.txt" "10.77.0.14 AP AP0080451d0004.txt" "10.77.0.21 ST ST0080451d0011.txt"; do
  read -r ip kind file <<<"$target"
  "$cli" save --ip "$ip" --kind "$kind" --user "$user" --password "$password" --file "$file" >/dev/null 2>&1 ||
    fail "saving $ip ($kind)"
  grep -q "SSID: " "$kit/$file" 2>/dev/null || fail "the save of $ip holds no settings"
done

"$cli" diagram >"$kit/diagram.txt" 2>/dev/null || fail "diagram failed"
diff "$kit/diagram.txt" "$here/diagram_expected.txt" >&2 || fail "the diagram differs"

# An IP change: after its restart the access point answers at its new address.
"$cli" ipchange --mac 0080451d0008 --ip 10.77.0.28 --mask 255.255.255.0 >/dev/null 2>&1 || fail "ipchange failed"
sleep "$(site_value 's["devices"]["reboot_seconds"]')"
"$cli" search 2>/dev/null | grep -q "10.77.0.28	0080451d0008" || fail "出荷場 is not found at its new address"
"$cli" save --ip 10.77.0.28 --kind AP --user "$user" --password "$password" --file AP-moved.txt >/dev/null 2>&1 ||
  fail "the console of 出荷場 does not answer at its new address"

# A firmware download restarts that access point alone.
"$cli" firmware --mac 0080451d0007 --ip 10.77.0.17 --file ap_firmware.bin >/dev/null 2>&1 || fail "firmware failed"
listed=$("$cli" search 2>/dev/null | cut -f3)
grep -q 0080451d0007 <<<"$listed" && fail "倉庫-南 did not restart after its firmware download"
grep -q 0080451d0001 <<<"$listed" || fail "1F-受付 restarted after another's firmware download"

# --- Skyvane: ACL addition, encryption type, automatic registration --------
out=$("$cli" acl --select 10.77.0.42,10.77.0.12 2>/dev/null)
[ "$out" = "10.77.0.12 AP2 OK" ] || fail "acl printed: $out"
"$cli" save --ip 10.77.0.12 --kind AP2 --user "$user" --password "$password" --file AP20acl.txt >/dev/null 2>&1
grep -q "^acl [0-9]*: 00:80:45:1d:00:32 - " "$kit/AP20acl.txt" || fail "2F-営業 does not list the handset after the ACL addition"

out=$("$cli" encrypt --band a --type wep128 --key 0123456789abcdef0123456789 --select 10.77.0.15,10.77.0.22 2>/dev/null)
[ "$(sort <<<"$out")" = $'10.77.0.15 AP OK\n10.77.0.22 ST OK' ] || fail "encrypt printed: $out"
"$cli" save --ip 10.77.0.15 --kind AP --user "$user" --password "$password" --file AP-encrypted.txt >/dev/null 2>&1
grep -q "size 104, 0123456789abcdef0123456789" "$kit/AP-encrypted.txt" || fail "the unnamed access point kept no encryption"

out=$("$cli" autoreg --select 10.77.0.16 2>/dev/null)
[ "$out" = "10.77.0.16 AP2 OK" ] || fail "autoreg printed: $out"

# --- Cordivo over the LAN: modes 3, 4, 2 and 1 ---------------------------
h1=$(site_value 's["handsets"][0]["identifier"]') h2=$(site_value 's["handsets"][1]["identifier"]')
"$kit/Cordivo" 3 10.77.0.41 0080451d0031 >/dev/null 2>&1
[ $? -eq 1 ] || fail "Cordivo 3 did not succeed"
for file in "dat_tel_$h1.ini" "dat_wireless_$h1.ini" "dat_mail_$h1.ini" "dat_ipcl_$h1.ini" "dat_sys_$h1.ini" ring_hq.mid mail_hq.mid; do
  same "$kit/IPCL$h1/$file" "$TESTLAN_DIR/ipcl1/$file" "mode 3"
done

"$kit/Cordivo" 4 10.77.0.42 "$kit/IPCL$h1/dat_sys_$h1.ini" >/dev/null 2>&1
[ $? -eq 1 ] || fail "Cordivo 4 did not succeed"
same "$TESTLAN_DIR/ipcl2/received/dat_tel_$h1.ini" "$kit/IPCL$h1/dat_tel_$h1.ini" "mode 4"
same "$TESTLAN_DIR/ipcl2/received/ring_hq.mid" "$kit/IPCL$h1/ring_hq.mid" "mode 4"
grep -q "^UserName=" "$TESTLAN_DIR/ipcl2/received/dat_mail_$h1.ini" || fail "mode 4 sent no mail account"

image="$TESTLAN_DIR/ftp/$(site_value 's["ftp"]["folder"]')/ipcl_program.bin"
"$kit/Cordivo" 2 10.77.0.43 "$image" ipcl_program.bin >/dev/null 2>&1
[ $? -eq 1 ] || fail "Cordivo 2 did not succeed"
same "$TESTLAN_DIR/ipcl3/received/ipcl_program.bin" "$image" "mode 2"

# The interactive modes: the main dialog logs in at once.
logs_in() { # LOG TEXT MODE ARGS...
  local log=$1 text=$2
  shift 2
  local before
  before=$(wc -l <"$log")
  "$kit/Cordivo" "$@" >/dev/null 2>&1 &
  local pid=$! ok=1
  for _ in $(seq 100); do
    tail -n +"$((before + 1))" "$log" | grep -q "$text" && { ok=0; break; }
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return $ok
}
logs_in "$TESTLAN_DIR/ipcl4.log" "^login" 1 10.77.0.44 || fail "Cordivo 1 did not log in to the LAN handset"
logs_in "$TESTLAN_DIR/serial.log" "^SENT 0302" 0 || fail "Cordivo 0 did not log in to the serial handset"

[ "$failures" -eq 0 ] || exit 1
echo "demo site: ok"
