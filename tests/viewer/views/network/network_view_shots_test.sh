#!/bin/bash
# Labels: viewer
# Screenshots of the network view page on a real X display (Xvfb): the
# whole network, a device explored from it, and the Layers menu open. The
# PNGs land in viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_views_network 'NetworkViewShots.*' \
    network-view-whole-xcb network-view-device-xcb network-view-layers-xcb
