#!/usr/bin/env bash
# The libraries with code that the browser build links, compiled to WebAssembly from Debian's
# source packages: Bullet (LinearMath, BulletCollision, BulletDynamics), Recast and Detour, and
# the Dear ImGui sources (compiled by the game's own CMake tree). The sources come through a
# private source list under OUT, made from the mirror the machine already uses; the machine's apt
# configuration is read, never changed.
#
#     scripts/web-libs.sh OUT      # OUT/install/{include,lib}, OUT/src/imgui; skipped when done
set -euo pipefail
out=$(realpath -m "${1:?usage: web-libs.sh OUT}")
jobs=${JOBS:-$(nproc)}
stamp="$out/install/.done"
[[ -f "$stamp" ]] && exit 0

mkdir -p "$out/apt/lists/partial" "$out/apt/sources" "$out/src"

# The mirror: the URIs of the machine's own Debian entry for the release.
mirror=""
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  mirror=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ && u != "" {print u; exit}' "$f")
  [[ -n "$mirror" ]] && break
done
if [[ -z "$mirror" && -f /etc/apt/sources.list ]]; then
  mirror=$(awk '$1 ~ /^deb(-src)?$/ && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list)
fi
[[ -n "$mirror" ]] || { echo "web-libs: no Debian bookworm mirror found in the apt configuration" >&2; exit 1; }

cat > "$out/apt/sources/web-src.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$out/apt/sources"
          -o "Dir::State::Lists=$out/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
log="$out/build.log"
: > "$log"
# Runs a step with its output in the log, shown only when the step fails.
run() {
  if ! "$@" >>"$log" 2>&1; then
    echo "web-libs: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
if [[ ! -d "$out/src/bullet" ]]; then
  run apt-get "${apt_opts[@]}" -q update
  (cd "$out/src" && run apt-get "${apt_opts[@]}" -q --download-only source bullet recastnavigation imgui)
  # apt checked each .dsc against the archive's signed index; dpkg-source checks the tarballs
  # against the .dsc (the maintainers' own signatures need debian-keyring: only a warning).
  for dsc in "$out"/src/*.dsc; do
    name=$(basename "$dsc" | cut -d_ -f1)
    rm -rf "$out/src/$name"
    (cd "$out/src" && run dpkg-source --no-copy -x "$(basename "$dsc")" "$name")
  done
fi

export NODE_PATH=/usr/share/nodejs
# Small code, with the same WebAssembly features as the game (cmake/Web.cmake).
flags="-Oz -DNDEBUG -mnontrapping-fptoint -msign-ext"
run emcmake cmake -S "$out/src/bullet" -B "$out/build/bullet" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_CXX_FLAGS_MINSIZEREL="$flags" -DCMAKE_C_FLAGS_MINSIZEREL="$flags" \
  -DCMAKE_INSTALL_PREFIX="$out/install" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF
run cmake --build "$out/build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics

run emcmake cmake -S "$out/src/recastnavigation" -B "$out/build/recast" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_CXX_FLAGS_MINSIZEREL="$flags" -DCMAKE_C_FLAGS_MINSIZEREL="$flags" \
  -DCMAKE_INSTALL_PREFIX="$out/install" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
run cmake --build "$out/build/recast" -j "$jobs" --target Recast Detour

mkdir -p "$out/install/lib"
find "$out/build/bullet" "$out/build/recast" -name '*.a' -exec cp {} "$out/install/lib/" \;
touch "$stamp"
echo "web-libs: Bullet, Recast and Detour built for WebAssembly in $out/install/lib"
