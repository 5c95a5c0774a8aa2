#!/usr/bin/env bash
# The daily alert archive in a folder that everyone may write to (sticky),
# with the day's file planted by another user before the service writes it:
# a 1 GiB sparse file, a symbolic link to a file of the service's user, a
# FIFO, and another user's file. One service per plant, in the lab, raises
# "Device Discover" for lab-switch; each keeps its memory small (the plant
# is never read whole, a FIFO never waited on), renames the plant aside
# untouched, says so in one line, archives the day's alerts in a new file of
# its own, answers code 4 throughout and stops cleanly.
# Labels: lab daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
DUMP=$B/tools/zandrel-dump
make_temp
chmod 755 "$T"
lab_up --agents lab-switch
CASES="sparse link fifo other"
PIDS=()
on_exit 'for p in "${PIDS[@]}"; do kill -9 "$p"; done'

fail_details() {
  local c
  for c in $CASES; do
    echo "--- $c:"; ls -la "$T/$c/shared" 2>/dev/null || true; cat "$T/$c/out" 2>/dev/null || true
  done
}

# The local date the service names the day's file after.
DAY=$(date +%Y%m%d)_AutoArchive.log
# A file of the service's user (root) for the link to point at.
printf 'the service user\047s own file' > "$T/target"
sum=$(sha256sum < "$T/target")

for c in $CASES; do
  D=$T/$c
  mkdir -p "$D/state" "$D/shared"
  chmod 1777 "$D/shared"
  F=$D/shared/$DAY
  case $c in
    sparse) truncate -s 1G "$F" ;; # the service's user's: only the bound holds it
    link) ln -s "$T/target" "$F" ;;
    fifo) mkfifo -m 666 "$F" ;;
    other) printf 'planted' > "$F"; chown 65534:65534 "$F" ;;
  esac
  "$B/tests/zandrel-settings" "$D/state/Zandrel.ini" \
    m_bDevicesFromNetworks=1 m_arrDiscoveryNetworks+=10.77.2.1/255.255.255.255 m_nDevicesScanMinutes=0 \
    m_bSnmpPublic=1 m_nSnmpTimeout=1000 m_nSnmpRetries=1 \
    m_bAlertsScan=1 m_bAlertDeviceDiscover=1 "m_strAlertsArchiveFolder=$D/shared"
  bash "$TESTLIB_LAB" exec "$LAB_ID" env ZANDREL_STATE_DIR="$D/state" ZANDREL_HANDOFF_DIR="$D/handoff" ZANDREL_RUNTIME_DIR="$D/run" \
    "$SRV" > "$D/out" 2>&1 &
  PIDS+=($!)
done

# The day's alerts are archived in a new file once a save follows discovery.
archived() { # CASE
  local f=$T/$1/shared/$DAY
  [ -f "$f" ] && [ ! -L "$f" ] && "$DUMP" "$f" 2>/dev/null | grep -q 'm_strType = "Device Discover"'
}
for c in $CASES; do
  wait_for "$WAIT_LIMIT" archived "$c" || fail "$c: the day's alerts were not archived in a new file"
done
# One more save (ten seconds apart) must not log again.
sleep 11

i=0
for c in $CASES; do
  D=$T/$c
  F=$D/shared/$DAY
  PID=${PIDS[$i]}
  i=$((i + 1))
  kill -0 "$PID" || fail "$c: the service ended"
  # A service that waits on the FIFO or reads the plant answers no code.
  st=$(ZANDREL_RUNTIME_DIR=$D/run timeout "$WAIT_LIMIT" "$CTL" 4) || fail "$c: code 4 not answered"
  [ "$st" = 0 ] || fail "$c: code 4 answered $st"
  # Peak memory: a service reading the plant whole holds over 1 GiB.
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status")
  echo "$c: peak memory ${hwm} kB"
  [ "$hwm" -lt 262144 ] || fail "$c: peak memory ${hwm} kB"
  [ "$(stat -c %F:%U:%a "$F")" = "regular file:root:640" ] || fail "$c: the new day file is $(stat -c %F:%U:%a "$F")"

  aside=$(cd "$D/shared" && ls -d "$DAY".bad-*) || fail "$c: the plant was not renamed aside"
  [ "$(wc -w <<<"$aside")" = 1 ] || fail "$c: set aside more than once: $aside"
  A=$D/shared/$aside
  case $c in
    sparse) [ "$(stat -c %s "$A")" = 1073741824 ] || fail "sparse: the plant changed: $(stat -c %s "$A")" ;;
    link) [ "$(readlink "$A")" = "$T/target" ] && [ "$(sha256sum < "$T/target")" = "$sum" ] ||
            fail "link: the link or its target changed" ;;
    fifo) [ -p "$A" ] || fail "fifo: the plant is no FIFO now" ;;
    other) [ "$(cat "$A")" = planted ] || fail "other: the plant changed" ;;
  esac
  case $c in
    sparse) why="larger than 64 MiB" ;;
    link) why="a symbolic link" ;;
    fifo) why="not a regular file" ;;
    other) why="owned by another user" ;;
  esac
  n=$(grep -cF "The alert archive $F was $why; it was renamed to $aside, the day's alerts go into a new file" "$D/out" || true)
  [ "$n" = 1 ] || fail "$c: $n log lines about the plant"
  [ "$(grep -c "$DAY" "$D/out")" = 1 ] || fail "$c: more lines name the day's file"
done

# Each stops cleanly: a stop held by the plant would never end.
i=0
for c in $CASES; do
  kill -TERM "${PIDS[$i]}"
  t0=$(date +%s%N)
  rc=0
  timeout "$WAIT_LIMIT" tail -s 0.05 --pid="${PIDS[$i]}" -f /dev/null || fail "$c: not stopped within $WAIT_LIMIT s"
  echo "$c: the stop took $((($(date +%s%N) - t0) / 1000000)) ms"
  wait "${PIDS[$i]}" || rc=$?
  [ "$rc" = 0 ] || fail "$c: exit code $rc"
  i=$((i + 1))
done
PIDS=()
echo "planted_archive_lab_test: ok"
