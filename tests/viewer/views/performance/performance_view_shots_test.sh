#!/bin/bash
# Labels: viewer
# Screenshots of the performance view page on a real X display (Xvfb), as a
# new user with an empty home: the utilization chart with its values
# switched on, and the errors maximum chart after the Errors tab and "Max
# Values". The PNGs land in viewer-shots/ of the build folder for a person
# to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
shots=("$build/viewer-shots/performance-utilization-xcb.png" "$build/viewer-shots/performance-errors-max-xcb.png")
rm -f "${shots[@]}"
run_on_xvfb test_viewer_views_performance --gtest_filter='PerformanceViewShots.*'
for shot in "${shots[@]}"; do
    [ -s "$shot" ] || fail "no $(basename "$shot")"
    echo "screenshot in $shot"
done
