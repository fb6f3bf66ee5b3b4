#!/usr/bin/env bash
# run-windows-benchmark.sh gui|script|powershell [ARGUMENTS...]: runs a
# benchmark that needs the tests' directory server or Wine:
#   gui [USERS | --list FILE]  the window's import under Wine, on a virtual X
#                              display;
#   script [USERS...]          the unattended scripts under Wine's cscript
#                              against the tests' directory server (started,
#                              and provisioned on first use, by
#                              directory-server.sh), for 1000 and 10000 users
#                              unless told;
#   powershell [USERS...]      the PowerShell script under PowerShell 7 beside
#                              a compiled client doing its reads
#                              (velmora_ldap_reference), for 30000 and 100000
#                              users unless told, and beside the
#                              --nur-aenderungen VBScript under cscript for
#                              counts up to 10000. Native; its directory is a
#                              domain of its own that keeps the users it is
#                              given once (see below).
# The Windows programs cross-build in build/windows-bench, the native ones in
# build/linux; STANDORT_BENCH_WINDOWS and STANDORT_BENCH_LINUX name other
# build folders, STANDORT_BENCH_DOMAIN another folder for the PowerShell
# benchmark's domain (one that already holds its users; a domain stays
# where it was made).
set -euo pipefail

benchmark=${1:-}
case "$benchmark" in
    gui|script|powershell) shift ;;
    *) echo "Aufruf: bench/run-windows-benchmark.sh gui|script|powershell [ARGUMENTE...]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${STANDORT_BENCH_WINDOWS:-build/windows-bench}
native=${STANDORT_BENCH_LINUX:-build/linux}

# With the tests' framework: the script benchmarks run scripts through the
# tests' directory support, which reports to it. Only the benchmark is built.
build_windows() {
    cmake --preset windows -B "$build" -DSTANDORT_BUILD_BENCHMARKS=ON -DSTANDORT_BUILD_TESTS=ON
    cmake --build "$build" -j 2 --target "$1"
}

if [ "$benchmark" = powershell ]; then
    cmake --preset linux -B "$native"
    cmake --build "$native" -j 2 --target velmora_powershell_bench velmora_ldap_reference
    bench=$native/bench/powershell/velmora_powershell_bench
    reference=$native/bench/powershell/velmora_ldap_reference
    pwsh=/opt/standort/powershell/pwsh
    counts=("$@")
    [ ${#counts[@]} -gt 0 ] || counts=(30000 100000)
    # The benchmark's own domain, apart from the tests': its users are added
    # once to the saved domain, with no server running, and every later run
    # starts from a copy that holds them (100,000 users take some minutes
    # this way, over half an hour through a running server).
    directory=${STANDORT_BENCH_DOMAIN:-$native/bench/powershell/directory}
    [ -f "$directory/credentials" ] || bash test_support/directory/directory-server.sh "$directory" -- true
    /usr/bin/python3 bench/powershell/create_users.py "$directory" "$bench" "${counts[@]}"
    # The VBScript beside it, for the counts it is run for, reaches the
    # server through Wine's LDAP library, which binds only with a simple
    # bind; PowerShell and the reference bind by Kerberos all the same.
    server_options=()
    vbscript=()
    vbscript_users=$("$bench" --vbscript-users)
    for count in "${counts[@]}"; do
        [ "$count" -le "$vbscript_users" ] || continue
        build_windows velmora_script_bench
        server_options=(--simple-binds)
        vbscript=(-- cmake/wine-run "$build/directory-wine-prefix" "$build/directory/velmora_script_bench.exe")
        break
    done
    exec bash test_support/directory/directory-server.sh "${server_options[@]}" "$directory" -- \
        "$bench" "$pwsh" "$reference" "${counts[@]}" "${vbscript[@]}"
fi

build_windows "velmora_${benchmark}_bench"
if [ "$benchmark" = gui ]; then
    xvfb-run -a cmake/wine-run "$build/wine-prefix" "$build/bench/gui/velmora_gui_bench.exe" "$@"
else
    # Beside the bridge it runs scripts through, which binds with a simple bind.
    bash test_support/directory/directory-server.sh --simple-binds "$build/directory-server" -- \
        cmake/wine-run "$build/directory-wine-prefix" "$build/directory/velmora_script_bench.exe" "$@"
fi
