#!/usr/bin/env bash
# velmora_end_to_end.sh WINE_RUN PREFIX VELMORA_EXE CLI_EXE USERLIST SCREENSHOTS BUTTON_POINT_EXE FOCUS_PROBE_EXE SHOWN_TEXT_EXE
# Velmora started for real on a machine whose drive D: holds
# transfer\benutzer.csv, used by clicks and keys as an administrator would:
# Return at the start reads the list; "Skript" writes the same script as
# velmora-cli for the same list, the PowerShell script for a path ending in
# .ps1, and confirms it; a list with rows the directory refuses gets them
# marked and counted, and "Skript" warns of them; a clean list leaves no
# mark; a missing list and one without users are named.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
wine_run=$1 prefix=$2 velmora=$3 cli=$4 userlist=$5 screenshots=$6 button_point_exe=$7 focus_probe_exe=$8
shown_text_exe=$9
stop_wine_on_exit "$prefix"

bash "$here/../../scripts/demo-prefix.sh" "$prefix" "$userlist" >/dev/null
transfer="$prefix/drive_d/transfer"
rm -f "$transfer"/velmora.* "$transfer"/expected.*
problem_rows >"$transfer/probleme.csv"
printf 'Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n' >"$transfer/kopf.csv"
rm -f "$transfer/fehlt.csv"
"$wine_run" "$prefix" "$cli" 'd:\transfer\benutzer.csv' 'd:\transfer\expected.vbs' >/dev/null
"$wine_run" "$prefix" "$cli" --powershell 'd:\transfer\probleme.csv' 'd:\transfer\expected.ps1' >/dev/null 2>&1

clean_line="8 Benutzer, keine Zeile markiert"
problem_line="6 Benutzer. Das Verzeichnis lehnt 3 Zeilen ab: 1 ohne DN, 1 ohne Namen, 1 mit zu langem Wert. 2 Zeilen nennen denselben Benutzer wie eine andere."

# answer_message TEXT: waits for the message box saying TEXT and closes it
# with Return, as its OK button has the focus.
answer_message() {
    wait_until "$patience" "keine Meldung \"$1\", sondern \"$(shown message || true)\"" message_is "$1"
    xdotool key Return
    wait_until "$patience" "Meldung \"$1\" nicht geschlossen" no_message
}

# enter_list CURRENT NEW: from "Einlesen", replaces the path CURRENT in the
# CSV field with NEW (Tab selects the field's text) and presses Return on
# "Einlesen".
enter_list() {
    press Velmora Tab "Edit $1"
    xdotool type --delay 50 "$2"
    press Velmora shift+Tab "Button Einlesen"
    xdotool key Return
}

"$wine_run" "$prefix" "$velmora" &
pid=$!
wait_for_window Velmora >/dev/null
wait_until "$patience" "\"Einlesen\" ist nicht als Erstes fokussiert, sondern \"$(focus)\"" focus_is "Button Einlesen"

read_by_return "$clean_line" "Eingabetaste am Start"

# "Skript" by a click, then by Return on the button, which has the focus
# back from the message box (not by Tab).
script_button=$(button_point "$wine_run" "$prefix" "$button_point_exe" Skript)
for _ in $(seq $((patience / 2))); do
    click Velmora $script_button
    poll 2 eval '! no_message' && break
done
answer_message 'Skript geschrieben: d:\transfer\velmora.vbs (8 Benutzer)'
wait_until "$patience" "Fokus nach der Meldung auf \"$(focus)\"" focus_is "Button Skript"
rm "$transfer/velmora.vbs"
xdotool key Return
answer_message 'Skript geschrieben: d:\transfer\velmora.vbs (8 Benutzer)'
cmp "$transfer/velmora.vbs" "$transfer/expected.vbs" || fail "Fenster und velmora-cli schreiben verschiedene Skripte"
screenshot Velmora "$screenshots/velmora-imported.png"
echo "velmora: Eingabetaste am Start liest die Liste; das Skript ist das von velmora-cli, bestätigt"

