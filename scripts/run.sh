#!/usr/bin/env bash
# run.sh [velmora|quindle|verzeichnis]
# Sets everything up and runs the main job. With a display: the Windows
# program (Velmora unless told otherwise) under Wine on a demo machine, a
# Wine prefix in build/demo whose drive D: holds transfer\benutzer.csv (the
# example list) and whose hosts file is the prefix's own, never /etc/hosts.
# Without a display: the example list turned into the update script by the
# command-line converter.
# verzeichnis (no display needed): the example list's script at work on the
# tests' own directory server (Samba on loopback, inside the build tree): the
# list's users made with other values, the script run through the bridge,
# each user's attributes before and after; the server stops afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-velmora}
case "$program" in
    velmora|quindle|verzeichnis) ;;
    *) echo "Aufruf: scripts/run.sh [velmora|quindle|verzeichnis]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
out=build/demo
mkdir -p "$out"

if [ "$program" = verzeichnis ]; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target velmora-cli directory_demo
    wine_run=(cmake/wine-run build/windows/wine-prefix)
    "${wine_run[@]}" build/windows/velmora/cli/velmora-cli.exe examples/benutzer.csv "$out/velmora.vbs"
    # Redirected, a Windows program writes in the console's code page (437).
    # The bridge reaches the server through Wine's LDAP library, which binds
    # only with a simple bind.
    bash test_support/directory/directory-server.sh --simple-binds build/windows/directory-server -- \
        cmake/wine-run build/windows/directory-wine-prefix build/windows/directory/directory_demo.exe examples/benutzer.csv "$out/velmora.vbs" |
        iconv -f CP437 -t UTF-8 | tr -d '\r'
    exit
fi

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
