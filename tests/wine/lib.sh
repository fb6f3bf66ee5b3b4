# Helpers for driving the Windows programs under Wine on an X display, as a
# user would: find a window, click into it, press keys, take a picture.
# Sourced by the end-to-end tests; needs DISPLAY, xdotool and ImageMagick.

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}

# How long, in seconds, a test waits for what the program on screen is to
# show or do: a busy machine may take minutes for what takes a second on a
# quiet one. A test that meets the fault fails only after this long.
patience=300

# poll SECONDS COMMAND [ARGS...]: true as soon as COMMAND succeeds, asked
# every 0.1 s; false when it has not within SECONDS of the clock.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# wait_until SECONDS MESSAGE COMMAND [ARGS...]: waits for COMMAND to succeed,
# and fails the test with MESSAGE when it has not within SECONDS.
wait_until() {
    local seconds=$1 message=$2
    shift 2
    poll "$seconds" "$@" || fail "$message (nach $seconds s)"
}

# at_exit COMMAND: runs the shell line COMMAND when the test ends, whatever
# happens, after those given before.
exit_commands=()
at_exit() {
    exit_commands+=("$1")
    trap 'for command in "${exit_commands[@]}"; do eval "$command"; done' EXIT
}

# stop_wine_on_exit PREFIX: whatever happens, the test leaves no program of
# the prefix running (it would keep the test's output open).
stop_wine_on_exit() {
    at_exit "WINEPREFIX='$(realpath -m "$1")' wineserver -k >/dev/null 2>&1 || true"
}

# wait_for_window NAME: prints the id of the visible window whose title is
# exactly NAME.
wait_for_window() {
    local name=$1 id deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.25
    done
    fail "kein Fenster \"$name\" nach $patience s"
}

# The functions below name a window by its title and look it up for every
# step: on a busy machine Wine may move a program's window to a new X
# window after it first showed.

# click NAME X Y: a left click at client coordinates of the window NAME.
click() {
    xdotool mousemove --window "$(wait_for_window "$1")" "$2" "$3" click 1
}

# close_window NAME: closes the window NAME as a user does, with Alt+F4 while
# it has the focus: the window manager asks the program to close it. The
# keys go to whatever has the focus, so the program may be gone before they
# are let go; whether it ended is for the test to check.
close_window() {
    xdotool windowactivate --sync "$(wait_for_window "$1")" key alt+F4
}

# button_point WINE_RUN PREFIX BUTTON_POINT_EXE CAPTION: prints "X Y", the
# middle of the button CAPTION in its window's client coordinates, as the
# program on screen has laid it out (tests/wine/button_point.cpp).
button_point() {
    local point deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        point=$("$1" "$2" "$3" "$4" 2>/dev/null | tr -d '\r') || true
        [ -n "$point" ] && { echo "$point"; return 0; }
        sleep 1
    done
    fail "keine Schaltfläche \"$4\" zu sehen"
}

# window_shown NAME: true when a visible window is titled exactly NAME.
window_shown() {
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# click_until_window WINDOW X Y NAME: clicks into the window WINDOW until a
# window NAME shows (a busy machine may let a first click arrive before the
# window takes input).
click_until_window() {
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        click "$1" "$2" "$3"
        poll 2 window_shown "$4" && return 0
    done
    fail "kein Fenster \"$4\" nach dem Klick"
}

# screenshot NAME FILE: the window NAME with its frame.
screenshot() {
    mkdir -p "$(dirname "$2")"
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        import -frame -window "$(wait_for_window "$1")" "$2" 2>/dev/null && return 0
        sleep 1
    done
    fail "kein Bild vom Fenster \"$1\""
}

# close_message_box TITLE: presses the OK button of the message box titled
# exactly TITLE (the search itself ignores case).
close_message_box() {
    local box WIDTH HEIGHT
    box=$(wait_for_window "$1")
    [ "$(xdotool getwindowname "$box")" = "$1" ] || fail "Meldung trägt den Titel \"$(xdotool getwindowname "$box")\" statt \"$1\""
    eval "$(xdotool getwindowgeometry --shell "$box")"
    click "$1" $((WIDTH / 2)) $((HEIGHT - 24))
}

# wait_for_exit PID SECONDS: true when the process ends by itself in time.
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.25
    done
}

