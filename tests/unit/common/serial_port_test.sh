#!/usr/bin/env bash
# serial_port_test.sh <test program> [<emulator>...]: runs the serial port
# test against the loopback far end of tests/support/serial_loopback.py. With
# an emulator (Wine) the pseudo-terminal is the Wine prefix's COM20.
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

coproc peer { exec python3 -u "$here/../../support/serial_loopback.py"; }
read -r device <&"${peer[0]}"
if [ $# -gt 0 ]; then
  export KIT_WINE_COM_PORT="COM20=$device" KIT_TEST_SERIAL_PORT=COM20
else
  export KIT_TEST_SERIAL_PORT=$device
fi
status=0
"$@" "$program" || status=$?
eval "exec ${peer[1]}>&-"
wait
exit $status
