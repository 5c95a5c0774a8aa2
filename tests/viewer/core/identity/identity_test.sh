#!/usr/bin/env bash
# The local identity in a namespace made for it: its own host name, a link
# of known MAC address (one end of a veth pair) carrying the default route,
# and a hosts file that maps the host name to 127.0.1.1 as Debian does.
set -euo pipefail
bin="${ZANDREL_BINARY_DIR:?}/tests/test_viewer_core_identity"
[ -x "$bin" ] || { echo "missing $bin"; exit 1; }
if ! unshare --uts --net --mount true 2>/dev/null; then
  echo "cannot make namespaces here"; exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/hosts" <<'HOSTS'
127.0.0.1 localhost
127.0.1.1 zandrelworkstation01.lab.example zandrelworkstation01
10.77.3.14 zandrel-ws.lab.example
HOSTS
printf 'passwd: files\ngroup: files\nhosts: files\n' > "$tmp/nsswitch.conf"
unshare --uts --net --mount --propagation private -- bash -c '
  set -e
  hostname zandrelworkstation01
  mount --bind "$1/hosts" /etc/hosts
  mount --bind "$1/nsswitch.conf" /etc/nsswitch.conf
  ip link set lo up
  ip link add id0 type veth peer name id1
  ip link set id1 up
  ip link set id0 address 02:00:5e:10:77:0e
  ip addr add 10.77.3.14/24 dev id0
  ip link set id0 up
  ip route add default via 10.77.3.1 dev id0
  ZANDREL_IDENTITY_NAMESPACE=1 exec "$2" --gtest_filter="LocalIdentity.*"
' _ "$tmp" "$bin" | tee "$tmp/out"
# The test ran and passed: it skips itself outside this namespace.
grep -q "^\[  PASSED  \] 1 test" "$tmp/out" && ! grep -q "SKIPPED" "$tmp/out"
