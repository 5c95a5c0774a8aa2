#!/bin/bash
# Labels: viewer
# Pictures of the Access area on a real X display (Xvfb): the area showing
# the guest, "Add User" opened by its button, and the "Tables" page of "SQL
# Options", for a person to look at (viewer-shots/ of the build folder).
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"
build=${ZANDREL_BINARY_DIR:?}
rm -f "$build"/viewer-shots/access-*-xcb.png
run_on_xvfb test_viewer_settings_access --gtest_filter='AccessUsers.ShotsOfTheGuestSqlTablesAndAddUser'
for shot in access-guest access-add-user access-sql-tables; do
    [ -s "$build/viewer-shots/$shot-xcb.png" ] || fail "no $shot-xcb.png"
done
echo "screenshots in $build/viewer-shots"
