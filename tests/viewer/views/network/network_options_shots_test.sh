#!/bin/bash
# Labels: viewer
# Screenshots of the network view's options panel on a real X display
# (Xvfb), used as a new user would: expanded, a device found by typing its
# name and Enter, a path traced with the Trace tab. The PNGs land in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shots=("$build/viewer-shots/network-options-expanded-xcb.png" "$build/viewer-shots/network-options-found-xcb.png"
       "$build/viewer-shots/network-options-traced-xcb.png")
rm -f "${shots[@]}"
run_on_xvfb test_viewer_views_network --gtest_filter='NetworkOptionsShots.*'
for shot in "${shots[@]}"; do
    [ -s "$shot" ] || fail "no $(basename "$shot")"
    echo "screenshot in $shot"
done
