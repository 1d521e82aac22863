#!/usr/bin/env bash
# Builds the desktop game (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
cmake --preset desktop -S "$root" >/dev/null
cmake --build "$root/build/desktop" --target blockworld -j"$(nproc)"
exec "$root/build/desktop/blockworld" "$@"
