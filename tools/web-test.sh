#!/usr/bin/env bash
# Builds the web page and plays it in Debian's Chromium, headless (tests/web/page_test.mjs).
# Screenshots land in build/web-test/shots/ (or the folder given). tools/setup.sh has installed
# the browser and the test's npm packages.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="${1:-$root/build/web-test/shots}"
cmake --preset web -S "$root" >/dev/null
cmake --build "$root/build/web" -j"$(nproc)"
node "$root/tests/web/page_test.mjs" "$root/build/web/site" "$root/build/web-test" "$shots"
