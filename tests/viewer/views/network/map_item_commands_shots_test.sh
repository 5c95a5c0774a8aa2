#!/bin/bash
# Labels: viewer
# Screenshots of the network map's item commands on a real X display
# (Xvfb), by a user who has never run the viewer (an empty home and
# configuration folder): a device's menu with two local commands, and
# "Port details" chosen from a port's menu. The PNGs land in viewer-shots/
# of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shots="map-item-device-menu-xcb map-item-port-details-xcb"
for shot in $shots; do rm -f "$build/viewer-shots/$shot.png"; done
run_on_xvfb test_viewer_views_network --gtest_filter='MapItemCommandsShots.*'
for shot in $shots; do
    [ -s "$build/viewer-shots/$shot.png" ] || fail "no $shot.png"
    echo "screenshot in $build/viewer-shots/$shot.png"
done
