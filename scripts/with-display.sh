#!/usr/bin/env bash
# with-display.sh COMMAND [ARGS...]
# Runs a command on a virtual X display with a small window manager, so the
# Windows programs under Wine get framed windows that take clicks like on a
# desktop (bare Xvfb leaves modal boxes unclickable).
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' with-display "$@"
