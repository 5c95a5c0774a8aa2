#!/bin/bash
# Labels: unit
# scripts/try finds the session bus of the user who ran it through sudo
# (which drops the bus's address) in the environment of that user's shell
# above it: a desktop started with dbus-run-session has its bus in /tmp,
# not at /run/user/UID/bus. Here a user's session (dbus-run-session as
# nobody) runs a process without the address, as sudo's child would be; the
# bus found from that process is the session's. A user with neither such a
# process above nor /run/user/UID/bus gets none, and the try says how to
# pass it on.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_root "to run a session as another user"
need_programs dbus-run-session setpriv
make_temp
. "$TESTLIB_SRC/scripts/try-session.sh"
chmod 0777 "$T"
nobody=$(id -u nobody)

# The session's shell writes its bus, then starts a process without it.
# The session runs in a process group of its own, its output in a file: its
# bus daemon outlives a killed dbus-run-session, and holding the test's
# output open it would keep ctest waiting for the test's end.
setsid setpriv --reuid="$nobody" --regid="$(id -g nobody)" --clear-groups -- \
  env -i PATH="$PATH" HOME="$T" dbus-run-session -- bash -c '
    echo "$DBUS_SESSION_BUS_ADDRESS" >"$0/bus"
    env -u DBUS_SESSION_BUS_ADDRESS sleep 300
    true' "$T" </dev/null >"$T/session.log" 2>&1 &
session=$!
on_exit "kill -- -$session 2>/dev/null"
started() {
  pgrep -u "$nobody" -x sleep >/dev/null && [ -s "$T/bus" ]
}
wait_for "$WAIT_LIMIT" started || fail "the session did not start"
child=$(pgrep -u "$nobody" -x sleep | head -n 1)
on_exit "kill $child 2>/dev/null"
expected=$(cat "$T/bus")
case "$expected" in unix:*) ;; *) fail "the session's bus reads '$expected'" ;; esac
tr '\0' '\n' <"/proc/$child/environ" | grep -q '^DBUS_SESSION_BUS_ADDRESS=' && fail "the child holds the address"

found=$(session_bus_of "$nobody" "$child") || fail "no bus found for the session's process"
[ "$found" = "$expected" ] || fail "found '$found', the session's bus is '$expected'"
echo "found the session's bus $found"

# This test's own process belongs to root, not to nobody: nothing found
# from it (unless nobody has a bus at /run/user).
if [ ! -S "/run/user/$nobody/bus" ]; then
  if found=$(session_bus_of "$nobody" "$$"); then fail "found '$found' for a process of another user"; fi
fi
grep -q 'preserve-env=DBUS_SESSION_BUS_ADDRESS' "$TESTLIB_SRC/scripts/try" || fail "the try does not say how to pass the bus"
echo PASS
