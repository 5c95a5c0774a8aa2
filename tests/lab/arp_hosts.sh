#!/usr/bin/env bash
# Hosts for the ARP sweep, added to a running lab (lab.sh up): each host is a
# namespace "<ID>-hN" of its own, joined to the lab's bridge, with a fixed
# hardware address. The service namespace gets three neighbour entries of
# its own: a permanent one, a stale one and a failed one.
#
#   arp_hosts.sh up ID            add them; prints ARP_* variables
#   arp_hosts.sh down ID          remove the host namespaces
#   arp_hosts.sh capture ID DIR   record the ARP requests seen on the bridge
#   arp_hosts.sh asked DIR N      once N requests are recorded (or the wait
#                                 limit passed), stop recording; print each
#                                 address asked, one a line
#
# Needs root (exit 77 otherwise).
set -euo pipefail

die() { echo "arp_hosts: $*" >&2; exit 1; }
# wait_for SECONDS COMMAND [ARGS...]: until the command succeeds.
# shellcheck source=tests/support/wait_for.sh
. "$(dirname "$0")/../support/wait_for.sh"
[ "$(id -u)" -eq 0 ] || { echo "arp_hosts: needs root" >&2; exit 77; }

# name address hardware-address
HOSTS="h1 10.77.4.11 02:77:04:00:00:11
h2 10.77.5.22 02:77:05:00:00:22
h3 10.77.0.33 02:77:00:00:00:33"

PERMANENT_ADDR=10.77.6.1
PERMANENT_MAC=02:77:06:00:00:01
STALE_ADDR=10.77.6.4
STALE_MAC=02:77:06:00:00:04
FAILED_ADDR=10.77.6.3

mac_text() { tr -d ':' <<<"$1" | tr 'a-f' 'A-F'; }

cmd_up() {
    local id=$1 svc=$1-svc lan=$1-lan name addr mac
    ip netns list | grep -q "^$lan\b" || die "no lab '$id'"
    while read -r name addr mac; do
        ip netns add "$id-$name"
        ip -n "$id-$name" link set lo up
        ip -n "$lan" link add "$name" type veth peer name eth0 netns "$id-$name"
        ip -n "$lan" link set "$name" master br0
        ip -n "$lan" link set "$name" up
        ip -n "$id-$name" link set eth0 address "$mac"
        ip -n "$id-$name" addr add "$addr/16" dev eth0
        ip -n "$id-$name" link set eth0 up
        echo "ARP_HOST_$name=$addr"
        echo "ARP_MAC_$name=$(mac_text "$mac")"
    done <<<"$HOSTS"
    ip -n "$svc" neigh replace "$PERMANENT_ADDR" lladdr "$PERMANENT_MAC" nud permanent dev svc0
    ip -n "$svc" neigh replace "$STALE_ADDR" lladdr "$STALE_MAC" nud stale dev svc0
    ip -n "$svc" neigh replace "$FAILED_ADDR" dev svc0 nud failed
    echo "ARP_PERMANENT=$PERMANENT_ADDR"
    echo "ARP_PERMANENT_MAC=$(mac_text "$PERMANENT_MAC")"
    echo "ARP_STALE=$STALE_ADDR"
    echo "ARP_STALE_MAC=$(mac_text "$STALE_MAC")"
    echo "ARP_FAILED=$FAILED_ADDR"
}

cmd_down() {
    local id=$1 name addr mac
    while read -r name addr mac; do
        # The bridge's end first: a namespace goes away in the background,
        # and its veth pair with it, too late for the next test's "up".
        ip -n "$id-lan" link del "$name" 2>/dev/null || true
        ip netns del "$id-$name" 2>/dev/null || true
    done <<<"$HOSTS"
}

cmd_capture() {
    local id=$1 dir=$2 end
    mkdir -p "$dir"
    ip netns exec "$id-lan" setsid tcpdump -Z root -i br0 -n -U -w "$dir/arp.pcap" arp \
        </dev/null >/dev/null 2>"$dir/tcpdump.log" &
    echo $! >"$dir/tcpdump.pid"
    end=$((SECONDS + WAIT_LIMIT))
    until grep -q "listening on" "$dir/tcpdump.log" 2>/dev/null; do
        [ $SECONDS -lt $end ] || die "tcpdump did not start: $(cat "$dir/tcpdump.log")"
        sleep 0.1
    done
}

# The addresses asked so far, one a line.
asked_so_far() {
    tcpdump -n -r "$1/arp.pcap" 2>/dev/null | sed -n 's/.*Request who-has \([0-9.]*\) .*/\1/p'
}
holds() { [ "$(asked_so_far "$1" | wc -l)" -ge "$2" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }

cmd_asked() {
    local dir=$1 n=$2 pid
    pid=$(cat "$dir/tcpdump.pid")
    # The last requests may still be on their way to the bridge: the
    # recording goes on until it holds as many as the caller expects (a
    # shortfall then shows in what is printed).
    wait_for "$WAIT_LIMIT" holds "$dir" "$n" || true
    kill -INT "$pid" 2>/dev/null || true
    wait_for "$WAIT_LIMIT" gone "$pid" || kill -9 "$pid" 2>/dev/null || true
    asked_so_far "$dir"
}

case "${1:-}" in
    up) cmd_up "$2" ;;
    down) cmd_down "$2" ;;
    capture) cmd_capture "$2" "$3" ;;
    asked) cmd_asked "$2" "$3" ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
esac
