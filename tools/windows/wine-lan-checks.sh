#!/usr/bin/env bash
# The Windows programs under Wine, inside the test LAN of test-windows.sh (it
# runs in the PC's namespace, beside the simulated access point and handset,
# the LAN handset simulator and its FTP server):
#   wine-lan-checks.sh <windows kit folder> <linux kit folder> <screenshot folder>
# - Trelliq.exe, Skyvane.exe and Cordivo.exe (mode 1) show their first window
#   on Xvfb with the windows platform (a screenshot of each), and end through
#   their own exit button with exit code 0, 0 and 1;
# - skyvane-cli.exe search --json finds what the Linux skyvane-cli finds, and
#   skyvane-cli.exe save writes the same save file;
# - Cordivo.exe 2 updates the handset's program and Cordivo.exe 3 saves the
#   handset, each with exit code 1 and the same files as the Linux Cordivo; a
#   program the handset refuses ends with -2; the debug trace follows the
#   registry key of the kit's README.
# Wine runs as a Japanese Windows does (Japanese locale).
set -uo pipefail

if [ -n "${TESTLAN_SKIP:-}" ] || [ -z "${TESTLAN_PC_NS:-}" ]; then
  echo "skipped: ${TESTLAN_SKIP:-not inside the test LAN}"
  exit 77
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
windows_kit=$1
linux_kit=$2
shots=$3
ftp_ip=10.77.0.21
handset_ip=10.77.0.30
ap_ip=10.77.0.20
handset_mac=0080451200d1
handset_id=0123456789AB
lan=$TESTLAN_DIR

# The PC's default route leads to a gateway, as on a Windows PC (none answers
# there; every device is on the PC's subnet): beside the test LAN's own default
# route, which has no gateway, Wine cannot list the network adapters with their
# prefixes, as Qt asks for them, and without any default route it cannot send
# a broadcast.
ip route replace default via 10.77.0.1

passed=0
failed=0
pass() {
  echo "ok: $*"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL: $*" >&2
  failed=$((failed + 1))
}

# Wine as on a Japanese Windows (the machine has the ja_JP.UTF-8 locale:
# tools/kit.sh makes it; without it Wine falls back to English and boxes).
wine() { LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash "$here/wine-run.sh" "$@"; }
# A path of this machine as the Windows programs see it (Wine's Z: drive).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

