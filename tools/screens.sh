#!/usr/bin/env bash
# Screenshots of the start-up screens, the menu, the hub and every stage of the bath and the dressing
# into out/screens/, played headless from tools/screens.txt with the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cradlecare
mkdir -p out/screens
build/release/cradlecare --headless --data-dir "$(mktemp -d)" --script tools/screens.txt
ls out/screens
