#!/usr/bin/env bash
# Request lists as long as a hand-off may be (300,000 address scans; about
# 4 MiB of scan-now and removal entries): the hand-off is answered at once,
# root's state code is answered within a second all along, the log gains a
# few lines (not one an entry), and a SIGTERM while a list is being acted on
# ends the daemon within two seconds, its data files saved.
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
# The bounds tell blocking from not blocking (a code that waited behind
# such a list waited for minutes), with room for a loaded machine: code 4
# is answered in well under a second, the stop takes about one.
CODE_BOUND=3
STOP_BOUND=5
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders

fail_details() {
  echo "--- probe:"; cat "$T/probe.fail" 2>/dev/null || true
  echo "--- log (end):"; tail -n 40 "$T/out" 2>/dev/null || true
}

# Hands a settings file over the way the viewer does; code 135 must be
# answered 0 within the bound.
hand_over() { # FILE
  cp "$1" "$T/handoff/Zandrel.ini.$$.tmp"
  mv "$T/handoff/Zandrel.ini.$$.tmp" "$T/handoff/Zandrel.ini"
  local st
  st=$(timeout "$CODE_BOUND" "$CTL" 135) || fail "code 135 of $(basename "$1") not answered within $CODE_BOUND s"
  [ "$st" = 0 ] || fail "code 135 of $(basename "$1") answered $st"
}

# Root asks the state every 0.1 s until probe.stop exists; every answer
# that is late or not 0 is written to probe.fail, after the time (ns) it
# was asked.
probe() {
  local st t
  while [ ! -e "$T/probe.stop" ]; do
    t=$(date +%s%N)
    st=$(timeout "$CODE_BOUND" "$CTL" 4 2>/dev/null) || st="none within $CODE_BOUND s"
    [ "$st" = 0 ] || echo "$t code 4: $st" >> "$T/probe.fail"
    echo "$t $((($(date +%s%N) - t) / 1000000))" >> "$T/probe.ms"
    sleep 0.1
  done
}

# The lists. 300,000 addresses with no route (each check ends at once), and
# keys that name nothing known.
awk 'BEGIN { for (a = 0; a < 5; a++) for (b = 0; b < 250; b++) for (c = 1; c <= 240; c++)
  printf "m_arrScanDeviceRequests+=10.%d.%d.%d\n", a, b, c }' > "$T/addresses.args"
awk 'BEGIN { split("m_arrScanNowRequests m_arrRemovedDevices m_arrRemovedPorts m_arrRemovedNodes m_arrRemovedAlerts", l, " ")
  for (i = 1; i <= 5; i++) for (n = 0; n < 60000; n++) printf "%s+=%012X\n", l[i], i * 1000000 + n }' > "$T/others.args"
"$SETTINGS" "$T/addresses.ini" m_nSnmpTimeout=50 m_nSnmpRetries=0 "@$T/addresses.args"
"$SETTINGS" "$T/others.ini" m_nSnmpTimeout=50 m_nSnmpRetries=0 "@$T/others.args"
for f in addresses others; do
  size=$(stat -c %s "$T/$f.ini")
  [ "$size" -gt 3500000 ] && [ "$size" -le 4194304 ] || fail "$f.ini is $size bytes, not just under 4 MiB"
done

"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" 10 || fail "no 'Service started'"
for _ in $(seq 1 100); do st=$(timeout 5 "$CTL" 4 || true); [ "$st" = 11 ] || break; sleep 0.1; done
[ "$st" = 0 ] || fail "code 4 answered $st"
nLinesBefore=$(wc -l < "$T/out")

probe &
PROBE=$!
wait_for 5 test -s "$T/probe.ms" || fail "the probe did not start"

# The other lists, then the addresses; the deferred scans run a while.
hand_over "$T/others.ini"
sleep 2
hand_over "$T/addresses.ini"
sleep 3
# Acted on again (the same addresses are already queued), and stopped
# while that runs.
hand_over "$T/addresses.ini"
kill -TERM "$PID"
t0=$(date +%s%N)
timeout 30 tail -s 0.05 --pid="$PID" -f /dev/null || fail "SIGTERM did not stop the daemon within 30 s"
ms=$((($(date +%s%N) - t0) / 1000000))
rc=0
wait "$PID" || rc=$?
touch "$T/probe.stop"
wait "$PROBE" || true
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "the stop took $ms ms; code 4 answered in at most" \
  "$(awk -v t0="$t0" '$1 < t0 && $2 > m { m = $2 } END { print m + 0 }' "$T/probe.ms") ms" \
  "($(awk -v t0="$t0" '$1 < t0' "$T/probe.ms" | wc -l) times, each a new process)"
[ "$ms" -le $((STOP_BOUND * 1000)) ] || fail "the stop took $ms ms"
# The codes asked before the stop count.
late=$(awk -v t0="$t0" '$1 < t0' "$T/probe.fail" 2>/dev/null || true)
[ -z "$late" ] || fail "root's code 4 was not answered in time: $late"

grep -q "Service stopped" "$T/out" || fail "no 'Service stopped'"
! grep -q "did not end within" "$T/out" || fail "threads were left running at the stop"
# The last save ran: the address scans begun are in their file.
"$DUMP" "$T/state/Zandrel.dsm" > "$T/dsm.txt" || fail "the device scans file cannot be read"
grep -q "10\.0\.0\.1\b" "$T/dsm.txt" || fail "the device scans file lacks the first address: $(head -c 300 "$T/dsm.txt")"
for f in Zandrel.db Zandrel.log Zandrel.stf; do
  "$DUMP" "$T/state/$f" > /dev/null || fail "$f cannot be read"
done

nGained=$(($(wc -l < "$T/out") - nLinesBefore))
echo "the log gained $nGained lines"
[ "$nGained" -lt 100 ] || fail "the log gained $nGained lines"
echo "long_request_lists_daemon_test: ok"
