#!/bin/bash
# Labels: viewer
# The viewer under a window manager that offers no tray or task bar
# (openbox on Xvfb), as a user without a desktop panel meets it: the close
# button of the title bar (the window manager sends WM_DELETE_WINDOW) ends
# the viewer with 0, as File > Exit does, instead of leaving it running
# with its window gone from the screen.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_programs xvfb-run openbox wmctrl
build=${ZANDREL_BINARY_DIR:?}
make_temp
mkdir -p "$T/state" "$T/run" "$T/config" "$T/xdg"
chmod 0700 "$T/xdg"
"$build/tests/zandrel-settings" "$T/state/Zandrel.ini" --first-run || fail "no settings written"

cat >"$T/session.sh" <<'SH'
# $1 the build folder, $2 the test's folder, $3 the source folder
. "$3/tests/support/window_manager.sh"
start_openbox "$2/openbox.log" || exit 1
"$1/viewer/Zandrel" >"$2/viewer.log" 2>&1 &
viewer=$!
running() { alive "$viewer"; }
rc=0
# The frame ("Zandrel - Local"), once the splash ("Zandrel"), a modal
# dialog that holds back the frame's close, has come and gone. The frame is
# mapped a moment before the splash over it: a frame listed alone before
# the splash was seen is not yet free to close.
frame=
seen=0
for _ in $(seq 3000); do
    list=$(wmctrl -l 2>/dev/null) || list=
    if echo "$list" | awk '$4 == "Zandrel" && NF == 4 { found = 1 } END { exit !found }'; then
        seen=1
    elif [ $seen = 1 ]; then
        frame=$(echo "$list" | awk '$4 == "Zandrel" && $5 == "-" { print $1 }')
        [ -n "$frame" ] && break
    fi
    running || break
    sleep 0.1
done
if [ -z "$frame" ]; then
    echo "no main frame under the window manager" >&2
    rc=1
else
    # What the title bar's X does: the window manager asks the window to
    # close (_NET_CLOSE_WINDOW, sent on as WM_DELETE_WINDOW).
    wmctrl -i -c "$frame"
    for _ in $(seq 3000); do
        running || break
        sleep 0.1
    done
    if running; then
        echo "the viewer still runs 5 minutes after its window was closed" >&2
        rc=1
    else
        wait $viewer || { rc=$?; echo "the viewer ended with $rc" >&2; }
    fi
fi
kill $viewer $wm 2>/dev/null || true
wait 2>/dev/null || true
exit $rc
SH

env -i PATH="$PATH" HOME="$T" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/xdg" \
    ZANDREL_STATE_DIR="$T/state" ZANDREL_HANDOFF_DIR="$T/handoff" ZANDREL_RUNTIME_DIR="$T/run" \
    QT_QPA_PLATFORM=xcb \
    xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 1440x900x24" \
    bash "$T/session.sh" "$build" "$T" "$TESTLIB_SRC" || { cat "$T/viewer.log" >&2; fail "closing the window did not end the viewer"; }
echo PASS
