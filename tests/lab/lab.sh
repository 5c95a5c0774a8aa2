#!/usr/bin/env bash
# The lab: simulated switches in network namespaces that have no route out.
#
#   lab.sh up [--id ID] [--agents LIST] [--netem HOW] [--moving-counters]
#                                                     start; prints the lab's variables
#   lab.sh down ID                                    stop everything and remove it
#   lab.sh status ID                                  namespaces, routes, agents
#   lab.sh exec ID CMD...                             run CMD in the service namespace
#   lab.sh netem ID HOW|off                           impair the service side's link
#   lab.sh run [up options] -- CMD...                 up, CMD in the service namespace, down
#
# Namespaces "<ID>-svc" (the service, 10.77.0.1) and "<ID>-lan" (a bridge
# holding every agent address) are joined by one veth pair; 10.77.0.0/16 and
# fd77::/64 live only inside them. Agents: snmpsim for the switches of
# agents.conf, snmpd for the SNMPv3 users, snmptrapd logging to a file, and a
# responder that answers every GETNEXT with an identifier lower than the one
# asked ("backstep"), and the long-named switch behind an agent whose
# messages are small ("toobig": a GET whose answer would not fit fails), and
# a switch that reports 2,147,483,647 interfaces in a table without end
# ("endless"), a switch whose uptime and counters a test sets through a
# state file, to restart it while it is polled ("restart"), and one whose
# VLAN-aware forwarding table has no end under any of its VLANs'
# communities ("endless-fdb"), a switch whose standard forwarding table has
# no end ("endless-dot1d"), a router whose ARP table has none
# ("endless-arp"), and the lab-wide switch of agents.conf again as an
# SNMPv3 agent, to which alone its 64-bit counters go ("wide-v3").
# Needs root (exit 77 otherwise). See README.md.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# wait_for SECONDS COMMAND [ARGS...]: until the command succeeds.
# shellcheck source=tests/support/wait_for.sh
. "$here/../support/wait_for.sh"
src=${ZANDREL_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
fixtures=${ZANDREL_FIXTURES_DIR:-$src/tests/fixtures/snmprec}
root=${ZANDREL_LAB_ROOT:-${TMPDIR:-/tmp}}

SVC_ADDR=10.77.0.1
LAN_ADDR=10.77.0.2
SNMPD_ADDR=10.77.3.1
# IPv6: a unique local prefix, likewise only inside the lab.
SVC_ADDR6=fd77::1
LAN_ADDR6=fd77::2
SNMPD_ADDR6=fd77::3:1
TRAPD_ADDR=10.77.3.2
BACKSTEP_ADDR=10.77.3.3
TOOBIG_ADDR=10.77.3.4
ENDLESS_ADDR=10.77.3.5
RESTART_ADDR=10.77.3.6
ENDLESS_FDB_ADDR=10.77.3.7
ENDLESS_DOT1D_ADDR=10.77.3.8
ENDLESS_ARP_ADDR=10.77.3.9
WIDE_V3_ADDR=10.77.3.20
DEAD_ADDR=10.77.9.9

die() { echo "lab: $*" >&2; exit 1; }

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "lab: needs root for network namespaces" >&2
        exit 77
    fi
}

labdir() { echo "$root/zandrel-lab-$1"; }

load_env() {
    local dir; dir=$(labdir "$1")
    [ -f "$dir/env" ] || die "no lab '$1'"
    # shellcheck disable=SC1091
    . "$dir/env"
}

# ---------------------------------------------------------------- agents

# Writes a sysDescr and a table of 10,000 rows under 1.3.6.1.4.1.8072.9999.1 (an INTEGER column
# and an OCTET STRING column) for the walk benchmark.
gen_bench10k() {
    awk 'BEGIN {
        print "1.3.6.1.2.1.1.1.0|4|Zandrel lab bench table";
        for (i = 1; i <= 10000; i++) printf "1.3.6.1.4.1.8072.9999.1.1.2.%d|2|%d\n", i, i * 7;
        for (i = 1; i <= 10000; i++) printf "1.3.6.1.4.1.8072.9999.1.1.3.%d|4|row %d\n", i, i;
    }' >"$1"
}

