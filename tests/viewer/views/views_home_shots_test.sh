#!/bin/bash
# Labels: viewer
# A screenshot of the views home page reached from the main bar's "Views"
# button, taken on a real X display (Xvfb) by a user who has never run the
# viewer: an empty home and configuration folder. The PNG lands in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
take_shots test_viewer_views 'ViewsHomeFrame.*' views-home-xcb
