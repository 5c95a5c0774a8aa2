#!/usr/bin/env bash
# The service in the lab with agents that lie, beside lab-switch:
# - "endless" reports 2,147,483,647 interfaces and answers an interface
#   table without end. Its port walk stops at the bound of 65,536 rows, says
#   so in one line, keeps the rows read (exactly 65,536 ports, none more),
#   and the service stays under 150 MB resident while it walks, then stops
#   on SIGTERM.
# - "backstep" answers every GET with another identifier (sysDescr,
#   "backstep"): no answer at all, so it makes no device.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
dump=$B/tools/zandrel-dump
make_temp
daemon_folders

ENDLESS_KEY=02005E005377
BOUND=65536
CUT_LINE="The walk of the interface table at 10.77.3.5 stopped at $BOUND rows, its bound; the rows read are kept"

fail_details() {
    echo "--- service output:"; tail -n 40 "$T/out" 2>/dev/null || true
}

lab_up --agents lab-switch,endless,backstep
"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.2.1/255.255.255.255 \
    m_arrDiscoveryNetworks+=10.77.3.3/255.255.255.255 m_arrDiscoveryNetworks+=10.77.3.5/255.255.255.255 \
    m_bDevicesFromRouters=0 m_bDevicesFromGateway=0 m_bDevicesFromLocalNetworks=0 m_bDevicesExcludeList=0 \
    m_nDevicesScanMinutes=0 m_nSnmpTimeout=1000 m_nSnmpRetries=1 m_bSnmpPublic=1 m_bScanPorts=1

bash "$TESTLIB_LAB" exec "$LAB_ID" "$B/service/ZandrelSrv" >"$T/out" 2>&1 &
PID=$!
on_exit "kill -9 $PID 2>/dev/null || true"

# The largest resident size seen while the walk runs, in kB.
peak=0
sample_rss() {
    local rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status" 2>/dev/null) || return 0
    [ -z "$rss" ] || [ "$rss" -le "$peak" ] || peak=$rss
}
t_start=$(date +%s)
cut_logged() { sample_rss; grep -qF "$CUT_LINE" "$T/out"; }
wait_for 480 cut_logged || fail "the walk of the endless table did not stop at its bound (peak ${peak} kB)"
echo "the bound was reached after $(( $(date +%s) - t_start )) s"
# A walk that kept going would grow on: look a while longer.
for _ in $(seq 1 20); do sample_rss; sleep 0.5; done
echo "resident memory at most ${peak} kB during the walk"
[ "$peak" -lt 153600 ] || fail "resident memory ${peak} kB, over 150 MB"

# SIGTERM ends the service (its final save included).
t0=$(date +%s%N)
kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
ms=$(( ($(date +%s%N) - t0) / 1000000 ))
echo "SIGTERM to exit: ${ms} ms"
[ "$rc" = 0 ] || fail "exit code $rc"
[ "$ms" -le $((WAIT_LIMIT * 1000)) ] || fail "took ${ms} ms to stop"

[ "$(grep -cF "$CUT_LINE" "$T/out")" = 1 ] || fail "the cut is not logged exactly once"
"$dump" "$T/state/Zandrel.db" >"$T/db.txt" || fail "the database cannot be read"
ports=$(grep -c "^\[\"$ENDLESS_KEY/" "$T/db.txt" || true)
echo "ports of the endless switch: $ports"
[ "$ports" = "$BOUND" ] || fail "$ports ports of the endless switch, not $BOUND"

# The devices: lab-switch and the endless switch, nothing from backstep.
devices=$(awk '/^devices:/ { on = 1; next } /^ports:/ { on = 0 } on && /^\[/ { k = $1; gsub(/[\[\]"]/, "", k); print k }' \
    "$T/db.txt" | sort | tr '\n' ' ')
[ "$devices" = "0016E3000100 $ENDLESS_KEY " ] || fail "devices: $devices"
! grep -q "backstep\|10\.77\.3\.3" "$T/db.txt" || fail "the backstep agent left a trace in the database"
echo "lying_agents_lab_test: ok"