# A switch whose sysName is 30,000 bytes: longer than any field of the query
# object, and too big for most agents' messages in one GET with the others.
gen_longname() {
    awk 'BEGIN {
        print "1.3.6.1.2.1.1.1.0|4|Zandrel lab switch with a long name";
        print "1.3.6.1.2.1.1.2.0|6|1.3.6.1.4.1.8072.3.2.10";
        print "1.3.6.1.2.1.1.3.0|67|123456";
        print "1.3.6.1.2.1.1.4.0|4|lab";
        name = "";
        for (i = 0; i < 3000; i++) name = name sprintf("name-%04d.", i);
        print "1.3.6.1.2.1.1.5.0|4|" name;
        print "1.3.6.1.2.1.1.6.0|4|rack 30k";
    }' >"$1"
}

wanted() { # name: is it in the --agents list?
    [ "$agents" = all ] && return 0
    case ",$agents," in *",$1,"*) return 0 ;; esac
    return 1
}

# Prints the path of a copy of a recording whose interface octet counters
# (ifInOctets, ifOutOctets, ifHCInOctets, ifHCOutOctets) grow from their
# recorded value, each interface at its own rate of 40,000 to 280,000
# octets a second, wrapping as counters do (snmpsim's numeric variation):
# a scan then sees traffic on every port.
moving_copy() {
    local dest=$LAB_DIR/moving/$(basename "$1")
    mkdir -p "$LAB_DIR/moving"
    [ -f "$dest" ] || awk -F'|' 'BEGIN { OFS = "|" }
        ($2 == "65" || $2 == "70") && $1 ~ /^1\.3\.6\.1\.2\.1\.(2\.2\.1\.(10|16)|31\.1\.1\.1\.(6|10))\.[0-9]+$/ {
            n = split($1, part, ".")
            print $1, $2 ":numeric", "initial=" $3 ",rate=" (part[n] % 7 + 1) * 40000 ",wrap=1"
            next
        }
        { print }' "$1" >"$dest"
    chmod 0644 "$dest"
    echo "$dest"
}

