#!/usr/bin/env bash
# The one list of Debian packages the build needs. As root, installs whatever is missing
# (running `apt-get update` once); otherwise prints the exact install command and fails.
set -euo pipefail
source "$(dirname "$0")/packages.sh"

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

mapfile -t missing < <(missing_packages "${PACKAGES[@]}")
install_packages "${missing[@]}"
