#!/bin/bash
# Labels: viewer
# Pictures of the settings window's Local area with two servers and of the
# "View Options" sheet on "Popup Alerts", opened by a click on its link as a
# user would, on a real X display (Xvfb), for a person to look at
# (viewer-shots/ of the build folder).
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
take_shots test_viewer_settings_local 'SettingsLocalShots.*' settings-local-servers-xcb view-options-popup-xcb
