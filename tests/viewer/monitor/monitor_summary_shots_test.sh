#!/bin/bash
# Labels: viewer
# A screenshot of the monitor summary page with the scan options box open,
# taken on a real X display (Xvfb) on the fixture folder. The PNG lands in
# viewer-shots/ of the build folder for a person to look at.
set -euo pipefail
build=${ZANDREL_BINARY_DIR:?}
program=$build/tests/test_viewer_monitor
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program is not built"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
shot=$build/viewer-shots/monitor_summary_options_open.png
rm -f "$shot"
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb ZANDREL_BINARY_DIR="$build" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" \
    --gtest_filter=MonitorSummary.OptionsBoxOpensFromBothPlacesAndClosesOnEveryShow
[ -s "$shot" ] || { echo "no $(basename "$shot")"; exit 1; }
echo "screenshot in $shot"
