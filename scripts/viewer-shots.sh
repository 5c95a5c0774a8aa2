#!/bin/bash
# Pictures of the viewer for a person to look at: runs Zandrel on a real X
# display (Xvfb) on a fixture server folder (the tests' small network) and
# saves PNGs of the splash and of the Summary page; then, when the monitor's
# test program is built, the monitor page's pictures (a selected row's search
# panel, the user filter's pop-up over the devices list) as well.
#   scripts/viewer-shots.sh [build folder] [output folder]
# Only the viewer runs (no service is started); its folders are temporary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZANDREL_BINARY_DIR:-$here/build}}" && pwd)
out=${2:-$build/viewer-shots}
viewer=$build/viewer/Zandrel
fixture=$build/tests/viewer/support/zandrel-fixture
for tool in xvfb-run import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
for program in "$viewer" "$fixture"; do
    [ -x "$program" ] || { echo "$program is not built"; exit 1; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" "$home/state" "$home/run" "$home/.config"
chmod 700 "$home"
"$fixture" "$home/state"
splash=$out/viewer_splash.png
summary=$out/viewer_summary.png
rm -f "$splash" "$summary"

# Inside the X session: start the viewer, grab the screen while the splash
# waits (it loads after three seconds), then once the Summary page is shown.
cat > "$home/session.sh" <<'SESSION'
#!/bin/bash
set -u
"$VIEWER" &
pid=$!
sleep 1.5
import -window root "$SPLASH"
sleep 6
import -window root "$SUMMARY"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SESSION
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
    ZANDREL_STATE_DIR="$home/state" ZANDREL_HANDOFF_DIR="$home/handoff" ZANDREL_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=xcb VIEWER="$viewer" SPLASH="$splash" SUMMARY="$summary" \
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$home/session.sh"
for shot in "$splash" "$summary"; do
    [ -s "$shot" ] || { echo "no $(basename "$shot")"; exit 1; }
    echo "saved $shot"
done

# The monitor page's pictures come from its test program, on its own display.
if [ -x "$build/tests/test_viewer_monitor" ]; then
    ZANDREL_BINARY_DIR="$build" bash "$here/tests/viewer/monitor/monitor_shots_test.sh" >/dev/null
    for shot in monitor-devices-xcb monitor-nodes-xcb monitor-filter-over-list-xcb; do
        cp "$build/viewer-shots/$shot.png" "$out/"
        echo "saved $out/$shot.png"
    done
fi
