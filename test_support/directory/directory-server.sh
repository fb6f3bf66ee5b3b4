#!/usr/bin/env bash
# directory-server.sh [--simple-binds] STATE_DIR -- COMMAND [ARGS...]
# Runs COMMAND while the tests' own directory server answers: Samba as an
# Active Directory domain controller with its Kerberos KDC, named
# dc01.firma.de, kept in STATE_DIR inside the build tree.
#
# Server and COMMAND run in network, mount and UTS namespaces of their own:
# only a loopback interface, the host name dc01, and an /etc of the
# namespace's own (an overlay) whose hosts file maps dc01.firma.de to
# 127.0.0.1 and whose krb5.conf names the test realm. Nothing in the
# machine's /etc changes and nothing is reachable from outside.
#
# The server is as strict as a hardened domain controller: a simple bind
# over plain LDAP is refused (strong authentication required), so a client
# binds by Kerberos (SASL GSSAPI), which signs and seals. The VBScript tests
# under Wine reach the server through Wine's LDAP library, which binds only
# with a simple bind; for them alone, --simple-binds lets the server take
# simple binds again. Everything else runs against the strict server.
#
# The domain is provisioned once per state folder and saved; every run
# starts from a copy of that saved domain, so each group of tests meets the
# same fresh directory. The server ends with this script, however it ends:
# it is started as this script's child with the parent-death signal set.
# The saved domain is STATE_DIR/dc.saved (its passwords in
# STATE_DIR/credentials, there once it is complete). A state folder of its
# own may be given entries while no server of it runs, through Samba's
# database layer and holding STATE_DIR/provision.lock, as the PowerShell
# benchmark gives its users (bench/powershell/create_users.py); every later
# run starts with them.
#
# COMMAND finds the server through these variables:
#   STANDORT_VERZEICHNIS_SERVER    the server's DNS name, dc01.firma.de
#   STANDORT_VERZEICHNIS_PORT      its LDAP port
#   STANDORT_VERZEICHNIS_PID       the server's process and its smb.conf, for
#   STANDORT_VERZEICHNIS_KONFIGURATION    tests that stop, kill or restart it
#   STANDORT_VERZEICHNIS_BASIS     the domain's naming context
#   STANDORT_VERZEICHNIS_ADMIN     name and password of the domain's
#   STANDORT_VERZEICHNIS_ADMIN_KENNWORT   administrator
#   STANDORT_VERZEICHNIS_DIENST    name and password of a normal user that
#   STANDORT_VERZEICHNIS_DIENST_KENNWORT  may change users under OU=Benutzer only
#   STANDORT_VERZEICHNIS_DIENST_TICKETS   a Kerberos ticket cache of that user
#   KRB5CCNAME                     a ticket cache of the administrator, the
#                                  tests' own client's default
set -euo pipefail

script=$(realpath "$0")
realm=FIRMA.DE
domain=FIRMA
host=dc01
server=$host.firma.de
base=DC=firma,DC=de
port=389

log() { echo "directory-server: $*" >&2; }

