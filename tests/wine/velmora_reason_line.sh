#!/usr/bin/env bash
# velmora_reason_line.sh WINE_RUN PREFIX VELMORA_EXE SCREENSHOTS FOCUS_PROBE_EXE SHOWN_TEXT_EXE
# Velmora maximised on a screen 1,024 pixels wide (run it on a display of
# that size): the reason of a marked cell does not fit beside the counts on
# one line, so the line under the table grows by a line of text and shows
# it whole. Leaves the screen as velmora-reason-line.png.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
wine_run=$1 prefix=$2 velmora=$3 screenshots=$4 focus_probe_exe=$5 shown_text_exe=$6
stop_wine_on_exit "$prefix"

[ "$(xwininfo -root | awk '/Width/ {print $2}')" = 1024 ] || fail "der Bildschirm ist nicht 1024 Pixel breit"

# The problem rows (lib.sh), then two users and the first user once more.
list=$(mktemp)
at_exit "rm -f '$list'"
{
    problem_rows
    printf 'Fuchs;Frieda;Assistentin;Einkauf;+49 30 1234-110;;;;CN=Frieda Fuchs,OU=Einkauf,DC=firma,DC=de\r\n'
    printf 'Alt;Anna;Leiterin Einkauf;Einkauf;+49 30 1234-102;;;;CN=Anna Alt, OU=Einkauf, DC=firma, DC=de\r\n'
} >"$list"
bash "$here/../../scripts/demo-prefix.sh" "$prefix" "$list" >/dev/null
counts="8 Benutzer. Das Verzeichnis lehnt 3 Zeilen ab: 1 ohne DN, 1 ohne Namen, 1 mit zu langem Wert. 3 Zeilen nennen denselben Benutzer wie eine andere."
reason="Zeile 6: derselbe Benutzer wie Zeile 2 und 9"

# line_height: how many pixel rows at the bottom of Velmora's window, 2
# pixels left of its right edge, where the text never reaches, have the
# colour of the last row: the height of the line under the table.
line_height() {
    local shot
    shot=$(mktemp --suffix=.png)
    import -window "$(wait_for_window Velmora)" "$shot"
    convert "$shot" -gravity SouthEast -crop 1x200+2+0 +repage -depth 8 txt:- |
        awk 'NR > 1 {print $3}' | tac | awk 'NR == 1 {last = $0} $0 != last {exit} {rows++} END {print rows}'
    rm -f "$shot"
}

"$wine_run" "$prefix" "$velmora" &
pid=$!
id=$(wait_for_window Velmora)
maximised() {
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = 1024 ]
}
wait_until "$patience" "Velmora nicht maximiert" maximised
wait_until "$patience" "\"Einlesen\" ist nicht als Erstes fokussiert, sondern \"$(focus)\"" focus_is "Button Einlesen"
# Return at the start reads d:\transfer\benutzer.csv, the list above.
read_by_return "$counts" "Eingabetaste am Start, keine Zählung"
one_line=$(line_height)

# The DN of line 6, by the keys: the first cell, four rows down, the row's end.
press Velmora shift+Tab "SysListView32 "
for key in ctrl+Home Down Down Down Down End; do press Velmora $key "SysListView32 "; done
wait_until "$patience" "Zeile unter der Tabelle \"$(shown status || true)\" ohne den Grund" status_is "$counts – $reason"
# A further line of text: 13 pixels in the window's font at 96 DPI.
poll "$patience" eval '[ "$(line_height)" -ge $((one_line + 13)) ]' ||
    fail "die Zeile unter der Tabelle wächst nicht um eine Zeile: $(line_height) Pixel hoch, eine Zeile $one_line"
mkdir -p "$screenshots"
import -window root "$screenshots/velmora-reason-line.png"
echo "velmora: auf 1024 Pixeln Breite zeigt die Zeile unter der Tabelle den ganzen Grund, auf einer zweiten Zeile"

close_window Velmora
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Velmora ließ sich nicht schließen"; }
