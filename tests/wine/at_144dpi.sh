#!/usr/bin/env bash
# at_144dpi.sh WINE_RUN PREFIX LAYOUT_TEST_EXE VELMORA_EXE CLIENT_SIZE_EXE
# Both programs on a system running at 144 DPI, in a Wine prefix of its own
# set to it: the windows' captions keep their margins (LAYOUT_TEST_EXE), and
# Velmora, maximised, fills the screen below the window manager's title bar
# with its client area, leaving no bare strip.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
wine_run=$1 prefix=$2 layout_test=$3 velmora=$4 client_size_exe=$5
stop_wine_on_exit "$prefix"

if [ ! -f "$prefix/.dpi-144" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
    WINEPREFIX=$(realpath -m "$prefix") wineserver -w  # the next start reads it
    touch "$prefix/.dpi-144"
fi

"$wine_run" "$prefix" "$layout_test"

"$wine_run" "$prefix" "$velmora" &
pid=$!
id=$(wait_for_window Velmora)
# The X window the window manager gave the program, against what the
# program covers of it; once maximised, both are the screen's height less
# the title bar.
covered() {
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$("$wine_run" "$prefix" "$client_size_exe" 2>/dev/null | tr -d '\r')" = "$WIDTH $HEIGHT" ]
}
maximised() {
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = "$(xwininfo -root | awk '/Width/ {print $2}')" ]
}
wait_until "$patience" "Velmora nicht maximiert" maximised
poll "$patience" covered || fail "Velmora deckt sein Fenster nicht: $("$wine_run" "$prefix" "$client_size_exe" | tr -d '\r') statt $WIDTH $HEIGHT"
close_window Velmora
wait_for_exit "$pid" "$patience" || { kill "$pid"; fail "Velmora ließ sich nicht schließen"; }
echo "144 DPI: Beschriftungen mit ihren Rändern, Velmora maximiert ohne Streifen"
