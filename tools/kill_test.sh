#!/usr/bin/env bash
# Kills the built game 1000 times (or RUNS) while it saves, switches children and adds one, and
# prints how many runs lost a child or a world and how many left a corrupt one.
# usage: tools/kill_test.sh [RUNS]     (after tools/test.sh or a build of build/desktop)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/desktop/blockworld"
if [ ! -x "$game" ]; then
    echo "no $game yet: run tools/test.sh or cmake --build build/desktop first" >&2
    exit 2
fi
exec bash "$root/tests/crash/kill_test.sh" "$game" "${1:-1000}"
