#!/bin/bash
# Labels: viewer
# A screenshot of the monitor summary page with the scan options box open,
# taken on a real X display (Xvfb) on the fixture folder. The PNG lands in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shot=$build/viewer-shots/monitor_summary_options_open.png
rm -f "$shot"
run_on_xvfb test_viewer_monitor \
    --gtest_filter=MonitorSummary.OptionsBoxOpensFromBothPlacesAndClosesOnEveryShow
[ -s "$shot" ] || fail "no $(basename "$shot")"
echo "screenshot in $shot"
