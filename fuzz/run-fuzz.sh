#!/usr/bin/env bash
# run-fuzz.sh [SECONDS] [--keep-corpus]: builds the fuzz preset and runs both
# fuzzers side by side for SECONDS (30 unless told), each on its own copy of
# the seed corpus inside the build folder, so what the fuzzers add stays out
# of the repository. Each run starts afresh from the committed seed corpus
# with a fixed seed (FUZZ_SEED, 1 unless told), so a run can be repeated;
# --keep-corpus, for long runs, goes on from what earlier runs added instead.
# The converter fuzzer works on files, in /dev/shm where there is one. Any
# crash or violated property ends the run with a non-zero exit code; the
# input that caused it is kept in build/fuzz/fuzz/artifacts/. Then each
# fuzzer's rate is measured alone, in inputs per CPU second (see rate), on
# the seed corpus and on what it grew, there in input bytes per CPU second
# too (see grown_rate).
set -euo pipefail

seconds=${1:-30}
keep_corpus=$([ "${2:-}" = --keep-corpus ] && echo yes || echo no)
seed=${FUZZ_SEED:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz -j 2 --target import_write_fuzzer converter_fuzzer

work=build/fuzz/fuzz
mkdir -p "$work/artifacts"
run() {
    local fuzzer=$1
    # The growing corpus of long runs, or a fresh one each time.
    local corpus=$work/corpus-$fuzzer
    if [ "$keep_corpus" = no ]; then
        corpus=$work/fresh-corpus-$fuzzer
        rm -rf "$corpus"
    fi
    mkdir -p "$corpus"
    cp -n fuzz/corpus/* "$corpus/"
    local options=(-max_total_time="$seconds")
    [ "$keep_corpus" = yes ] || options+=(-seed="$seed")
    "$work/$fuzzer" \
        "${options[@]}" \
        -artifact_prefix="$work/artifacts/" \
        -print_final_stats=1 \
        "$corpus" > "$work/$fuzzer.log" 2>&1
}
memory=$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")

# Each fuzzer's rate in inputs per CPU second, which the machine's load
# changes less than the wall clock: alone, the seed corpus and what 20000
# inputs add to it, the seed fixed.
rate() {
    local fuzzer=$1 corpus=$work/rate-corpus-$1
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp fuzz/corpus/* "$corpus/"
    local TIMEFORMAT='%U %S'
    { time "$work/$fuzzer" -runs=20000 -seed=1 -artifact_prefix="$work/artifacts/" "$corpus" \
        > "$work/$fuzzer.rate.log" 2>&1; } 2> "$work/$fuzzer.cpu" || return 1
    awk -v fuzzer="$fuzzer" '{ cpu = $1 + $2; printf "%s: 20000 inputs in %.2f CPU seconds, %.0f inputs per CPU second\n", fuzzer, cpu, 20000 / cpu }' \
        "$work/$fuzzer.cpu"
}

# The same fuzzer replaying, once each, the inputs its rate run ended with:
# the seed corpus and what those 20000 inputs grew, the longer inputs where
# fuzzing finds what the seeds miss. The CPU time of a start on no input is
# taken off, since a few hundred inputs do not outweigh it. In inputs and in
# input bytes per CPU second: what an input's checks cost grows with its
# bytes, and a longer seed lets the fuzzer grow longer inputs. Against
# `goal` input bytes per CPU second, beside the figure `before`, when given.
grown_rate() {
    local fuzzer=$1 goal=${2:-} before=${3:-} corpus=$work/rate-corpus-$1 empty=$work/empty-corpus
    local inputs bytes
    inputs=$(find "$corpus" -type f | wc -l)
    bytes=$(find "$corpus" -type f -exec cat {} + | wc -c)
    rm -rf "$empty"
    mkdir -p "$empty"
    local TIMEFORMAT='%U %S'
    { time "$work/$fuzzer" -runs=0 "$empty" > "$work/$fuzzer.start.log" 2>&1; } 2> "$work/$fuzzer.start.cpu" || return 1
    { time "$work/$fuzzer" -runs=0 -artifact_prefix="$work/artifacts/" "$corpus" \
        > "$work/$fuzzer.grown.log" 2>&1; } 2> "$work/$fuzzer.grown.cpu" || return 1
    cat "$work/$fuzzer.start.cpu" "$work/$fuzzer.grown.cpu" |
        awk -v fuzzer="$fuzzer" -v inputs="$inputs" -v bytes="$bytes" -v goal="$goal" -v before="$before" '
        NR == 1 { start = $1 + $2 }
        NR == 2 {
            cpu = $1 + $2 - start; if (cpu < 0.001) cpu = 0.001; rate = bytes / cpu
            printf "%s: the seeds and what 20000 inputs grew, %d inputs in %.2f CPU seconds (a start taken off), %.0f inputs per CPU second\n", fuzzer, inputs, cpu, inputs / cpu
            printf "%s: the same %d inputs, %d bytes, %.0f input bytes per CPU second", fuzzer, inputs, bytes, rate
            if (goal != "") printf " (goal at least %d: %s; before the oracle of three script styles %d)", goal, (rate >= goal ? "met" : "NOT met"), before
            printf "\n" }'
}

# import_write_fuzzer's grown set before its oracle checked three script
# styles, at 47112eb (two VBScript styles, no record, no PowerShell script),
# built with that commit's fuzz preset and grown from its seeds as above:
# 314 inputs of 63,283 bytes, 2,040 inputs and 410,000 input bytes per CPU
# second, the median of 24 replays alternating with the current code's on
# the shared two-core machine (load 1.4 to 3.6), each measured as
# grown_rate measures.
import_write_before=410000
# The goal is half of it: each list is now written and checked in four
# scripts where it was two (six for a record of previous values), so half
# the bytes per CPU second is as many bytes of each script as then.
import_write_goal=$((import_write_before / 2))

status=0
run import_write_fuzzer & first=$!
TMPDIR=$memory run converter_fuzzer & second=$!
wait $first || status=1
wait $second || status=1
for fuzzer in import_write_fuzzer converter_fuzzer; do
    echo "== $fuzzer"
    grep -E '^(stat::|==[0-9]+==|SUMMARY|property violated|Done )' "$work/$fuzzer.log" || true
done
if [ $status -eq 0 ]; then
    echo "== rates"
    rate import_write_fuzzer || status=1
    TMPDIR=$memory rate converter_fuzzer || status=1
    grown_rate import_write_fuzzer "$import_write_goal" "$import_write_before" || status=1
    TMPDIR=$memory grown_rate converter_fuzzer || status=1
fi
[ $status -eq 0 ] || tail -n 40 "$work"/*.log
exit $status
