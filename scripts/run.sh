#!/usr/bin/env bash
# run.sh [velmora|quindle]
# Sets everything up and runs the main job. With a display: the Windows
# program (Velmora unless told otherwise) under Wine on a demo machine, a
# Wine prefix in build/demo whose drive D: holds transfer\benutzer.csv (the
# example list) and whose hosts file is the prefix's own, never /etc/hosts.
# Without a display: the example list turned into the update script by the
# command-line converter.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-velmora}
case "$program" in
    velmora|quindle) ;;
    *) echo "Aufruf: scripts/run.sh [velmora|quindle]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
out=build/demo
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ]; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target velmora-cli
    build/linux/velmora/cli/velmora-cli examples/benutzer.csv "$out/velmora.vbs"
    exit
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target "$program"
prefix=$(bash scripts/demo-prefix.sh "$out/wine-prefix" examples/benutzer.csv)
echo "Demo-Rechner: $prefix (D: = $prefix/drive_d)"
exec cmake/wine-run "$prefix" "build/windows/$program/app/${program^}.exe"
