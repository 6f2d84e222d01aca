#!/usr/bin/env bash
# What the browser build and its tests need on top of the desktop's: Debian's compiler for
# WebAssembly, Chromium and the font subsetter, and playwright-core from npm in web/. As root,
# installs whatever is missing; otherwise prints the install command and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

PACKAGES=(emscripten chromium fonttools brotli nodejs python3 dpkg-dev xz-utils)

mapfile -t missing < <(missing_packages "${PACKAGES[@]}")
# Node's own packages may bring npm along; Debian's npm only where there is none.
command -v npm >/dev/null || missing+=(npm)
install_packages "${missing[@]}"

# playwright-core, pinned by web/package-lock.json.
if [[ ! -f web/node_modules/playwright-core/package.json ]]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
