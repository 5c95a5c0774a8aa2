#!/bin/bash
# Labels: viewer
# Screenshots of the network map's item commands on a real X display
# (Xvfb), by a user who has never run the viewer (an empty home and
# configuration folder): a device's menu with two local commands, and
# "Port details" chosen from a port's menu. The PNGs land in viewer-shots/
# of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_views_network 'MapItemCommandsShots.*' map-item-device-menu-xcb map-item-port-details-xcb
