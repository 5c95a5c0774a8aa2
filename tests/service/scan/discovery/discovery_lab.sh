#!/usr/bin/env bash
# What the switch discovery tests add to a lab that runs the disc-* agents of
# tests/lab/agents.conf:
#
#   discovery_lab.sh extras ID           SNMPv3-only agents at 10.77.5.20 (a
#                                        switch) and 10.77.5.21 (a host without
#                                        the bridge MIB), user "zandrel"
#                                        (SHA "zandrel-auth", AES "zandrel-priv");
#                                        and disc-twoaddr answers what is sent to
#                                        10.77.5.13 from 10.77.5.14
#   discovery_lab.sh loss ID ADDRESS on|off
#                                        every datagram to one agent lost, or none
#
# The kernels of the test machines have no netem, so one agent's lossy link is
# made by dropping what the service side sends to that agent. Everything
# started here is stopped by "lab.sh down ID".
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$(cd "$here/../../../lab/data" && pwd)
root=${ZANDREL_LAB_ROOT:-${TMPDIR:-/tmp}}

env_of() {
    [ -f "$root/zandrel-lab-$1/env" ] || { echo "discovery_lab: no lab '$1'" >&2; exit 1; }
    # shellcheck disable=SC1090
    . "$root/zandrel-lab-$1/env"
}

V3_USER=(--v3-user=zandrel --v3-auth-key=zandrel-auth --v3-auth-proto=SHA
         --v3-priv-key=zandrel-priv --v3-priv-proto=AES)

cmd_extras() {
    env_of "$1"
    local dir=$LAB_DIR/snmpsim-v3 addr i=0 endpoints=()
    mkdir -p "$dir/data" "$dir/cache"
    # snmpsim picks an SNMPv3 agent's data by its endpoint's number.
    for addr in 10.77.5.20:disc-v3 10.77.5.21:disc-v3-host; do
        ln -s "$data/${addr#*:}.snmprec" "$dir/data/1.3.6.1.6.1.1.$i.snmprec"
        ip -n "$LAB_LAN_NS" addr add "${addr%%:*}/16" dev br0
        endpoints+=("--agent-udpv4-endpoint=${addr%%:*}:161")
        i=$((i + 1))
    done
    chown -R nobody:nogroup "$dir/cache"
    HOME=$LAB_DIR ip netns exec "$LAB_LAN_NS" setsid snmpsimd --v3-only "${V3_USER[@]}" \
        --data-dir="$dir/data" --cache-dir="$dir/cache" --process-user=nobody --process-group=nogroup \
        --logging-method=null "${endpoints[@]}" </dev/null >"$dir/out.log" 2>&1 &
    echo $! >"$LAB_DIR/snmpsim-v3.pid"

    ip netns exec "$LAB_LAN_NS" nft -f - <<'NFT'
table ip discovery_lab {
    chain out {
        type filter hook output priority raw; policy accept;
        ip saddr 10.77.5.13 udp sport 161 ip saddr set 10.77.5.14
    }
}
NFT
    for _ in $(seq 240); do
        if ip netns exec "$LAB_SVC_NS" snmpget -v3 -l authPriv -u zandrel -a SHA -A zandrel-auth -x AES \
            -X zandrel-priv -t 0.5 -r 0 10.77.5.21 1.3.6.1.2.1.1.5.0 >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.25
    done
    echo "discovery_lab: the SNMPv3 agents did not answer (see $dir/out.log)" >&2
    exit 1
}

cmd_loss() {
    env_of "$1"
    local table="discovery_loss_${2//./_}"
    ip netns exec "$LAB_SVC_NS" nft delete table ip "$table" >/dev/null 2>&1 || true
    [ "$3" = on ] || return 0
    ip netns exec "$LAB_SVC_NS" nft -f - <<NFT
table ip $table {
    chain out {
        type filter hook output priority 0; policy accept;
        ip daddr $2 drop
    }
}
NFT
}

case "${1:-}" in
    extras) cmd_extras "$2" ;;
    loss) cmd_loss "$2" "$3" "$4" ;;
    *) sed -n '2,16p' "$0" >&2; exit 2 ;;
esac
