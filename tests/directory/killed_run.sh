#!/usr/bin/env bash
# killed_run.sh SERVER_SCRIPT STATE_DIR
# A run of the directory server killed outright (SIGKILL, as a timeout or a
# cancelled job does) takes its server with it, and the next run starts its
# own at once.
set -euo pipefail
server_script=$1
state=$(realpath -m "$2")

work=$(mktemp -d)
first=
sleeper=
cleanup() {
    [ -z "$first" ] || kill -9 "$first" 2>/dev/null || true
    [ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The servers of this state folder that run: each writes its pid file into
# its run's own folder.
servers() {
    local file pid
    for file in "$state"/run.*/dc/run/samba.pid; do
        pid=$(cat "$file" 2>/dev/null) || continue
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = samba ] && echo "$pid"
    done
    return 0
}

# Waits up to `limit` seconds for `condition`, a command.
within() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
no_server() { [ -z "$(servers)" ]; }

within 300 no_server || fail "a server of $state runs before the test: $(servers)"

# The first run's command says that the server answers, then waits; it
# outlives the killed run, and the test ends it.
bash "$server_script" "$state" -- bash -c 'echo $$ >"$0.new" && mv "$0.new" "$0" && exec sleep 600' \
    "$work/started" &
first=$!
within 600 test -s "$work/started" || fail "the first run's server did not start"
sleeper=$(cat "$work/started")
leftover=$(servers)
[ -n "$leftover" ] || fail "no server of the first run"

kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
within 120 no_server || fail "the killed run's server $leftover still runs"

started=$SECONDS
timeout 600 bash "$server_script" "$state" -- true || fail "the second run ended with $?"
echo "the killed run's server ended with it; the second run took $((SECONDS - started)) s"
[ -z "$(ls -d "$state"/run.* 2>/dev/null)" ] || fail "left behind: $(ls -d "$state"/run.*)"
