#!/bin/bash
# Labels: viewer
# The main frame on a real X display (Xvfb) with no system tray: Close
# minimises the frame instead of hiding it where nothing could bring it
# back, and a second showing starts nothing twice.
set -euo pipefail
build=${ZANDREL_BINARY_DIR:?}
program=$build/tests/test_viewer
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program is not built"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb ZANDREL_BINARY_DIR="$build" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" \
    --gtest_filter=MainFrame.TwoShowingsReadTheIdentityOnceAndStartEachReloadThreadOnce