xvfb=""
cleanup() {
  WINEPREFIX="$lan/wine" /usr/lib/wine/wineserver64 -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# The FTP server and the handset simulator are up.
for _ in $(seq 100); do
  if grep -q ready "$lan/handset.log" 2>/dev/null && (exec 3<>"/dev/tcp/$ftp_ip/21") 2>/dev/null; then
    break
  fi
  sleep 0.1
done

# Both kits in program folders of their own, named as on a Japanese desktop,
# with Cordivo's settings for the LAN's FTP server (user "handset", password
# "secret-1" as the settings file stores it).
win="$lan/ダウンロード/山田のキット"
linux="$lan/Linux の キット"
mkdir -p "$(dirname "$win")" "$linux"
cp -a "$windows_kit" "$win"
cp "$linux_kit/Cordivo" "$linux_kit/skyvane-cli" "$linux_kit/Skyvane.dlf" "$linux/"
settings() {
  printf '[SOCK]\r\nPORTNO=60060\r\nPORT2NO=60070\r\n'
  printf '[FTP]\r\nSRVNAME=%s\r\nUSRNAME=handset\r\nPWD=E75D7F[_\r\nIMGPATH=ipcl\r\n' "$ftp_ip"
  printf '[USB]\r\nPORTNO=1\r\n'
}
settings >"$linux/Skyvane.ini"
settings >"$win/Skyvane.ini"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$lan/display" 2>"$lan/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$lan/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$lan/display")"
mkdir -p "$shots"

# Wine's server holds the programs' sockets: before any program of the kit
# runs, it must be this LAN's own, inside this namespace.
wine cmd.exe /c exit >/dev/null 2>&1
inside=""
for pid in $(pgrep wineserver); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$lan/wine" &&
    [ "$(readlink "/proc/$pid/ns/net")" = "$(readlink /proc/self/ns/net)" ]; then
    inside=yes
  fi
done
if [ -z "$inside" ]; then
  echo "FAIL: Wine's server for this LAN does not run inside its namespace; nothing else runs" >&2
  exit 1
fi
pass "Wine's server runs inside the test LAN"

# --- The programs' first windows -------------------------------------------

# window_of <pid> <title>: the X window of that title, within 60 s.
window_of() {
  local title=$2
  for _ in $(seq 600); do
    local id
    id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# ended_with <pid> <code> <name>: the program ends within 60 s with that code.
ended_with() {
  local pid=$1 expected=$2 name=$3
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "$name did not end through its exit button"
    return
  fi
  wait "$pid"
  local code=$?
  if [ "$code" -eq "$expected" ]; then
    pass "$name ended through its exit button with exit code $expected"
  else
    fail "$name ended with exit code $code, not $expected"
  fi
}

# show <name> <pid> <title> <settle seconds>: its first window, shot to PNG.
show() {
  local name=$1 pid=$2 title=$3 settle=$4 id
  if ! id=$(window_of "$pid" "$title"); then
    fail "$name showed no window \"$title\""
    return 1
  fi
  sleep "$settle"
  xwd -silent -id "$id" | /usr/bin/convert xwd:- "$shots/$name.png"
  pass "$name shows \"$title\" ($shots/$name.png)"
  xdotool windowfocus --sync "$id" 2>/dev/null
  echo "$id" >"$lan/window"
}

(cd "$win" && wine ./Trelliq.exe) &
pid=$!
if show Trelliq $pid "無線AP・ST－IPコードレス設定プログラム" 2; then
  # "終了" is the last button of the launcher: one step back from the first.
  xdotool key shift+Tab space
  ended_with $pid 0 Trelliq.exe
fi

(cd "$win" && wine ./Skyvane.exe) &
pid=$!
# Skyvane searches the LAN as it starts: the simulated devices fill its list.
if show Skyvane $pid "Skyvane.*" 8; then
  # "設定(&S)" → "閉じる(&X)".
  xdotool key alt+s x
  ended_with $pid 0 Skyvane.exe
fi

(cd "$win" && wine ./Cordivo.exe 1 "$handset_ip") &
pid=$!
if show Cordivo $pid "ＩＰコードレス設定メニュー" 4; then
  # "元の画面に戻る" (Escape), then "はい" in "終了確認".
  xdotool key Escape
  if confirm=$(window_of $pid "終了確認"); then
    xwd -silent -id "$confirm" | /usr/bin/convert xwd:- "$shots/Cordivo-exit.png"
    xdotool windowfocus --sync "$confirm" 2>/dev/null
    xdotool key Return
  fi
  ended_with $pid 1 Cordivo.exe
fi

# --- skyvane-cli.exe against the simulated devices --------------------------

linux_search=$(cd "$linux" && ./skyvane-cli search --json)
windows_search=$(cd "$win" && wine ./skyvane-cli.exe search --json | tr -d '\r')
if python3 - "$linux_search" "$windows_search" "$handset_mac" <<'PY'; then
import json, sys
linux, windows, handset = json.loads(sys.argv[1]), json.loads(sys.argv[2]), sys.argv[3]
key = lambda d: json.dumps(d, sort_keys=True)
same = sorted(map(key, linux)) == sorted(map(key, windows))
sys.exit(0 if same and len(windows) >= 2 and handset in json.dumps(windows).replace(":", "").lower() else 1)
PY
  pass "skyvane-cli.exe search --json finds the simulated devices, as on Linux"
else
  fail "skyvane-cli.exe search --json: $windows_search (Linux: $linux_search)"
fi

save=(save --ip "$ap_ip" --kind AP2 --user admin --password pw --file "AP2-保存.txt")
(cd "$linux" && ./skyvane-cli "${save[@]}" >/dev/null) || fail "the Linux skyvane-cli save failed"
if (cd "$win" && wine ./skyvane-cli.exe "${save[@]}" >/dev/null) &&
  cmp -s "$linux/AP2-保存.txt" "$win/AP2-保存.txt"; then
  pass "skyvane-cli.exe save writes the same file as on Linux"
else
  fail "skyvane-cli.exe save: the files differ or are missing"
fi

# --- Cordivo.exe over the LAN ------------------------------------------------

# cordivo <folder> <arguments...>: Cordivo of that kit, waited for; its exit
# code as Linux reports it (-2 arrives as 254).
cordivo() {
  local folder=$1
  shift
  if [ "$folder" = "$win" ]; then
    (cd "$win" && wine ./Cordivo.exe "$@")
  else
    (cd "$linux" && QT_QPA_PLATFORM=offscreen ./Cordivo "$@")
  fi
}

# Mode 3 with the debug trace on: the Windows kit reads where the trace goes
# from the registry, as the 32-bit programs of the system see it.
printf '[DEBUG]\r\nDEBUG_FLG=1\r\n' >>"$win/Skyvane.ini"
wine reg add 'HKLM\Software\Velder Corporation\OVN\SC' /v DebugTraceFileOut /t REG_DWORD /d 1 \
  /reg:32 /f >/dev/null 2>&1
cordivo "$linux" 3 "$handset_ip" "$handset_mac"
linux_code=$?
cordivo "$win" 3 "$handset_ip" "$handset_mac"
windows_code=$?
if [ $linux_code -eq 1 ] && [ $windows_code -eq 1 ] &&
  diff -r "$linux/IPCL$handset_id" "$win/IPCL$handset_id" >&2 &&
  [ "$(find "$win/IPCL$handset_id" -type f | wc -l)" -eq 7 ]; then
  pass "Cordivo.exe 3 saves the handset's seven files as on Linux (exit code 1)"
else
  fail "Cordivo.exe 3: exit codes $windows_code (Linux $linux_code), or the saved files differ"
fi
if [ -s "$win/FRAME1_P1.log" ]; then
  pass "Cordivo.exe writes its debug trace as the registry says"
else
  fail "Cordivo.exe wrote no debug trace file (FRAME1_P1.log)"
fi

firmware="$lan/新しい firmware.ipc"
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 7) & 0xFF for i in range(70000)))' \
  >"$firmware"
for folder in "$linux" "$win"; do
  rm -f "$lan/handset/received/IPCL_V2.ipc"
  if [ "$folder" = "$win" ]; then
    program=$(windows_path "$firmware")
    name=Cordivo.exe
  else
    program=$firmware
    name=Cordivo
  fi
  cordivo "$folder" 2 "$handset_ip" "$program" IPCL_V2.ipc
  code=$?
  if [ $code -eq 1 ] && cmp -s "$firmware" "$lan/handset/received/IPCL_V2.ipc"; then
    pass "$name 2 updates the handset's program (exit code 1)"
  else
    fail "$name 2: exit code $code, or the handset did not get the same bytes"
  fi
done

printf 'not for this handset' >"$lan/bad.ipc"
cordivo "$win" 2 "$handset_ip" "$(windows_path "$lan/bad.ipc")" reject_V3.ipc
code=$?
if [ $code -eq 254 ]; then
  pass "Cordivo.exe 2 with a program the handset refuses ends with -2"
else
  fail "Cordivo.exe 2 with a refused program ended with $code, not -2 (254 here)"
fi

echo "Windows programs under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
