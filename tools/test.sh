#!/usr/bin/env bash
# Builds everything (Release) and runs every test, the render checks under Xvfb included.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
cmake --preset desktop -S "$root" >/dev/null
cmake --build "$root/build/desktop" -j"$(nproc)"
cd "$root/build/desktop"
ctest --output-on-failure -j"$(nproc)"
