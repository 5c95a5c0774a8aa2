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
take_shots test_viewer_monitor MonitorWnd.ShotsOfBothModes:MonitorFilter.PopUpFrameAndShadow \
    monitor-devices-xcb monitor-nodes-xcb monitor-filter-over-list-xcb
