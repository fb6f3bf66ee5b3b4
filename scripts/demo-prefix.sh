#!/usr/bin/env bash
# demo-prefix.sh PREFIX USERLIST
# Prepares a Wine prefix as a small demo Windows machine: drive D: holds
# transfer\benutzer.csv (a copy of USERLIST), so Velmora's default paths work,
# and the prefix's own hosts file exists for Quindle. The machine's files
# (/etc/hosts included) are never touched.
set -euo pipefail
prefix=$(realpath -m "$1")
userlist=$2
here=$(dirname "$0")

"$here/../cmake/wine-run" "$prefix" cmd /c exit >/dev/null 2>&1 || true

mkdir -p "$prefix/drive_d/transfer"
cp "$userlist" "$prefix/drive_d/transfer/benutzer.csv"
ln -sfn ../drive_d "$prefix/dosdevices/d:"

hosts="$prefix/drive_c/windows/system32/drivers/etc/hosts"
mkdir -p "$(dirname "$hosts")"
[ -f "$hosts" ] || printf '127.0.0.1 localhost\r\n::1 localhost\r\n' >"$hosts"
echo "$prefix"
