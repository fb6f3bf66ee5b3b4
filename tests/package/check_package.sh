#!/usr/bin/env bash
# check_package.sh CPACK CMAKE BUILD_DIR PACKAGE WINE_RUN PREFIX VERSION_CHECK WORK [EXE VERSION DESCRIPTION]...
# The release package as an administrator gets it: builds PACKAGE.zip from
# the build in BUILD_DIR, unpacks it into WORK and checks that it holds, in
# the one folder PACKAGE and nothing beside it, exactly the programs,
# LIESMICH.txt and the example lists named below, that each program carries
# its version resource, and that velmora-cli.exe starts under Wine.
set -euo pipefail
. "$(dirname "$0")/../wine/lib.sh"
cpack=$1 cmake=$2 build=$3 package=$4 wine_run=$5 prefix=$6 version_check=$7 work=$8
shift 8

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
[ -f "$work/$package.zip" ] || fail "$package.zip wurde nicht gebaut"
(cd "$work" && "$cmake" -E tar xf "$package.zip")
root="$work/$package"

# Spelled out, not derived from the build's own lists, so that a renamed
# program or a lost example shows here.
expected='Beispiele
Beispiele/benutzer-utf8.csv
Beispiele/benutzer.csv
LIESMICH.txt
Quindle.exe
Velmora.exe
velmora-cli.exe'
outside=$("$cmake" -E tar tf "$work/$package.zip" | grep -v "^$package/" || true)
[ -z "$outside" ] || fail "Paket enthält Einträge außerhalb des Ordners $package:"$'\n'"$outside"
actual=$(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "Paketinhalt weicht ab:"$'\n'"$actual"$'\n'"erwartet:"$'\n'"$expected"

readme="$root/LIESMICH.txt"
cmp -s <(head -c 3 "$readme") <(printf '\xEF\xBB\xBF') || fail "LIESMICH.txt beginnt nicht mit der UTF-8-Kennung"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "LIESMICH.txt hat Zeilen ohne CR LF"
grep -q $'^  cscript //nologo velmora.vbs\r$' "$readme" || fail "LIESMICH.txt sagt nicht, wie das Skript läuft"
if grep -q '@[A-Z_]*@' "$readme"; then fail "LIESMICH.txt enthält unersetzte Platzhalter"; fi

while [ $# -ge 3 ]; do
    "$wine_run" "$prefix" "$version_check" "$root/$1" "$2" "$3" || fail "Versionsinformation von $1"
    shift 3
done

help=$("$wine_run" "$prefix" "$root/velmora-cli.exe" --help) || fail "velmora-cli.exe --help endete mit $?"
grep -q "Aufruf: velmora-cli" <<<"$help" || fail "velmora-cli.exe --help zeigt keinen Aufruf"
echo "Paket $package.zip: vollständig, Versionen stimmen, velmora-cli startet"