start_snmpsim() {
    local data=$LAB_DIR/snmpsim-data endpoints=() addrs=() name addr comm file target idx
    mkdir -p "$data" "$LAB_DIR/snmpsim-cache"
    while read -r name addr comm file; do
        case "$name" in ''|'#'*) continue ;; esac
        wanted "$name" || continue
        idx=-1
        for i in "${!addrs[@]}"; do [ "${addrs[$i]}" = "$addr" ] && idx=$i; done
        if [ $idx -lt 0 ]; then
            idx=${#addrs[@]}
            addrs+=("$addr")
            endpoints+=("--agent-udpv4-endpoint=$addr:161")
            ip -n "$LAB_LAN_NS" addr add "$addr/16" dev br0
            echo "LAB_AGENT_${name//[^A-Za-z0-9]/_}=$addr" >>"$LAB_DIR/env"
        fi
        case "$file" in
            fixtures:*) target=$fixtures/${file#fixtures:} ;;
            generated:*) target=$LAB_DIR/${file#generated:}.snmprec
                         [ -f "$target" ] || "gen_${file#generated:}" "$target" ;;
            *) target=$here/data/$file ;;
        esac
        [ -r "$target" ] || die "no data file $target"
        [ -z "${LAB_MOVING_COUNTERS:-}" ] || target=$(moving_copy "$target")
        mkdir -p "$data/$comm"
        ln -s "$target" "$data/$comm/1.3.6.1.6.1.1.$idx.snmprec"
    done <"$here/agents.conf"
    [ ${#endpoints[@]} -gt 0 ] || return 0
    chown -R nobody:nogroup "$LAB_DIR/snmpsim-cache"
    # snmpsim drops to nobody before it binds port 161.
    ip netns exec "$LAB_LAN_NS" sysctl -q -w net.ipv4.ip_unprivileged_port_start=0
    HOME=$LAB_DIR ip netns exec "$LAB_LAN_NS" setsid snmpsimd --v2c-arch \
        --data-dir="$data" --cache-dir="$LAB_DIR/snmpsim-cache" \
        --process-user=nobody --process-group=nogroup \
        --logging-method="${LAB_SNMPSIM_LOG:-null}" "${endpoints[@]}" \
        </dev/null >"$LAB_DIR/snmpsim.log" 2>&1 &
    echo $! >"$LAB_DIR/snmpsim.pid"
    echo "${addrs[0]}" >"$LAB_DIR/snmpsim.first"
}

ready_snmpsim() {
    [ -f "$LAB_DIR/snmpsim.first" ] || return 0
    local first comm1
    first=$(cat "$LAB_DIR/snmpsim.first")
    comm1=$(awk -v a="$first" '$2 == a { print $3; exit }' "$here/agents.conf")
    wait_for "$WAIT_LIMIT" ip netns exec "$LAB_SVC_NS" snmpgetnext -v1 -c "$comm1" -t 0.5 -r 0 -On "$first" 1.3.6 \
        || die "snmpsim did not answer (see $LAB_DIR/snmpsim.log)"
}

# SNMPv3 users: name auth-protocol priv-protocol; passphrases are "<name>-auth"
# and "<name>-priv" (net-snmp wants at least 8 characters).
V3_USERS="noauth:-:- md5des:MD5:DES md5aes:MD5:AES shades:SHA:DES shaaes:SHA:AES shaaes192:SHA:AES192 shaaes256:SHA:AES256 md5none:MD5:-"

v3_create_lines() { # [engine option]
    local u name auth priv
    for u in $V3_USERS; do
        IFS=: read -r name auth priv <<<"$u"
        if [ "$auth" = - ]; then
            echo "createUser $1 $name"
        elif [ "$priv" = - ]; then
            echo "createUser $1 $name $auth \"$name-auth\""
        else
            echo "createUser $1 $name $auth \"$name-auth\" $priv \"$name-priv\""
        fi
    done
}

start_snmpd() {
    local dir=$LAB_DIR/snmpd u name auth priv level
    mkdir -p "$dir"
    ip -n "$LAB_LAN_NS" addr add "$SNMPD_ADDR/16" dev br0
    ip -n "$LAB_LAN_NS" addr add "$SNMPD_ADDR6/64" dev br0 nodad
    {
        echo "sysName lab-snmpd"
        echo "sysLocation lab"
        echo "rocommunity public 10.77.0.0/16"
        echo "rocommunity6 public fd77::/64"
        # The v3 users see the system group and the interfaces only, so a walk
        # reaches the end of their view.
        echo "view labview included .1.3.6.1.2.1.1"
        echo "view labview included .1.3.6.1.2.1.2"
        v3_create_lines ""
        for u in $V3_USERS; do
            IFS=: read -r name auth priv <<<"$u"
            level=priv; [ "$priv" = - ] && level=auth; [ "$auth" = - ] && level=noauth
            echo "rouser $name $level -V labview"
        done
    } >"$dir/snmpd.conf"
    SNMP_PERSISTENT_DIR=$dir MIBS="" ip netns exec "$LAB_LAN_NS" setsid snmpd -f -C -c "$dir/snmpd.conf" \
        -Lf "$dir/snmpd.log" -p "$dir/snmpd.pidfile" "udp:$SNMPD_ADDR:161,udp6:[$SNMPD_ADDR6]:161" </dev/null >/dev/null 2>&1 &
    echo $! >"$LAB_DIR/snmpd.pid"
}

ready_snmpd() {
    wait_for "$WAIT_LIMIT" ip netns exec "$LAB_SVC_NS" snmpget -v2c -c public -t 0.5 -r 0 -On "$SNMPD_ADDR" 1.3.6.1.2.1.1.5.0 \
        || die "snmpd did not answer (see $LAB_DIR/snmpd/snmpd.log)"
}

start_trapd() {
    local dir=$LAB_DIR/snmptrapd
    mkdir -p "$dir"
    ip -n "$LAB_LAN_NS" addr add "$TRAPD_ADDR/16" dev br0
    {
        echo "disableAuthorization yes"
        # SNMPv3 traps are accepted only from the engine "Zandrel" (hex).
        v3_create_lines "-e 0x5A616E6472656C"
        echo 'format1 TRAP1 %P from %b enterprise %N specific %q: %v\n'
        echo 'format2 TRAP2 %P from %b: %v\n'
    } >"$dir/snmptrapd.conf"
    : >"$LAB_DIR/traps.log"
    SNMP_PERSISTENT_DIR=$dir MIBS="" ip netns exec "$LAB_LAN_NS" setsid snmptrapd -f -C -c "$dir/snmptrapd.conf" \
        -On -Lf "$LAB_DIR/traps.log" -p "$dir/snmptrapd.pidfile" "udp:$TRAPD_ADDR:162" </dev/null >"$dir/stderr.log" 2>&1 &
    echo $! >"$LAB_DIR/snmptrapd.pid"
}

ready_trapd() {
    wait_for "$WAIT_LIMIT" sh -c "ip netns exec '$LAB_LAN_NS' ss -Hlun 'sport = :162' | grep -q ." \
        || die "snmptrapd did not start (see $LAB_DIR/snmptrapd/stderr.log)"
}

# lab-wide.snmprec served by snmpsim over SNMPv3 only, user "zandrel" (SHA
# "zandrel-auth", AES "zandrel-priv").
start_wide_v3() {
    local dir=$LAB_DIR/snmpsim-wide
    mkdir -p "$dir/data" "$dir/cache"
    ln -s "$here/data/lab-wide.snmprec" "$dir/data/1.3.6.1.6.1.1.0.snmprec"
    ip -n "$LAB_LAN_NS" addr add "$WIDE_V3_ADDR/16" dev br0
    chown -R nobody:nogroup "$dir/cache"
    ip netns exec "$LAB_LAN_NS" sysctl -q -w net.ipv4.ip_unprivileged_port_start=0
    HOME=$LAB_DIR ip netns exec "$LAB_LAN_NS" setsid snmpsimd --v3-only --v3-user=zandrel \
        --v3-auth-key=zandrel-auth --v3-auth-proto=SHA --v3-priv-key=zandrel-priv --v3-priv-proto=AES \
        --data-dir="$dir/data" --cache-dir="$dir/cache" --process-user=nobody --process-group=nogroup \
        --logging-method=null "--agent-udpv4-endpoint=$WIDE_V3_ADDR:161" </dev/null >"$dir/out.log" 2>&1 &
    echo $! >"$LAB_DIR/snmpsim-wide.pid"
}

ready_wide_v3() {
    wait_for "$WAIT_LIMIT" ip netns exec "$LAB_SVC_NS" snmpget -v3 -l authPriv -u zandrel -a SHA -A zandrel-auth \
        -x AES -X zandrel-priv -t 0.5 -r 0 "$WIDE_V3_ADDR" 1.3.6.1.2.1.1.5.0 \
        || die "the SNMPv3 lab-wide agent did not answer (see $LAB_DIR/snmpsim-wide/out.log)"
}

# The lab's own agents of lying switches, each a Python script answering
# SNMP on an address of its own on the LAN: NAME ADDRESS SCRIPT [ARGS...]
start_python_agent() {
    local name=$1 address=$2 script=$3
    shift 3
    ip -n "$LAB_LAN_NS" addr add "$address/16" dev br0
    ip netns exec "$LAB_LAN_NS" setsid /usr/bin/python3 "$here/$script" "$address" "$@" \
        </dev/null >"$LAB_DIR/$name.log" 2>&1 &
    echo $! >"$LAB_DIR/$name.pid"
}

ready_python_agent() { # NAME ADDRESS
    wait_for "$WAIT_LIMIT" sh -c "ip netns exec '$LAB_LAN_NS' ss -Hlun 'sport = :161' | grep -q '$2'" \
        || die "$1 agent did not start (see $LAB_DIR/$1.log)"
}

start_toobig() {
    local data=$LAB_DIR/longname.snmprec
    [ -f "$data" ] || gen_longname "$data"
    start_python_agent toobig "$TOOBIG_ADDR" toobig_agent.py "$data"
}

# ---------------------------------------------------------------- commands

cmd_netem() { # id impairment|off
    load_env "$1"
    local how=$2 pct
    tc -n "$LAB_SVC_NS" qdisc del dev svc0 root >/dev/null 2>&1 || true
    ip netns exec "$LAB_SVC_NS" nft delete table inet lab >/dev/null 2>&1 || true
    [ "$how" = off ] && return 0
    # shellcheck disable=SC2086
    if tc -n "$LAB_SVC_NS" qdisc add dev svc0 root netem $how 2>/dev/null; then
        return 0
    fi
    # Kernels without netem: loss alone can still be had from nftables.
    if [[ "$how" =~ ^loss\ +([0-9]+)%$ ]]; then
        pct=${BASH_REMATCH[1]}
        local rule="numgen random mod 100 < $pct drop"
        [ "$pct" -lt 100 ] || rule=drop
        ip netns exec "$LAB_SVC_NS" nft -f - <<EOF
table inet lab {
    chain out {
        type filter hook output priority 0;
        ip daddr 10.77.0.0/16 $rule
    }
}
EOF
        return 0
    fi
    echo "lab: this kernel has no netem; only 'loss N%' can be emulated here" >&2
    return 2
}

cmd_up() {
    need_root
    local id="" netem=""
    agents=all
    while [ $# -gt 0 ]; do
        case "$1" in
            --id) id=$2; shift 2 ;;
            --agents) agents=$2; shift 2 ;;
            --netem) netem=$2; shift 2 ;;
            --moving-counters) LAB_MOVING_COUNTERS=1; shift ;;
            *) die "unknown option $1" ;;
        esac
    done
    [ -n "$id" ] || id=z$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
    [[ "$id" =~ ^[A-Za-z0-9_]{1,10}$ ]] || die "bad id '$id' (1-10 letters and digits)"
    LAB_DIR=$(labdir "$id")
    [ ! -e "$LAB_DIR" ] || die "lab '$id' exists"
    mkdir -p "$LAB_DIR"
    chmod 0755 "$LAB_DIR"
    LAB_SVC_NS=$id-svc
    LAB_LAN_NS=$id-lan
    cat >"$LAB_DIR/env" <<EOF
