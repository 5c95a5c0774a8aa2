# A window manager for a test's X session. Sourced by the session's own
# shell (inside xvfb-run), so that openbox is that shell's child.
# shellcheck shell=bash

# shellcheck source=tests/support/wait_for.sh
. "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# Whether a window manager manages the screen, or openbox ($wm) has ended.
openbox_settled() {
    wmctrl -m >/dev/null 2>&1 || ! alive "$wm"
}

# Starts openbox (its output appended to LOG) and returns once a window
# manager manages the screen, openbox's process id in $wm. Under load an
# openbox has been seen to find no display and end at once while the viewer
# started after it connected: it is started again, up to five times. Fails
# (openbox's output on stderr) when none comes to manage the screen.
# Usage: start_openbox LOG
start_openbox() {
    local log=$1 try
    for try in 1 2 3 4 5; do
        openbox --sm-disable >>"$log" 2>&1 &
        wm=$!
        wait_for "$WAIT_LIMIT" openbox_settled || break
        wmctrl -m >/dev/null 2>&1 && return 0
        wait "$wm" 2>/dev/null || true
        sleep "$try"
    done
    echo "no window manager came to manage the screen; openbox wrote:" >&2
    cat "$log" >&2
    return 1
}
