#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, when any is missing.
# Usage: tools/install-deps.sh [build|play|web]
#   build: everything ./test needs; play: what ./play needs; web: what ./web needs (emscripten, Debian's
#   source packages of the libraries, and chromium for the browser tests).
set -euo pipefail
what=${1:-build}

play_pkgs=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsqlite3-dev nlohmann-json3-dev
  libepoxy-dev zlib1g-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri librsvg2-dev xxd
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev libtweeny-dev
  fonts-noto-color-emoji fonts-comic-neue)
test_pkgs=(xvfb xauth clang-format clang libclang-rt-14-dev  # clang and its libFuzzer: tools/fuzz.sh
  ccache)  # objects kept between clones, so CI compiles only what changed

# The browser build: emscripten, the tools that unpack and configure Debian's source packages (tcl makes
# SQLite's single-file source), python for the packer and the test's server, and chromium to test in.
web_pkgs=(emscripten dpkg-dev tcl python3 chromium)

pkgs=("${play_pkgs[@]}")
[ "$what" = build ] && pkgs+=("${test_pkgs[@]}")
[ "$what" = web ] && pkgs+=("${web_pkgs[@]}")

# npm fetches the art set; Debian's package only where no npm is there (a Node.js of its own brings one).
command -v npm >/dev/null 2>&1 || pkgs+=(npm)

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
# The browser build builds its libraries from the suite's source packages: a deb-src entry for the archive
# and suite the machine already installs from.
add_source_entry() {
  [ "$what" = web ] || return 0
  if apt-get source --download-only --print-uris zlib >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/cradlecare-src.sources
  local uri suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(apt-cache policy 2>/dev/null | sed -n "s|^ *[0-9]* \\(https\\?://[^ ]*\\) $suite/main .*|\\1|p" | head -1)
  [ -n "$uri" ] && [ -n "$suite" ] || { echo "install-deps: cannot tell the Debian archive to take sources from" >&2; exit 1; }
  if [ "${sudo_cmd[*]}" = false ]; then
    echo "install-deps: the browser build needs a deb-src entry for $uri $suite, and there is neither root" \
      "nor sudo to add it" >&2
    exit 1
  fi
  echo "Adding the source packages of $uri $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
}
fetch_art() {
  # The art set the build bakes: fetched once into a cache outside the repository.
  "$(dirname "$0")/fetch-art.sh" >/dev/null
}
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  sudo_cmd=(false)
fi
if [ ${#missing[@]} -eq 0 ]; then
  add_source_entry
  fetch_art
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "${sudo_cmd[*]}" = false ]; then
  echo "These packages are missing and there is neither root nor sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
add_source_entry
fetch_art
