#!/usr/bin/env bash
# The search benchmark on a test LAN with 100 simulated devices (root only).
#   tools/bench/skyvane/run_search_bench.sh [build/dev] [rounds]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${1:-$root/build/dev}
exec "$root/tools/testlan/testlan.sh" --sim many=10.77.0.20 "--generate 100" \
  -- "$build/bench/skyvane_bench" search "${2:-5}"
