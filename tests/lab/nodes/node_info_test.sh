#!/usr/bin/env bash
# The name, users and type scanners against real peers in the lab: host
# names from the lab's names, the Samba server's logged-on user as
# "user@DOMAIN" with its machine account and repeats left out, routers from
# the route table and from trace route, printers from WS-Discovery and from
# port 9100, and a silent address that ends its checks within the bounds.
# Exit 77 without root.
# Labels: lab
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lab=$here/../lab.sh
peers=$here/peers.sh
tool=${ZANDREL_BINARY_DIR:?}/tests/zandrel-nodeinfo
. "$here/../../support/testlib.sh"
need_root "for the lab"
need_programs smbd rpcclient smbclient smbpasswd net python3

fail_details() { echo "--- output:"; echo "${out:-}"; }

labout=$(bash "$lab" up --agents none)
id=$(sed -n 's/^LAB_ID=//p' <<<"$labout")
trap 'bash "$peers" down "$id" >/dev/null 2>&1 || true; bash "$lab" down "$id" >/dev/null 2>&1 || true' EXIT
peersout=$(bash "$peers" up "$id")
eval "$(grep '^PEERS_' <<<"$peersout")"
run() { bash "$peers" exec "$id" "$tool" "$@"; }

out=$(run -a "$PEERS_USERS_ACCOUNT" "$PEERS_WS1" "$PEERS_PRN1" "$PEERS_JET1" "$PEERS_RTR1" "$PEERS_RTR2" \
    "$PEERS_FAR1" 10.77.9.9)
expect() { grep -qxF "$1" <<<"$out" || fail "expected: $1"; }
expect "$PEERS_WS1 name=ws1.lab users=jsmith@CORP type="
expect "$PEERS_PRN1 name=prn1.lab users= type=Printer"     # WS-Discovery print device
expect "$PEERS_JET1 name=jet1.lab users= type=Printer"     # port 9100
expect "$PEERS_RTR1 name=rtr1.lab users= type=Router"      # next hop of a route
expect "$PEERS_RTR2 name=rtr2.lab users= type=Router"      # met only on the traced path
expect "$PEERS_FAR1 name=far1.lab users= type="
expect "10.77.9.9 name= users= type="                       # silent: no name, no type

# The silent address costs at most three silent hops of trace route and two
# bounded connects; the WS-Discovery wait is four seconds.
ms=$(sed -n 's/^pass types //p' <<<"$out")
[ "$ms" -lt 15000 ] || fail "the types pass took $ms ms"

# Exclusion patterns; and without the account the server refuses to tell.
out=$(run -s names,users -a "$PEERS_USERS_ACCOUNT" -x '*@corp' "$PEERS_WS1")
expect "$PEERS_WS1 name=ws1.lab users= type="
out=$(run -s names,users "$PEERS_WS1")
expect "$PEERS_WS1 name=ws1.lab users= type="
echo "node scanners: ok"
