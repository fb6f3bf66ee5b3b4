#!/usr/bin/env bash
# run-script-benchmark.sh [USERS...]: cross-builds the script benchmark in
# build/windows-bench and runs it under Wine against the tests' directory
# server (started, and provisioned on first use, by directory-server.sh),
# for 1000 and 10000 users unless told.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows-bench

cmake --preset windows -B "$build" -DSTANDORT_BUILD_BENCHMARKS=ON -DSTANDORT_BUILD_TESTS=OFF
cmake --build "$build" -j 2 --target velmora_script_bench

bash test_support/directory/directory-server.sh "$build/directory-server" -- \
    cmake/wine-run "$build/wine-prefix" "$build/bench/script/velmora_script_bench.exe" "$@"
