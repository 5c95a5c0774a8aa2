#!/bin/bash
# Labels: viewer
# Screenshots of the map's device page, a node page with its four history
# graphs and the device ports report, opened on the fixture folder and
# taken on a real X display (Xvfb) by a user who has never run the viewer:
# an empty home and configuration folder. The PNGs land in viewer-shots/ of
# the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_views_pages 'PagesShots.*' pages-device-xcb pages-node-four-graphs-xcb pages-ports-report-xcb
