#!/usr/bin/env bash
# The lab itself: it comes up with every agent, its namespaces have no route
# out, a recorded forwarding table walks whole through zandrel-snmp, the
# impairment option works, and down leaves nothing behind. Exit 77 without root.
# Labels: lab
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lab=$here/lab.sh
tool=${ZANDREL_BINARY_DIR:?}/tests/zandrel-snmp
. "$here/../support/testlib.sh"
need_root "for the lab"

out=$(bash "$lab" up)
id=$(sed -n 's/^LAB_ID=//p' <<<"$out")
trap 'bash "$lab" down "$id" >/dev/null 2>&1 || true' EXIT
eval "$(grep '^LAB_' <<<"$out")"

# Every namespace knows only the lab's own networks: no default route, no
# route beyond 10.77.0.0/16 and fd77::/64.
for ns in "$LAB_SVC_NS" "$LAB_LAN_NS"; do
    routes=$(ip -n "$ns" route show table all | grep -v -E '^(local|broadcast|multicast|fe80::/64|ff00::/8) ' |
        grep -v -E '^(10\.77\.0\.0/16|fd77::/64) dev (svc0|br0) ' || true)
    [ -z "$routes" ] || fail "$ns has other routes: $routes"
    ip -n "$ns" route get 8.8.8.8 >/dev/null 2>&1 && fail "$ns reaches outside"
    ip -n "$ns" -6 route get 2001:db8::1 >/dev/null 2>&1 && fail "$ns reaches outside (IPv6)"
done

run() { bash "$lab" exec "$id" "$@"; }

# Every snmpsim switch answers, with the first community listed for it.
while read -r addr comm; do
    run "$tool" -t 2000 -c "$comm" next "$addr" 1.3.6 >/dev/null || fail "no answer from $addr ($comm)"
done < <(awk '$1 !~ /^#/ && NF == 4 && !seen[$2]++ { print $2, $3 }' "$here/agents.conf")
run "$tool" -c SNMP/V3 -s "$(mktemp -d)" -u shaaes -l 3 -a 3 -A shaaes-auth -p 4 -X shaaes-priv \
    get "$LAB_SNMPD" 1.3.6.1.2.1.1.5.0 | grep -q "lab-snmpd" || fail "snmpd"

# A real recording's forwarding table, every row.
rows=$(run "$tool" walk "$LAB_AGENT_3com_4200" 1.3.6.1.2.1.17.7.1.2.2.1.2)
fixture=${ZANDREL_SOURCE_DIR:-$here/../..}/tests/fixtures/snmprec/3com_4200.snmprec
expected=$(grep '^1\.3\.6\.1\.2\.1\.17\.7\.1\.2\.2\.1\.2\.' "$fixture" | awk -F'|' '{ print $1 " = " $3 }')
[ "$(wc -l <<<"$rows")" -eq 276 ] || fail "$(wc -l <<<"$rows") rows"
[ "$rows" = "$expected" ] || fail "rows differ from the recording"

# The generated table of the benchmark agent.
[ "$(run "$tool" walk "$LAB_AGENT_bench10k" 1.3.6.1.4.1.8072.9999.1.1.2 | wc -l)" -eq 10000 ] || fail "bench table"

# Impairment: all requests lost, then none.
bash "$lab" netem "$id" "loss 100%"
run "$tool" -t 200 -r 0 get "$LAB_AGENT_3com_4200" 1.3.6.1.2.1.1.1.0 >/dev/null && fail "loss 100% let a request through"
bash "$lab" netem "$id" off
run "$tool" -t 1000 get "$LAB_AGENT_3com_4200" 1.3.6.1.2.1.1.1.0 >/dev/null || fail "netem off"

# Down removes the namespaces, the agents and the lab's folder.
pids=$(cat "$LAB_DIR"/*.pid)
bash "$lab" down "$id"
trap - EXIT
ip netns list | grep -q "^$id-" && fail "namespaces left"
[ ! -e "$LAB_DIR" ] || fail "folder left"
for pid in $pids; do
    # An agent may end between the look and the read: no state is gone too.
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || true)
    if [ -n "$state" ] && [ "$state" != Z ]; then
        fail "agent $pid left running"
    fi
done
echo "lab ok"
