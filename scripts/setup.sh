#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, as root.
# Installs only what is missing, so a second run costs next to nothing.
set -euo pipefail

packages=(
    # native build and tests
    cmake ninja-build g++ googletest libgtest-dev
    # fuzzing (libFuzzer comes with clang's run-time)
    clang libclang-rt-14-dev
    # Windows cross build
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    # running and testing the Windows programs
    wine wine64 xvfb xauth xdotool imagemagick x11-utils openbox
    # tools the tests use: flock, setpriv, chattr
    util-linux e2fsprogs
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Fehlende Pakete (als root installieren): ${missing[*]}" >&2
        exit 1
    fi
    echo "Installiere: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
