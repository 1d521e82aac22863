#!/usr/bin/env bash
# Builds and runs every test once, in two trees. build/desktop (Release) builds the game and the
# benchmarks and runs the whole-program tests (label `program`: the render checks under Xvfb, the
# kill test, the soak, the web page, the layer check). build/sanitize builds the headless game,
# every suite and the fuzzers with clang's AddressSanitizer and UBSan and runs them there, each
# fuzzer for 30 s.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
jobs="$(nproc)"
cmake --preset desktop -S "$root" >/dev/null
cmake --build "$root/build/desktop" --target program_checks -j"$jobs"
cmake --preset sanitize -S "$root" >/dev/null
cmake --build "$root/build/sanitize" -j"$jobs"
(cd "$root/build/desktop" && ctest -L program --output-on-failure -j"$jobs")
(cd "$root/build/sanitize" && ctest --output-on-failure -j"$jobs")
