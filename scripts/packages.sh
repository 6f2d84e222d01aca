# Sourced by deps.sh and deps-web.sh: finding the Debian packages that are missing and
# installing them.
#
#   missing_packages PKG...   prints each PKG that is not installed, one a line
#   install_packages PKG...   nothing to do without any; as root, `apt-get update` once and
#                             installs them; otherwise prints the exact command and returns 1

missing_packages() {
  local pkg status
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$pkg"
  done
}

install_packages() {
  [[ $# -gt 0 ]] || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: $*" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends $*" >&2
    return 1
  fi
  echo "Installing: $*"
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}
