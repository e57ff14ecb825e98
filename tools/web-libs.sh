#!/usr/bin/env bash
# Builds the C libraries the browser build links, with Debian's emscripten, from Debian's own source
# packages of the suite the machine runs (emscripten's ports download their sources, which fails offline).
# Built once into a cache outside the repository; prints the cache's prefix (include/ and lib/).
#
# Usage: tools/web-libs.sh [-j N | --cached]
#   --cached   only print the prefix when the libraries are built already; exit 1 when they are not
#   CRADLECARE_WEB_CACHE   the cache's parent folder (default ~/.cache/cradlecare)
set -euo pipefail
jobs=$(nproc)
cached_only=false
case "${1:-}" in
  -j) jobs=$2 ;;
  --cached) cached_only=true ;;
  "") ;;
  *) echo "usage: tools/web-libs.sh [-j N | --cached]" >&2; exit 2 ;;
esac

# The source packages, pinned to the versions of the suite (bookworm). A new version means a new cache.
packages=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  sqlite3=3.40.1-2+deb12u2
)
command -v emcc >/dev/null || { echo "web-libs: emscripten is missing (tools/install-deps.sh web)" >&2; exit 1; }
emver=$(emcc --version | head -1 | sed -n 's/.* \([0-9][0-9.]*\) .*/\1/p')
# How the libraries are built below: raise it when a step changes what they are.
recipe=1
# The cache's name changes with emscripten, the package versions and the recipe.
stamp=$( (echo "$emver recipe $recipe"; printf '%s\n' "${packages[@]}") | sha256sum | cut -c1-12)
cache=${CRADLECARE_WEB_CACHE:-$HOME/.cache/cradlecare}/web-$emver-$stamp
prefix=$cache/prefix
mkdir -p "$(dirname "$cache")"
# One build at a time (other worktrees share the cache); a second run waits, then finds it done.
$cached_only || { exec 9>"$cache.lock" && flock 9; }
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
$cached_only && exit 1

log=$cache/build.log
rm -rf "$cache"
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib"
echo "web-libs: building the browser's C libraries once, into $cache (a few minutes; log: $log)" >&2
exec 3>&1 1>"$log" 2>&1  # progress goes to the log; the prefix alone to standard output
trap 'echo "web-libs: failed; see $log" >&3; tail -20 "$log" >&3' ERR

cd "$cache/src"
apt-get source --download-only "${packages[@]}"
for dsc in *.dsc; do dpkg-source -x "$dsc"; done
src() { find "$cache/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Emscripten's own cache is read-only here; nothing below asks for a port.
cflags=(-O2 -I"$prefix/include")
# Compiles the files on standard input in parallel with COMPILER and the flags into `lib/NAME.a`.
archive() {
  local name=$1 compiler=$2
  shift 2
  local objs=$cache/obj/$name
  mkdir -p "$objs"
  xargs -P "$jobs" -I{} sh -c "$compiler"' "$@" -c "{}" -o "'"$objs"'/$(echo "{}" | tr / _).o"' sh "$@"
  emar rcs "$prefix/lib/$name.a" "$objs"/*.o
}

# zlib
z=$(src zlib)
cp "$z"/zlib.h "$z"/zconf.h "$prefix/include/"
(cd "$z" && printf '%s\n' adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c \
  inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c | archive libz emcc "${cflags[@]}" -DHAVE_UNISTD_H)

# libpng (what opens the colour emoji font's bitmaps, and PNG overrides)
p=$(src libpng1.6)
cp "$p"/scripts/pnglibconf.h.prebuilt "$p"/pnglibconf.h
cp "$p"/png.h "$p"/pngconf.h "$p"/pnglibconf.h "$prefix/include/"
(cd "$p" && printf '%s\n' png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c \
  pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c | archive libpng16 emcc "${cflags[@]}" -DPNG_ARM_NEON_OPT=0)

# SDL2 with its Emscripten backend
s=$(src libsdl2)
emcmake cmake -S "$s" -B "$cache/build/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake --build "$cache/build/sdl2" -j "$jobs"
cmake --install "$cache/build/sdl2"
sdlinc=$prefix/include/SDL2

# freetype with PNG and zlib, no other helpers
f=$(src freetype)
emcmake cmake -S "$f" -B "$cache/build/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DBUILD_SHARED_LIBS=OFF \
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
cmake --build "$cache/build/freetype" -j "$jobs"
cmake --install "$cache/build/freetype"
ftinc=$prefix/include/freetype2

# harfbuzz on freetype, as Debian's SDL2_ttf shapes text: its single-file build
h=$(src harfbuzz)
mkdir -p "$prefix/include/harfbuzz"
cp "$h"/src/hb*.h "$prefix/include/harfbuzz/"
(cd "$h/src" && echo harfbuzz.cc | archive libharfbuzz em++ "${cflags[@]}" -I"$ftinc" -DHAVE_FREETYPE=1 \
  -fno-exceptions -fno-rtti)

# SDL2_ttf with harfbuzz
t=$(src libsdl2-ttf)
cp "$t"/SDL_ttf.h "$sdlinc/"
(cd "$t" && echo SDL_ttf.c | archive libSDL2_ttf emcc "${cflags[@]}" -I"$sdlinc" -I"$ftinc" -I"$prefix/include/harfbuzz" \
  -DTTF_USE_HARFBUZZ=1)

# SDL2_mixer: WAV and OGG (its bundled stb_vorbis)
m=$(src libsdl2-mixer)
cp "$m"/include/SDL_mixer.h "$sdlinc/"
(cd "$m" && printf '%s\n' src/*.c src/codecs/music_wav.c src/codecs/music_ogg_stb.c src/codecs/load_aiff.c \
  src/codecs/load_voc.c src/codecs/mp3utils.c | archive libSDL2_mixer emcc "${cflags[@]}" -I"$sdlinc" -Iinclude -Isrc -Isrc/codecs \
  -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB)

# SDL2_image: PNG through libpng
i=$(src libsdl2-image)
cp "$i"/SDL_image.h "$sdlinc/" 2>/dev/null || cp "$i"/include/SDL_image.h "$sdlinc/"
(cd "$i" && ls IMG*.c | grep -v IMG_WIC | archive libSDL2_image emcc "${cflags[@]}" -I"$sdlinc" -DLOAD_PNG -DLOAD_BMP)

# SQLite: the amalgamation made from the source tree, one thread, no extensions
q=$(src sqlite3)
mkdir -p "$cache/build/sqlite"
(cd "$cache/build/sqlite" && "$q"/configure --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
cp "$cache/build/sqlite"/sqlite3.h "$prefix/include/"
(cd "$cache/build/sqlite" && echo sqlite3.c | archive libsqlite3 emcc "${cflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1)

touch "$prefix/.complete"
echo "$prefix" >&3
