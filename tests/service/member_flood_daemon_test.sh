#!/usr/bin/env bash
# A member of zandrel-admin (an account of private copies of /etc/passwd
# and /etc/group) floods the control socket with connections that send half
# a code, then with connections that send nothing, keeping 40 open and
# opening a new one for each the daemon closes. Root's state question (4)
# is answered, every time, while the flood goes on; the member's requests
# over its share are closed unanswered and logged in a line or two.
# Unknown codes are refused (22) and logged once per user, not once a code.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace and accounts of its own"
in_own_netns "$@"
need_programs setpriv
# The system's own, which every account can run.
PY=/usr/bin/python3
[ -x "$PY" ] || fail "$PY is missing"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders

fail_details() { echo "--- log (end):"; tail -n 40 "$T/out" 2>/dev/null || true; }

# The group and a member, in copies of /etc seen only by this test.
ADMIN_GID=4242 MEMBER=4243
cp /etc/group "$T/group"
cp /etc/passwd "$T/passwd"
grep -q '^zandrel-admin:' "$T/group" && sed -i '/^zandrel-admin:/d' "$T/group"
echo "zandrel-admin:x:$ADMIN_GID:" >> "$T/group"
echo "zflood:x:$MEMBER:$ADMIN_GID::/nonexistent:/usr/sbin/nologin" >> "$T/passwd"
mount --bind "$T/group" /etc/group
mount --bind "$T/passwd" /etc/passwd
as_member() { setpriv --reuid=$MEMBER --regid=$ADMIN_GID --clear-groups "$@"; }

chmod 755 "$T"
mkdir -m 0750 "$T/run" && chgrp $ADMIN_GID "$T/run"
mkdir -m 0777 "$T/flood"

"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
for _ in $(seq 1 3000); do st=$(timeout "$WAIT_LIMIT" "$CTL" 4 || true); [ "$st" = 11 ] || break; sleep 0.1; done
[ "$st" = 0 ] || fail "code 4 answered $st"
[ "$(as_member "$CTL" 4)" = 0 ] || fail "the member's code 4 was not answered 0"

# 1. Unknown codes: each refused, logged once a minute per user (by the
# daemon's clock: a slow machine may see a minute pass, and a second line
# then tells how many were left out).
t_codes=$(uptime_cs)
for _ in $(seq 1 100); do
  for c in 6 140 200; do
    st=$("$CTL" $c) && [ "$st" = 22 ] || fail "code $c answered ${st:-nothing}"
  done
done
[ "$(as_member "$CTL" 7)" = 22 ] || fail "the member's code 7 not refused"
took=$(($(uptime_cs) - t_codes))
grep -q "Bad service request 6 from uid 0$" "$T/out" || fail "root's unknown code not logged"
check_bounded_lines "$T/out" "Bad service request [0-9]* from uid 0\(,\|$\)" "$took" 60 300
check_bounded_lines "$T/out" "Bad service request [0-9]* from uid $MEMBER\(,\|$\)" "$took" 60 1
grep -q "Bad service request 7 from uid $MEMBER$" "$T/out" || fail "the member's unknown code not logged"

# 2. The floods. The flooder keeps 40 connections open (sending two bytes
# of a code on each, or nothing), replaces each that the daemon closes, and
# keeps "connections-opened connections-open" in a file.
cat > "$T/flood.py" <<'PY'
import os, socket, sys, time
path, mode, seconds, status = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
end = time.monotonic() + seconds
socks, opened = [], 0
while time.monotonic() < end:
    while len(socks) < 40:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.connect(path)
        except OSError:
            s.close()
            break
        if mode == "half":
            try:
                s.send(b"\x04\x00")
            except OSError:
                pass
        socks.append(s)
        opened += 1
    alive = []
    for s in socks:
        try:
            s.recv(4)  # an answer or the end: that one is done
            s.close()
        except BlockingIOError:
            alive.append(s)
        except OSError:
            s.close()
    socks = alive
    with open(status + ".new", "w") as f:
        f.write(f"{opened} {len(socks)}\n")
    os.replace(status + ".new", status)
    time.sleep(0.002)
PY
opened() { cut -d' ' -f1 "$T/flood/$1" 2>/dev/null || echo 0; }
flooding() { [ "$(opened "$1")" -ge 200 ]; }
progressed() { [ "$(opened "$1")" -gt "$2" ]; }
worst_all=0
t_floods=$(uptime_cs)
for mode in half silent; do
  # Not through a function: $! is then the flooder itself (setpriv execs it).
  setpriv --reuid=$MEMBER --regid=$ADMIN_GID --clear-groups "$PY" "$T/flood.py" "$T/run/control" $mode 300 \
    "$T/flood/$mode" &
  FLOOD=$!
  on_exit "kill -9 $FLOOD"
  wait_for "$WAIT_LIMIT" flooding $mode || fail "$mode: the flood did not start"
  before=$(opened $mode)
  worst=0
  for i in $(seq 1 20); do
    t0=$(date +%s%N)
    st=$(timeout "$WAIT_LIMIT" "$CTL" 4) || fail "$mode: root's code 4 not answered (request $i)"
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ "$st" = 0 ] || fail "$mode: root's code 4 answered $st"
    [ $ms -gt $worst ] && worst=$ms
    kill -0 $FLOOD 2>/dev/null || fail "$mode: the flood ended before root's request $i was answered"
    sleep 0.1
  done
  # The flood goes on: the daemon keeps closing the member's connections
  # and the member keeps opening new ones.
  wait_for "$WAIT_LIMIT" progressed $mode "$before" || fail "$mode: the flood stalled"
  kill -0 $FLOOD 2>/dev/null || fail "$mode: the flood ended early"
  kill $FLOOD; wait $FLOOD 2>/dev/null || true
  echo "$mode flood: $(opened $mode) connections opened by the member; root's code 4 answered in at most $worst ms"
  [ $worst -gt $worst_all ] && worst_all=$worst
done

took=$(($(uptime_cs) - t_floods))
# The member's requests over its share were closed unanswered, logged once a
# minute, not once a connection; the floods logged nothing else.
check_bounded_lines "$T/out" "Control request closed unanswered for uid $MEMBER " "$took" 60
others=$(grep -cv "Control request closed unanswered\|Bad service request" "$T/out" || true)
[ "$others" -le 12 ] || fail "the floods made $others other log lines"

[ "$("$CTL" 1)" = 0 ] || fail "code 1 not accepted"
timeout "$WAIT_LIMIT" tail --pid="$PID" -f /dev/null || fail "code 1 did not stop the daemon within $WAIT_LIMIT s"
rc=0; wait "$PID" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc"
echo "member_flood_daemon_test: ok (root answered in at most $worst_all ms)"
