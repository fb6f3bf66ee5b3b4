#!/usr/bin/env bash
# run-fuzz.sh [SECONDS]: builds the fuzz preset and runs both fuzzers side by
# side for SECONDS (30 unless told), each on its own copy of the seed corpus
# inside the build folder, so what the fuzzers add stays out of the
# repository. The converter fuzzer works on files, in /dev/shm where there is
# one. Any crash or violated property ends the run with a non-zero exit code;
# the input that caused it is kept in build/fuzz/fuzz/artifacts/.
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz -j 2 --target import_write_fuzzer converter_fuzzer

work=build/fuzz/fuzz
mkdir -p "$work/artifacts"
run() {
    local fuzzer=$1
    mkdir -p "$work/corpus-$fuzzer"
    cp -n fuzz/corpus/* "$work/corpus-$fuzzer/"
    "$work/$fuzzer" \
        -max_total_time="$seconds" \
        -artifact_prefix="$work/artifacts/" \
        -print_final_stats=1 \
        "$work/corpus-$fuzzer" > "$work/$fuzzer.log" 2>&1
}
memory=$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")

status=0
run import_write_fuzzer & first=$!
TMPDIR=$memory run converter_fuzzer & second=$!
wait $first || status=1
wait $second || status=1
for fuzzer in import_write_fuzzer converter_fuzzer; do
    echo "== $fuzzer"
    grep -E '^(stat::|==[0-9]+==|SUMMARY|property violated|Done )' "$work/$fuzzer.log" || true
done
[ $status -eq 0 ] || tail -n 40 "$work"/*.log
exit $status
