#!/usr/bin/env bash
# Sets everything up and runs the main job: the example user list turned into
# the update script by the command-line converter.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target velmora-cli

out=build/demo
mkdir -p "$out"
build/linux/velmora/cli/velmora-cli examples/benutzer.csv "$out/velmora.vbs"
