#!/bin/bash
# Labels: viewer
# Screenshots of the map with its tooltip and the open legend, and of a
# chart with its values switched on from the status strip, taken on a real
# X display (Xvfb). The PNGs land in viewer-shots/ of the build folder for
# a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
take_shots test_viewer_views 'ViewsShots.*' views-map-tooltip-legend-xcb views-chart-values-xcb
