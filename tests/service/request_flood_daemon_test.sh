#!/usr/bin/env bash
# Many address-scan requests in one hand-off, repeated: the request threads
# start, end and are joined while the control thread hands over the next
# list, the worker's loop starts the deferred ones, and every control code
# is still answered. A stop then ends the daemon cleanly, before the
# deferred scans have all started.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
DUMP=$B/tools/zandrel-dump
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders

fail_details() { echo "--- log (end):"; tail -n 40 "$T/out" 2>/dev/null || true; }

# Answers a code, or fails.
code() { # code
  local st
  st=$(timeout "$WAIT_LIMIT" "$CTL" "$1") || fail "code $1 not answered within $WAIT_LIMIT s"
  echo "$st"
}
# Whether code 4 is answered but not 11 (starting).
started() {
  st=$(code 4) && [ "$st" != 11 ]
}

# 5,000 addresses with no route: each check ends at once, so threads end,
# are joined and are replaced all the time.
# Each round hands over addresses of its own, so that the control thread
# starts threads while the worker starts the deferred ones of the round before.
ROUNDS=4
for round in $(seq 1 $ROUNDS); do
  args=()
  for a in $(seq 0 19); do for b in $(seq 0 249); do args+=("m_arrScanDeviceRequests+=10.$round$a.$b.1"); done; done
  "$SETTINGS" "$T/requests$round.ini" m_nSnmpTimeout=50 m_nSnmpRetries=0 "${args[@]}"
done

"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
wait_for "$WAIT_LIMIT" started || fail "code 4 not answered"
st=$(code 4)
[ "$st" = 0 ] || fail "code 4 answered $st"

for round in $(seq 1 $ROUNDS); do
  cp "$T/requests$round.ini" "$T/handoff/Zandrel.ini.$$.tmp"
  mv "$T/handoff/Zandrel.ini.$$.tmp" "$T/handoff/Zandrel.ini"
  st=$(code 135)
  [ "$st" = 0 ] || fail "round $round: code 135 answered $st"
  # Codes keep being answered while the deferred scans start.
  for _ in $(seq 1 20); do
    st=$(code 4)
    [ "$st" = 0 ] || fail "round $round: code 4 answered $st"
    sleep 0.1
  done
done

kill -TERM "$PID"
t0=$(date +%s%N)
rc=0
timeout "$WAIT_LIMIT" tail -s 0.05 --pid="$PID" -f /dev/null || fail "SIGTERM did not stop the daemon within $WAIT_LIMIT s"
echo "the stop took $((($(date +%s%N) - t0) / 1000000)) ms"
wait "$PID" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q "Service stopped" "$T/out" || fail "no 'Service stopped'"
! grep -q "did not end within" "$T/out" || fail "threads were left running at the stop"
# The stop did not wait for the deferred scans: the device scans file (each
# scan's every step saves it, so the 20,000 take minutes) lacks some.
n=$("$DUMP" "$T/state/Zandrel.dsm" | sed -n 's/^device scans: \([0-9]*\) entries/\1/p')
echo "address scans begun before the stop: $n of $((ROUNDS * 5000))"
[ -n "$n" ] && [ "$n" -lt $((ROUNDS * 5000)) ] || fail "$n address scans begun before the stop"
echo "request_flood_daemon_test: ok"
