#!/usr/bin/env bash
# velmora_end_to_end.sh WINE_RUN PREFIX VELMORA_EXE CLI_EXE USERLIST SCREENSHOTS BUTTON_POINT_EXE
# Velmora started for real on a machine whose drive D: holds
# transfer\benutzer.csv: pressing "Einlesen" and "Skript" in its window
# writes the same script as velmora-cli for the same list.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
wine_run=$1 prefix=$2 velmora=$3 cli=$4 userlist=$5 screenshots=$6 button_point_exe=$7
stop_wine_on_exit "$prefix"

bash "$here/../../scripts/demo-prefix.sh" "$prefix" "$userlist" >/dev/null
transfer="$prefix/drive_d/transfer"
rm -f "$transfer/velmora.vbs" "$transfer/expected.vbs"
"$wine_run" "$prefix" "$cli" 'd:\transfer\benutzer.csv' 'd:\transfer\expected.vbs' >/dev/null

"$wine_run" "$prefix" "$velmora" &
pid=$!
wait_for_window Velmora >/dev/null
read_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" Einlesen)
script_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" Skript)
# A busy machine may let a click arrive before the window takes input, so
# press both buttons again until the script is there. It is put in its place
# whole, so once it is there it is complete.
for _ in $(seq 30); do
    click Velmora $read_button
    click Velmora $script_button
    poll 1 test -s "$transfer/velmora.vbs" && break
done
[ -s "$transfer/velmora.vbs" ] || fail "Velmora hat kein Skript geschrieben"
screenshot Velmora "$screenshots/velmora-imported.png"
close_window Velmora
wait_for_exit "$pid" 30 || { kill "$pid"; fail "Velmora ließ sich nicht schließen"; }

cmp "$transfer/velmora.vbs" "$transfer/expected.vbs" || fail "Fenster und velmora-cli schreiben verschiedene Skripte"
echo "velmora: Fenster schreibt dasselbe Skript wie velmora-cli"
