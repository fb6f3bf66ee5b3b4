#!/usr/bin/python3
"""create_users.py STATE_DIR BENCH USERS...

Adds the PowerShell benchmark's users to the saved domain of
directory-server.sh's STATE_DIR (STATE_DIR/dc.saved) directly through
Samba's own database layer, while no server of that folder runs: for each
count, OU=Bench<USERS>,OU=Benutzer and its users as BENCH (the benchmark,
velmora_powershell_bench --ldif) writes them, 2,000 adds a transaction,
about 7 ms a user on a busy machine against 20 to 40 ms through a running
server. A count
whose users are all there is left as it is; an interrupted run adds what it
left out. Holds STATE_DIR/provision.lock meanwhile, as directory-server.sh
does while it provisions.

Runs with the system's Python, which has Samba's bindings (python3-samba).
"""
import fcntl
import os
import subprocess
import sys
import tempfile
import time

import ldb
from samba.auth import system_session
from samba.param import LoadParm
from samba.samdb import SamDB

TRANSACTION = 2000
# A line of progress every so many entries.
PROGRESS = 20000


def open_domain(saved):
    """The saved domain's database, with a configuration whose paths point
    into it: directory-server.sh provisions in another folder and moves it,
    and sets the paths anew at every start."""
    conf = os.path.join(saved, "etc", "smb.conf")
    provisioned = LoadParm()
    provisioned.load(conf)
    provisioned_in = os.path.dirname(provisioned.get("private dir"))
    with open(conf, encoding="utf-8") as text, \
            tempfile.NamedTemporaryFile("w", suffix=".conf", encoding="utf-8") as moved:
        moved.write(text.read().replace(provisioned_in, saved))
        moved.flush()
        lp = LoadParm()
        lp.load(moved.name)
    # Batch mode: an add is not a nested transaction of its own, whose
    # index changes would be copied into the transaction's at every add
    # (25 ms a user at 20,000 users and growing; 7 ms so, and flat). A
    # failed add fails the whole transaction instead.
    return SamDB(url=os.path.join(saved, "private", "sam.ldb"), session_info=system_session(lp), lp=lp,
                 options=["batch_mode:1"])


def present(samdb, unit):
    """Whether `unit` is there, and the DNs (in lower case) of the users
    under it."""
    try:
        found = samdb.search(base=unit, scope=ldb.SCOPE_ONELEVEL, expression="(objectClass=user)", attrs=["cn"])
    except ldb.LdbError as error:
        if error.args[0] == ldb.ERR_NO_SUCH_OBJECT:
            return False, set()
        raise
    return True, {str(message.dn).lower() for message in found}


def create(samdb, bench, users):
    base = str(samdb.domain_dn())
    unit = "OU=Bench%d,OU=Benutzer,%s" % (users, base)
    unit_there, there = present(samdb, unit)
    if len(there) == users:
        print("%d users: present" % users, flush=True)
        return
    start = time.monotonic()
    ldif = subprocess.run([bench, "--ldif", str(users), base], check=True, stdout=subprocess.PIPE,
                          text=True).stdout
    records = [record + "\n" for record in ldif.split("\n\n") if record.strip()]
    added = 0
    for first in range(0, len(records), TRANSACTION):
        samdb.transaction_start()
        try:
            for _, message in samdb.parse_ldif("\n".join(records[first:first + TRANSACTION])):
                dn = str(message.dn)
                if (unit_there and dn == unit) or dn.lower() in there:
                    continue
                samdb.add(message)
                added += 1
        except BaseException:
            samdb.transaction_cancel()
            raise
        samdb.transaction_commit()
        done = min(first + TRANSACTION, len(records))
        if done % PROGRESS == 0 or done == len(records):
            print("%d users: %d of %d entries there, %.0f s" % (users, done, len(records), time.monotonic() - start),
                  flush=True)
    print("%d users: %d entries added in %.1f s" % (users, added, time.monotonic() - start), flush=True)


def main():
    if len(sys.argv) < 4:
        print("usage: create_users.py STATE_DIR BENCH USERS...", file=sys.stderr)
        return 2
    state, bench, counts = sys.argv[1], sys.argv[2], [int(count) for count in sys.argv[3:]]
    with open(os.path.join(state, "provision.lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        samdb = open_domain(os.path.join(os.path.abspath(state), "dc.saved"))
        for users in counts:
            create(samdb, bench, users)
    return 0


if __name__ == "__main__":
    sys.exit(main())
