#!/usr/bin/env bash
# with-display.sh COMMAND [ARGS...]
# Runs a command on a virtual X display with a small window manager, so the
# Windows programs under Wine get framed windows that take clicks like on a
# desktop (bare Xvfb leaves modal boxes unclickable). The command starts once
# the window manager has announced itself on the display's root window.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    openbox >/dev/null 2>&1 &
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "with-display.sh: kein Fenstermanager nach 30 s" >&2; exit 1; }
    "$@"' with-display "$@"
