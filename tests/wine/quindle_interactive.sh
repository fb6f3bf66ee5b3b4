#!/usr/bin/env bash
# quindle_interactive.sh WINE_RUN PREFIX QUINDLE_EXE EXPECTED_HOSTS SCREENSHOTS BUTTON_POINT_EXE
# Quindle without switches, used through its window: it waits; OK rewrites
# the prefix's hosts file and confirms; the window then shows the new file
# and "Schliessen" ends the program.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
wine_run=$1 prefix=$2 quindle=$3 expected=$4 screenshots=$5 button_point_exe=$6
stop_wine_on_exit "$prefix"

hosts="$prefix/drive_c/windows/system32/drivers/etc/hosts"
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
printf '# vorher\r\n' >"$hosts"

"$wine_run" "$prefix" "$quindle" &
pid=$!
window="Änderungen der Hosts"  # the window's title; lib.sh looks it up for every step
wait_for_window "$window" >/dev/null
# The window is laid out once its buttons are to be found on screen.
ok_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" OK)
screenshot "$window" "$screenshots/quindle-start.png"
cmp -s "$hosts" <(printf '# vorher\r\n') || fail "Hosts-Datei vor OK verändert"

click_until_window "$window" $ok_button Quindle  # until the confirmation shows
# The file is written before the confirmation shows.
cmp "$hosts" "$expected" || fail "Hosts-Datei weicht ab"
close_message_box Quindle
wait_until "$patience" "Bestätigung nicht geschlossen" eval '! window_shown Quindle'
# "Abbrechen" turns into "Schliessen" as the window shows the new file.
close_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" Schliessen)
screenshot "$window" "$screenshots/quindle-changed.png"

click "$window" $close_button
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Schliessen hat das Programm nicht beendet"; }
echo "quindle: OK geschrieben, bestätigt, Schliessen beendet"
