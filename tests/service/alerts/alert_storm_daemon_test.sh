#!/usr/bin/env bash
# An alert storm against the channels' queue bounds. 22,000 devices that do
# not answer (20,307 of them up until then) fall silent at once: the
# activity scan raises 20,307 "down" alerts in one pass.
#  - "gone": the syslog listener and the trap manager are not there. Each
#    queue keeps at most 10,000 alerts: the drop is logged once per channel
#    with its count, the daemon's memory grows by the alert log and the two
#    bounded queues only, and the stop logs, per channel, what was not
#    delivered; every alert is either delivered, dropped or left at the stop.
#  - "healthy": 1,300 devices (1,200 alerts) and a syslog listener: every
#    alert arrives once, in the order the alerts were raised.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for a network namespace of its own"
need_programs python3 ss
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
GENDB=$B/tests/zandrel-gendb
DUMP=$B/tools/zandrel-dump
# The scan probes each device 1 ms apart, five rounds: some two minutes for
# the storm, more on a loaded machine.
CAP=400
BOUND=10000
make_temp
on_exit 'kill $(jobs -p) 2>/dev/null'
daemon_folders
fail_details() { echo "--- daemon:"; tail -50 "$T/out"; }

# The devices of a generated database that are up: all but every 13th.
up_devices() { echo $(($1 - ($1 + 12) / 13)); }
kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

start_daemon() { # DEVICES
  rm -rf "$T/state"; mkdir -p "$T/state"
  "$GENDB" "$T/state/Zandrel.db" "$1" 0 0
  # Each device's second address is excluded: the scan probes one a device.
  "$SETTINGS" "$T/state/Zandrel.ini" m_nSnmpTimeout=100 m_bAlertsScan=1 m_bAlertDeviceDown=1 \
    m_bDevicesExcludeList=1 m_arrExcludedNetworks+=10.16.0.0/255.240.0.0 \
    m_bSyslogAlerts=1 m_arrSyslogListeners+=127.0.0.1 m_bTrapAlerts=1 m_arrTrapManagers+=127.0.0.1
  "$B/service/ZandrelSrv" > "$T/out" 2>&1 &
  PID=$!
  wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
  wait_for "$CAP" output_has '^0$' "$CTL" 4 || fail "start-up did not finish"
}

stop_daemon() {
  kill -TERM "$PID"
  wait "$PID" || true
}

# The count in the channel's line matching TEXT ("" when there is none).
count_of() { # CHANNEL TEXT
  sed -n "s/^.*Alert $1: \([0-9]*\) alerts\? w[a-z]* $2.*\$/\1/p" "$T/out"
}

# --- gone ---
RAISED=$(up_devices 22000)
start_daemon 22000
rss0=$(kib "$PID" VmRSS)
for ch in syslog trap; do
  wait_for "$CAP" grep -q "Alert $ch: [0-9]* alerts were dropped" "$T/out" || fail "no drop line for $ch"
done
sleep 3 # a second line would come within a pass or two
hwm=$(kib "$PID" VmHWM)
stop_daemon
echo "memory: $rss0 KiB before the storm, at most $hwm KiB after it"
for ch in syslog trap; do
  [ "$(grep -c "Alert $ch: [0-9]* alerts were dropped" "$T/out")" = 1 ] || fail "not one drop line for $ch"
  dropped=$(count_of "$ch" "dropped")
  left=$(count_of "$ch" "not delivered before the stop")
  echo "$ch: $dropped dropped, ${left:-0} left at the stop of $RAISED"
  [ -n "$left" ] && [ "$left" -le "$BOUND" ] || fail "$ch: '${left}' left at the stop, bound $BOUND"
  [ "$dropped" -ge $((RAISED - BOUND - 1000)) ] || fail "$ch: only $dropped dropped"
  [ $((dropped + left)) -le "$RAISED" ] || fail "$ch: $dropped dropped and $left left, of $RAISED"
done
grep -q "Alert mail:\|Alert command:" "$T/out" && fail "a channel that is off logged"
# The alert log (some 450 bytes an alert) and two full queues (some 500
# bytes an alert each) with room to spare: not three copies of the storm.
[ $((hwm - rss0)) -le $(((RAISED * 450 + 2 * BOUND * 500) * 3 / 2 / 1024)) ] \
  || fail "the daemon grew by $((hwm - rss0)) KiB in the storm"

# --- healthy ---
: > "$T/datagrams"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 << 20)
s.bind(("127.0.0.1", 514))
with open(sys.argv[1], "ab", 0) as f:
    while True:
        f.write(s.recv(4096) + b"\n")
' "$T/datagrams" &
wait_for "$WAIT_LIMIT" output_has . ss -Hlun "sport = :514" || fail "no listener on port 514"
RAISED=$(up_devices 1300)
start_daemon 1300
arrived_all() { [ "$(wc -l < "$T/datagrams")" -ge "$RAISED" ]; }
wait_for "$CAP" arrived_all || fail "$(wc -l < "$T/datagrams") of $RAISED alerts arrived"
sleep 3
stop_daemon
# The addresses of the alert log's alerts in key order (seconds, number).
"$DUMP" "$T/state/Zandrel.log" | awk '
  /^\["/ { key = substr($1, 3, length($1) - 4); split(key, k, "."); next }
  $1 == "m_strIp" { ip = $3; gsub(/"/, "", ip); printf "%s %s %s\n", k[1], k[2], ip }' |
  sort -n -k1,1 -k2,2 | awk '{ print $3 ": " }' > "$T/expected"
[ "$(wc -l < "$T/expected")" = "$RAISED" ] || fail "$(wc -l < "$T/expected") alerts in the log, $RAISED expected"
sed 's/^<[0-9]*>//' "$T/datagrams" > "$T/arrived"
cmp -s "$T/expected" "$T/arrived" || { diff "$T/expected" "$T/arrived" | head; fail "the datagrams are not the alerts, in order"; }
echo "PASS"
