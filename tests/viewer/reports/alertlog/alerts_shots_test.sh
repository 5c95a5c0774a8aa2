#!/bin/bash
# Labels: viewer
# Screenshots of the state alerts page reached from Tools > Real-time
# Alerts > State Alerts with a row selected, of that alert's help page and
# of the alerts summary page,
# taken on a real X display (Xvfb) by a user who has never run the viewer:
# an empty home and configuration folder. The PNGs land in viewer-shots/ of
# the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shots="alerts-state-xcb alerts-help-xcb alerts-summary-xcb"
for shot in $shots; do rm -f "$build/viewer-shots/$shot.png"; done
run_on_xvfb test_viewer_reports_alertlog --gtest_filter=AlertsFrame.StateAlertsFromTheToolsMenuWithARowAndItsHelpPage
for shot in $shots; do
    [ -s "$build/viewer-shots/$shot.png" ] || fail "no $shot.png"
done
echo "screenshots in $build/viewer-shots"
