#!/usr/bin/env bash
# The peers of the node scanners, added to a running lab (see ../README.md):
#
#   peers.sh up ID          start them; prints their variables
#   peers.sh down ID        stop them and remove their namespaces
#   peers.sh exec ID CMD... run CMD in the service namespace with the lab's
#                           host names in /etc/hosts
#
# Namespaces "<ID>-ws1", "<ID>-prn1", "<ID>-jet1" and "<ID>-rtr1" join the
# lab's bridge; behind rtr1 sit "<ID>-rtr2" and "<ID>-far1":
#
#   10.77.5.2  ws1.lab   Samba (workgroup CORP) with logged-on sessions of
#                        jsmith (twice) and the machine-like account PC01$;
#                        account labadmin / CORP / Admin-12 may list them
#   10.77.5.3  prn1.lab  answers WS-Discovery probes as a print device
#   10.77.5.4  jet1.lab  listens on TCP port 9100
#   10.77.6.1  rtr1.lab  router to 10.78.0.0/24 and (through rtr2) 10.79.0.0/24
#   10.78.0.2  rtr2.lab  router to 10.79.0.0/24
#   10.79.0.5  far1.lab  a host two routers away
#
# The service namespace gets the route 10.78.0.0/15 via 10.77.6.1. Names are
# in $LAB_DIR/nodes/hosts. Needs root (exit 77 otherwise).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# wait_for SECONDS COMMAND [ARGS...]: until the command succeeds.
# shellcheck source=tests/support/wait_for.sh
. "$here/../../support/wait_for.sh"
root=${ZANDREL_LAB_ROOT:-${TMPDIR:-/tmp}}

WS1=10.77.5.2
PRN1=10.77.5.3
JET1=10.77.5.4
RTR1=10.77.6.1
RTR1_IN=10.78.0.1
RTR2=10.78.0.2
RTR2_IN=10.79.0.1
FAR1=10.79.0.5
USERS_ACCOUNT_USER=labadmin
USERS_ACCOUNT_DOMAIN=CORP
USERS_ACCOUNT_PASSWORD=Admin-12

die() { echo "peers: $*" >&2; exit 1; }

load_env() {
    local env=$root/zandrel-lab-$1/env
    [ -f "$env" ] || die "no lab '$1'"
    # shellcheck disable=SC1090
    . "$env"
    DIR=$LAB_DIR/nodes
}

# A namespace on the lab's bridge with one address.
add_host() { # name address
    local ns=$LAB_ID-$1
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    ip -n "$LAB_LAN_NS" link add "p-$1" type veth peer name eth0 netns "$ns"
    ip -n "$LAB_LAN_NS" link set "p-$1" master br0 up
    ip -n "$ns" addr add "$2/16" dev eth0
    ip -n "$ns" link set eth0 up
}

# A point-to-point link between two namespaces.
link_hosts() { # ns-a if-a addr-a ns-b if-b addr-b
    ip -n "$1" link add "$2" type veth peer name "$5" netns "$4"
    ip -n "$1" addr add "$3/24" dev "$2"
    ip -n "$4" addr add "$6/24" dev "$5"
    ip -n "$1" link set "$2" up
    ip -n "$4" link set "$5" up
}

# Starts a command in its own session in a namespace; its process group is
# stopped at down.
start() { # name ns cmd...
    local name=$1 ns=$2; shift 2
    ip netns exec "$ns" setsid "$@" </dev/null >"$DIR/$name.log" 2>&1 &
    echo $! >"$DIR/$name.pid"
}

