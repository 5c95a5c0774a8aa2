#!/bin/bash
# Labels: viewer
# A screenshot of the scan-device dialog with a scan in progress, taken on a
# real X display (Xvfb), for a person to look at (viewer-shots/ of the build
# folder).
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
rm -f "$build"/viewer-shots/scan-device-xcb.png
run_on_xvfb test_viewer_monitor_itemdialogs --gtest_filter=ScanDeviceFile.ShotOfAScanInProgress
[ -s "$build/viewer-shots/scan-device-xcb.png" ] || fail "no scan-device-xcb.png"
echo "screenshot in $build/viewer-shots"
