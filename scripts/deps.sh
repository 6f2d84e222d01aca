#!/usr/bin/env bash
# The one list of Debian packages the build needs. As root, installs whatever is missing
# (running `apt-get update` once); otherwise prints the exact install command and fails.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev
  libtweeny-dev
  libcurl4-openssl-dev librecast-dev libbullet-dev
  libstb-dev fonts-wqy-microhei fonts-font-awesome
  libimgui-dev libopenal-dev
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libglx-mesa0 libgl1-mesa-dri
)

# `deps.sh fuzz`: also clang and its libFuzzer, for `make fuzz`.
if [[ "${1:-}" == "fuzz" ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
# `deps.sh lint`: the formatter and the naming checks, for `make format`, `make lint`, `make tidy`.
if [[ "${1:-}" == "lint" ]]; then
  PACKAGES+=(clang-format clang-tidy)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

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
