#!/bin/bash
# Labels: viewer
# A screenshot of the scan-device dialog with a scan in progress, taken on a
# real X display (Xvfb), for a person to look at (viewer-shots/ of the build
# folder).
set -euo pipefail
build=${ZANDREL_BINARY_DIR:?}
program=$build/tests/test_viewer_views
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program is not built"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
rm -f "$build"/viewer-shots/scan-device-xcb.png
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb ZANDREL_BINARY_DIR="$build" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" --gtest_filter=ScanDeviceFile.ShotOfAScanInProgress
[ -s "$build/viewer-shots/scan-device-xcb.png" ] || { echo "no scan-device-xcb.png"; exit 1; }
echo "screenshot in $build/viewer-shots"
