#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang's libFuzzer and runs each for a bounded time over its
# committed seed corpus. Usage: tools/fuzz.sh [SECONDS_EACH]   (default 25)
# Skips with a note, and succeeds, when clang or its libFuzzer runtime is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
build=build/fuzz

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing; skipped (tools/install-deps.sh build installs it)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: clang++ has no libFuzzer (libclang-rt-14-dev); skipped"
  exit 0
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

status=0
for target in scene manifest script; do
  # New inputs go to a scratch folder; the committed seeds are only read.
  work="$build/work/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  echo "fuzz: $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$build/${target}_fuzz" -max_total_time="$seconds" \
      -max_len=16384 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" -dict="fuzz/$target.dict" "$work" "fuzz/corpus/$target" \
      >"$build/$target.log" 2>&1; then
    echo "fuzz: $target found a fault; input and report in $artifacts/ and $build/$target.log" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  fi
done
exit $status
