#!/usr/bin/env bash
# Installs what the game needs, builds it (Release, the game alone, in build/play) and starts it.
# Extra arguments go to the game (tools/play.sh --help lists them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh" play
# Its own tree, without the suites and benchmarks: playing needs none of the test packages.
cmake -S "$root" -B "$root/build/play" -DCMAKE_BUILD_TYPE=Release -DBLOCKWORLD_DESKTOP=ON \
    -DBLOCKWORLD_TESTS=OFF -DBLOCKWORLD_BENCH=OFF >/dev/null
cmake --build "$root/build/play" --target blockworld -j"$(nproc)"
exec "$root/build/play/blockworld" "$@"
