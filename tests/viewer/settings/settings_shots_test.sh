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
# The window's tests are the settings folder's; the pages' are their
# areas' (alerts/, snmp/).
take_shots test_viewer_settings 'SettingsWnd.PicturesOfTheSixAreas' settings-{local,access,snmp,devices,nodes,alerts}-xcb
take_shots test_viewer_settings_alerts \
    'AlertsPages.ShotOfUsageOptions:PortsDialog.ChosenPorts*:EmailPages.ShotsOfEmailOptionsAndSetFilters' \
    usage-options-xcb ports-properties-xcb email-options-xcb set-filters-xcb
take_shots test_viewer_settings_snmp 'SnmpPages.ShotOfSnmpv3Options' snmp-area-xcb snmpv3-options-xcb
