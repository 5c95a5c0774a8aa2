#!/bin/bash
# The project's libraries link one way only: CMake's own graph of a fresh
# configure shows no cycle among them; the common libraries link none but
# each other and the platform's root (its crash-safe file writes); no
# viewer library reaches the daemon's network probes or accounts
# (platform/net, platform/accounts); and zandrel_snmp is the only target
# that links net-snmp.
set -euo pipefail
src=${ZANDREL_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The viewer's libraries as the build under test has them (on by default).
if ! cmake -S "$src" -B "$work/build" -DBUILD_TESTING=ON -DZANDREL_VIEWER="${ZANDREL_VIEWER:-ON}" \
  --graphviz="$work/graph.dot" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    exit 1
fi

python3 - "$work/graph.dot" <<'PY'
import re
import sys

text = open(sys.argv[1]).read()
# "node3" [ label = "zandrel_viewer", shape = octagon ];
nodes = {n: (label, shape) for n, label, shape in
         re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+)', text)}
libraries = {label for label, shape in nodes.values()
             if label.startswith("zandrel_") and shape != "egg"}
links = {name: set() for name in libraries}
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
    if nodes[a][0] in libraries and nodes[b][0] in libraries:
        links[nodes[a][0]].add(nodes[b][0])
if len(libraries) < 5:
    sys.exit(f"too few project libraries in the graph: {sorted(libraries)}")

faults = []
for name in sorted(libraries):
    if name.startswith("zandrel_common_"):
        other = {dep for dep in links[name]
                 if not dep.startswith("zandrel_common_") and dep != "zandrel_platform"}
        if other:
            faults.append(f"{name} links {sorted(other)}")
# What each library reaches through its links.
def reach(name, seen):
    for dep in links[name]:
        if dep not in seen:
            seen.add(dep)
            reach(dep, seen)
    return seen
daemon_only = {"zandrel_platform_net", "zandrel_platform_accounts"}
for name in sorted(libraries):
    if name.startswith("zandrel_viewer") and name != "zandrel_viewer_testsupport":
        bad = reach(name, set()) & daemon_only
        if bad:
            faults.append(f"{name} links {sorted(bad)}")
# Depth-first search; a link back to a library on the path closes a cycle.
state = {}
def visit(name, path):
    state[name] = "open"
    path.append(name)
    for dep in sorted(links[name]):
        if state.get(dep) == "open":
            faults.append("cycle: " + " -> ".join(path[path.index(dep):] + [dep]))
        elif dep not in state:
            visit(dep, path)
    path.pop()
    state[name] = "done"
for name in sorted(libraries):
    if name not in state:
        visit(name, [])
# Every target (libraries, programs) that links net-snmp itself.
snmp_users = set()
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
    if "netsnmp" in nodes[b][0].lower():
        snmp_users.add(nodes[a][0])
snmp_users = {u for u in snmp_users if "netsnmp" not in u.lower()}
if snmp_users != {"zandrel_snmp"}:
    faults.append(f"net-snmp is linked by {sorted(snmp_users)}, not by zandrel_snmp alone")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