LAB_ID=$id
LAB_DIR=$LAB_DIR
LAB_SVC_NS=$LAB_SVC_NS
LAB_LAN_NS=$LAB_LAN_NS
LAB_SVC_ADDR=$SVC_ADDR
LAB_SNMPD=$SNMPD_ADDR
LAB_SNMPD6=$SNMPD_ADDR6
LAB_TRAPD=$TRAPD_ADDR
LAB_TRAP_LOG=$LAB_DIR/traps.log
LAB_BACKSTEP=$BACKSTEP_ADDR
LAB_TOOBIG=$TOOBIG_ADDR
LAB_ENDLESS=$ENDLESS_ADDR
LAB_RESTART=$RESTART_ADDR
LAB_RESTART_STATE=$LAB_DIR/restart.json
LAB_ENDLESS_FDB=$ENDLESS_FDB_ADDR
LAB_ENDLESS_DOT1D=$ENDLESS_DOT1D_ADDR
LAB_ENDLESS_ARP=$ENDLESS_ARP_ADDR
LAB_WIDE_V3=$WIDE_V3_ADDR
LAB_DEAD=$DEAD_ADDR
EOF
    # From here on a failure takes down what was started.
    trap 'cmd_down "$id" >/dev/null 2>&1 || true' EXIT
    ip netns add "$LAB_SVC_NS"
    ip netns add "$LAB_LAN_NS"
    ip -n "$LAB_SVC_NS" link set lo up
    ip -n "$LAB_LAN_NS" link set lo up
    ip -n "$LAB_LAN_NS" link add br0 type bridge
    ip -n "$LAB_SVC_NS" link add svc0 type veth peer name lan0 netns "$LAB_LAN_NS"
    ip -n "$LAB_LAN_NS" link set lan0 master br0
    ip -n "$LAB_SVC_NS" addr add "$SVC_ADDR/16" dev svc0
    ip -n "$LAB_LAN_NS" addr add "$LAN_ADDR/16" dev br0
    ip -n "$LAB_SVC_NS" addr add "$SVC_ADDR6/64" dev svc0 nodad
    ip -n "$LAB_LAN_NS" addr add "$LAN_ADDR6/64" dev br0 nodad
    ip -n "$LAB_SVC_NS" link set svc0 up
    ip -n "$LAB_LAN_NS" link set lan0 up
    ip -n "$LAB_LAN_NS" link set br0 up
    # Start every agent, then wait for each to answer.
    start_snmpsim
    if wanted snmpd; then start_snmpd; fi
    if wanted trapd; then start_trapd; fi
    if wanted backstep; then start_python_agent backstep "$BACKSTEP_ADDR" backstep_agent.py; fi
    if wanted toobig; then start_toobig; fi
    if wanted endless; then start_python_agent endless "$ENDLESS_ADDR" endless_agent.py; fi
    if wanted restart; then start_python_agent restart "$RESTART_ADDR" restart_agent.py "$LAB_DIR/restart.json"; fi
    if wanted endless-fdb; then start_python_agent endless-fdb "$ENDLESS_FDB_ADDR" endless_agent.py fdb; fi
    if wanted endless-dot1d; then start_python_agent endless-dot1d "$ENDLESS_DOT1D_ADDR" endless_agent.py dot1d; fi
    if wanted endless-arp; then start_python_agent endless-arp "$ENDLESS_ARP_ADDR" endless_agent.py arp; fi
    if wanted wide-v3; then start_wide_v3; fi
    ready_snmpsim
    if wanted snmpd; then ready_snmpd; fi
    if wanted trapd; then ready_trapd; fi
    if wanted backstep; then ready_python_agent backstep "$BACKSTEP_ADDR"; fi
    if wanted toobig; then ready_python_agent toobig "$TOOBIG_ADDR"; fi
    if wanted endless; then ready_python_agent endless "$ENDLESS_ADDR"; fi
    if wanted restart; then ready_python_agent restart "$RESTART_ADDR"; fi
    if wanted endless-fdb; then ready_python_agent endless-fdb "$ENDLESS_FDB_ADDR"; fi
    if wanted endless-dot1d; then ready_python_agent endless-dot1d "$ENDLESS_DOT1D_ADDR"; fi
    if wanted endless-arp; then ready_python_agent endless-arp "$ENDLESS_ARP_ADDR"; fi
    if wanted wide-v3; then ready_wide_v3; fi
    if [ -n "$netem" ]; then cmd_netem "$id" "$netem"; fi
    trap - EXIT
    cat "$LAB_DIR/env"
}

