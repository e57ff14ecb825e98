#!/usr/bin/env bash
# Screenshots of the start-up screens, the menu, the hub and every stage of the bath and the dressing
# into out/screens/, played headless from tools/screens.txt with the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cradlecare
mkdir -p out/screens
# The start-up, menu, hub, bath and dressing screens, then each activity's own list in tools/screens.d/.
for script in tools/screens.txt tools/screens.d/*.txt; do
  [ -f "$script" ] || continue
  build/release/cradlecare --headless --data-dir "$(mktemp -d)" --script "$script"
done
ls out/screens
