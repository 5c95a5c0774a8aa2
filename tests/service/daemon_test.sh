#!/usr/bin/env bash
# The daemon end to end, in a network namespace of its own: start-up and stop
# messages, the folders it makes and a start-up that cannot make them, control
# codes, a denied peer, stop by signal and by code 1, and the systemd unit
# written by -Service (which stops a running instance first) and removed by
# -UnregServer.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
make_temp
on_exit 'kill -9 $(jobs -p)'
export ZANDREL_STATE_DIR=$T/state ZANDREL_HANDOFF_DIR=$T/handoff ZANDREL_RUNTIME_DIR=$T/run

fail_details() { echo "--- log:"; cat "$T/out" 2>/dev/null || true; }


start() {
  : > "$T/out"
  "$SRV" > "$T/out" 2>&1 &
  PID=$!
  wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
  wait_for "$WAIT_LIMIT" test -S "$T/run/control" || fail "no control socket"
}

# The daemon ends (the time it took is printed), with code 0 and its line.
stopped() {
  local t0 rc=0
  t0=$(date +%s%N)
  timeout "$WAIT_LIMIT" tail -s 0.05 --pid="$PID" -f /dev/null || fail "not stopped within $WAIT_LIMIT s"
  echo "the stop took $((($(date +%s%N) - t0) / 1000000)) ms"
  wait "$PID" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  grep -q "Service stopped" "$T/out" || fail "no 'Service stopped'"
}

# Sends a code until it is answered other than 11 (starting), the answer in st.
answered() { # CODE
  st=$("$CTL" "$1") && [ "$st" != 11 ]
}

# 0. A state folder that cannot be made: the reason is logged and the
# daemon ends with a failure instead of running on empty settings.
: > "$T/file"
rc=0
ZANDREL_STATE_DIR=$T/file/state timeout "$WAIT_LIMIT" "$SRV" > "$T/out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "exit code $rc with no state folder"
grep -q "Could not create the folder $T/file/state: Not a directory" "$T/out" || fail "no reason logged"

# 1. Missing folders are made (state 0750, hand-off 2770); unknown code,
# denied peer, SIGTERM.
start
wait_for "$WAIT_LIMIT" test -f "$T/state/Zandrel.ini" || fail "no settings file created"
[ "$(stat -c %a "$T/state")" = 750 ] || fail "state folder mode $(stat -c %a "$T/state")"
[ "$(stat -c %a "$T/handoff")" = 2770 ] || fail "hand-off folder mode $(stat -c %a "$T/handoff")"
# The state question (4): "not ready" while starting, then accepted, never logged.
wait_for "$WAIT_LIMIT" answered 4 || fail "code 4 not answered"
[ "$st" = 0 ] || fail "code 4 answered $st"
! grep -q "Bad service request" "$T/out" || fail "code 4 logged"
[ "$("$CTL" 6)" = 22 ] || fail "code 6 not refused"
wait_for_text "Bad service request 6 from uid 0" "$T/out" "$WAIT_LIMIT" || fail "code 6 not logged"
chmod 755 "$T" "$T/run"; chmod 666 "$T/run/control"
st=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$CTL" 6 "$T/run/control")
[ "$st" = 13 ] || fail "uid 65534 got status $st"
wait_for_text "denied for uid 65534" "$T/out" "$WAIT_LIMIT" || fail "denial not logged"
kill -TERM "$PID"
stopped
# The stop saved the data files once more.
[ -f "$T/state/Zandrel.stf" ] || fail "no status file saved at stop"

# 2. Code 1 stops it as well.
start
[ "$("$CTL" 1)" = 0 ] || fail "code 1 not accepted"
stopped

# 3. Code 133: the database goes, the service re-executes itself (same pid)
# and its next save writes an empty database.
start
[ -f "$T/state/Zandrel.db" ] || fail "no database from the earlier run"
# (11: the worker's start-up has not finished yet.)
wait_for "$WAIT_LIMIT" answered 133 || fail "code 133 not answered"
[ "$st" = 0 ] || fail "code 133 not accepted: $st"
wait_for "$WAIT_LIMIT" sh -c '[ "$(grep -c "Service started" "$1")" -ge 2 ]' _ "$T/out" ||
  fail "the service did not come back"
kill -0 "$PID" 2>/dev/null || fail "the process is gone"
[ ! -e "$T/state/Zandrel.db" ] || fail "the database was not removed"
wait_for "$WAIT_LIMIT" test -f "$T/state/Zandrel.db" || fail "no save after the reset"
[ "$(stat -c %s "$T/state/Zandrel.db" 2>/dev/null)" = 8 ] || fail "the next save wrote no empty database"
kill -TERM "$PID"
stopped

# 4. The unit: -Service stops the running instance first, and sets the
# folders' modes.
start
chmod 700 "$T/handoff"
export ZANDREL_UNIT_DIR=$T/units
"$SRV" -Service || fail "-Service failed"
# The instance had ended its work before -Service went on: its socket,
# removed after its last save, was gone.
[ ! -e "$T/run/control" ] || fail "-Service returned while the instance still ran"
stopped
[ -f "$T/units/zandrelsrv.service" ] || fail "no unit written"
[ "$(stat -c %a "$T/handoff")" = 2770 ] || fail "-Service left the hand-off folder $(stat -c %a "$T/handoff")"
for line in User=zandrel Group=zandrel-admin EnvironmentFile=-/etc/default/zandrelsrv \
    "CapabilityBoundingSet=CAP_NET_RAW CAP_SETUID CAP_SETGID"; do
  grep -qx "$line" "$T/units/zandrelsrv.service" || fail "unit without $line"
done
# The polkit rule beside it: the group may start and stop this unit.
RULE=$T/units/50-zandrelsrv.rules
[ -f "$RULE" ] || fail "no polkit rule written"
for text in 'subject.isInGroup("zandrel-admin")' 'action.lookup("unit") == "zandrelsrv.service"' \
    'org.freedesktop.systemd1.manage-units'; do
  grep -qF "$text" "$RULE" || fail "polkit rule without $text"
done
if command -v node >/dev/null; then
  cp "$RULE" "$T/rule.js"
  node --check "$T/rule.js" || fail "polkit rule is not JavaScript"
fi
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$T/units/zandrelsrv.service" || fail "unit rejected"
fi
"$SRV" -UnregServer || fail "-UnregServer failed"
[ ! -e "$T/units/zandrelsrv.service" ] || fail "unit not removed"
[ ! -e "$RULE" ] || fail "polkit rule not removed"
echo "daemon_test: ok"
