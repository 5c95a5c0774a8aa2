#!/usr/bin/env bash
# The service in the lab, with settings that name the lab's discovery LAN
# (10.77.5.0/24) and its two routers: after one discovery pass every switch
# is in Zandrel.db with its key, address list, name and switch flag, and
# Zandrel.log holds one "Device Discover" per device. Then one agent's link
# loses everything: an availability pass marks the device down with a
# "Device State" up->down alert; when the loss ends it comes back up with a
# down->up alert.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
here=$(cd "$(dirname "$0")" && pwd)
src=${ZANDREL_SOURCE_DIR:-$(cd "$here/../../../.." && pwd)}
lab=$src/tests/lab/lab.sh
extras=$here/discovery_lab.sh
dump=$B/tools/zandrel-dump
T=$(mktemp -d)
id=""
cleanup() {
    [ -z "${PID:-}" ] || kill -9 "$PID" 2>/dev/null || true
    [ -z "$id" ] || bash "$lab" down "$id" >/dev/null 2>&1 || true
    rm -rf "$T"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- service output:"; cat "$T/out" 2>/dev/null || true
    echo "--- database:"; "$dump" "$T/state/Zandrel.db" 2>&1 | grep -E '^\[|m_strIpList|m_bActive' || true
    exit 1
}

out=$(bash "$lab" up --agents disc-router,disc-router2,disc-sw1,disc-sw2,disc-twoaddr,disc-zero)
id=$(sed -n 's/^LAB_ID=//p' <<<"$out")
bash "$extras" extras "$id"

mkdir -p "$T/state" "$T/handoff" "$T/run"
"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.5.0/255.255.255.0 \
    m_bDevicesFromRouters=1 "m_arrRouters+=10.77.5.1/STAND ALONE" "m_arrRouters+=10.77.5.2/STAND ALONE" \
    m_nDevicesScanMinutes=0 m_nSnmpTimeout=300 m_nSnmpRetries=1 \
    m_bSnmpPublic=1 m_bSnmpV3=1 m_nSnmpV3Model=3 m_nSnmpV3Level=3 m_nSnmpV3AuthProtocol=3 m_nSnmpV3PrivProtocol=4 \
    m_strSnmpV3User=zandrel m_strSnmpV3AuthPassword=zandrel-auth m_strSnmpV3PrivPassword=zandrel-priv \
    m_bAlertsScan=1 m_bAlertDeviceDiscover=1 m_bAlertDeviceUp=1 m_bAlertDeviceDown=1

bash "$lab" exec "$id" env ZANDREL_STATE_DIR="$T/state" ZANDREL_HANDOFF_DIR="$T/handoff" \
    ZANDREL_RUNTIME_DIR="$T/run" "$B/service/ZandrelSrv" >"$T/out" 2>&1 &
PID=$!

# Waits until the command's output holds the pattern, at most $1 seconds.
# The discovery group of the status file: its last pass ended.
wait_for "$WAIT_LIMIT" output_has 'last pass end = "[0-9]' sh -c "'$dump' '$T/state/Zandrel.stf' | sed -n '/^scanner device discovery:/,\$p'" \
    || fail "no discovery pass ended"
# One line per device of the saved database: key, address list, sysName,
# switch flag, community.
devices() {
    "$dump" "$T/state/Zandrel.db" 2>/dev/null | awk '
    /^devices:/ { on = 1; next }
    /^ports:/ { on = 0 }
    on && /^\[/ { if (key) print key, ip, name, sw, comm; key = $1; gsub(/[\[\]"]/, "", key) }
    on && /m_strIpList =/ { ip = $3 }
    on && /m_strSysName =/ { name = $3 }
    on && /m_bSwitch =/ { sw = $3 }
    on && /m_strCommunity =/ { comm = $3 }
    END { if (key) print key, ip, name, sw, comm }' | tr -d '"' | sort
}
expected='0016E3050101 10.77.5.1 disc-router 0 public
0016E3050B00 10.77.5.11 disc-sw1 1 public
0016E3050C00 10.77.5.12 disc-sw2 1 public
0016E3050D00 10.77.5.13;10.77.5.14; disc-twoaddr 1 public
0016E3050F02 10.77.5.15 disc-zero 1 public
0016E3051400 10.77.5.20 disc-v3 1 SNMP/V3'
# A save after that pass (saves are ten seconds apart) holds them: waited
# for, not slept for, as a busy machine may save late.
found() { [ "$(devices)" = "$expected" ]; }
wait_for "$WAIT_LIMIT" found || fail "devices after one pass:
$(devices)"

# Alerts as "SOURCE TYPE BEFORE CURRENT" lines, in the order they were raised.
alerts() {
    "$dump" "$T/state/Zandrel.log" | awk '
        /^\[/ { if (key) print key, src, type, before, cur; key = $1; gsub(/[\[\]"]/, "", key); src = type = before = cur = "" }
        /m_strSource =/ { src = $3 }
        /m_strType =/ { type = $3 " " $4 }
        /m_strBefore =/ { before = $3 }
        /m_strCurrent =/ { cur = $3 }
        END { if (key) print key, src, type, before, cur }' | tr -d '"' | sort -t. -k1,1n -k2,2n | cut -d' ' -f2-
}
discovered() { alerts | awk '$2 == "Device" && $3 == "Discover" { print $1 }' | sort; }
all_discovered() { [ "$(discovered)" = "$(cut -d' ' -f1 <<<"$expected")" ]; }
wait_for "$WAIT_LIMIT" all_discovered || fail "Device Discover alerts: $(discovered)"

# 100% loss on disc-sw2's link: down at an availability pass (the wait
# fails only far beyond any machine's slowness).
bash "$extras" loss "$id" 10.77.5.12 on
wait_for "$WAIT_LIMIT" output_has '0016E3050C00 Device State up down' alerts || fail "no up->down alert"
bash "$extras" loss "$id" 10.77.5.12 off
wait_for "$WAIT_LIMIT" output_has '0016E3050C00 Device State down up' alerts || fail "no down->up alert"
# Only that device changed state, once each way.
[ "$(alerts | grep -c 'Device State')" = 2 ] || fail "state alerts: $(alerts | grep 'Device State')"

kill -TERM "$PID"
wait "$PID" || fail "the service did not stop cleanly"
PID=""
# The answers of 10.77.5.14 to what was sent to 10.77.5.13 counted for
# 10.77.5.13: the switch keeps both addresses through the availability passes.
"$dump" "$T/state/Zandrel.db" | grep -c 'm_strIpList = "10.77.5.13;10.77.5.14;"' >/dev/null ||
    fail "disc-twoaddr lost an address"
echo "discovery_lab_test: ok"
