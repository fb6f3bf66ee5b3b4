#!/usr/bin/env bash
# killed_run.sh SERVER_SCRIPT STATE_DIR
# A run of the directory server killed outright (SIGKILL, as a timeout or a
# cancelled job does) leaves its server behind. The next run must stop that
# server and start its own at once, not wait for a lock the server holds.
set -euo pipefail
server_script=$1
state=$2

work=$(mktemp -d)
sleeper=
cleanup() {
    [ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The first run's command says that the server answers, then waits.
bash "$server_script" "$state" -- bash -c 'echo $$ >"$0.new" && mv "$0.new" "$0" && exec sleep 300' \
    "$work/started" &
first=$!
for _ in $(seq 1200); do [ -s "$work/started" ] && break; sleep 0.1; done
[ -s "$work/started" ] || fail "the first run's server did not start"
sleeper=$(cat "$work/started")
leftover=$(cat "$state/dc/run/samba.pid")
kill -0 "$leftover" || fail "no server of the first run"

kill -9 "$first"
wait "$first" 2>/dev/null || true
kill -0 "$leftover" || fail "the server went with the killed run; nothing left to test"

started=$SECONDS
timeout 120 bash "$server_script" "$state" -- true || fail "the second run ended with $?"
elapsed=$((SECONDS - started))
[ "$elapsed" -lt 60 ] || fail "the second run took $elapsed s"
! kill -0 "$leftover" 2>/dev/null || fail "the killed run's server $leftover still runs"
echo "the second run stopped the leftover server and ran in $elapsed s"
