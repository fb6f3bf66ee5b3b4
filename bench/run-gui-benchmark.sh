#!/usr/bin/env bash
# run-gui-benchmark.sh [USERS | --list FILE]: cross-builds the GUI benchmark
# in build/windows-bench and runs it under Wine on a virtual X display.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows-bench

cmake --preset windows -B "$build" -DSTANDORT_BUILD_BENCHMARKS=ON -DSTANDORT_BUILD_TESTS=OFF
cmake --build "$build" -j 2 --target velmora_gui_bench

xvfb-run -a cmake/wine-run "$build/wine-prefix" "$build/bench/gui/velmora_gui_bench.exe" "$@"