# A list with each kind of row the directory refuses.
press Velmora shift+Tab 'Edit d:\transfer\velmora.vbs'
press Velmora shift+Tab 'Edit d:\transfer\benutzer.csv'
press Velmora shift+Tab "Button Einlesen"
enter_list 'd:\transfer\benutzer.csv' 'd:\transfer\probleme.csv'
wait_until "$patience" "Zeile unter der Tabelle \"$(shown status || true)\" statt der Zählung" status_is "$problem_line"
# The reason of a marked cell, once it is the current cell: the title of line 4.
press Velmora shift+Tab "SysListView32 "
for key in ctrl+Home Down Down Right Right; do press Velmora $key "SysListView32 "; done
wait_until "$patience" "Zeile unter der Tabelle \"$(shown status || true)\" ohne Grund" status_is \
    "$problem_line – Zeile 4: Titel hat 129 Zeichen, das Verzeichnis nimmt höchstens 128"
screenshot Velmora "$screenshots/velmora-marked.png"
for colour in 255,199,206 255,235,156; do
    [ "$(colour_pixels "$screenshots/velmora-marked.png" $colour)" -gt 0 ] || fail "keine Markierung in rgb($colour)"
done
click Velmora $script_button
answer_message 'Skript geschrieben: d:\transfer\velmora.vbs (6 Benutzer)

Das Verzeichnis wird 3 Zeilen ablehnen (in der Tabelle markiert). Das Skript hält bei der ersten an, Zeile 3; die Benutzer ab dort bleiben unverändert.

1 Zeile ab Zeile 3 nennt denselben Benutzer wie eine andere (in der Tabelle markiert); das Skript erreicht sie nicht.'
echo "velmora: markiert und zählt, was das Verzeichnis ablehnt; \"Skript\" warnt davor"

# The PowerShell script for a path ending in .ps1: velmora-cli's, byte for byte.
wait_until "$patience" "Fokus nach der Meldung auf \"$(focus)\"" focus_is "Button Skript"
press Velmora shift+Tab 'Edit d:\transfer\velmora.vbs'
xdotool type --delay 50 'd:\transfer\velmora.ps1'
press Velmora Tab "Button Skript"
xdotool key Return
answer_message 'Skript geschrieben: d:\transfer\velmora.ps1 (6 Benutzer)

Das Verzeichnis würde 3 Zeilen ablehnen (in der Tabelle markiert). Das Skript meldet sie und ändert diese Benutzer nicht, die anderen schon.

2 Zeilen nennen denselben Benutzer wie eine andere (in der Tabelle markiert). Das Skript meldet sie und ändert diese Benutzer nicht.'
cmp "$transfer/velmora.ps1" "$transfer/expected.ps1" || fail "Fenster und velmora-cli --powershell schreiben verschiedene Skripte"
echo "velmora: ein Pfad auf .ps1 bekommt das PowerShell-Skript von velmora-cli"

# A clean list again: no mark is left.
press Velmora shift+Tab 'Edit d:\transfer\velmora.ps1'
press Velmora shift+Tab 'Edit d:\transfer\probleme.csv'
press Velmora shift+Tab "Button Einlesen"
enter_list 'd:\transfer\probleme.csv' 'd:\transfer\benutzer.csv'
wait_until "$patience" "Zeile unter der Tabelle \"$(shown status || true)\"" status_is "$clean_line"
clean_shot=$(mktemp --suffix=.png)
at_exit "rm -f '$clean_shot'"
screenshot Velmora "$clean_shot"
for colour in 255,199,206 255,235,156; do
    [ "$(colour_pixels "$clean_shot" $colour)" = 0 ] || fail "Markierung in rgb($colour) nach einer sauberen Liste"
done

# "Einlesen" never fails in silence: a missing list, a list of a header
# alone. The message box gives the focus back to "Einlesen".
enter_list 'd:\transfer\benutzer.csv' 'd:\transfer\fehlt.csv'
answer_message 'Benutzerliste nicht gefunden: d:\transfer\fehlt.csv'
status_is "$clean_line" || fail "die Tabelle behält die Liste nicht: \"$(shown status || true)\""
wait_until "$patience" "Fokus nach der Meldung auf \"$(focus)\"" focus_is "Button Einlesen"
enter_list 'd:\transfer\fehlt.csv' 'd:\transfer\kopf.csv'
answer_message 'Die Benutzerliste enthält keine Benutzer: d:\transfer\kopf.csv'
echo "velmora: saubere Liste ohne Markierung; fehlende Liste und Liste ohne Benutzer werden gemeldet"

close_window Velmora
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Velmora ließ sich nicht schließen"; }
