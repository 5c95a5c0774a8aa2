#!/bin/bash
# Labels: viewer
# Screenshots of the monitor page's two modes on the fixture folder (a row
# selected, so the search panel shows the selected-row colour) and of the
# user filter's pop-up with its shadow over the devices list, taken
# on a real X display (Xvfb) by a user who has never run the viewer: an
# empty home and configuration folder. The PNGs land in viewer-shots/ of the
# build folder for a person to look at.
set -euo pipefail
build=${ZANDREL_BINARY_DIR:?}
program=$build/tests/test_viewer_monitor
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program is not built"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
shots="monitor-devices-xcb monitor-nodes-xcb monitor-filter-over-list-xcb"
for shot in $shots; do rm -f "$build/viewer-shots/$shot.png"; done
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb ZANDREL_BINARY_DIR="$build" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" --gtest_filter=MonitorWnd.ShotsOfBothModes:MonitorFilter.PopUpFrameAndShadow
for shot in $shots; do
    [ -s "$build/viewer-shots/$shot.png" ] || { echo "no $shot.png"; exit 1; }
done
echo "screenshots in $build/viewer-shots"
