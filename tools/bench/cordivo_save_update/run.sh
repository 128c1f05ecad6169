#!/usr/bin/env bash
# Runs the save-and-update benchmark in a private test LAN with the LAN
# handset simulator and an FTP server:
#   tools/bench/cordivo_save_update/run.sh build/dev/bench/cordivo_save_update_bench \
#       build/dev/kit/Cordivo [ROUNDS]
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=$(realpath "$1"); cordivo=$(realpath "$2"); shift 2
exec "$here/../../testlan/testlan.sh" \
  --host ftp=10.77.0.21 --host handset=10.77.0.30 \
  --exec ftp "mkdir -p \"\$TESTLAN_DIR/ftp/ipcl\" && exec /usr/bin/python3 -m pyftpdlib -i 10.77.0.21 -p 21 -w -d \"\$TESTLAN_DIR/ftp\" -u handset -P secret-1" \
  --exec handset "mkdir -p \"\$TESTLAN_DIR/handset\" && exec /usr/bin/python3 -u '$here/../../handset_sim/lan_handset.py' --ip 10.77.0.30 --store \"\$TESTLAN_DIR/handset\" --melody ring1.mid --melody ring2.mid" \
  -- "$bench" "$cordivo" 10.77.0.30 10.77.0.21 "$@"
