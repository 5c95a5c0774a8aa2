#!/usr/bin/env bash
# The try's lab (lab.sh up --moving-counters): the recordings' interface
# octet counters grow between two reads, each interface at its own rate,
# so that the performance view has traffic to show (with the counters of
# the recordings as they stand, every port stayed below 0.01 %). A lab
# without the option serves the recorded values unchanged.
# Labels: lab
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${ZANDREL_BINARY_DIR:?}/tests/zandrel-snmp
. "$here/../support/testlib.sh"
need_root "for the lab"
in_own_netns "$@"
[ -x "$tool" ] || fail "$tool is not built"

fixture=${ZANDREL_SOURCE_DIR:-$here/../..}/tests/fixtures/snmprec/3com_4200.snmprec
in_oid=1.3.6.1.2.1.2.2.1.10.101
recorded=$(awk -F'|' -v oid="$in_oid" '$1 == oid { print $3 }' "$fixture")
[ -n "$recorded" ] || fail "no $in_oid in the recording"

# The value of an OID, read from the service's namespace.
value() {
  lab_exec "$tool" -t 2000 get "$LAB_AGENT_3com_4200" "$1" | sed -n 's/.* = //p' | tr -dc '0-9'
}

lab_up --agents 3com_4200
first=$(value "$in_oid")
[ "$first" = "$recorded" ] || fail "a lab without the option served $first for $in_oid, recorded $recorded"
bash "$TESTLIB_LAB" down "$LAB_ID" >/dev/null 2>&1

lab_up --agents 3com_4200 --moving-counters
first=$(value "$in_oid")
grown() { [ "$(value "$in_oid")" -gt "$first" ]; }
wait_for "$WAIT_LIMIT" grown || fail "ifInOctets.101 stayed at $first"
second=$(value "$in_oid")
echo "ifInOctets.101: $first, then $second (recorded $recorded)"
[ "$first" -ge "$recorded" ] || fail "the counter started below its recorded value"
# ifOutOctets too, and not a column that is no counter (ifSpeed).
out_oid=1.3.6.1.2.1.2.2.1.16.101
out_first=$(value "$out_oid")
grown_out() { [ "$(value "$out_oid")" -gt "$out_first" ]; }
wait_for "$WAIT_LIMIT" grown_out || fail "ifOutOctets.101 stayed at $out_first"
speed=$(awk -F'|' '$1 == "1.3.6.1.2.1.2.2.1.5.101" { print $3 }' "$fixture")
[ "$(value 1.3.6.1.2.1.2.2.1.5.101)" = "$speed" ] || fail "ifSpeed.101 changed"
echo PASS
