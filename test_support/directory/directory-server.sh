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

stop_server() {
    local pid
    pid=$(cat "$live/run/samba.pid" 2>/dev/null) || return 0
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$live/run/samba.pid"
}

answers() {
    ldapsearch -LLL -x -H "ldap://127.0.0.1:$port" -D "Administrator@$realm" -y "$state/admin-password" \
        -b "$base" -s base dn >/dev/null 2>&1
}

# One server on the machine's LDAP port at a time, across build trees too.
exec 8>/run/lock/standort-verzeichnis-$port.lock
flock 8

[ -f "$credentials" ] || provision
{ read -r admin_password; read -r service_password; } <"$credentials"

# A server left over from a run that was killed holds the port.
stop_server
rm -rf "$live"
cp -a "$saved" "$live"
(umask 077; printf '%s' "$admin_password" >"$state/admin-password")

trap stop_server EXIT
samba -D -M single -s "$live/etc/smb.conf"
for _ in $(seq 150); do answers && break; sleep 0.1; done
answers || { log "the server does not answer on 127.0.0.1:$port"; tail -20 "$live/log/samba.log" >&2; exit 1; }

export STANDORT_VERZEICHNIS_PORT=$port
export STANDORT_VERZEICHNIS_BASIS=$base
export STANDORT_VERZEICHNIS_ADMIN="Administrator@$realm"
export STANDORT_VERZEICHNIS_ADMIN_KENNWORT=$admin_password
export STANDORT_VERZEICHNIS_DIENST="velmora-dienst@$realm"
export STANDORT_VERZEICHNIS_DIENST_KENNWORT=$service_password
"$@"
