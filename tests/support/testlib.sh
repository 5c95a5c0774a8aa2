# The shell tests' shared steps; source it first:
#   . "$(dirname "$0")/<path to>/tests/support/testlib.sh"
# A test that cannot run here calls skip (exit 77, which CTest reports as
# skipped, with the reason); it never passes silently, and never fails for a
# missing privilege.
# shellcheck shell=bash

TESTLIB_SRC=${ZANDREL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
TESTLIB_LAB=$TESTLIB_SRC/tests/lab/lab.sh

# Ends the test as skipped, with the reason.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# Skips the test unless it runs as root (network namespaces, the lab).
need_root() {
    [ "$(id -u)" -eq 0 ] || skip "needs root${1:+ $1}"
}

# Fails when a program the test needs is missing (install-deps.sh installs it).
need_programs() {
    local p
    for p in "$@"; do
        command -v "$p" >/dev/null || fail "$p is missing (scripts/install-deps.sh --tests installs it)"
    done
}

# Ends the test as failed. A test may define fail_details to print what
# helps (a log, a listing); it runs first.
fail() {
    echo "FAIL: $*" >&2
    if declare -F fail_details >/dev/null; then fail_details >&2 || true; fi
    exit 1
}

# Runs the rest of the script again in a network namespace of its own (only
# loopback, no route out) with a private /run/netns for labs.
# Usage: in_own_netns "$@"   (at the top of the script)
in_own_netns() {
    if [ -z "${ZANDREL_IN_NETNS:-}" ]; then
        exec env ZANDREL_IN_NETNS=1 unshare --net --mount --propagation private -- bash "$0" "$@"
    fi
    ip link set lo up
    if ! mountpoint -q /run/netns 2>/dev/null; then
        mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns
    fi
}

# Functions run on exit, last added first.
TESTLIB_CLEANUPS=()
on_exit() {
    TESTLIB_CLEANUPS=("$*" "${TESTLIB_CLEANUPS[@]}")
}
testlib_cleanup() {
    local c
    for c in "${TESTLIB_CLEANUPS[@]}"; do eval "$c" >/dev/null 2>&1 || true; done
}
trap testlib_cleanup EXIT

# A temporary folder for the test in $T, removed on exit.
make_temp() {
    T=$(mktemp -d)
    on_exit "rm -rf '$T'"
}

# wait_for SECONDS COMMAND [ARGS...]: until the command succeeds.
# shellcheck source=tests/support/wait_for.sh
. "$TESTLIB_SRC/tests/support/wait_for.sh"

# Waits until a file holds a pattern, at most SECONDS seconds.
# Usage: wait_for_text PATTERN FILE SECONDS
wait_for_text() {
    wait_for "$3" grep -q -- "$1" "$2"
}

# Whether a command's output holds a pattern (for wait_for). grep reads the
# whole output: with pipefail, "grep -q" leaving at the first match would
# fail the pipe whenever the command is still writing (SIGPIPE).
# Usage: output_has PATTERN COMMAND [ARGS...]
output_has() {
    local pattern=$1
    shift
    "$@" 2>/dev/null | grep -c -- "$pattern" >/dev/null
}

# The kernel's monotonic clock in hundredths of a second: a test's own
# measure of how long its events took.
uptime_cs() {
    local up
    read -r up _ </proc/uptime
    echo $((10#${up/./}))
}

# Checks a line the daemon bounds per key and window: at least one such line,
# each after the first ends with the count of those left out since the last,
# and no more lines than windows could begin while the events went on,
# however slow the machine (CS is the test's measure, in hundredths, of a
# span that holds every event). Given EVENTS, the lines and the counts they
# carry add up to no more than that.
# Usage: check_bounded_lines FILE PATTERN CS WINDOW_SECONDS [EVENTS]
check_bounded_lines() {
    local file=$1 pattern=$2 cs=$3 window=$4 events=${5:-}
    local lines n most told=0 line
    lines=$(grep -- "$pattern" "$file" || true)
    n=$(grep -c . <<<"$lines" || true)
    most=$((1 + cs / (window * 100)))
    [ "$n" -ge 1 ] || fail "no line '$pattern'"
    [ "$n" -le "$most" ] || fail "$n lines '$pattern' in $((cs / 100)) s; windows of $window s allow $most"
    while IFS= read -r line; do
        if [ "$told" -gt 0 ]; then
            [[ $line =~ ,\ and\ ([0-9]+)\ .*since\ the\ last\ such\ line$ ]] ||
                fail "a later line '$pattern' without the count left out: $line"
            told=$((told + BASH_REMATCH[1]))
        fi
        told=$((told + 1))
    done <<<"$lines"
    [ -z "$events" ] || [ "$told" -le "$events" ] || fail "lines '$pattern' tell of $told events, $events came"
}

# Starts a lab (lab.sh up ARGS...), sets its LAB_* variables and $LAB_ID,
# and takes it down on exit.
lab_up() {
    local out
    out=$(bash "$TESTLIB_LAB" up "$@") || fail "the lab did not start: $out"
    eval "$(grep '^LAB_' <<<"$out")"
    on_exit "bash '$TESTLIB_LAB' down '$LAB_ID'"
}

# Runs a command in the lab's service namespace.
lab_exec() {
    bash "$TESTLIB_LAB" exec "$LAB_ID" "$@"
}

# State, hand-off and runtime folders for a daemon under $T (make_temp
# first), in the variables the daemon reads; the state folder is made, the
# others are left to the daemon.
daemon_folders() {
    export ZANDREL_STATE_DIR=$T/state ZANDREL_HANDOFF_DIR=$T/handoff ZANDREL_RUNTIME_DIR=$T/run
    mkdir -p "$T/state"
}

# Runs one of the viewer's test programs on a real X display (Xvfb), as a
# user who has never run the viewer: an empty home and configuration folder,
# nothing else from the caller's environment.
# Usage: run_on_xvfb <program under the build's tests/> <gtest arguments...>
# A display number to start looking for a free one from: random, so that
# tests started at the same moment do not race for the same display.
xvfb_start_number() {
    echo $((100 + RANDOM % 4000))
}

# Checks what a test of the viewer over AT-SPI needs: Xvfb, a session bus,
# Debian's python3 with pyatspi (in $atspi_python) and the AT-SPI bus
# launcher.
need_atspi() {
    need_programs xvfb-run dbus-run-session
    atspi_python=/usr/bin/python3
    "$atspi_python" -c 'import pyatspi' 2>/dev/null ||
        fail "python3-pyatspi is missing (scripts/install-deps.sh --tests installs it)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is missing (scripts/install-deps.sh --tests installs it)"
}

# Runs the viewer as a user's desktop would, with a screen reader's bus,
# under Xvfb, on the folders state, handoff, run, config and xdg of a folder
# ($T unless --folder names another; the caller writes what the viewer
# reads into its state first), and the python probe PROBE beside it, with
# the viewer's process id and the ARGS as its arguments. The viewer's output
# goes to viewer.log in the folder; returns the probe's status.
#   --screen WxH  the screen's size (1280x800 unless given)
#   --openbox     a window manager (openbox, its output in openbox.log)
#   --wait        the probe's success waits for the viewer to end: the
#                 viewer's own status counts
# Usage: run_viewer_over_atspi [--screen WxH] [--folder DIR] [--openbox] [--wait] PROBE [ARGS...]
run_viewer_over_atspi() {
    local screen=1280x800 dir=${T:-} wm=no wait=no
    while [ $# -gt 0 ]; do
        case $1 in
        --screen) screen=$2 && shift 2 ;;
        --folder) dir=$2 && shift 2 ;;
        --openbox) wm=openbox && shift ;;
        --wait) wait=yes && shift ;;
        *) break ;;
        esac
    done
    [ -n "$dir" ] || fail "run_viewer_over_atspi: no folder (make_temp first)"
    [ "$wm" = no ] || need_programs openbox wmctrl
    mkdir -p "$dir/state" "$dir/handoff" "$dir/run" "$dir/config" "$dir/xdg"
    chmod 0700 "$dir/xdg"
    env -i PATH="$PATH" HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/xdg" \
        ZANDREL_STATE_DIR="$dir/state" ZANDREL_HANDOFF_DIR="$dir/handoff" ZANDREL_RUNTIME_DIR="$dir/run" \
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 \
        xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 ${screen}x24" dbus-run-session -- bash -c '
            build=$1 dir=$2 manager=$3 wait=$4 python=$5 src=$6
            shift 6
            /usr/libexec/at-spi-bus-launcher --launch-immediately &
            launcher=$!
            others=$launcher
            if [ "$manager" = openbox ]; then
                . "$src/tests/support/window_manager.sh"
                start_openbox "$dir/openbox.log" || { kill $launcher; exit 1; }
                others="$others $wm"
            fi
            sleep 1
            "$build/viewer/Zandrel" >"$dir/viewer.log" 2>&1 &
            viewer=$!
            rc=0
            "$python" "$1" "$viewer" "${@:2}" || rc=$?
            [ $rc -ne 0 ] || [ "$wait" != yes ] || wait $viewer || { rc=$?; echo "the viewer ended with $rc" >&2; }
            kill $viewer $others 2>/dev/null || true
            wait 2>/dev/null || true
            exit $rc' _ "${ZANDREL_BINARY_DIR:?}" "$dir" "$wm" "$wait" "$atspi_python" "$TESTLIB_SRC" "$@"
}

run_on_xvfb() {
    local build=${ZANDREL_BINARY_DIR:?} program=$ZANDREL_BINARY_DIR/tests/$1
    shift
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
    [ -x "$program" ] || fail "$program is not built"
    make_temp
    env -i PATH="$PATH" HOME="$T" XDG_CONFIG_HOME="$T/.config" XDG_RUNTIME_DIR="$T" \
        QT_QPA_PLATFORM=xcb ZANDREL_BINARY_DIR="$build" \
        xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 1280x800x24" "$program" "$@"
}

# Takes screenshots on Xvfb: removes the named pictures from viewer-shots/
# of the build folder, runs the program's tests that the gtest filter picks
# (run_on_xvfb), then fails unless each picture is there again, not empty.
# Usage: take_shots <program> <gtest filter> <picture name without .png>...
take_shots() {
    local program=$1 filter=$2 dir=${ZANDREL_BINARY_DIR:?}/viewer-shots shot
    shift 2
    for shot in "$@"; do rm -f "$dir/$shot.png"; done
    run_on_xvfb "$program" --gtest_filter="$filter"
    for shot in "$@"; do
        [ -s "$dir/$shot.png" ] || fail "no $shot.png"
        echo "screenshot in $dir/$shot.png"
    done
}
