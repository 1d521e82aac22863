#!/usr/bin/env bash
# Builds everything (Release) and runs every test, the render checks under Xvfb included; then
# builds the headless game, its tests and the fuzzers with clang's AddressSanitizer and UBSan
# (build/sanitize) and runs them there, each fuzzer for 30 s.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
jobs="$(nproc)"
cmake --preset desktop -S "$root" >/dev/null
cmake --build "$root/build/desktop" -j"$jobs"
cmake --preset sanitize -S "$root" >/dev/null
cmake --build "$root/build/sanitize" -j"$jobs"
(cd "$root/build/desktop" && ctest --output-on-failure -j"$jobs")
(cd "$root/build/sanitize" && ctest --output-on-failure -j"$jobs")
