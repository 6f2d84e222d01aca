#!/usr/bin/env bash
# What the browser build and its tests need on top of the desktop's: Debian's compiler for
# WebAssembly, Chromium and the font subsetter, and playwright-core from npm in web/. As root,
# installs whatever is missing; otherwise prints the install command and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium fonttools brotli nodejs python3 dpkg-dev xz-utils)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# Node's own packages may bring npm along; Debian's npm only where there is none.
command -v npm >/dev/null || missing+=(npm)

if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# playwright-core, pinned by web/package-lock.json.
if [[ ! -f web/node_modules/playwright-core/package.json ]]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
