#!/usr/bin/env bash
# run-fuzz.sh [SECONDS]: builds the fuzz preset and runs import_write_fuzzer
# for SECONDS (30 unless told) on a copy of the seed corpus inside the build
# folder, so what the fuzzer adds stays out of the repository. Any crash or
# violated property ends the run with a non-zero exit code; the input that
# caused it is kept in build/fuzz/fuzz/artifacts/.
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz -j 2 --target import_write_fuzzer

work=build/fuzz/fuzz
mkdir -p "$work/corpus" "$work/artifacts"
cp -n fuzz/corpus/* "$work/corpus/"

"$work/import_write_fuzzer" \
    -max_total_time="$seconds" \
    -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 \
    "$work/corpus"
