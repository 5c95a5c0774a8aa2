#!/bin/bash
# The daemon and its tests need no Qt: with -DZANDREL_VIEWER=OFF and Qt
# hidden from CMake, a fresh configure succeeds, and no source outside the
# viewer (and its tests, benchmarks and the fuzz target of its VLAN names
# reader) includes a Qt header.
set -euo pipefail
src=${ZANDREL_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cmake -S "$src" -B "$work/build" -DBUILD_TESTING=ON -DZANDREL_VIEWER=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
  >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the daemon does not configure without Qt"
  exit 1
fi
cd "$src"
hits=$(grep -rlE '^#include <Q[A-Za-z]*>' --include='*.cpp' --include='*.h' \
  common platform service tools tests bench |
  grep -vE '^(tests/viewer/|tests/fuzz/vlan_names_fuzz\.cpp|bench/(viewer|monitor|alerts|map|network|detail|find)_)' || true)
if [ -n "$hits" ]; then
  echo "FAIL: these files outside the viewer include Qt:"
  echo "$hits"
  exit 1
fi
echo "the daemon configures without Qt"
