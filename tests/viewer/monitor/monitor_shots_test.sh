#!/bin/bash
# Labels: viewer
# Screenshots of the monitor page's two modes on the fixture folder (a row
# selected, so the search panel shows the selected-row colour) and of the
# user filter's pop-up with its shadow over the devices list, taken
# on a real X display (Xvfb) by a user who has never run the viewer: an
# empty home and configuration folder. The PNGs land in viewer-shots/ of the
# build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shots="monitor-devices-xcb monitor-nodes-xcb monitor-filter-over-list-xcb"
for shot in $shots; do rm -f "$build/viewer-shots/$shot.png"; done
run_on_xvfb test_viewer_monitor --gtest_filter=MonitorWnd.ShotsOfBothModes:MonitorFilter.PopUpFrameAndShadow
for shot in $shots; do
    [ -s "$build/viewer-shots/$shot.png" ] || fail "no $shot.png"
done
echo "screenshots in $build/viewer-shots"
