#!/usr/bin/env bash
# quindle_go_mode.sh WINE_RUN PREFIX QUINDLE_EXE EXPECTED_HOSTS
# Quindle.exe /go in a throwaway Wine prefix rewrites that prefix's hosts
# file to the five lines and ends on its own, without any input.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
wine_run=$1 prefix=$2 quindle=$3 expected=$4
stop_wine_on_exit "$prefix"

hosts="$prefix/drive_c/windows/system32/drivers/etc/hosts"
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
printf '# vorher\r\n10.1.1.1 alt\r\n' >"$hosts"

"$wine_run" "$prefix" "$quindle" /go &
pid=$!
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "quindle /go hat sich nicht selbst beendet"; }
wait "$pid" || fail "quindle /go endete mit $?"
cmp "$hosts" "$expected" || fail "Hosts-Datei weicht ab"
echo "quindle /go: Hosts-Datei geschrieben, Programm selbst beendet"
