#!/bin/bash
# Labels: viewer
# The whole viewer's alert pop-up on a screen of 1440x900 with no panel,
# under a window manager (openbox), as a user meets it: a new alert written
# into the server's log while the viewer runs pops up at the bottom right
# and comes to rest inside the screen, its bottom on the screen's last row
# and its right edge one pixel off the screen's. The viewer reads the log
# once a minute and pops up on a 10-second cycle; an alert that came in
# with the viewer's first load counts as old, so a newer one is written
# each 90 seconds until one pops up. Shot: viewer-alert-popup-900.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"

need_programs xvfb-run dbus-run-session openbox wmctrl xdotool xwininfo import
build=${ZANDREL_BINARY_DIR:?}
fixture=$build/tests/viewer/support/zandrel-fixture
shots=$build/viewer-shots
[ -x "$fixture" ] || fail "$fixture is not built"
make_temp
mkdir -p "$shots" "$T/state" "$T/handoff" "$T/run" "$T/config" "$T/xdg"
chmod 0700 "$T/xdg"
rm -f "$shots/viewer-alert-popup-900.png"
"$fixture" "$T/state"

cat >"$T/session.sh" <<'SH'
# In the X session: openbox, the viewer, new alerts until the pop-up shows,
# then its place once it has stopped moving ("x y width height").
set -u
fixture=$1 build=$2 T=$3 shots=$4
. "$5/tests/support/window_manager.sh"
start_openbox "$T/openbox.log" || exit 1
"$build/viewer/Zandrel" >"$T/viewer.log" 2>&1 &
viewer=$!
finish() { kill $viewer 2>/dev/null; wait $viewer 2>/dev/null; exit "$1"; }
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {if (w) print x, y, w, h}'
}
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Zandrel' >/dev/null 2>&1 && break
    kill -0 $viewer 2>/dev/null || { echo "the viewer ended before its window showed"; finish 1; }
    sleep 1
done
xdotool search --onlyvisible --name '^Zandrel' >/dev/null 2>&1 || { echo "no main window"; finish 1; }
popup=
for round in $(seq 7); do
    sleep 1 # a key of its own second
    "$fixture" "$T/state" new-alert || finish 1
    for _ in $(seq 90); do
        popup=$(xdotool search --onlyvisible --name '^Quorvex Zandrel Alert$' 2>/dev/null | head -1)
        [ -z "$popup" ] || break 2
        sleep 1
    done
    echo "no pop-up after alert $round; writing a newer one"
done
[ -n "$popup" ] || { echo "no pop-up came"; finish 1; }
# At rest: the top of its path. It rises, stands, and sinks only once its
# time is up, so a pause of a busy machine's on the way up is no rest: the
# place is read until it stands on the screen's last row on four reads in
# a row, or sinks or goes (its highest place is then what it rested at), or
# the wait limit passes.
last= same=0 top=
end=$((SECONDS + WAIT_LIMIT))
while [ $SECONDS -lt $end ]; do
    now=$(geometry "$popup")
    if [ -z "$now" ]; then
        [ -n "$top" ] || { echo "the pop-up went before it showed"; finish 1; }
        break
    fi
    read -r _ y _ h <<<"$now"
    if [ -n "$top" ]; then
        read -r _ top_y _ _ <<<"$top"
        [ "$y" -le "$top_y" ] || break # sinking
        [ "$y" -eq "$top_y" ] || top=$now
    else
        top=$now
    fi
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    [ $same -lt 3 ] || [ $((y + h)) -ne 900 ] || break
    sleep 0.25
done
[ "$top" = "$last" ] && import -window root "$shots/viewer-alert-popup-900.png"
echo "pop-up at rest: $top"
echo "$top" >"$T/popup"
finish 0
SH

env -i PATH="$PATH" HOME="$T" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/xdg" \
    ZANDREL_STATE_DIR="$T/state" ZANDREL_HANDOFF_DIR="$T/handoff" ZANDREL_RUNTIME_DIR="$T/run" \
    QT_QPA_PLATFORM=xcb \
    xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 1440x900x24" \
    dbus-run-session -- bash "$T/session.sh" "$fixture" "$build" "$T" "$shots" "$TESTLIB_SRC" ||
    { cat "$T/viewer.log" >&2; fail "the pop-up never came to rest on the screen"; }
read -r x y w h <"$T/popup"
[ "$w" -gt 100 ] && [ "$h" -gt 50 ] || fail "the pop-up is ${w}x${h}"
# Its place worked out from the screen: the bottom on row 899, the right
# edge on column 1438.
[ $((y + h)) -eq 900 ] || fail "the pop-up's bottom is at $((y + h)), not on the screen's last row (900)"
[ $((x + w)) -eq 1439 ] || fail "the pop-up's right edge is at $((x + w)), not one pixel off the screen's (1440)"
[ -s "$shots/viewer-alert-popup-900.png" ] || fail "no viewer-alert-popup-900.png"
echo "screenshot in $shots/viewer-alert-popup-900.png"
echo PASS
