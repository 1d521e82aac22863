#!/usr/bin/env bash
# Serves the built web page (build/web/site/) on this machine only: http://localhost:PORT/
# Build it first with: cmake --preset web && cmake --build build/web
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8080}"
site="$root/build/web/site"
if [ ! -f "$site/game.wasm" ]; then
    echo "no web build in $site; run: cmake --preset web && cmake --build build/web" >&2
    exit 1
fi
echo "http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
