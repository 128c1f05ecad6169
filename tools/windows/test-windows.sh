#!/usr/bin/env bash
# The Windows kit's tests under Wine:
#   test-windows.sh <windows build folder> <linux build folder>
# 1. the windows preset's unit, GUI and fuzz-replay tests through CTest, each
#    program started by wine-run.sh (the test LAN's end-to-end programs of the
#    Linux build are left to the Linux run);
# 2. inside a private test LAN (tools/testlan/testlan.sh), wine-lan-checks.sh:
#    the four programs of <windows build>/kit on Xvfb and against the
#    simulated devices, beside the Linux programs of <linux build>/kit.
# Screenshots of the programs' first windows go to <windows build>/screenshots/.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
windows_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)

cd "$root"
# Every Windows program runs as on a Japanese Windows (code page 932, Japanese
# fonts); tools/kit.sh makes sure the machine has the locale.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
ctest --preset windows

ftp_ip=10.77.0.21
handset_ip=10.77.0.30
devices_ip=10.77.0.20
python=/usr/bin/python3
bash tools/testlan/testlan.sh \
  --host ftp=$ftp_ip --host handset=$handset_ip \
  --sim devices=$devices_ip "--device kind=Q,bands=abg,mac=0080451200b1,ip=$devices_ip,name=会議室AP,user=admin,password=pw --device kind=A,bands=bg,mac=0080451200d1,ip=$handset_ip,name=TEL-1 --console --console-port 23" \
  --exec ftp "mkdir -p \"\$TESTLAN_DIR/ftp/ipcl\" && exec $python -m pyftpdlib -i $ftp_ip -p 21 -w -d \"\$TESTLAN_DIR/ftp\" -u handset -P secret-1" \
  --exec handset "bash '$here/lan-handset-store.sh' \"\$TESTLAN_DIR/handset\" && exec $python -u '$root/tools/handset_sim/lan_handset.py' --ip $handset_ip --store \"\$TESTLAN_DIR/handset\" --melody ring1.mid --melody ring2.midi" \
  -- bash "$here/wine-lan-checks.sh" "$windows_build/kit" "$linux_build/kit" "$windows_build/screenshots"
