#!/usr/bin/env bash
# The daemon against bad input, in a network namespace of its own: the
# settings file's mode is enforced, refused hand-offs are answered as such
# and do not block the next one, outside text cannot forge a log line, and a
# damaged settings file stops the daemon with an error and is left as it is.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "needs root"; exit 77; }
if [ -z "${ZANDREL_IN_NETNS:-}" ]; then
  exec env ZANDREL_IN_NETNS=1 unshare --net -- bash "$0" "$@"
fi
ip link set lo up
. "$(dirname "$0")/../support/testlib.sh"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SET=$B/tests/zandrel-settings
T=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null || true; rm -rf "$T"' EXIT
export ZANDREL_STATE_DIR=$T/state ZANDREL_HANDOFF_DIR=$T/handoff ZANDREL_RUNTIME_DIR=$T/run
mkdir -p "$T/state" "$T/handoff"
chmod 2770 "$T/handoff"

fail() { echo "FAIL: $*"; echo "--- log:"; cat "$T/out" 2>/dev/null || true; exit 1; }

# Hands settings over the way the viewer does and prints the status of 135.
hand_over() { # NAME=VALUE...
  "$SET" "$T/handoff/Zandrel.ini.$$.tmp" "$@" || fail "zandrel-settings $*"
  mv "$T/handoff/Zandrel.ini.$$.tmp" "$T/handoff/Zandrel.ini"
  "$CTL" 135
}

# 1. A settings file left at 0644 is 0640 after start, and the change is logged.
"$SET" "$T/state/Zandrel.ini" m_nSnmpTimeout=1000
chmod 0644 "$T/state/Zandrel.ini"
"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
# Start-up has finished once code 135 is no longer answered "not ready".
accepted() { st=$("$CTL" 135 2>/dev/null) && [ "$st" = 0 ]; }
st=
wait_for "$WAIT_LIMIT" accepted || fail "start-up did not finish (status $st)"
[ "$(stat -c %a "$T/state/Zandrel.ini")" = 640 ] || fail "settings file mode $(stat -c %a "$T/state/Zandrel.ini")"
grep -q "had mode 0644; it is now 0640" "$T/out" || fail "mode change not logged"

# 2. A folder in the hand-off is refused, and the sender learns it; the next
# good hand-off is taken.
mkdir "$T/handoff/Zandrel.ini"
[ "$("$CTL" 135)" = 22 ] || fail "a folder hand-off was not answered as refused"
grep -q "Settings hand-off refused: not a regular file" "$T/out" || fail "refusal not logged"
[ "$(hand_over m_nSnmpTimeout=1500)" = 0 ] || fail "the good hand-off after the folder was not taken"
[ ! -e "$T/handoff/Zandrel.ini" ] || fail "the good hand-off is still there"
[ ! -e "$T/state/Zandrel.ini.handoff" ] || fail "a take-over name was left"

# 3. Outside text with a line break stays on one escaped line.
fake='ZandrelSrv[1]: Service stopped (FAKE)'
[ "$(hand_over m_nSnmpTimeout=1500 "m_arrScanDeviceRequests+=10.9.9.9"$'\r\n'"$fake")" = 0 ] ||
  fail "the scan request hand-off was not taken"
wait_for_text 'Address scan refused: "10.9.9.9\\r\\nZandrelSrv\[1\]: Service stopped (FAKE)"' "$T/out" "$WAIT_LIMIT" ||
  fail "no escaped line"
! cut -c1-${#fake} "$T/out" | grep -qxF "$fake" || fail "a forged line was written"

[ "$("$CTL" 1)" = 0 ] || fail "code 1 not accepted"
wait "$PID" || fail "exit code $? after code 1"

# 4. A damaged settings file: the daemon stops with an error at once, says
# why in one line, and the file is left as it is.
export ZANDREL_STATE_DIR=$T/state2
mkdir -p "$T/state2"
printf '\003garbage that is no settings document' > "$T/state2/Zandrel.ini"
chmod 0640 "$T/state2/Zandrel.ini"
sum=$(sha256sum < "$T/state2/Zandrel.ini")
rc=0
timeout "$WAIT_LIMIT" "$SRV" > "$T/out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "exit code $rc with a damaged settings file"
[ "$(grep -c "is damaged" "$T/out")" = 1 ] || fail "not one line saying the settings file is damaged"
[ "$(sha256sum < "$T/state2/Zandrel.ini")" = "$sum" ] || fail "the damaged settings file was changed"
[ "$(ls "$T/state2")" = Zandrel.ini ] || fail "data files were written by a daemon that could not start"
echo "hardening_test: ok"
