#!/bin/bash
# Labels: viewer
# Pictures of "Connection Options" with two entries
# (one added through the connection editor) and of the VLAN names page after
# an import, on a real X display (Xvfb), for a person to look at
# (viewer-shots/ of the build folder).
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
take_shots test_viewer_settings 'ListPages.ShotsOfConnectionOptionsAndVlanNames' \
    connection-options-xcb connection-properties-xcb vlan-names-xcb
