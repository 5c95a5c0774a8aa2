#!/bin/bash
# Labels: viewer
# The main frame on a real X display (Xvfb) with no system tray: a second
# showing starts nothing twice.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
run_on_xvfb test_viewer \
    --gtest_filter=MainFrame.TwoShowingsReadTheIdentityOnceAndStartEachReloadThreadOnce
