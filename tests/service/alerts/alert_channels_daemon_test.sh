#!/usr/bin/env bash
# The daemon's trap, syslog and command channels end to end, in a network
# namespace of its own: the test codes 137, 144 and 145 make the daemon send
# one test trap to snmptrapd, one test datagram to a listener on UDP port 514
# and start the test command once, while the three channels are switched off;
# code 136 mails a test alert to a server that is not there, which the daemon
# logs with the server and the SMTP step.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for a network namespace of its own"
need_programs snmptrapd python3 ss
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
CTL=$B/tests/zandrel-ctl
make_temp
on_exit 'kill $(jobs -p)'
daemon_folders
fail_details() {
  echo "--- daemon:"; cat "$T/out"; echo "--- traps:"; cat "$T/traps.log"
  echo "--- datagrams:"; cat "$T/datagrams"
}

# The peers: snmptrapd and a plain UDP listener on 127.0.0.1.
printf 'disableAuthorization yes\nformat1 TRAP1 %%P enterprise %%N specific %%q: %%v\\n\n' > "$T/snmptrapd.conf"
: > "$T/traps.log"; : > "$T/datagrams"
SNMP_PERSISTENT_DIR=$T/trapd MIBS="" snmptrapd -f -C -c "$T/snmptrapd.conf" -On -Lf "$T/traps.log" \
  -p "$T/trapd.pid" udp:127.0.0.1:162 </dev/null >"$T/trapd.out" 2>&1 &
python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 514))
with open(sys.argv[1], "ab", 0) as f:
    while True:
        f.write(s.recv(4096) + b"\n")
' "$T/datagrams" &
for port in 162 514; do
  wait_for "$WAIT_LIMIT" output_has . ss -Hlun "sport = :$port" || fail "no listener on port $port"
done

# The command records its arguments.
printf '#!/bin/sh\nprintf "[%%s]\\n" "$@" >> "%s"\n' "$T/ran" > "$T/record.sh"
chmod 755 "$T/record.sh"

"$B/tests/zandrel-settings" "$T/state/Zandrel.ini" m_nSnmpTimeout=1000 \
  m_arrTrapManagers+=127.0.0.1 m_arrSyslogListeners+=127.0.0.1 \
  "m_arrRunCommands+=record;$T/record.sh;\$ip \"\$name\" \$mac;;;;" \
  m_strSmtpServer=127.0.0.1 m_strSmtpPort=2599 m_strSmtpSender=zandrel@zandrel.test \
  m_strSmtpPassword=Not-Logged-1 m_arrEmailRecipients+=ops@example.test || fail "zandrel-settings"
# The daemon runs as root here: a command entry without an account runs
# only when the configuration allows root.
ZANDREL_RUN_AS_ROOT=1 "$B/service/ZandrelSrv" > "$T/out" 2>&1 &
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
# Start-up has finished once a code is no longer answered "not ready".
accepted() { st=$("$CTL" "$1" 2>/dev/null) && [ "$st" = 0 ]; }
st=
wait_for "$WAIT_LIMIT" accepted 137 || fail "code 137 not accepted (status $st)"
[ "$("$CTL" 144)" = 0 ] || fail "code 144 not accepted"
[ "$("$CTL" 145)" = 0 ] || fail "code 145 not accepted"
[ "$("$CTL" 136)" = 0 ] || fail "code 136 not accepted"

wait_for_text '127.0.0.1: ' "$T/traps.log" "$WAIT_LIMIT" || fail "no test trap"
wait_for_text '<191>127.0.0.1: ' "$T/datagrams" "$WAIT_LIMIT" || fail "no test datagram"
wait_for_text '\[000000000000\]' "$T/ran" "$WAIT_LIMIT" || fail "the test command did not run"
wait_for_text 'Alert mail not delivered' "$T/out" "$WAIT_LIMIT" || fail "no line for the lost test mail"
grep -qF 'Alert mail not delivered (Test Alert) to ops@example.test: server 127.0.0.1 port 2599, connect: ' "$T/out" \
  || fail "the lost mail's line lacks the server or the step"
grep -q 'Not-Logged-1' "$T/out" && fail "the password was logged"
sleep 2 # a second pass must not send the test alerts again
grep -qF 'TRAP1 TRAP, SNMP v1, community public enterprise .1.3.6.1.3 specific .3: .1.3.6.1.3 = STRING: "127.0.0.1: "' \
  "$T/traps.log" || fail "the test trap is not the public one"
[ "$(grep -c '127.0.0.1: ' "$T/traps.log")" = 1 ] || fail "not one test trap"
[ "$(cat "$T/datagrams")" = "<191>127.0.0.1: " ] || fail "not one test datagram"
[ "$(cat "$T/ran")" = "$(printf '[127.0.0.1]\n[localhost]\n[000000000000]')" ] || fail "arguments: $(cat "$T/ran")"
echo "PASS"
