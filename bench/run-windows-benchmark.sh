#!/usr/bin/env bash
# run-windows-benchmark.sh gui|script|powershell [ARGUMENTS...]: cross-builds a
# Windows benchmark in build/windows-bench and runs it under Wine:
#   gui [USERS | --list FILE]  the window's import, on a virtual X display;
#   script [USERS...]          the unattended scripts under cscript against the
#                              tests' directory server (started, and provisioned
#                              on first use, by directory-server.sh), for 1000
#                              and 10000 users unless told;
#   powershell [USERS...]      the PowerShell script under PowerShell 7 beside
#                              the --nur-aenderungen VBScript under cscript,
#                              against the same server, for 1000, 10000 and
#                              100000 users unless told (the VBScript up to
#                              10000); the native side builds in build/linux.
set -euo pipefail

benchmark=${1:-}
case "$benchmark" in
    gui|script|powershell) shift ;;
    *) echo "Aufruf: bench/run-windows-benchmark.sh gui|script|powershell [ARGUMENTE...]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows-bench

# With the tests' framework: the script benchmarks run scripts through the
# tests' directory support, which reports to it. Only the benchmark is built.
cmake --preset windows -B "$build" -DSTANDORT_BUILD_BENCHMARKS=ON -DSTANDORT_BUILD_TESTS=ON
# The PowerShell benchmark runs the VBScript through the script benchmark.
windows_program=velmora_${benchmark/powershell/script}_bench
cmake --build "$build" -j 2 --target "$windows_program"

if [ "$benchmark" = gui ]; then
    xvfb-run -a cmake/wine-run "$build/wine-prefix" "$build/bench/gui/velmora_gui_bench.exe" "$@"
elif [ "$benchmark" = powershell ]; then
    cmake --preset linux
    cmake --build --preset linux -j 2 --target velmora_powershell_bench
    pwsh=/opt/standort/powershell/pwsh
    # The VBScript beside it reaches the server through Wine's LDAP library,
    # which binds only with a simple bind; PowerShell binds by Kerberos all
    # the same.
    bash test_support/directory/directory-server.sh --simple-binds "$build/directory-server" -- \
        build/linux/bench/powershell/velmora_powershell_bench "$pwsh" "$@" -- \
        cmake/wine-run "$build/directory-wine-prefix" "$build/directory/velmora_script_bench.exe"
else
    # Beside the bridge it runs scripts through, which binds with a simple bind.
    bash test_support/directory/directory-server.sh --simple-binds "$build/directory-server" -- \
        cmake/wine-run "$build/directory-wine-prefix" "$build/directory/velmora_script_bench.exe" "$@"
fi
