#!/usr/bin/env bash
# keyboard.sh WINE_RUN PREFIX VELMORA_EXE QUINDLE_EXE EXPECTED_HOSTS FOCUS_PROBE_EXE BUTTON_POINT_EXE
# Both programs used with the keyboard, key by key on the real windows: each
# opens with the first control in tab order focused; Tab, Shift+Tab and
# Ctrl+Tab go round the controls, out of Quindle's text box too; Space and
# Return press the focused button. Velmora's folder button opens the file
# dialog in the folder of the list named in the CSV field.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
wine_run=$1 prefix=$2 velmora=$3 quindle=$4 expected_hosts=$5 focus_probe_exe=$6 button_point_exe=$7
stop_wine_on_exit "$prefix"

# --- Quindle: round the controls, then OK and "Schliessen" by keyboard.
hosts="$prefix/drive_c/windows/system32/drivers/etc/hosts"
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
printf '# vorher\r\n' >"$hosts"
quindle_window="Änderungen der Hosts"
notice="Edit Dieses Programm fügt zwei Zeilen an die "
"$wine_run" "$prefix" "$quindle" &
pid=$!
wait_for_window "$quindle_window" >/dev/null
wait_until "$patience" "Quindle: der Text ist nicht als Erstes fokussiert, sondern \"$(focus)\"" focus_is "$notice"
press "$quindle_window" Tab "Button OK"
press "$quindle_window" Tab "Button Abbrechen"
press "$quindle_window" Tab "$notice"
press "$quindle_window" shift+Tab "Button Abbrechen"
press "$quindle_window" shift+Tab "Button OK"
press "$quindle_window" shift+Tab "$notice"
press "$quindle_window" ctrl+Tab "Button OK"
press "$quindle_window" space -  # the confirmation has the focus
cmp "$hosts" "$expected_hosts" || fail "Hosts-Datei weicht ab"
press Quindle Return "Edit "  # the text box, showing the new file's empty first line
press "$quindle_window" Tab "Button Schliessen"
xdotool key space
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Leertaste auf \"Schliessen\" hat Quindle nicht beendet"; }
wait "$pid" || fail "Quindle endete mit $?"
echo "quindle: Tab, Umschalt+Tab und Strg+Tab gehen durch alle Elemente; OK und Schliessen per Tastatur"

# --- Quindle again: Return presses the focused button, here "Abbrechen",
# not the default OK.
printf '# vorher\r\n' >"$hosts"
"$wine_run" "$prefix" "$quindle" &
pid=$!
wait_for_window "$quindle_window" >/dev/null
wait_until "$patience" "Quindle: der Text ist nicht als Erstes fokussiert, sondern \"$(focus)\"" focus_is "$notice"
press "$quindle_window" Tab "Button OK"
press "$quindle_window" Tab "Button Abbrechen"
xdotool key Return
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Eingabetaste auf \"Abbrechen\" hat Quindle nicht beendet"; }
wait "$pid" || fail "Quindle endete mit $?"
cmp -s "$hosts" <(printf '# vorher\r\n') || fail "Eingabetaste auf \"Abbrechen\" hat die Hosts-Datei geschrieben"
echo "quindle: die Eingabetaste drückt die fokussierte Schaltfläche \"Abbrechen\""

# --- Velmora: round the controls, then the file dialog from the CSV field.
# A folder of this run's own: the dialog may start in the one it showed last.
folder_name="velmora-liste-$$"
folder="$prefix/drive_c/$folder_name"
mkdir -p "$folder"
at_exit "rm -rf '$folder'"
printf 'Name;Vorname\r\n' >"$folder/nur-hier.csv"
"$wine_run" "$prefix" "$velmora" &
pid=$!
wait_for_window Velmora >/dev/null
wait_until "$patience" "Velmora: \"Einlesen\" ist nicht als Erstes fokussiert, sondern \"$(focus)\"" focus_is "Button Einlesen"
press Velmora Tab 'Edit d:\transfer\benutzer.csv'
press Velmora Tab 'Edit d:\transfer\velmora.vbs'
press Velmora Tab "SysListView32 "  # "Skript" is disabled
press Velmora Tab "Button Einlesen"
press Velmora shift+Tab "SysListView32 "
press Velmora shift+Tab 'Edit d:\transfer\velmora.vbs'
press Velmora shift+Tab 'Edit d:\transfer\benutzer.csv'
# Tab selected the field's text: typing replaces it.
xdotool type --delay 50 "C:\\$folder_name\\neu.csv"
wait_until "$patience" "Velmora: Pfad nicht eingetippt" focus_is "Edit C:\\$folder_name\\neu.csv"

folder_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" "")
click_until_window Velmora $folder_button Open
# A bare name is taken from the folder the dialog shows.
xdotool windowactivate --sync "$(wait_for_window Open)" type --delay 50 nur-hier.csv
xdotool key Return
poll "$patience" eval '! window_shown Open' || fail "der Dialog zeigte nicht den Ordner des Felds \"CSV\""
wait_until "$patience" "Velmora: Liste nicht übernommen, Fokus auf \"$(focus)\"" focus_is "Edit C:\\$folder_name\\nur-hier.csv"
close_window Velmora
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Velmora ließ sich nicht schließen"; }
echo "velmora: Tab und Umschalt+Tab gehen durch alle Elemente; der Dialog öffnet im Ordner der Liste"
