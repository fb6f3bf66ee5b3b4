#!/usr/bin/env bash
# run-windows-benchmark.sh gui|script [ARGUMENTS...]: cross-builds a Windows
# benchmark in build/windows-bench and runs it under Wine:
#   gui [USERS | --list FILE]  the window's import, on a virtual X display;
#   script [USERS...]          the unattended scripts under cscript against the
#                              tests' directory server (started, and provisioned
#                              on first use, by directory-server.sh), for 1000
#                              and 10000 users unless told.
set -euo pipefail

benchmark=${1:-}
case "$benchmark" in
    gui|script) shift ;;
    *) echo "Aufruf: bench/run-windows-benchmark.sh gui|script [ARGUMENTE...]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows-bench

cmake --preset windows -B "$build" -DSTANDORT_BUILD_BENCHMARKS=ON -DSTANDORT_BUILD_TESTS=OFF
cmake --build "$build" -j 2 --target "velmora_${benchmark}_bench"

if [ "$benchmark" = gui ]; then
    xvfb-run -a cmake/wine-run "$build/wine-prefix" "$build/bench/gui/velmora_gui_bench.exe" "$@"
else
    # Beside the bridge it runs scripts through.
    bash test_support/directory/directory-server.sh "$build/directory-server" -- \
        cmake/wine-run "$build/wine-prefix" "$build/directory/velmora_script_bench.exe" "$@"
fi
