#!/usr/bin/env bash
# Times one pass of the type scanner over N addresses that never answer
# (default 10,000): they are routed to a namespace that drops everything it
# would forward. Runs in a namespace of its own; needs root.
#
#   silent_pass.sh [N]      prints "pass types MILLISECONDS"
set -euo pipefail
tool=${ZANDREL_BINARY_DIR:?}/tests/zandrel-nodeinfo
n=${1:-10000}
[ "$(id -u)" -eq 0 ] || { echo "needs root"; exit 77; }
if [ -z "${ZANDREL_IN_NETNS:-}" ]; then
    exec env ZANDREL_IN_NETNS=1 unshare --net --mount --propagation private -- bash "$0" "$@"
fi
ip link set lo up
mkdir -p /run/netns
mount -t tmpfs tmpfs /run/netns
ip netns add sink
ip link add s0 type veth peer name s1 netns sink
ip addr add 10.199.0.1/24 dev s0
ip link set s0 up
ip -n sink addr add 10.199.0.2/24 dev s1
ip -n sink link set s1 up
ip netns exec sink sysctl -q -w net.ipv4.ip_forward=1
ip netns exec sink nft 'add table ip sink'
ip netns exec sink nft 'add chain ip sink dropall { type filter hook forward priority 0 ; }'
ip netns exec sink nft 'add rule ip sink dropall drop'
ip route add 10.200.0.0/16 via 10.199.0.2
mapfile -t addrs < <(awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "10.200.%d.%d\n", 2 + int(i / 250), 1 + i % 250 }')
"$tool" -s types "${addrs[@]}" | grep '^pass'
