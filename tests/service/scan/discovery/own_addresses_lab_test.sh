#!/usr/bin/env bash
# The service in the lab with the recorded DGS-3100 (10.77.1.5), found by a
# discovery of that one address with no exclusion list. The switch's own
# address table starts with 0.255.255.1 (mask 0.0.0.0) and lacks the lab
# address it answers on: after the discovery pass its list in Zandrel.db
# starts with 10.77.1.5, the address it answered on, so that the scanners
# reach it and the pages show it there, then holds its usable address
# 10.50.20.200 and no 0.255.255.1.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
dump=$B/tools/zandrel-dump
make_temp
daemon_folders

# The address list of the device, as the database holds it.
device_list() {
    "$dump" "$T/state/Zandrel.db" 2>/dev/null | awk '
        /^devices:/ { on = 1; next }
        /^ports:/ { on = 0 }
        on && /^\[/ { key = $1; gsub(/[\[\]"]/, "", key) }
        on && key == "1CAFF7E4BC78" && /m_strIpList =/ { ip = $3; gsub(/"/, "", ip); print ip }'
}
fail_details() {
    echo "--- service output:"; cat "$T/out" 2>/dev/null || true
    echo "--- device list: $(device_list)"
}

lab_up --agents dlink-dgs3100
# The availability scanner cuts addresses the switch does not answer on only
# after all its rounds (over 100 s with a 1000 ms time-out): the first saved
# list is the discovery's.
"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.1.5/255.255.255.255 \
    m_bDevicesFromRouters=0 m_bDevicesFromGateway=0 m_bDevicesFromLocalNetworks=0 m_bDevicesExcludeList=0 \
    m_nDevicesScanMinutes=0 m_nSnmpTimeout=1000 m_nSnmpRetries=1 m_bSnmpPublic=1

# Started straight through lab.sh, whose exec makes $! the service itself.
bash "$TESTLIB_LAB" exec "$LAB_ID" "$B/service/ZandrelSrv" >"$T/out" 2>&1 &
PID=$!
on_exit "kill -9 $PID"

wait_for "$WAIT_LIMIT" output_has 10.77.1.5 device_list || fail "the switch is not in the database"
list=$(device_list)
[ "$list" = "10.77.1.5;10.50.20.200;" ] || fail "address list of the switch: $list"

kill -TERM "$PID"
wait "$PID" || fail "the service did not stop cleanly"
echo "own_addresses_lab_test: ok"
