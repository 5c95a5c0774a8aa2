#!/bin/bash
# Labels: viewer
# A screenshot of the monitor summary page with the scan options box open,
# taken on a real X display (Xvfb) on the fixture folder. The PNG lands in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_monitor_summary MonitorSummary.OptionsBoxOpensFromBothPlacesAndClosesOnEveryShow \
    monitor_summary_options_open
