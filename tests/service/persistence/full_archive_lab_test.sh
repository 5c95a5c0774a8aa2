#!/usr/bin/env bash
# The daily alert archive on a full file system (a 2 MiB tmpfs filled to the
# last byte, in the test's own mount namespace) while the service discovers
# eight lab switches and raises "Device Discover" for each. Two services:
# - "recover": the failed write is logged in one line, the alerts wait
#   through the saves that follow (unlogged); once room is back, the day's
#   archive holds every alert of Zandrel.log, and one line tells the
#   recovery;
# - "stop": stopped while the disk is still full, it logs the alerts as not
#   archived and exits with a failure.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
DUMP=$B/tools/zandrel-dump
make_temp
chmod 755 "$T"
SWITCHES="10.77.2.1 10.77.2.40 10.77.14.11 10.77.14.12 10.77.14.13 10.77.14.14 10.77.5.11 10.77.5.12"
N=8
lab_up --agents lab-switch,fdb-vlan,tree-sw1,tree-sw2,tree-sw3,tree-sw4,disc-sw1,disc-sw2
CASES="recover stop"
PIDS=()
on_exit 'for p in "${PIDS[@]}"; do kill -9 "$p"; done'
for c in $CASES; do on_exit "umount -l '$T/$c/archive'"; done

fail_details() {
  local c
  for c in $CASES; do
    echo "--- $c:"; df -B1 "$T/$c/archive" || true; ls -la "$T/$c/archive" || true; cat "$T/$c/out" || true
  done
}

# The local date the service names the day's file after.
DAY=$(date +%Y%m%d)_AutoArchive.log
FAILED="Saving the alert archive failed: cannot update .*/$DAY: No space left on device"
WORKS="Saving the alert archive works again"

# The sorted keys of an alert file (the alert log or an archive).
keys() { # FILE
  "$DUMP" "$1" 2>/dev/null | sed -n 's/^\["\([0-9]*\.[0-9]*\)"\] .*/\1/p' | sort
}
# How many "Device Discover" alerts a file holds.
discovered() { # FILE
  "$DUMP" "$1" 2>/dev/null | grep -c 'm_strType = "Device Discover"' || true
}
fill() { # FOLDER
  rm -f "$1/filler"
  fallocate -l "$(df -B1 --output=avail "$1" | tail -1 | tr -d ' ')" "$1/filler"
  [ "$(df -B1 --output=avail "$1" | tail -1 | tr -d ' ')" = 0 ] || fail "$1 is not full"
}

nets=()
for a in $SWITCHES; do nets+=("m_arrDiscoveryNetworks+=$a/255.255.255.255"); done
for c in $CASES; do
  D=$T/$c
  mkdir -p "$D/state" "$D/archive"
  mount -t tmpfs -o size=2m,mode=0755 tmpfs "$D/archive" || skip "cannot mount a tmpfs"
  fill "$D/archive"
  "$B/tests/zandrel-settings" "$D/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 "${nets[@]}" m_nDevicesScanMinutes=0 \
    m_bSnmpPublic=1 m_nSnmpTimeout=1000 m_nSnmpRetries=1 \
    m_bAlertsScan=1 m_bAlertDeviceDiscover=1 "m_strAlertsArchiveFolder=$D/archive"
  bash "$TESTLIB_LAB" exec "$LAB_ID" env ZANDREL_STATE_DIR="$D/state" ZANDREL_HANDOFF_DIR="$D/handoff" ZANDREL_RUNTIME_DIR="$D/run" \
    "$SRV" > "$D/out" 2>&1 &
  PIDS+=($!)
done

# Every switch raised its alert and the alert log holds them: the same save
# tried the archive (the alert log is saved just before it). Then two saves
# more on the full disk.
raised() { # CASE
  [ "$(discovered "$T/$1/state/Zandrel.log")" = "$N" ]
}
for c in $CASES; do
  wait_for "$WAIT_LIMIT" raised "$c" || fail "$c: not $N alerts in Zandrel.log"
done
# FULL_SECONDS keeps the disk full longer, by hand (a five-minute run:
# FULL_SECONDS=300).
sleep "${FULL_SECONDS:-25}"

# "stop": the alerts still wait when the service stops.
D=$T/stop
kill -TERM "${PIDS[1]}"
rc=0
wait "${PIDS[1]}" || rc=$?
[ "$rc" -ne 0 ] || fail "stop: the service exited 0 with alerts not archived"
grep -q "The final save of the alert archive failed: cannot update .*: No space left on device; $N alerts are not archived (keys [0-9.]* to [0-9.]*)" "$D/out" \
  || fail "stop: the alerts not archived were not logged"
grep -q "Service stopped: data files not saved" "$D/out" || fail "stop: no 'Service stopped: data files not saved'"

# "recover": room comes back.
D=$T/recover
[ "$(discovered "$D/archive/$DAY")" = 0 ] || fail "recover: archived on a full disk?"
rm "$D/archive/filler"
complete() {
  [ -n "$(keys "$D/state/Zandrel.log")" ] && [ "$(keys "$D/archive/$DAY")" = "$(keys "$D/state/Zandrel.log")" ]
}
wait_for "$WAIT_LIMIT" complete || fail "recover: the day's archive does not hold every alert of Zandrel.log"
[ "$(grep -c -- "$FAILED" "$D/out")" = 1 ] || fail "recover: the failure was not logged exactly once"
[ "$(discovered "$D/archive/$DAY")" = "$N" ] || fail "recover: the archive holds $(discovered "$D/archive/$DAY") alerts"
wait_for_text "$WORKS" "$D/out" "$WAIT_LIMIT" || fail "recover: the recovery was not logged"
[ "$(grep -c -- "$WORKS" "$D/out")" = 1 ] || fail "recover: the recovery was not logged in one line"
[ "$(grep -c "alert archive" "$D/out")" = 2 ] || fail "recover: more lines about the archive"
kill -TERM "${PIDS[0]}"
rc=0
wait "${PIDS[0]}" || rc=$?
[ "$rc" = 0 ] || fail "recover: exit code $rc"
PIDS=()
grep -h "alert archive\|Service stopped" "$T/recover/out" "$T/stop/out"
echo "full_archive_lab_test: ok"
