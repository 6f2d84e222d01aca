#!/usr/bin/env bash
# Serves the built page: scripts/web-serve.sh DIR HOST PORT. On 127.0.0.1 only this computer can
# open it; HOST=0.0.0.0 lets a phone on the same network in (the addresses to type are printed).
set -euo pipefail
dir=$1 host=${2:-127.0.0.1} port=${3:-8080}
echo "Harvest Arm: http://$host:$port/"
if [[ "$host" == "0.0.0.0" ]]; then
  for address in $(hostname -I 2>/dev/null); do
    [[ "$address" == *:* ]] || echo "  from a phone on the same network: http://$address:$port/"
  done
fi
echo "(Ctrl+C stops the server)"
exec /usr/bin/python3 -m http.server "$port" --bind "$host" --directory "$dir"
