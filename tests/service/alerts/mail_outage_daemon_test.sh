#!/usr/bin/env bash
# The mail channel against a server that trickles its greeting, one byte
# every 40 s, under a time-out of one minute: the reply as a whole is bound
# by the time-out, so the failure is logged within the time-out (give or
# take a pass) and not when the server has finished; the alerts wait. Once
# the settings name a working server (Postfix), every waiting alert is
# mailed, and the outage was one line and its end another.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for a network namespace of its own"
need_programs python3 postfix saslpasswd2 ss
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
GENDB=$B/tests/zandrel-gendb
# Bounds of the waits: far past what each step needs on a loaded machine.
CAP=400
make_temp
on_exit 'kill $(jobs -p) 2>/dev/null'
daemon_folders
# The server's own user must reach its folder.
PF=$(mktemp -d /tmp/zandrel-mail-XXXXXX)
on_exit "rm -rf '$PF'"
fail_details() {
  echo "--- daemon:"; cat "$T/out"; echo "--- trickler:"; cat "$T/trickle.log" 2>/dev/null || true
}

export ZANDREL_POSTFIX_PORT_BASE=3120
bash "$(dirname "$0")/email/postfix_server.sh" start $$ "$PF" > "$T/pf.out" 2>&1 || fail "postfix did not start"
on_exit "bash '$(dirname "$0")/email/postfix_server.sh' stop '$PF'"
GOOD_PORT=3120 # plain, no login

# The trickler: every connection gets "220 " and more, a byte every 40 s.
python3 -u -c '
import socket, threading, time
def serve(c):
    try:
        for b in b"220 trickle.test ESMTP ready\r\n":
            c.send(bytes([b]))
            time.sleep(40)
    except OSError:
        pass
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 2526))
s.listen(8)
while True:
    c, _ = s.accept()
    print("connection", flush=True)
    threading.Thread(target=serve, args=(c,), daemon=True).start()
' > "$T/trickle.log" 2>&1 &
wait_for "$WAIT_LIMIT" output_has . ss -Hltn "sport = :2526" || fail "no trickler"

# Four devices that do not answer (the generated device 0 is down already):
# the activity scan raises four "down" alerts.
"$GENDB" "$T/state/Zandrel.db" 5 0 0
settings() { # FILE PORT
  "$SETTINGS" "$1" m_nSnmpTimeout=100 m_bAlertsScan=1 m_bAlertDeviceDown=1 \
    m_bEmailAlerts=1 m_strSmtpServer=127.0.0.1 "m_strSmtpPort=$2" m_strSmtpTimeout=1 \
    m_strSmtpSender=zandrel@zandrel.test m_arrEmailRecipients+=ops@example.test 'm_strEmailBody=Mac: $mac'
}
settings "$T/state/Zandrel.ini" 2526
"$B/service/ZandrelSrv" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
wait_for "$CAP" grep -q "connection" "$T/trickle.log" || fail "the daemon did not try the trickler"
t0=$SECONDS
wait_for_text "Alert mail: the mail to ops@example.test could not be handed over" "$T/out" "$CAP" \
  || fail "no failure logged within $CAP s of the first try"
echo "the failure was logged $((SECONDS - t0)) s after the first connection"
grep -qF "server 127.0.0.1 port 2526, greeting: the server did not answer in time" "$T/out" \
  || fail "the failure does not say the greeting took too long"

# The working server: every waiting alert is mailed.
settings "$T/handoff.ini" "$GOOD_PORT"
cp "$T/handoff.ini" "$T/handoff/Zandrel.ini.$$.tmp"
mv "$T/handoff/Zandrel.ini.$$.tmp" "$T/handoff/Zandrel.ini"
st=$(timeout "$WAIT_LIMIT" "$CTL" 135) || fail "code 135 not answered"
[ "$st" = 0 ] || fail "code 135 answered $st"
held() { find "$PF/queue/hold" -type f | wc -l; }
held_at_least() { [ "$(held)" -ge "$1" ]; }
wait_for "$CAP" held_at_least 4 || fail "$(held) of 4 alerts mailed"
wait_for_text "takes mail again" "$T/out" "$WAIT_LIMIT" || fail "the end of the outage was not logged"
sleep 3 # nothing more may come
[ "$(held)" = 4 ] || fail "$(held) mails for 4 alerts"
for d in 1 2 3 4; do
  grep -rqF "Mac: 00110000000$d" "$PF/queue/hold" || fail "no mail for device $d"
done
[ "$(grep -c "could not be handed over" "$T/out")" = 1 ] || fail "the outage was not logged in one line"
[ "$(grep -c "takes mail again" "$T/out")" = 1 ] || fail "the outage's end was not logged in one line"
kill -TERM "$PID"
wait "$PID" || true
grep -q "alerts\? w.* not delivered before the stop" "$T/out" && fail "alerts left at the stop"
echo "PASS"
