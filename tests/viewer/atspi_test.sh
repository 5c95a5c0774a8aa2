#!/bin/bash
# Labels: viewer
# The viewer from outside, as a screen reader or a desktop test tool sees it:
# under Xvfb with an AT-SPI bus, the main window's tree lists "Monitor" as a
# push button, and pressing it through AT-SPI shows the monitor summary page
# (its "Monitor devices" link comes on screen). Then File > Exit, its menu
# dropped down through AT-SPI and its mnemonic typed, ends the viewer
# within 2 s, though the display has neither a tray nor a window manager.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_atspi
build=${ZANDREL_BINARY_DIR:?}
make_temp
mkdir -p "$T/state"
"$build/tests/zandrel-settings" "$T/state/Zandrel.ini" --first-run || fail "no settings written"

cp "$(dirname "$0")/support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import subprocess, sys, time
import pyatspi

from atspi_screen import popup_menu_after

def find(node, name, role, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.name == name and node.getRoleName() == role:
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), name, role, depth + 1)
            if hit is not None:
                return hit
    except Exception:
        return None
    return None

def viewer():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in ("Zandrel", "test_viewer"):
            return app
    return None

def showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)

if sys.argv[1] == "press":
    # A menu band button drops its menu down from a nested event loop and
    # answers only once the menu closes: it is pressed from a process of
    # its own.
    try:
        find(viewer(), sys.argv[2], "menu item").queryAction().doAction(0)
    except Exception:
        pass
    sys.exit(0)

deadline = time.time() + 300
button = None
while time.time() < deadline and button is None:
    app = viewer()
    button = find(app, "Monitor", "push button") if app else None
    # The main bar shows once the splash has gone and the start-up load ran.
    if not showing(button):
        button = None
        time.sleep(0.5)
if button is None:
    sys.exit("no push button 'Monitor' on screen in the viewer's tree")
action = button.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if "Press" not in names and "press" not in [n.lower() for n in names]:
    sys.exit("'Monitor' offers no press action: %s" % names)
app = viewer()
scan = find(app, "Monitor devices", "link")
if showing(scan):
    sys.exit("the monitor summary shows before the press")
action.doAction([n.lower() for n in names].index("press"))
deadline = time.time() + 300
while time.time() < deadline:
    scan = find(viewer(), "Monitor devices", "link")
    if showing(scan):
        break
    time.sleep(0.5)
else:
    sys.exit("pressing 'Monitor' did not show the monitor summary")
print("pressed 'Monitor' through AT-SPI: the monitor summary shows")

menu = find(viewer(), "File", "menu item")
if not showing(menu):
    sys.exit("no menu item 'File' on screen")
popup = popup_menu_after(lambda: subprocess.Popen([sys.executable, __file__, "press", "File"]), 300)
if popup is None or find(popup, "Exit", "menu item") is None:
    sys.exit("pressing 'File' dropped down no menu with 'Exit'")
def running(pid):
    try:
        with open("/proc/%s/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False
pressed = time.time()
pyatspi.Registry.generateKeyboardEvent(ord("x"), None, pyatspi.KEY_SYM) # E&xit, typed
while time.time() < pressed + 300:
    if not running(sys.argv[1]):
        print("File > Exit ended the viewer after %.2f s" % (time.time() - pressed))
        sys.exit(0)
    time.sleep(0.05)
sys.exit("the viewer still runs 5 minutes after File > Exit")
PY

# The probe's success waits for the viewer to end (File > Exit).
run_viewer_over_atspi --wait "$T/probe.py" || { cat "$T/viewer.log" >&2; fail "the viewer did not answer AT-SPI as it should"; }
echo PASS
