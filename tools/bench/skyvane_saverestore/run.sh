#!/usr/bin/env bash
# Runs the save benchmark against one simulated access point in a private
# test LAN:  tools/bench/skyvane_saverestore/run.sh build/dev/bench/skyvane_save_bench [N...]
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=$1; shift
exec "$here/../../testlan/testlan.sh" \
  --sim ap=10.77.0.11 "--device kind=1,mac=0080451200a1,ip=10.77.0.11,user=admin,password=pw --console" \
  -- "$bench" 10.77.0.11 "$@"
