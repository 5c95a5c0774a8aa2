#!/bin/bash
# Labels: viewer
# The device details dialog on real screens of 1024x768 and 1920x1080 under
# a window manager (openbox): both tabs' columns, the Connectivity tab's
# Last Seen last, lie inside the list, and the dialog with its frame inside
# the screen (DeviceDetails.EveryColumnLiesInsideTheListAndTheDialogOnTheScreen
# on Xvfb). Shots of each tab at each width in viewer-shots/ of the build
# folder.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
need_programs xvfb-run openbox wmctrl
build=${ZANDREL_BINARY_DIR:?}
program=$build/tests/test_viewer_monitor_itemdialogs
[ -x "$program" ] || fail "$program is not built"
shots=$build/viewer-shots
mkdir -p "$shots"
make_temp
for screen in 1024x768 1920x1080; do
    width=${screen%x*}
    rm -f "$shots"/viewer-device-details-{ports,connectivity}-"$width".png
    env -i PATH="$PATH" HOME="$T" XDG_CONFIG_HOME="$T/.config" XDG_RUNTIME_DIR="$T" QT_QPA_PLATFORM=xcb \
        ZANDREL_BINARY_DIR="$build" ZANDREL_SHOT_FOLDER="$shots" \
        xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 ${screen}x24" bash -c '
            . "$1/tests/support/window_manager.sh"
            start_openbox "$2/openbox.log" || exit 1
            rc=0
            "$3" --gtest_filter=DeviceDetails.EveryColumnLiesInsideTheListAndTheDialogOnTheScreen || rc=$?
            kill $wm 2>/dev/null || true
            wait 2>/dev/null || true
            exit $rc' _ "$TESTLIB_SRC" "$T" "$program" || fail "the device details dialog at $screen"
    for tab in ports connectivity; do
        [ -s "$shots/viewer-device-details-$tab-$width.png" ] || fail "no viewer-device-details-$tab-$width.png"
        echo "screenshot in $shots/viewer-device-details-$tab-$width.png"
    done
done
echo PASS
