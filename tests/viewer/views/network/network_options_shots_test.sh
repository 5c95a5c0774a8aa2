#!/bin/bash
# Labels: viewer
# Screenshots of the network view's options panel on a real X display
# (Xvfb), used as a new user would: expanded, a device found by typing its
# name and Enter, a path traced with the Trace tab. The PNGs land in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_views_network 'NetworkOptionsShots.*' \
    network-options-expanded-xcb network-options-found-xcb network-options-traced-xcb
