#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, when any is missing.
# Usage: tools/install-deps.sh [build|play]   (build: everything ./test needs; play: what ./play needs)
set -euo pipefail
what=${1:-build}

play_pkgs=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsqlite3-dev nlohmann-json3-dev
  libepoxy-dev zlib1g-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri librsvg2-dev xxd
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev libtweeny-dev
  fonts-noto-color-emoji fonts-comic-neue)
test_pkgs=(xvfb xauth clang-format clang libclang-rt-14-dev)  # clang and its libFuzzer: tools/fuzz.sh

pkgs=("${play_pkgs[@]}")
[ "$what" = build ] && pkgs+=("${test_pkgs[@]}")

# npm fetches the art set; Debian's package only where no npm is there (a Node.js of its own brings one).
command -v npm >/dev/null 2>&1 || pkgs+=(npm)

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
fetch_art() {
  # The art set the build bakes: fetched once into a cache outside the repository.
  "$(dirname "$0")/fetch-art.sh" >/dev/null
}
if [ ${#missing[@]} -eq 0 ]; then
  fetch_art
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "These packages are missing and there is neither root nor sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fetch_art
