#!/usr/bin/env bash
# The name, users and type scanners against real peers in the lab: host
# names from the lab's names, the Samba server's logged-on user as
# "user@DOMAIN" with its machine account and repeats left out, routers from
# the route table and from trace route, printers from WS-Discovery and from
# port 9100, and a silent address that costs three silent hops and two
# connects.
# Exit 77 without root.
# Labels: lab
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lab=$here/../lab.sh
peers=$here/peers.sh
tool=${ZANDREL_BINARY_DIR:?}/tests/zandrel-nodeinfo
. "$here/../../support/testlib.sh"
need_root "for the lab"
need_programs smbd rpcclient smbclient smbpasswd net python3 nft

fail_details() { echo "--- output:"; echo "${out:-}"; }

labout=$(bash "$lab" up --agents none)
id=$(sed -n 's/^LAB_ID=//p' <<<"$labout")
svc_ns=$(sed -n 's/^LAB_SVC_NS=//p' <<<"$labout")
trap 'bash "$peers" down "$id" >/dev/null 2>&1 || true; bash "$lab" down "$id" >/dev/null 2>&1 || true' EXIT
peersout=$(bash "$peers" up "$id")
eval "$(grep '^PEERS_' <<<"$peersout")"
# A pass ends within its bounds; one that does not end fails here, however
# slow the machine, not at the suite's own time-out.
run() { timeout "$WAIT_LIMIT" bash "$peers" exec "$id" "$tool" "$@" || fail "no end of the pass within $WAIT_LIMIT s"; }

# What the service namespace sends the silent address, counted as it goes
# out: the trace's echo requests and the connections to each printing port.
silent=10.77.9.9
ip netns exec "$svc_ns" nft -f - <<EOF
table ip node_info_probes {
    counter echo {}
    counter syn_9100 {}
    counter syn_515 {}
    counter syn_631 {}
    chain out {
        type filter hook output priority 0; policy accept;
        ip daddr $silent icmp type echo-request counter name echo
        ip daddr $silent tcp flags & (syn | ack) == syn tcp dport 9100 counter name syn_9100
        ip daddr $silent tcp flags & (syn | ack) == syn tcp dport 515 counter name syn_515
        ip daddr $silent tcp flags & (syn | ack) == syn tcp dport 631 counter name syn_631
    }
}
EOF
sent() { ip netns exec "$svc_ns" nft list counter ip node_info_probes "$1" | sed -n 's/.*packets \([0-9]*\).*/\1/p'; }

out=$(run -a "$PEERS_USERS_ACCOUNT" "$PEERS_WS1" "$PEERS_PRN1" "$PEERS_JET1" "$PEERS_RTR1" "$PEERS_RTR2" \
    "$PEERS_FAR1" "$silent")
expect() { grep -qxF "$1" <<<"$out" || fail "expected: $1"; }
expect "$PEERS_WS1 name=ws1.lab users=jsmith@CORP type="
expect "$PEERS_PRN1 name=prn1.lab users= type=Printer"     # WS-Discovery print device
expect "$PEERS_JET1 name=jet1.lab users= type=Printer"     # port 9100
expect "$PEERS_RTR1 name=rtr1.lab users= type=Router"      # next hop of a route
expect "$PEERS_RTR2 name=rtr2.lab users= type=Router"      # met only on the traced path
expect "$PEERS_FAR1 name=far1.lab users= type="
expect "$silent name= users= type="                         # silent: no name, no type

# The silent address costs at most three silent hops of trace route (an
# echo request each; a send the kernel refuses once the address is known
# unreachable is a silent hop that leaves nothing) and two connects: port
# 9100, then 515, which failing spares 631. Counted, not timed: the pass's
# time is printed only.
echo "the types pass took $(sed -n 's/^pass types //p' <<<"$out") ms"
n=$(sent echo)
[ "$n" -ge 1 ] && [ "$n" -le 3 ] || fail "$n echo requests to the silent address, not 1 to 3"
[ "$(sent syn_9100)" -ge 1 ] && [ "$(sent syn_515)" -ge 1 ] ||
    fail "connections to the silent address: port 9100 $(sent syn_9100), 515 $(sent syn_515)"
[ "$(sent syn_631)" = 0 ] || fail "port 631 of the silent address was tried after 515 failed"

# Exclusion patterns; and without the account the server refuses to tell.
out=$(run -s names,users -a "$PEERS_USERS_ACCOUNT" -x '*@corp' "$PEERS_WS1")
expect "$PEERS_WS1 name=ws1.lab users= type="
out=$(run -s names,users "$PEERS_WS1")
expect "$PEERS_WS1 name=ws1.lab users= type="
echo "node scanners: ok"
