#!/usr/bin/env bash
# with-display.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
# Runs a command on a virtual X display with a small window manager, so the
# Windows programs under Wine get framed windows that take clicks like on a
# desktop (bare Xvfb leaves modal boxes unclickable). The command starts once
# the window manager has announced itself on the display's root window. The
# screen is 1280x800x24 unless told otherwise.
set -euo pipefail
screen=1280x800x24
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi
exec xvfb-run -a -s "-screen 0 $screen" bash -c '
    openbox >/dev/null 2>&1 &
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "with-display.sh: kein Fenstermanager nach 30 s" >&2; exit 1; }
    "$@"' with-display "$@"
