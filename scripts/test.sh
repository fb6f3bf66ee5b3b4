#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: native with sanitizers,
# the Windows build under Wine, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== Linux, AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset linux-sanitize
cmake --build --preset linux-sanitize
ctest --preset linux-sanitize

echo "== Windows (MinGW-w64) under Wine"
cmake --preset windows
cmake --build --preset windows
bash scripts/with-display.sh ctest --preset windows

if [ -f fuzz/run-fuzz.sh ]; then
    echo "== Fuzzing"
    bash fuzz/run-fuzz.sh "${FUZZ_SECONDS:-60}"
fi
echo "Alle Tests bestanden."
