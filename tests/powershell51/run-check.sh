#!/usr/bin/env bash
# Runs one of the 5.1 checks (a .ps1 beside this file) with PowerShell 7.
# Usage: run-check.sh PWSH PACKAGE_ROOT SCRIPT [ARGUMENTS...]
# Without PowerShell or the NuGet packages (scripts/setup.sh installs both)
# the test fails in CI (CI=true) and is skipped elsewhere (exit 77).
set -euo pipefail
pwsh=$1 packages=$2 script=$3
shift 3

missing=
if [ -z "$pwsh" ] || [ ! -x "$pwsh" ]; then
    missing="PowerShell (pwsh) nicht gefunden"
elif [ ! -d "$packages/microsoft.netframework.referenceassemblies.net48/1.0.3" ] ||
     [ ! -d "$packages/powershellstandard.library/5.1.1" ] ||
     [ ! -d "$packages/system.reflection.metadataloadcontext/10.0.12" ]; then
    missing="NuGet-Pakete fehlen in $packages"
fi
if [ -n "$missing" ]; then
    echo "$missing (scripts/setup.sh installiert sie)"
    if [ "${CI:-}" = true ]; then exit 1; fi
    exit 77
fi
exec "$pwsh" -NoProfile -NonInteractive -File "$(dirname "$0")/$script" -PackageRoot "$packages" "$@"
