#!/usr/bin/env bash
# The service in the lab with "endless-fdb", a switch whose VLAN-aware
# forwarding table has no end under any of its four VLANs' communities, each
# walk bringing addresses never given before. Its earlier scans left it 2,000
# nodes short of the bound of 131,072 (the database is written so before the
# start: reading them would take minutes). The first scan fills it to the
# bound, finds it full, says so in one line and stops; scan after scan the
# switch's nodes then stay at the bound, each scan stops at its first new
# address, and the database file and the service's resident memory stay flat.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
dump=$B/tools/zandrel-dump
make_temp
daemon_folders

KEY=02005E005378
BOUND=131072
FULL_LINE="The switch $KEY at 10.77.3.7 holds $BOUND nodes, its bound; no more nodes are placed on it"
DB=$T/state/Zandrel.db
"$B/tests/zandrel-gendb" "$DB" --switch "$KEY" 10.77.3.7 4 $((BOUND - 2000))

fail_details() {
    echo "--- service output:"; tail -n 40 "$T/out" 2>/dev/null || true
    echo "--- agent:"; tail -n 5 "$LAB_DIR/endless-fdb.log" 2>/dev/null || true
}

lab_up --agents endless-fdb
"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.3.7/255.255.255.255 \
    m_bDevicesFromRouters=0 m_bDevicesFromGateway=0 m_bDevicesFromLocalNetworks=0 m_bDevicesExcludeList=0 \
    m_bNodesFromLocalSubnets=0 m_bNodesFromGateway=0 m_bNodesFromLocalNetworks=0 \
    m_nDevicesScanMinutes=0 m_nSnmpTimeout=1000 m_nSnmpRetries=1 m_bSnmpPublic=1 m_bScanPorts=1 m_bScanMac=1

bash "$TESTLIB_LAB" exec "$LAB_ID" "$B/service/ZandrelSrv" >"$T/out" 2>&1 &
PID=$!
on_exit "kill -9 $PID 2>/dev/null || true"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
walks() { grep -c '^walk from' "$LAB_DIR/endless-fdb.log" || true; }
# The switch's nodes in the saved database.
nodes_of_switch() {
    "$dump" "$DB" 2>/dev/null | grep -c "m_strNodeDevice.*$KEY" || true
}
mtime() { stat -c %Y "$DB" 2>/dev/null || echo 0; }

t_start=$(date +%s)
full_logged() { grep -qF "$FULL_LINE" "$T/out"; }
wait_for "$WAIT_LIMIT" full_logged || fail "the switch was not found full (nodes in the file: $(nodes_of_switch))"
echo "the switch was full after $(( $(date +%s) - t_start )) s"

# The first save after the switch was found full, then three more scans
# (each one walk of the table), then the next save.
saved_after() { [ "$(mtime)" -gt "$1" ]; }
t_full=$(date +%s)
wait_for "$WAIT_LIMIT" saved_after "$t_full" || fail "no save after the switch was full"
size1=$(stat -c %s "$DB")
rss1=$(rss)
nodes1=$(nodes_of_switch)
walks1=$(walks)
echo "after the cut: $nodes1 nodes of the switch, database $size1 bytes, resident ${rss1} kB, walks $walks1"
[ "$nodes1" = "$BOUND" ] || fail "$nodes1 nodes of the switch, not $BOUND"

# LIE_SECONDS keeps the switch lying that much longer past the cut, by hand
# (a twenty-minute run: LIE_SECONDS=1200).
lie=${LIE_SECONDS:-0}
three_more_walks() { [ "$(walks)" -ge $((walks1 + 3)) ] && [ $(($(date +%s) - t_full)) -ge "$lie" ]; }
wait_for $((WAIT_LIMIT + lie)) three_more_walks || fail "the switch was not scanned again"
t_walks=$(date +%s)
wait_for "$WAIT_LIMIT" saved_after "$t_walks" || fail "no save after three more scans"
size2=$(stat -c %s "$DB")
rss2=$(rss)
nodes2=$(nodes_of_switch)
echo "three scans or more later ($(($(date +%s) - t_full)) s past the cut): $nodes2 nodes of the switch, database $size2 bytes, resident ${rss2} kB, walks $(walks)"
[ "$nodes2" = "$BOUND" ] || fail "$nodes2 nodes of the switch after three more scans, not $BOUND"
# Flat: a few bytes for changed counts and times, never a node's worth.
[ $((size2 - size1)) -lt 4096 ] || fail "the database grew from $size1 to $size2 bytes"
[ $((rss2 - rss1)) -lt 16384 ] || fail "resident memory grew from ${rss1} kB to ${rss2} kB"
[ "$(grep -cF "$FULL_LINE" "$T/out")" = 1 ] || fail "the full switch is not logged exactly once"

kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc"
echo "lying_fdb_lab_test: ok"
