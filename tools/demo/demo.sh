#!/usr/bin/env bash
# Starts the kit on a simulated site inside a private test LAN.
#
#   demo.sh --programs DIR [--site FILE] [-- COMMAND [ARGS...]]
#
# DIR holds the built programs (build/release/kit). The site (default
# tools/demo/site.json) comes up in network namespaces of its own
# (tools/testlan/testlan.sh); a copy of the program folder with a Skyvane.ini
# that fits the site is made there, and Trelliq starts from it in the PC's
# namespace (under Xvfb without a display), or COMMAND with DEMO_KIT_DIR
# naming that folder. When it ends, the site, its LAN and the folder go.
# Needs root.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site="$here/site.json"
programs=""
while [ $# -gt 0 ]; do
  case "$1" in
    --programs) programs=$2; shift 2 ;;
    --site) site=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "demo.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$programs" ] || { echo "demo.sh: --programs DIR is missing" >&2; exit 2; }
programs=$(cd "$programs" && pwd)
site=$(cd "$(dirname "$site")" && pwd)/$(basename "$site")
[ -f "$site" ] || { echo "demo.sh: no site description at $site" >&2; exit 2; }

lan_args=()
while IFS= read -r -d '' arg; do lan_args+=("$arg"); done < <(python3 "$here/site.py" lan-args "$site")
[ ${#lan_args[@]} -gt 0 ] || { echo "demo.sh: $site describes no site" >&2; exit 2; }

exec bash "$here/../testlan/testlan.sh" "${lan_args[@]}" -- bash "$here/in_site.sh" "$site" "$programs" "$@"
