#!/bin/bash
# The project's libraries link one way only: CMake's own graph of a fresh
# configure shows no cycle among them; the common libraries link none but
# each other and the platform's root (its crash-safe file writes); no
# viewer library reaches the daemon's network probes or accounts
# (platform/net, platform/accounts); zandrel_snmp is the only target that
# links net-snmp; the viewer's areas (monitor, views, reports, settings)
# neither link nor include one another, and neither the kit below them nor
# the shell (viewer/'s root, which takes them through ViewerAreas) reaches
# any, save the program's assembly of the areas (viewer/ZandrelAreas.cpp);
# and the folders of one library include one another one way. An include
# counts as the compiler finds it: beside the including file ("../x.h"),
# or from the top folder, in quotes or angle brackets.
# tests/library_graph.py holds the rules; it first checks that it still
# sees each kind of fault, planted in a made-up project.
set -euo pipefail
src=${ZANDREL_SOURCE_DIR:?}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/library_graph.py" --self-test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Ask CMake's file API which sources each target builds.
mkdir -p "$work/build/.cmake/api/v1/query"
touch "$work/build/.cmake/api/v1/query/codemodel-v2"
# The viewer's libraries as the build under test has them (on by default).
if ! cmake -S "$src" -B "$work/build" -DBUILD_TESTING=ON -DZANDREL_VIEWER="${ZANDREL_VIEWER:-ON}" \
  --graphviz="$work/graph.dot" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    exit 1
fi
python3 "$here/library_graph.py" "$work/graph.dot" "$work/build" "$src"
