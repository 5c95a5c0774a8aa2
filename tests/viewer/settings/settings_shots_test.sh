#!/bin/bash
# Labels: viewer
# Pictures of the settings window's six areas on a real X display (Xvfb),
# each area chosen by a click on its button as a user would, of the Usage
# Options page, of the ports dialog holding ports of two devices, of
# "Email Options" with a filtered recipient and of its "Set Filters", of
# the Snmp area with its timing numbers and of "SNMPv3 Options", for a
# person to look at (viewer-shots/ of the build folder).
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
rm -f "$build"/viewer-shots/settings-{local,access,snmp,devices,nodes,alerts}-xcb.png "$build"/viewer-shots/usage-options-xcb.png \
    "$build"/viewer-shots/ports-properties-xcb.png "$build"/viewer-shots/email-options-xcb.png \
    "$build"/viewer-shots/set-filters-xcb.png "$build"/viewer-shots/snmp-area-xcb.png \
    "$build"/viewer-shots/snmpv3-options-xcb.png
run_on_xvfb test_viewer_settings \
    --gtest_filter='SettingsWnd.PicturesOfTheSixAreas:AlertsPages.ShotOfUsageOptions:PortsDialog.ChosenPorts*:EmailPages.ShotsOfEmailOptionsAndSetFilters:SnmpPages.ShotOfSnmpv3Options'
for shot in settings-{local,access,snmp,devices,nodes,alerts} usage-options ports-properties email-options set-filters snmp-area snmpv3-options; do
    [ -s "$build/viewer-shots/$shot-xcb.png" ] || fail "no $shot-xcb.png"
done
echo "screenshots in $build/viewer-shots"