start_samba() {
    local ns=$LAB_ID-ws1 s=$DIR/samba
    mkdir -p "$s"/{private,lock,state,cache,pid,ncalrpc,log,share}
    cp /etc/passwd "$s/passwd"
    cp /etc/group "$s/group"
    cat >>"$s/passwd" <<EOP
jsmith:x:52001:52001::/nonexistent:/usr/sbin/nologin
PC01\$:x:52002:52002::/nonexistent:/usr/sbin/nologin
labadmin:x:52003:52003::/nonexistent:/usr/sbin/nologin
EOP
    cat >>"$s/group" <<EOP
jsmith:x:52001:
PC01\$:x:52002:
labadmin:x:52003:
labadmins:x:52004:labadmin
EOP
    : >"$s/utmp"
    cat >"$s/smb.conf" <<EOC
[global]
workgroup = CORP
netbios name = WS1
server role = standalone server
passdb backend = tdbsam:$s/private/passdb.tdb
private dir = $s/private
lock directory = $s/lock
state directory = $s/state
cache directory = $s/cache
pid directory = $s/pid
ncalrpc dir = $s/ncalrpc
log file = $s/log/log.%m
interfaces = $WS1/16
bind interfaces only = yes
disable netbios = yes
smb ports = 445
hostname lookups = yes
load printers = no
printcap name = /dev/null
disable spoolss = yes
[share]
path = $s/share
read only = yes
EOC
    # The lab's users, hosts and an empty login record exist only in the
    # mount namespace of the Samba processes.
    cat >"$s/run.sh" <<EOR
set -e
mount --bind $s/passwd /etc/passwd
mount --bind $s/group /etc/group
mount --bind $DIR/hosts /etc/hosts
if [ -e /run/utmp ]; then mount --bind $s/utmp /run/utmp; fi
printf 'Secret-1\nSecret-1\n' | smbpasswd -c $s/smb.conf -s -a jsmith >/dev/null
printf 'Machine-1\nMachine-1\n' | smbpasswd -c $s/smb.conf -s -a 'PC01\$' >/dev/null
printf '$USERS_ACCOUNT_PASSWORD\n$USERS_ACCOUNT_PASSWORD\n' | smbpasswd -c $s/smb.conf -s -a $USERS_ACCOUNT_USER >/dev/null
net -s $s/smb.conf groupmap add sid=S-1-5-32-544 unixgroup=labadmins type=builtin ntgroup=Administrators >/dev/null
exec smbd -s $s/smb.conf --foreground --no-process-group --debug-stdout -d1
EOR
    start smbd "$ns" unshare --mount --propagation private sh "$s/run.sh"
    wait_for "$WAIT_LIMIT" ip netns exec "$ns" sh -c "ss -Htln 'sport = :445' | grep -q ." \
        || die "smbd did not start (see $DIR/smbd.log)"
    # Sessions opened from the server itself, as a logged-on user's are.
    printf 'username = jsmith\npassword = Secret-1\ndomain = CORP\n' >"$s/jsmith.auth"
    printf 'username = PC01$\npassword = Machine-1\ndomain = CORP\n' >"$s/pc01.auth"
    chmod 600 "$s"/*.auth
    local who n=0
    for who in jsmith jsmith pc01; do
        n=$((n + 1))
        start "session$n" "$ns" sh -c "sleep 100000 | smbclient //$WS1/share -A $s/$who.auth"
    done
    wait_for "$WAIT_LIMIT" sh -c "[ \$(ip netns exec '$ns' ss -Htn 'dport = :445' | wc -l) -ge 3 ]" \
        || die "the Samba sessions did not open (see $DIR/session*.log)"
}

cmd_up() {
    [ "$(id -u)" -eq 0 ] || { echo "peers: needs root" >&2; exit 77; }
    load_env "$1"
    [ ! -e "$DIR" ] || die "peers of lab '$1' are up"
    mkdir -p "$DIR"
    cat >"$DIR/hosts" <<EOH
127.0.0.1 localhost
$LAB_SVC_ADDR svc.lab
$WS1 ws1.lab ws1
$PRN1 prn1.lab
$JET1 jet1.lab
$RTR1 rtr1.lab
$RTR2 rtr2.lab
$FAR1 far1.lab
EOH
    trap 'cmd_down "$LAB_ID" >/dev/null 2>&1 || true' ERR
    set -E
    add_host ws1 "$WS1"
    add_host prn1 "$PRN1"
    add_host jet1 "$JET1"
    add_host rtr1 "$RTR1"
    local r1=$LAB_ID-rtr1 r2=$LAB_ID-rtr2 far=$LAB_ID-far1
    ip netns add "$r2"
    ip netns add "$far"
    ip -n "$r2" link set lo up
    ip -n "$far" link set lo up
    link_hosts "$r1" eth1 "$RTR1_IN" "$r2" eth0 "$RTR2"
    link_hosts "$r2" eth1 "$RTR2_IN" "$far" eth0 "$FAR1"
    ip netns exec "$r1" sysctl -q -w net.ipv4.ip_forward=1
    ip netns exec "$r2" sysctl -q -w net.ipv4.ip_forward=1
    ip -n "$r1" route add 10.79.0.0/24 via "$RTR2"
    ip -n "$r2" route add 10.77.0.0/16 via "$RTR1_IN"
    ip -n "$far" route add default via "$RTR2_IN"
    ip -n "$LAB_SVC_NS" route add 10.78.0.0/15 via "$RTR1"

    start wsd "$LAB_ID-prn1" /usr/bin/python3 "$here/wsd_printer.py" "$PRN1"
    start jet "$LAB_ID-jet1" /usr/bin/python3 -c "
import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('$JET1', 9100)); s.listen(16)
while True: s.accept()[0].close()"
    start_samba
    wait_for "$WAIT_LIMIT" sh -c "ip netns exec '$LAB_ID-prn1' ss -Hlun 'sport = :3702' | grep -q ." \
        || die "the WS-Discovery printer did not start (see $DIR/wsd.log)"
    wait_for "$WAIT_LIMIT" sh -c "ip netns exec '$LAB_ID-jet1' ss -Hltn 'sport = :9100' | grep -q ." \
        || die "the 9100 listener did not start (see $DIR/jet.log)"
    trap - ERR
    cat <<EOV
PEERS_HOSTS=$DIR/hosts
PEERS_WS1=$WS1
PEERS_PRN1=$PRN1
PEERS_JET1=$JET1
PEERS_RTR1=$RTR1
PEERS_RTR2=$RTR2
PEERS_FAR1=$FAR1
PEERS_USERS_ACCOUNT=$USERS_ACCOUNT_USER/$USERS_ACCOUNT_DOMAIN/$USERS_ACCOUNT_PASSWORD
EOV
}

cmd_down() {
    load_env "$1"
    local pidfile pid
    for pidfile in "$DIR"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
    for pidfile in "$DIR"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 -- "-$pid" 2>/dev/null || true
        rm -f "$pidfile"
    done
    local name
    for name in ws1 prn1 jet1 rtr1 rtr2 far1; do
        ip netns del "$LAB_ID-$name" 2>/dev/null || true
    done
    ip -n "$LAB_SVC_NS" route del 10.78.0.0/15 2>/dev/null || true
    rm -rf "$DIR"
}

cmd_exec() {
    load_env "$1"; shift
    [ -f "$DIR/hosts" ] || die "peers of lab '$LAB_ID' are not up"
    exec ip netns exec "$LAB_SVC_NS" unshare --mount --propagation private \
        sh -c 'mount --bind "$0" /etc/hosts && exec "$@"' "$DIR/hosts" "$@"
}

case "${1:-}" in
    up) cmd_up "$2" ;;
    down) cmd_down "$2" ;;
    exec) shift; cmd_exec "$@" ;;
    *) sed -n '2,27p' "$0" >&2; exit 2 ;;
esac
