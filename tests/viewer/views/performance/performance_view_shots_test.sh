#!/bin/bash
# Labels: viewer
# Screenshots of the performance view page on a real X display (Xvfb), as a
# new user with an empty home: the utilization chart with its values
# switched on, and the errors maximum chart after the Errors tab and "Max
# Values". The PNGs land in viewer-shots/ of the build folder for a person
# to look at.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_views_performance 'PerformanceViewShots.*' performance-utilization-xcb performance-errors-max-xcb