# Outside: parse the call and enter the namespaces. The user namespace is
# not needed: CI runs as root.
if [ -z "${STANDORT_VERZEICHNIS_NAMENSRAUM:-}" ]; then
    simple_binds=no
    if [ "${1:-}" = --simple-binds ]; then
        simple_binds=yes
        shift
    fi
    [ $# -ge 3 ] && [ "$2" = "--" ] ||
        { echo "Aufruf: directory-server.sh [--simple-binds] STATE_DIR -- COMMAND..." >&2; exit 2; }
    command -v unshare >/dev/null || { log "unshare (util-linux) is missing: run scripts/setup.sh"; exit 1; }
    # --kill-child: when this process is killed, the namespace's first
    # process is killed too, and the server with it.
    exec unshare --net --mount --uts --kill-child \
        env STANDORT_VERZEICHNIS_NAMENSRAUM=1 STANDORT_VERZEICHNIS_EINFACH=$simple_binds \
        bash "$script" "$@"
fi

state=$(realpath -m "$1")
shift 2
mkdir -p "$state"
saved=$state/dc.saved
credentials=$state/credentials

# What one run needs lies in a folder named by this process, so a run
# finds what a killed run left behind and removes it.
for left in "$state"/run.*; do
    [ -d "$left" ] || continue
    kill -0 "${left##*.}" 2>/dev/null || rm -rf "$left"
done
run=$state/run.$$
etc=$run/etc
live=$run/dc
tickets=$run/tickets
rm -rf "$run"
mkdir -p "$etc/upper" "$etc/work" "$tickets"
trap 'rm -rf "$run"' EXIT

# The namespace: loopback up, the DC's host name, its own /etc.
ip link set lo up
hostname "$host"
# A Windows program under Wine makes its sockets through its wineserver:
# one started outside would connect to the machine's loopback, not to this
# server. Programs started here find no wineserver but one of their own.
wine_sockets=/tmp/.wine-$(id -u)
mkdir -p "$wine_sockets"
mount -t tmpfs -o mode=0700 tmpfs "$wine_sockets"
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$etc/upper,workdir=$etc/work" /etc
# The first name of 127.0.0.1 is the DC's: Kerberos and the LDAP client find
# the server's principal from it, also by reverse lookup.
cat >/etc/hosts <<EOF
127.0.0.1 $server $host localhost
::1 localhost
EOF
cat >/etc/krb5.conf <<EOF
[libdefaults]
    default_realm = $realm
    dns_lookup_realm = false
    dns_lookup_kdc = false
[realms]
    $realm = {
        kdc = $server
    }
[domain_realm]
    .firma.de = $realm
    firma.de = $realm
EOF

# A password the domain's policy accepts (upper, lower, digit, symbol),
# made anew for every provisioned domain; it never leaves the build tree.
new_password() {
    printf 'Vz-%s-9a' "$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
}

provision() {
    local target=$state/dc.new
    rm -rf "$target" "$saved"
    local admin_password service_password
    admin_password=$(new_password)
    service_password=$(new_password)
    log "provisioning the test domain in $saved"
    samba-tool domain provision --targetdir="$target" --realm=$realm --domain=$domain --host-name=$host \
        --server-role=dc --dns-backend=NONE --adminpass="$admin_password" \
        --option="interfaces=lo" --option="bind interfaces only=yes" >"$state/provision.log" 2>&1 ||
        { tail -20 "$state/provision.log" >&2; return 1; }

    # LDAP and the KDC only; no TLS (Samba refuses GSSAPI inside TLS); no
    # sync per write. Paths inside the folder are set at each start.
    sed -i -e 's|^\tserver services = .*|\tserver services = ldap kdc|' -e '/^\tlog file = /d' "$target/etc/smb.conf"
    sed -i "/^\[global\]/a\\\\ttls enabled = no\n\tldb:nosync = true" "$target/etc/smb.conf"

    # The account the unattended scripts bind as: a normal user that may
    # read and write the users under OU=Benutzer and nothing else.
    local sam=$target/private/sam.ldb sid
    samba-tool ou create "OU=Benutzer,$base" -H "$sam" >/dev/null
    samba-tool user create velmora-dienst "$service_password" -H "$sam" >/dev/null
    sid=$(samba-tool user show velmora-dienst -H "$sam" --attributes=objectSid | awk '/^objectSid:/ {print $2}')
    samba-tool dsacl set -H "$sam" --objectdn="OU=Benutzer,$base" --sddl="(A;CI;RPWP;;;$sid)" \
        --action=allow >/dev/null
    # The LDAP service's principals of the DC's names, as a DC with its DNS
    # registers them; without DNS provisioning only HOST/ exists.
    local name
    for name in "ldap/$server" "ldap/$host" "ldap/$server/firma.de" "ldap/$server/$domain"; do
        samba-tool spn add "$name" "${host^^}\$" -H "$sam" >/dev/null
    done

    (umask 077; printf '%s\n%s\n' "$admin_password" "$service_password" >"$credentials.new")
    mv "$target" "$saved"
    mv "$credentials.new" "$credentials"
}

# One provisioning per state folder, however many runs start at once.
(
    flock 9
    [ -f "$credentials" ] && [ -d "$saved" ] || provision
) 9>"$state/provision.lock"
{ read -r admin_password; read -r service_password; } <"$credentials"

cp -a "$saved" "$live"
mkdir -p "$live/run" "$live/log"
conf=$live/etc/smb.conf
sed -i -e "s|$saved|$live|g" -e "s|$state/dc.new|$live|g" "$conf"
strong_auth=yes
[ "$STANDORT_VERZEICHNIS_EINFACH" = no ] || strong_auth=no
sed -i "/^\[global\]/a\\\\tldap server require strong auth = $strong_auth\n\tpid directory = $live/run\n\tlog file = $live/log/samba.log" \
    "$conf"

# In the foreground, a child of this script, killed when the script ends.
setpriv --pdeathsig KILL samba --foreground --no-process-group -M single -s "$conf" </dev/null \
    >"$live/log/samba.out" 2>&1 &
samba_pid=$!
# Whatever else still runs in this namespace when the script ends (a
# wineserver, a server a test started again) ends with it; unshare, which
# made the namespace and waits for this script, stays.
# A process is found by any of its threads: Wine's winedevice.exe can end
# its main thread and leave another running, and a process whose main thread
# has ended shows its namespaces only under its other threads. Such a thread
# keeps the test's output open, and the test runner waits for it.
in_namespace() {
    local task
    for task in "$1"/task/[0-9]*; do
        [ "$(readlink "$task/ns/net" 2>/dev/null)" = "$own" ] && return 0
    done
    return 1
}
end_namespace() {
    local own process pid left
    own=$(readlink /proc/$$/ns/net)
    for _ in $(seq 100); do
        left=
        for process in /proc/[0-9]*; do
            pid=${process#/proc/}
            [ "$pid" != $$ ] && [ "$pid" != "$PPID" ] && in_namespace "$process" || continue
            kill -9 "$pid" 2>/dev/null && left=1
        done
        [ -n "$left" ] || break
        sleep 0.1
    done
}
trap 'kill $samba_pid 2>/dev/null || true; wait $samba_pid 2>/dev/null || true; end_namespace; rm -rf "$run"' EXIT

# A ticket of each account, from its password, once the KDC answers.
ticket() {
    local cache=$1 account=$2 password=$3
    KRB5CCNAME=FILE:$cache kinit "$account" <<<"$password" >/dev/null 2>&1
}
answers() {
    ticket "$tickets/admin" "Administrator@$realm" "$admin_password" &&
        KRB5CCNAME=FILE:$tickets/admin ldapsearch -LLL -Q -Y GSSAPI -H "ldap://$server:$port" -b "$base" -s base dn \
            >/dev/null 2>&1
}
# Up to five minutes: a busy machine starts the server slowly.
deadline=$((SECONDS + 300))
until answers; do
    kill -0 "$samba_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
done
answers || { log "the server does not answer at $server:$port"; tail -20 "$live/log/samba.log" >&2; exit 1; }
ticket "$tickets/dienst" "velmora-dienst@$realm" "$service_password" ||
    { log "no ticket for velmora-dienst@$realm"; exit 1; }

export STANDORT_VERZEICHNIS_SERVER=$server
export STANDORT_VERZEICHNIS_PORT=$port
export STANDORT_VERZEICHNIS_PID=$samba_pid
export STANDORT_VERZEICHNIS_KONFIGURATION=$conf
export STANDORT_VERZEICHNIS_BASIS=$base
export STANDORT_VERZEICHNIS_ADMIN="Administrator@$realm"
export STANDORT_VERZEICHNIS_ADMIN_KENNWORT=$admin_password
export STANDORT_VERZEICHNIS_DIENST="velmora-dienst@$realm"
export STANDORT_VERZEICHNIS_DIENST_KENNWORT=$service_password
export STANDORT_VERZEICHNIS_DIENST_TICKETS=FILE:$tickets/dienst
export KRB5CCNAME=FILE:$tickets/admin
unset STANDORT_VERZEICHNIS_NAMENSRAUM STANDORT_VERZEICHNIS_EINFACH
status=0
"$@" || status=$?
exit $status
