#!/usr/bin/env bash
# leftover_thread.sh SERVER_SCRIPT STATE_DIR
# A process of a run whose main thread has ended while another thread goes on
# (Wine's winedevice.exe does that when its wineserver goes) ends with the
# run: it holds the run's output open, and the test runner would wait for it.
set -euo pipefail
server_script=$1
state=$(realpath -m "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Its main thread ends; another, holding the output, sleeps on.
program='import ctypes, threading, time
threading.Thread(target=time.sleep, args=(600,), daemon=True).start()
ctypes.CDLL(None).pthread_exit(None)'

# The run's command leaves that process behind once its main thread has
# ended (the process then shows as a zombie with a live thread).
bash "$server_script" "$state" -- bash -c '
    python3 -c "$1" &
    echo $! >"$0"
    deadline=$((SECONDS + 60))
    until grep -q "^State:.*Z" /proc/$!/status; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "its main thread did not end" >&2; exit 1; }
        sleep 0.1
    done' "$work/pid" "$program" >"$work/output" 2>&1 || fail "the run ended with $?: $(cat "$work/output")"

pid=$(cat "$work/pid")
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "process $pid outlived its run: $(grep -h State /proc/"$pid"/task/*/status | tr '\n' ' ')"
    sleep 0.2
done
echo "the process whose main thread had ended ended with its run"
