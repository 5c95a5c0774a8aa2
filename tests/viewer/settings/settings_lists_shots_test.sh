#!/bin/bash
# Labels: viewer
# Pictures of "Connection Options" with two entries
# (one added through the connection editor) and of the VLAN names page after
# an import, on a real X display (Xvfb), for a person to look at
# (viewer-shots/ of the build folder).
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
rm -f "$build"/viewer-shots/{connection-options,connection-properties,vlan-names}-xcb.png
run_on_xvfb test_viewer_settings \
    --gtest_filter='ListPages.ShotsOfConnectionOptionsAndVlanNames'
for shot in connection-options connection-properties vlan-names; do
    [ -s "$build/viewer-shots/$shot-xcb.png" ] || fail "no $shot-xcb.png"
done
echo "screenshots in $build/viewer-shots"
