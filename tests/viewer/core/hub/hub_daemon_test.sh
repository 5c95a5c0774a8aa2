#!/usr/bin/env bash
# The hub's device removal against the real service, started by the test in
# a network namespace of its own on a fixture folder.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
make_temp
daemon_folders
ZANDREL_HUB_DAEMON=1 QT_QPA_PLATFORM=offscreen "$B/tests/test_viewer_core_hub" \
  --gtest_filter='HubDaemon.*' | tee "$T/out" || { cat "$T/service.log" 2>/dev/null; fail "the test failed"; }
# It ran and passed: outside the namespace it skips itself.
grep -q "^\[  PASSED  \] 1 test" "$T/out" && ! grep -q "SKIPPED" "$T/out" || fail "the test did not run"