cmd_down() {
    local id=$1 dir pidfile pid
    dir=$(labdir "$id")
    for pidfile in "$dir"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
    done
    for pidfile in "$dir"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        for _ in 1 2 3 4 5 6 7 8 9 10; do alive "$pid" || break; sleep 0.1; done
        if alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    done
    ip netns del "$id-svc" 2>/dev/null || true
    ip netns del "$id-lan" 2>/dev/null || true
    if [ -n "${LAB_KEEP:-}" ]; then
        echo "lab: kept $dir"
    else
        rm -rf "$dir"
    fi
}

cmd_status() {
    load_env "$1"
    echo "== $LAB_SVC_NS addresses"; ip -n "$LAB_SVC_NS" -br addr
    echo "== $LAB_SVC_NS routes"; ip -n "$LAB_SVC_NS" route
    echo "== $LAB_LAN_NS addresses"; ip -n "$LAB_LAN_NS" -br addr
    echo "== $LAB_LAN_NS routes"; ip -n "$LAB_LAN_NS" route
    echo "== agents"
    local pidfile
    for pidfile in "$LAB_DIR"/*.pid; do
        [ -f "$pidfile" ] || continue
        if alive "$(cat "$pidfile")"; then s=running; else s=dead; fi
        echo "$(basename "$pidfile" .pid) $(cat "$pidfile") $s"
    done
    echo "== impairment"; tc -n "$LAB_SVC_NS" qdisc show dev svc0
    ip netns exec "$LAB_SVC_NS" nft list ruleset 2>/dev/null || true
}

cmd_exec() {
    load_env "$1"; shift
    set -a; . "$LAB_DIR/env"; set +a
    exec ip netns exec "$LAB_SVC_NS" "$@"
}

cmd_run() {
    local opts=() rc=0 out id
    while [ $# -gt 0 ] && [ "$1" != -- ]; do opts+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    [ $# -gt 0 ] || die "run: no command"
    need_root
    out=$(cmd_up "${opts[@]}") || exit $?
    id=$(sed -n 's/^LAB_ID=//p' <<<"$out")
    ( cmd_exec "$id" "$@" ) || rc=$?
    cmd_down "$id"
    return $rc
}

case "${1:-}" in
    up) shift; cmd_up "$@" ;;
    down) need_root; cmd_down "$2" ;;
    status) cmd_status "$2" ;;
    exec) shift; cmd_exec "$@" ;;
    netem) need_root; cmd_netem "$2" "$3" ;;
    run) shift; cmd_run "$@" ;;
    *) sed -n '2,21p' "$0" >&2; exit 2 ;;
esac
