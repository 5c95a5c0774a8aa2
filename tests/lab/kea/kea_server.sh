#!/usr/bin/env bash
# A DHCP server for the lab, holding a fixed set of leases and serving them
# through its control agent's HTTP API; it listens on no DHCP interface, so
# it hands out nothing on any network.
#
#   kea_server.sh start DIR ADDRESS PORT [--tls] [--leases N] [--user U --password P]
#   kea_server.sh stop DIR
#
# start runs the server and its control agent in the current network
# namespace (callers use "ip netns exec"), the agent on ADDRESS:PORT, and
# prints KEA_* variables once the agent answers. Leases: N generated ones
# (default 3) in 10.77.64.0/18 with hardware addresses 02:4b:00:00:HH:LL,
# plus 10.77.128.3 with 00:50:c2:aa:bb:cc and a declined lease without a
# hardware address at 10.77.128.4. --tls makes a private CA and a server
# certificate for ADDRESS and dhcp.lab.test (KEA_CA_FILE); --user and
# --password require that account (HTTP basic).
set -euo pipefail

die() { echo "kea_server: $*" >&2; exit 1; }

cmd_start() {
    local dir=$1 addr=$2 port=$3 tls=0 leases=3 user="" password=""
    shift 3
    while [ $# -gt 0 ]; do
        case "$1" in
            --tls) tls=1; shift ;;
            --leases) leases=$2; shift 2 ;;
            --user) user=$2; shift 2 ;;
            --password) password=$2; shift 2 ;;
            *) die "unknown option $1" ;;
        esac
    done
    mkdir -p "$dir"
    chmod 0700 "$dir"
    # Kea refuses control sockets with long paths: keep the socket short.
    local sock
    sock=$(mktemp -u /tmp/kea4-XXXXXX.sock)
    echo "$sock" >"$dir/socket-path"

    local expire=$(( $(date +%s) + 30 * 86400 ))
    {
        echo "address,hwaddr,client_id,valid_lifetime,expire,subnet_id,fqdn_fwd,fqdn_rev,hostname,state,user_context"
        awk -v n="$leases" -v e="$expire" 'BEGIN {
            for (i = 0; i < n; i++) {
                h = i + 1
                printf "10.77.%d.%d,02:4b:00:00:%02x:%02x,,2592000,%d,1,0,0,,0,\n", \
                    64 + int(h / 256), h % 256, int(h / 256), h % 256, e
            }
        }'
        echo "10.77.128.3,00:50:c2:aa:bb:cc,,2592000,$expire,2,0,0,,0,"
        echo "10.77.128.4,,,2592000,$expire,2,0,0,,1,"
    } >"$dir/leases4.csv"

    cat >"$dir/dhcp4.json" <<JSON
{"Dhcp4": {
  "interfaces-config": {"interfaces": []},
  "control-socket": {"socket-type": "unix", "socket-name": "$sock"},
  "lease-database": {"type": "memfile", "persist": true, "name": "$dir/leases4.csv", "lfc-interval": 0},
  "hooks-libraries": [{"library": "$(dpkg -L kea-dhcp4-server 2>/dev/null | grep -m1 'libdhcp_lease_cmds.so$' || echo /usr/lib/x86_64-linux-gnu/kea/hooks/libdhcp_lease_cmds.so)"}],
  "valid-lifetime": 2592000,
  "subnet4": [
    {"id": 1, "subnet": "10.77.64.0/18", "pools": [{"pool": "10.77.64.1-10.77.127.254"}]},
    {"id": 2, "subnet": "10.77.128.0/24", "pools": [{"pool": "10.77.128.2-10.77.128.254"}]}
  ],
  "loggers": [{"name": "kea-dhcp4", "output_options": [{"output": "$dir/kea-dhcp4.log"}], "severity": "INFO"}]
}}
JSON

    local auth="" tlsconf="" scheme=http
    if [ -n "$user" ]; then
        auth="\"authentication\": {\"type\": \"basic\", \"realm\": \"lab\", \"clients\": [{\"user\": \"$user\", \"password\": \"$password\"}]},"
    fi
    if [ $tls -eq 1 ]; then
        scheme=https
        openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zandrel lab CA" \
            -keyout "$dir/ca.key" -out "$dir/ca.pem" >/dev/null 2>&1
        openssl req -newkey rsa:2048 -nodes -subj "/CN=dhcp.lab.test" \
            -keyout "$dir/server.key" -out "$dir/server.csr" >/dev/null 2>&1
        printf 'subjectAltName=IP:%s,DNS:dhcp.lab.test\n' "$addr" >"$dir/san.ext"
        openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
            -days 2 -extfile "$dir/san.ext" -out "$dir/server.pem" >/dev/null 2>&1
        tlsconf="\"trust-anchor\": \"$dir/ca.pem\", \"cert-file\": \"$dir/server.pem\", \"key-file\": \"$dir/server.key\", \"cert-required\": false,"
    fi
    cat >"$dir/ca.json" <<JSON
{"Control-agent": {
  "http-host": "$addr", "http-port": $port,
  $auth
  $tlsconf
  "control-sockets": {"dhcp4": {"socket-type": "unix", "socket-name": "$sock"}},
  "loggers": [{"name": "kea-ctrl-agent", "output_options": [{"output": "$dir/kea-ctrl-agent.log"}], "severity": "INFO"}]
}}
JSON
    chmod 0600 "$dir/ca.json"

    export KEA_LOCKFILE_DIR=$dir KEA_PIDFILE_DIR=$dir
    setsid kea-dhcp4 -c "$dir/dhcp4.json" </dev/null >"$dir/dhcp4.out" 2>&1 &
    echo $! >"$dir/dhcp4.pid"
    setsid kea-ctrl-agent -c "$dir/ca.json" </dev/null >"$dir/ca.out" 2>&1 &
    echo $! >"$dir/ca.pid"

    # Ready once the agent reaches the server: version-get answers with any
    # HTTP status (401 when an account is required).
    local code="" end=$((SECONDS + 300)) curlopts=(-q -s --noproxy '*' -o /dev/null -w '%{http_code}')
    [ $tls -eq 1 ] && curlopts+=(--cacert "$dir/ca.pem")
    [ -n "$user" ] && curlopts+=(-u "$user:$password")
    while [ $SECONDS -lt $end ]; do
        code=$(curl "${curlopts[@]}" -H 'Content-Type: application/json' \
            -d '{"command":"version-get","service":["dhcp4"]}' "$scheme://$addr:$port/" 2>/dev/null || true)
        [ "$code" = 200 ] && [ -S "$sock" ] && break
        sleep 0.2
    done
    [ "$code" = 200 ] || { cmd_stop "$dir"; die "the control agent did not answer (see $dir)"; }
    echo "KEA_URL=$scheme://$addr:$port"
    echo "KEA_LEASES=$((leases + 2))"
    [ $tls -eq 1 ] && echo "KEA_CA_FILE=$dir/ca.pem"
    return 0
}

cmd_stop() {
    local dir=$1 pidfile pid
    for pidfile in "$dir"/ca.pid "$dir"/dhcp4.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$pidfile"
    done
    [ -f "$dir/socket-path" ] && rm -f "$(cat "$dir/socket-path")"
    return 0
}

case "${1:-}" in
    start) shift; [ $# -ge 3 ] || die "start DIR ADDRESS PORT [options]"; cmd_start "$@" ;;
    stop) [ $# -eq 2 ] || die "stop DIR"; cmd_stop "$2" ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
esac
