#!/usr/bin/env bash
# Request lists as long as a hand-off may be (300,000 address scans; about
# 4 MiB of scan-now and removal entries): the hand-offs and root's state
# code are answered while the address list is still being acted on, the log
# gains a few lines (not one an entry), and a SIGTERM while a list is being
# acted on ends the daemon before the list has ended, its data files saved.
# The order of events is checked, never a time: the address scans save
# their file at every step, so the list runs for hours, and a code or a stop
# that waited behind it would come after its last address. The time the
# stop and the codes took is printed; bench/control_codes_bench.cpp sets
# these times beside their targets.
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
# The list's last address: never scanned before the stop.
LAST=10.4.249.240
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders

fail_details() {
  echo "--- probe:"; cat "$T/probe.fail" 2>/dev/null || true
  echo "--- log (end):"; tail -n 40 "$T/out" 2>/dev/null || true
}

# Hands a settings file over the way the viewer does; code 135 must be
# answered 0.
hand_over() { # FILE
  cp "$1" "$T/handoff/Zandrel.ini.$$.tmp"
  mv "$T/handoff/Zandrel.ini.$$.tmp" "$T/handoff/Zandrel.ini"
  local st t
  t=$(date +%s%N)
  st=$(timeout "$WAIT_LIMIT" "$CTL" 135) || fail "code 135 of $(basename "$1") not answered within $WAIT_LIMIT s"
  [ "$st" = 0 ] || fail "code 135 of $(basename "$1") answered $st"
  echo "code 135 of $(basename "$1") answered in $((($(date +%s%N) - t) / 1000000)) ms"
}

# Root asks the state every 0.1 s until probe.stop exists; each answer adds
# a line to probe.ms (the time in ns it was asked, the ms it took), and every
# one that is not 0 a line to probe.fail, after the time it was asked.
probe() {
  local st t
  while [ ! -e "$T/probe.stop" ]; do
    t=$(date +%s%N)
    st=$(timeout "$WAIT_LIMIT" "$CTL" 4 2>/dev/null) || st="none within $WAIT_LIMIT s"
    [ "$st" = 0 ] || echo "$t code 4: $st" >> "$T/probe.fail"
    echo "$t $((($(date +%s%N) - t) / 1000000))" >> "$T/probe.ms"
    sleep 0.1
  done
}

# Whether the probe has had N answers to codes asked after SINCE (ns).
answered_since() { # SINCE N
  [ "$(awk -v t="$1" '$1 > t' "$T/probe.ms" | wc -l)" -ge "$2" ]
}
# Whether code 4 is answered but not 11 (starting).
started() {
  st=$(timeout "$WAIT_LIMIT" "$CTL" 4) && [ "$st" != 11 ]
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
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
wait_for "$WAIT_LIMIT" started || fail "code 4 not answered"
st=$(timeout "$WAIT_LIMIT" "$CTL" 4) && [ "$st" = 0 ] || fail "code 4 answered ${st:-nothing}"
nLinesBefore=$(wc -l < "$T/out")

probe &
PROBE=$!
wait_for "$WAIT_LIMIT" test -s "$T/probe.ms" || fail "the probe did not start"

# The other lists, then the addresses; the probe's codes are answered
# after each.
hand_over "$T/others.ini"
t=$(date +%s%N)
wait_for "$WAIT_LIMIT" answered_since "$t" 2 || fail "code 4 not answered after the other lists"
hand_over "$T/addresses.ini"
# The addresses are queued and their scans run: codes are still answered.
wait_for_text "Address scan requests: 300000 addresses queued" "$T/out" "$WAIT_LIMIT" ||
  fail "the addresses were not queued"
t=$(date +%s%N)
wait_for "$WAIT_LIMIT" answered_since "$t" 3 || fail "code 4 not answered while the address scans run"
# Acted on again (the same addresses are already queued), and stopped
# while that runs. The probe asks one code at a time: once a code asked
# after the hand-over was answered, every code asked before it has its
# answer, and those are the codes that count. A code still on its way when
# the stop comes may go unanswered (a stopping daemon answers nothing more).
hand_over "$T/addresses.ini"
t_counted=$(date +%s%N)
wait_for "$WAIT_LIMIT" answered_since "$t_counted" 1 || fail "code 4 not answered after the last hand-over"
kill -TERM "$PID"
t0=$(date +%s%N)
timeout "$WAIT_LIMIT" tail -s 0.05 --pid="$PID" -f /dev/null || fail "SIGTERM did not stop the daemon within $WAIT_LIMIT s"
ms=$((($(date +%s%N) - t0) / 1000000))
rc=0
wait "$PID" || rc=$?
touch "$T/probe.stop"
wait "$PROBE" || true
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "the stop took $ms ms; code 4 answered in at most" \
  "$(awk -v t0="$t0" '$1 < t0 && $2 > m { m = $2 } END { print m + 0 }' "$T/probe.ms") ms" \
  "($(awk -v t0="$t0" '$1 < t0' "$T/probe.ms" | wc -l) times, each a new process)"
late=$(awk -v t="$t_counted" '$1 < t' "$T/probe.fail" 2>/dev/null || true)
[ -z "$late" ] || fail "root's code 4 was not answered 0: $late"

grep -q "Service stopped" "$T/out" || fail "no 'Service stopped'"
! grep -q "did not end within" "$T/out" || fail "threads were left running at the stop"
# The last save ran: the address scans begun are in their file.
"$DUMP" "$T/state/Zandrel.dsm" > "$T/dsm.txt" || fail "the device scans file cannot be read"
grep -q "10\.0\.0\.1\b" "$T/dsm.txt" || fail "the device scans file lacks the first address: $(head -c 300 "$T/dsm.txt")"
# The list had not ended: the codes above and the stop did not wait for it.
! grep -qF "\"$LAST\"" "$T/dsm.txt" || fail "the stop came only after the list's last address, $LAST"
echo "address scans begun before the stop: $(sed -n 's/^device scans: \([0-9]*\) entries/\1/p' "$T/dsm.txt") of 300000"
for f in Zandrel.db Zandrel.log Zandrel.stf; do
  "$DUMP" "$T/state/$f" > /dev/null || fail "$f cannot be read"
done

nGained=$(($(wc -l < "$T/out") - nLinesBefore))
echo "the log gained $nGained lines"
[ "$nGained" -lt 100 ] || fail "the log gained $nGained lines"
echo "long_request_lists_daemon_test: ok"
