#!/usr/bin/env bash
# The service in the lab with two devices that lie without end, each walk
# bringing addresses never given before: "endless-dot1d", a switch whose
# standard forwarding table has no end, and "endless-arp", a router (from
# the settings' router list) whose ARP table has none. The switch's earlier
# scans left it 2,000 nodes short of the bound of 131,072 (the database is
# written so before the start); the router brings its 131,072 nodes in its
# first pass. Each is found full and says so in one line, having placed
# what it read; then, for two more passes of the router (and as many scans
# of the switch), each device's nodes stay at the bound, and the database
# file and the service's resident memory stay flat.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
dump=$B/tools/zandrel-dump
make_temp
daemon_folders

SWITCH=02005E005379
ROUTER=10.77.3.9
BOUND=131072
SWITCH_LINE="The switch $SWITCH at 10.77.3.8 holds $BOUND nodes, its bound; no more nodes are placed on it"
ROUTER_LINE="The ARP table of the router at $ROUTER brought $BOUND nodes, its bound; no more nodes are added from it"
DB=$T/state/Zandrel.db
"$B/tests/zandrel-gendb" "$DB" --switch "$SWITCH" 10.77.3.8 4 $((BOUND - 2000))

fail_details() {
    echo "--- service output:"; tail -n 40 "$T/out" 2>/dev/null || true
    echo "--- agents:"; tail -n 3 "$LAB_DIR/endless-dot1d.log" "$LAB_DIR/endless-arp.log" 2>/dev/null || true
}

lab_up --agents endless-dot1d,endless-arp
"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.3.8/255.255.255.255 \
    m_bDevicesFromRouters=0 m_bDevicesFromGateway=0 m_bDevicesFromLocalNetworks=0 m_bDevicesExcludeList=0 \
    m_bNodesFromLocalSubnets=0 m_bNodesFromGateway=0 m_bNodesFromLocalNetworks=0 \
    m_bNodesFromRouters=1 "m_arrRouters+=$ROUTER/STAND ALONE" m_nNodesScanMinutes=1 \
    m_nDevicesScanMinutes=0 m_nSnmpTimeout=1000 m_nSnmpRetries=1 m_bSnmpPublic=1 m_bScanPorts=1 m_bScanMac=1 \
    m_bScanIp=1

bash "$TESTLIB_LAB" exec "$LAB_ID" "$B/service/ZandrelSrv" >"$T/out" 2>&1 &
PID=$!
on_exit "kill -9 $PID 2>/dev/null || true"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
walks() { grep -c '^walk from' "$LAB_DIR/$1.log" || true; }
# In the saved database: the switch's nodes, the router's (their MACs
# begin with 06) and those placed from the switch's table (02).
counts() {
    "$dump" "$DB" 2>/dev/null | awk -v key="$SWITCH" '
        /^  m_strNodeMac = "06/ { router++ }
        /^  m_strNodeMac = "02/ { read++ }
        $0 ~ "^  m_strNodeDevice = \"" key "\"" { sw++ }
        END { printf "%d %d %d\n", sw, router, read }'
}
mtime() { stat -c %Y "$DB" 2>/dev/null || echo 0; }
logged() { grep -qF "$1" "$T/out"; }
saved_after() { [ "$(mtime)" -gt "$1" ]; }

# The router walks its bound's rows at a millisecond each at least.
t_start=$(date +%s)
wait_for "$WAIT_LIMIT" logged "$SWITCH_LINE" || fail "the switch was not found full"
wait_for $((3 * WAIT_LIMIT)) logged "$ROUTER_LINE" || fail "the router was not found full"
echo "both full after $(($(date +%s) - t_start)) s"

t_full=$(date +%s)
wait_for "$WAIT_LIMIT" saved_after "$t_full" || fail "no save after both were full"
size1=$(stat -c %s "$DB")
rss1=$(rss)
read -r switch1 router1 read1 <<<"$(counts)"
sw_walks1=$(walks endless-dot1d)
arp_walks1=$(walks endless-arp)
echo "after the cuts: switch $switch1 nodes ($read1 read from its table), router $router1 nodes," \
    "database $size1 bytes, resident ${rss1} kB"
[ "$switch1" = "$BOUND" ] || fail "$switch1 nodes of the switch, not $BOUND"
[ "$read1" = 2000 ] || fail "$read1 nodes placed from the switch's table, not the 2000 it had room for"
[ "$router1" = "$BOUND" ] || fail "$router1 nodes from the router, not $BOUND"

# LIE_SECONDS keeps both lying that much longer past the cut, by hand (a
# twenty-minute run: LIE_SECONDS=1200).
lie=${LIE_SECONDS:-0}
two_more_passes() {
    [ "$(walks endless-arp)" -ge $((arp_walks1 + 2)) ] && [ "$(walks endless-dot1d)" -ge $((sw_walks1 + 2)) ] \
        && [ $(($(date +%s) - t_full)) -ge "$lie" ]
}
wait_for $((WAIT_LIMIT + lie)) two_more_passes || fail "the router and the switch were not read again"
t_walks=$(date +%s)
wait_for "$WAIT_LIMIT" saved_after "$t_walks" || fail "no save after two more passes"
size2=$(stat -c %s "$DB")
rss2=$(rss)
read -r switch2 router2 read2 <<<"$(counts)"
echo "$(($(date +%s) - t_full)) s past the cuts: switch $switch2 nodes, router $router2 nodes," \
    "database $size2 bytes, resident ${rss2} kB, walks: switch $(walks endless-dot1d), router $(walks endless-arp)"
[ "$switch2" = "$BOUND" ] || fail "$switch2 nodes of the switch later, not $BOUND"
[ "$router2" = "$BOUND" ] || fail "$router2 nodes from the router later, not $BOUND"
[ "$read2" = "$read1" ] || fail "the switch's table placed $read2 nodes later, not $read1"
# Flat: a few bytes for changed counts and times, never a node's worth.
[ $((size2 - size1)) -lt 4096 ] || fail "the database grew from $size1 to $size2 bytes"
[ $((rss2 - rss1)) -lt 16384 ] || fail "resident memory grew from ${rss1} kB to ${rss2} kB"
[ "$(grep -cF "$SWITCH_LINE" "$T/out")" = 1 ] || fail "the full switch is not logged exactly once"
[ "$(grep -cF "$ROUTER_LINE" "$T/out")" = 1 ] || fail "the full router is not logged exactly once"

kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc"
echo "lying_tables_lab_test: ok"
