#!/usr/bin/env bash
# Builds the browser version into OUT (default build-web): the wasm libraries from Debian's
# sources (once), then the game with emcmake; prints the download's sizes at the end.
#
#     scripts/web-build.sh [OUT]        # JOBS=N for the parallel jobs
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs # em++ links run node tools that need acorn from here

JOBS=$jobs ./scripts/web-libs.sh "$out/libs"
if [[ ! -f "$out/CMakeCache.txt" ]]; then
  emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel -DHARVEST_WEB_LIBS="$PWD/$out/libs" >/dev/null
fi
cmake --build "$out" -j "$jobs"

page="$out/page"
total=0
echo "Download sizes (raw / gzip -9; KB of 1024 bytes):"
for f in harvest-arm.wasm harvest-arm.js harvest-arm.data index.html; do
  raw=$(stat -c %s "$page/$f")
  gz=$(gzip -9c "$page/$f" | wc -c)
  total=$((total + gz))
  printf '  %-18s %5d KB / %4d KB\n' "$f" $(((raw + 512) / 1024)) $(((gz + 512) / 1024))
done
printf '  %-18s %4d KB gzip, %d bytes (the budget is 600 KB)\n' "in all" $(((total + 512) / 1024)) "$total"
