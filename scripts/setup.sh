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
    # the tests' own directory server: Samba as an AD domain controller, and
    # the LDAP tools that read the server back; Samba's Python bindings add
    # the PowerShell benchmark's users to its saved domain
    samba samba-ad-provision samba-dsdb-modules samba-vfs-modules ldap-utils python3-samba
    # PowerShell (below) and its LDAP client, which is OpenLDAP's library on
    # Linux; the PowerShell tests' own LDAP client builds on it too. Outside
    # Windows the script binds by Kerberos: SASL's GSSAPI module, and kinit
    libicu72 libldap-2.5-0 libldap-dev libsasl2-dev libsasl2-modules-gssapi-mit krb5-user
    # the directory server's network namespace, and a capture of what crosses it
    iproute2 tcpdump
)

# Samba's packages would start and enable system-wide services; only the
# tests' own server, on loopback and inside the build tree, may run.
samba_services=(samba-ad-dc smbd nmbd winbind)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

keep_services_off() {
    for service in "${samba_services[@]}"; do
        if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
            systemctl disable --now "$service" >/dev/null 2>&1 || true
            systemctl mask "$service" >/dev/null 2>&1 || true
        fi
        if [ -x "/etc/init.d/$service" ]; then
            "/etc/init.d/$service" stop >/dev/null 2>&1 || true
            update-rc.d -f "$service" disable >/dev/null 2>&1 || true
        fi
    done
}

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Fehlende Pakete (als root installieren): ${missing[*]}" >&2
        exit 1
    fi
    echo "Installiere: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # While installing, no package may start a service (exit 101: not now).
    policy=/usr/sbin/policy-rc.d
    own_policy=
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy"
        chmod 755 "$policy"
        own_policy=1
    fi
    trap '[ -z "$own_policy" ] || rm -f "$policy"' EXIT
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
    keep_services_off
fi

# PowerShell for the scripts of `velmora-cli --powershell`: the .NET tool,
# which brings System.DirectoryServices.Protocols, at a fixed path. It needs
# the .NET SDK, which Debian does not package.
powershell_version=7.6.9
powershell_dir=/opt/standort/powershell
if [ ! -d "$powershell_dir/.store/powershell/$powershell_version" ]; then
    if ! command -v dotnet >/dev/null; then
        echo "PowerShell nicht installiert: dotnet (.NET SDK) fehlt" >&2
    else
        echo "Installiere: PowerShell $powershell_version in $powershell_dir"
        DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 \
            dotnet tool update PowerShell --version "$powershell_version" --tool-path "$powershell_dir" >/dev/null
    fi
fi

# NuGet packages the PowerShell 5.1 check reads (tests/powershell51): .NET
# Framework 4.8's reference assemblies, the 5.1 automation API and
# MetadataLoadContext, restored into a fixed folder by the .NET SDK.
nuget_dir=/opt/standort/nuget
nuget_project="$(cd "$(dirname "$0")/.." && pwd)/tests/powershell51/packages.csproj"
if [ ! -f "$nuget_dir/microsoft.netframework.referenceassemblies.net48/1.0.3/.nupkg.metadata" ] ||
   [ ! -f "$nuget_dir/powershellstandard.library/5.1.1/.nupkg.metadata" ] ||
   [ ! -f "$nuget_dir/system.reflection.metadataloadcontext/10.0.12/.nupkg.metadata" ]; then
    if ! command -v dotnet >/dev/null; then
        echo "NuGet-Pakete nicht geholt: dotnet (.NET SDK) fehlt" >&2
    else
        echo "Hole NuGet-Pakete nach $nuget_dir"
        restore_dir=$(mktemp -d)
        DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 \
            dotnet restore "$nuget_project" --packages "$nuget_dir" -p:BaseIntermediateOutputPath="$restore_dir/" >/dev/null
        rm -rf "$restore_dir"
    fi
fi
