#!/bin/bash
# Labels: viewer
# Alert pop-ups on a real X display (Xvfb) for a user who has never run the
# viewer: alerts written into the fixture server's alert log after the first
# load pop up at the bottom right within the one-minute reload plus the
# 10-second cycle. Screenshots of a red, an amber and a green pop-up land in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
take_shots test_viewer_dialogs AlertPopupFrame.NewAlertsOfTheLogPopUpAtTheBottomRight \
    alert-popup-red-xcb alert-popup-amber-xcb alert-popup-green-xcb
