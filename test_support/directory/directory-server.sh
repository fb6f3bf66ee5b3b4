#!/usr/bin/env bash
# directory-server.sh STATE_DIR -- COMMAND [ARGS...]
# Runs COMMAND while the tests' own directory server answers: Samba as an
# Active Directory domain controller on loopback only, kept in STATE_DIR
# inside the build tree (nothing in /etc). The domain is provisioned once per
# state folder and saved; every run starts from that saved copy, so each
# group of tests meets the same fresh directory. The server is stopped when
# COMMAND ends, whatever its outcome.
#
# COMMAND finds the server through these variables:
#   STANDORT_VERZEICHNIS_PORT      LDAP port on 127.0.0.1
#   STANDORT_VERZEICHNIS_BASIS     the domain's naming context
#   STANDORT_VERZEICHNIS_ADMIN     bind name and password of the domain's
#   STANDORT_VERZEICHNIS_ADMIN_KENNWORT   administrator
#   STANDORT_VERZEICHNIS_DIENST    bind name and password of a normal user that
#   STANDORT_VERZEICHNIS_DIENST_KENNWORT  may change users under OU=Benutzer only
set -euo pipefail

state=$(realpath -m "$1")
[ "$2" = "--" ] || { echo "Aufruf: directory-server.sh STATE_DIR -- COMMAND..." >&2; exit 2; }
shift 2

# The domain of the example lists.
realm=FIRMA.DE
base=DC=firma,DC=de
port=389
live=$state/dc
saved=$state/dc.saved
credentials=$state/credentials

log() { echo "directory-server: $*" >&2; }

# A password the domain's policy accepts (upper, lower, digit, symbol),
# made anew for every provisioned domain; it never leaves the build tree.
new_password() {
    printf 'Vz-%s-9a' "$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
}

provision() {
    rm -rf "$live" "$saved"
    mkdir -p "$state"
    local admin_password service_password
    admin_password=$(new_password)
    service_password=$(new_password)
    log "provisioning the test domain in $live"
    samba-tool domain provision --targetdir="$live" --realm=$realm --domain=FIRMA \
        --server-role=dc --dns-backend=NONE --adminpass="$admin_password" \
        --option="interfaces=lo" --option="bind interfaces only=yes" >"$state/provision.log" 2>&1 ||
        { tail -20 "$state/provision.log" >&2; return 1; }

    # Only the LDAP service; simple binds over plain LDAP (loopback only);
    # no sync per write; pid and log inside the state folder.
    mkdir -p "$live/run" "$live/log"
    sed -i -e 's|^\tserver services = .*|\tserver services = ldap|' \
        -e "s|^\tlog file = .*|\tlog file = $live/log/samba.log|" "$live/etc/smb.conf"
    sed -i "/^\[global\]/a\\\\tldap server require strong auth = no\n\ttls enabled = no\n\tldb:nosync = true\n\tpid directory = $live/run" \
        "$live/etc/smb.conf"

    # The account the unattended scripts bind as: a normal user that may
    # read and write the users under OU=Benutzer and nothing else.
    local sam=$live/private/sam.ldb sid
    samba-tool ou create "OU=Benutzer,$base" -H "$sam" >/dev/null
    samba-tool user create velmora-dienst "$service_password" -H "$sam" >/dev/null
    sid=$(samba-tool user show velmora-dienst -H "$sam" --attributes=objectSid | awk '/^objectSid:/ {print $2}')
    samba-tool dsacl set -H "$sam" --objectdn="OU=Benutzer,$base" --sddl="(A;CI;RPWP;;;$sid)" \
        --action=allow >/dev/null

    (umask 077; printf '%s\n%s\n' "$admin_password" "$service_password" >"$credentials.new")
    cp -a "$live" "$saved"
    mv "$credentials.new" "$credentials"
}

# The server of this machine's LDAP port, started by whichever build tree:
# the pid file it was started with is recorded beside the lock, so a run
# finds a server that a killed run left behind.
lock=/run/lock/standort-verzeichnis-$port.lock
record=/run/lock/standort-verzeichnis-$port.server

stop_server() {
    local pid_file pid
    pid_file=$(cat "$record" 2>/dev/null) || return 0
    pid=$(cat "$pid_file" 2>/dev/null) || pid=
    # Only a Samba: a pid of a server long gone may name another process now.
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = samba ] && kill "$pid" 2>/dev/null; then
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$pid_file" "$record"
}

# The processes other than this one that hold the lock open. No pipeline:
# its parts would hold the lock too.
lock_holders() {
    local fd pid
    local -A named=()
    for fd in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$lock" ] || continue
        pid=${fd#/proc/}
        pid=${pid%%/*}
        [ "$pid" != $$ ] && [ -z "${named[$pid]:-}" ] || continue
        named[$pid]=1
        printf '%s (%s)\n' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}

answers() {
    ldapsearch -LLL -x -H "ldap://127.0.0.1:$port" -D "Administrator@$realm" -y "$state/admin-password" \
        -b "$base" -s base dn >/dev/null 2>&1
}

# One server on the machine's LDAP port at a time, across build trees too.
# Only this script holds the lock (descriptor 8): neither the server nor
# COMMAND inherits it, so a run killed outright releases it at once.
exec 8>"$lock"
if ! flock -w 60 8; then
    log "the lock $lock is still held after 60 s, by:"
    lock_holders >&2
    exit 1
fi

[ -f "$credentials" ] || provision
{ read -r admin_password; read -r service_password; } <"$credentials"

# A server left over from a run that was killed holds the port.
stop_server
rm -rf "$live"
cp -a "$saved" "$live"
(umask 077; printf '%s' "$admin_password" >"$state/admin-password")

trap stop_server EXIT
printf '%s\n' "$live/run/samba.pid" >"$record"
samba -D -M single -s "$live/etc/smb.conf" 8>&-
for _ in $(seq 150); do answers && break; sleep 0.1; done
answers || { log "the server does not answer on 127.0.0.1:$port"; tail -20 "$live/log/samba.log" >&2; exit 1; }

export STANDORT_VERZEICHNIS_PORT=$port
export STANDORT_VERZEICHNIS_BASIS=$base
export STANDORT_VERZEICHNIS_ADMIN="Administrator@$realm"
export STANDORT_VERZEICHNIS_ADMIN_KENNWORT=$admin_password
export STANDORT_VERZEICHNIS_DIENST="velmora-dienst@$realm"
export STANDORT_VERZEICHNIS_DIENST_KENNWORT=$service_password
"$@" 8>&-
