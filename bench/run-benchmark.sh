#!/usr/bin/env bash
# run-benchmark.sh [USERS]: builds the linux preset and prints the
# converter's figures for a generated list of USERS users (200000 unless told).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset linux
cmake --build --preset linux -j 2

build/linux/bench/velmora_bench build/linux/velmora/cli/velmora-cli "$@"
