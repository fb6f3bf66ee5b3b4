#!/usr/bin/env bash
# quindle_exit_code.sh WINE_RUN PREFIX QUINDLE_EXE BUTTON_POINT_EXE
# Quindle's exit code as a logon script or a scheduled task sees it: 1 when a
# rewrite failed or found no hosts file, also once the window that a failed
# /go leaves open is closed; 0 when the user ends it without OK. (That a
# successful /go ends with 0 is quindle_go_mode.sh's.)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
wine_run=$1 prefix=$2 quindle=$3 button_point_exe=$4
stop_wine_on_exit "$prefix"

hosts="$prefix/drive_c/windows/system32/drivers/etc/hosts"
window="Änderungen der Hosts"  # the window's title; lib.sh looks it up for every step
old_hosts=$'# vorher\r\n10.1.1.1 alt\r\n'
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
# The other tests of the prefix find a hosts file they can write.
at_exit "chattr -i '$hosts' 2>/dev/null || true; rm -rf '$hosts'; : >'$hosts'"

# put_hosts present|missing|folder|protected: what the program finds where
# the hosts file belongs.
put_hosts() {
    chattr -i "$hosts" 2>/dev/null || true
    rm -rf "$hosts"
    case $1 in
    present) printf '%s' "$old_hosts" >"$hosts" ;;
    missing) ;;
    folder) mkdir "$hosts" ;;
    protected) printf '%s' "$old_hosts" >"$hosts" && chattr +i "$hosts" ;;  # even root may not write it
    esac
}

# What lies where the hosts file belongs.
hosts_now() {
    if [ -d "$hosts" ]; then echo Ordner; elif [ -e "$hosts" ]; then cat "$hosts"; else echo fehlt; fi
}

# The user's ways to end the program; each repeats its input until the
# program ends, as a busy machine may let the first arrive before the
# window takes input.
press_abort() {
    local abort
    abort=$(button_point "$wine_run" "$prefix" "$button_point_exe" Abbrechen)
    for _ in $(seq $((patience / 2))); do
        window_shown "$window" && click "$window" $abort
        wait_for_exit "$pid" 2 && return 0
    done
    fail "Abbrechen hat das Programm nicht beendet"
}
close_the_window() {
    for _ in $(seq $((patience / 2))); do
        window_shown "$window" && close_window "$window"
        wait_for_exit "$pid" 2 && return 0
    done
    fail "das Fenster ließ sich nicht schließen"
}
# The error box first: the window stays open behind it.
close_error_then_window() {
    close_message_box Quindle
    wait_until "$patience" "Fehlermeldung nicht geschlossen" eval '! window_shown Quindle'
    close_the_window
}

# run_case HOSTS SWITCH ENDING EXPECTED_CODE: Quindle started with SWITCH
# (- for none) on HOSTS, ended by ENDING, must end with EXPECTED_CODE and
# leave the hosts file as it was.
run_case() {
    local state=$1 switch=$2 ending=$3 expected=$4 code=0 before
    put_hosts "$state"
    before=$(hosts_now)
    if [ "$switch" = - ]; then
        "$wine_run" "$prefix" "$quindle" &
    else
        "$wine_run" "$prefix" "$quindle" "$switch" &
    fi
    pid=$!
    wait_for_window "$window" >/dev/null
    "$ending"
    wait "$pid" || code=$?
    [ "$code" = "$expected" ] || fail "$state, $switch, $ending: Exit-Code $code statt $expected"
    [ "$(hosts_now)" = "$before" ] || fail "$state, $switch: Hosts-Datei verändert"
    echo "$state, $switch, $ending: Exit-Code $code"
}

run_case missing /go close_the_window 1
run_case folder /go close_the_window 1
run_case protected /go close_error_then_window 1
run_case present - press_abort 0
run_case present - close_the_window 0
run_case missing /GO close_the_window 0  # not /go: the window waits for OK