# same_file A B: true when both files exist and hold the same bytes.
same_file() {
    cmp -s "$1" "$2"
}

# The functions below ask the program on screen through the probes beside
# the tests (tests/wine/focus_probe.cpp, shown_text.cpp); they need the
# variables wine_run, prefix and focus_probe_exe or shown_text_exe.

# focus: prints which control has the focus, as focus_probe names it.
focus() {
    "$wine_run" "$prefix" "$focus_probe_exe" 2>/dev/null | tr -d '\r'
}
focus_is() {
    [ "$(focus)" = "$1" ]
}

# press WINDOW KEY EXPECTED_FOCUS: presses KEY (xdotool's name) in WINDOW
# and waits for the focus to be on EXPECTED_FOCUS (as focus_probe names it).
press() {
    xdotool windowactivate --sync "$(wait_for_window "$1")" key --clearmodifiers "$2"
    poll "$patience" focus_is "$3" || fail "nach $2 im Fenster \"$1\": Fokus auf \"$(focus)\" statt \"$3\""
}

# shown status|message: what the line under Velmora's table or the message
# box on screen says; fails when there is none (the tests run with pipefail).
shown() {
    "$wine_run" "$prefix" "$shown_text_exe" "$1" 2>/dev/null | tr -d '\r'
}
status_is() {
    [ "$(shown status)" = "$1" ]
}
message_is() {
    [ "$(shown message)" = "$1" ]
}
no_message() {
    ! shown message >/dev/null
}

# colour_pixels FILE R,G,B: how many pixels of the picture FILE have exactly
# that colour.
colour_pixels() {
    convert "$1" -alpha off -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:round(mean*w*h)]' info:
}

# problem_rows: the header and lines 2 to 7 of a list with rows the
# directory refuses: a user, one without a name, a title of 129 characters,
# one without a DN, the first user again under another spelling, a user.
problem_rows() {
    local title="Referentin für Informationssicherheit und Datenschutz an den Standorten Berlin, Potsdam, Cottbus und Frankfurt (Oder), Vertretung"
    printf 'Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n'
    printf 'Alt;Anna;Leiterin Einkauf;Einkauf;+49 30 1234-100;;;;CN=Anna Alt,OU=Einkauf,DC=firma,DC=de\r\n'
    printf ';Bernd;;Lager;+49 30 1234-200;;;;CN=Bernd Bauer,OU=Lager,DC=firma,DC=de\r\n'
    printf 'Cem;Derya;%s;IT;+49 30 1234-300;;;;CN=Derya Cem,OU=IT,DC=firma,DC=de\r\n' "$title"
    printf 'Dietz;Dora;;Vertrieb;+49 30 1234-400;;;;\r\n'
    printf 'Alt;Anna;Leiterin Einkauf;Einkauf;+49 30 1234-101;;;;cn=anna alt, ou=einkauf, dc=firma, dc=de\r\n'
    printf 'Ernst;Emil;;IT;+49 30 1234-500;;;;CN=Emil Ernst,OU=IT,DC=firma,DC=de\r\n'
}

# read_by_return STATUS WHAT: Return at Velmora's start presses "Einlesen".
# A busy machine may let the first key arrive before the window takes
# input: pressed again until the line under the table says STATUS (reading
# the list twice changes nothing); WHAT names the step when it fails.
read_by_return() {
    for _ in $(seq $((patience / 2))); do
        xdotool windowactivate --sync "$(wait_for_window Velmora)" key Return
        poll 2 status_is "$1" && break
    done
    status_is "$1" || fail "$2: Zeile unter der Tabelle \"$(shown status || true)\""
}
