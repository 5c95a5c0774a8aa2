#!/bin/bash
# Labels: viewer
# "Refresh devices monitor" shows the devices as the server's files hold
# them now, as a user sees it in the viewer on a 1024x768 screen under a
# window manager (openbox): the Devices Monitor shows the active switch of
# the fixture (zandrel-fixture) at its one address; then its files change as
# another viewer's save and the service's hand-over change them
# (zandrel-fixture readdressed: a second address, made the preferred one)
# and the user clicks the link: the switch's row shows the preferred address with
# the "more" tag beside it. Back to the first files and a click, its one
# address again without the tag. The address is read over AT-SPI (the list's
# cells); the tag is pixels, looked for in a shot of the address cell (where
# AT-SPI puts it) in the tag's colour (kMoreTag of the code).
#
# The viewer also reads the files on its own every minute, and the list
# follows: a change shown only after such a reload is not the link's
# work. The kernel tells which thread opened the database file (fanotify):
# the viewer's reload threads ran already before the click, the load a
# command starts runs on a thread it starts. A change that met one of the
# viewer's own reloads proves nothing and is tried again, up to three
# times.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"

need_root "to see which thread reads a file (fanotify)"
need_atspi
need_programs openbox import
build=${ZANDREL_BINARY_DIR:?}
source=${ZANDREL_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots"
rm -f "$shots"/viewer-refresh-devices-{readdressed,plain}.png
mkdir -p "$T/state" "$T/plain" "$T/readdressed"
fixture=$build/tests/viewer/support/zandrel-fixture
"$fixture" "$T/plain" && "$fixture" "$T/readdressed" readdressed || fail "no fixture written"
cp "$T/plain/"* "$T/state/"
# The tag's colour as the code paints it.
colour=$(sed -n 's/.*QColor kMoreTag *{\([0-9]*\), *\([0-9]*\), *\([0-9]*\)}.*/\1 \2 \3/p' \
    "$source/viewer/details/MonitorImages.h")
[ -n "$colour" ] || fail "no kMoreTag colour in viewer/details/MonitorImages.h"
cp "$(dirname "$0")/../support/atspi_screen.py" "$(dirname "$0")/../support/file_reads.py" "$T/"

cat >"$T/probe.py" <<'PY'
import os, shutil, subprocess, sys, time
import pyatspi

from atspi_screen import find, named, viewer
from file_reads import FolderReads, lasting, threads

pid, root, colour, shots = int(sys.argv[1]), sys.argv[2], tuple(int(c) for c in sys.argv[3].split()), sys.argv[4]
state = root + "/state"
reads = FolderReads(state)
MAC = "00:00:00:00:00:01"

def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)

def click(name, role="push button"):
    node = find(viewer, named(name, role), 300)
    if node is None:
        sys.exit("no %s %r on screen" % (role, name))
    x, y, w, h = extents(node)
    pyatspi.Registry.generateMouseEvent(x + min(10, w // 2), y + h // 2, "b1c")

# A switch's address cell in the Devices list, None while not shown.
def address_cell(mac=MAC):
    try:
        table = find(viewer, named("Devices", "table"), 0)
        grid = table.queryTable()
        for row in range(grid.nRows):
            if grid.getAccessibleAt(row, 0).name == mac:
                return grid.getAccessibleAt(row, 1)
    except Exception:
        pass
    return None

def address():
    cell = address_cell()
    return cell.name if cell is not None else None

# Pixels of the tag's colour in the cell, as the screen shows it.
def tag_pixels(cell):
    x, y, w, h = extents(cell)
    ppm = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    fields = ppm.split(maxsplit=4)  # P6, width, height, largest value, pixels
    pixels = fields[4]
    return sum(1 for i in range(0, len(pixels) - 2, 3) if tuple(pixels[i:i + 3]) == colour)

# The user waits for the list to show text, for minutes on a busy machine.
def wait_for_address(text, wait=300):
    deadline = time.time() + wait
    while time.time() < deadline:
        if address() == text:
            return True
        time.sleep(0.5)
    return False

def replace_files(kind):
    for name in os.listdir(root + "/" + kind):
        shutil.copy(root + "/" + kind + "/" + name, state + "/." + name + ".new")
        os.replace(state + "/." + name + ".new", state + "/" + name)

click("Monitor")
click("Devices Monitor")
if not wait_for_address("10.0.0.1"):
    sys.exit("the Devices Monitor does not show the switch at 10.0.0.1: %r" % address())
# The edge switch has two addresses from the start: the tag in its cell
# shows that the look-up finds one.
edge = tag_pixels(address_cell("00:00:00:00:00:02"))
print("the edge switch: %d pixels of the tag's colour in its address cell" % edge)
if edge < 40 or tag_pixels(address_cell()) != 0:
    sys.exit("the tag is not where the fixture's addresses put it")

# The files change, then the user clicks the link: first the readdressed
# switch, then back to its one address. A change that met the viewer's own
# reload is tried again after the other one.
shown, spoiled = set(), {"readdressed": 0, "plain": 0}
kind = "readdressed"
while shown != {"readdressed", "plain"}:
    expected, tagged = {"readdressed": ("10.0.0.9", True), "plain": ("10.0.0.1", False)}[kind]
    mark, before = reads.mark(), threads(pid)
    replace_files(kind)
    click("Refresh devices monitor")
    if not wait_for_address(expected):
        sys.exit("%s: the list does not show the switch at %s: %r" % (kind, expected, address()))
    readers = reads.since(mark, {"Zandrel.db"})
    own = lasting(pid, readers, before)
    if not readers:
        sys.exit("%s: the list changed, but no thread of the viewer read the database file" % kind)
    if own:
        spoiled[kind] += 1
        print("%s: the viewer's own reload (threads %s) read the files meanwhile" % (kind, own))
        if spoiled[kind] == 3:
            sys.exit("%s: three times the list showed the files only after the viewer's own reload: "
                     "Refresh devices monitor did not read them" % kind)
    else:
        pixels = tag_pixels(address_cell())
        print("%s: read by thread %s, ended since; the switch at %s, %d pixels of the tag's colour in its cell"
              % (kind, readers, expected, pixels))
        if tagged and pixels < 40:
            sys.exit("%s: no \"more\" tag beside the preferred address" % kind)
        if not tagged and pixels:
            sys.exit("%s: a \"more\" tag beside the switch's one address" % kind)
        subprocess.run(["import", "-window", "root", "%s/viewer-refresh-devices-%s.png" % (shots, kind)])
        shown.add(kind)
    kind = "plain" if kind == "readdressed" else "readdressed"
print("PASS")
PY

run_viewer_over_atspi --screen 1024x768 --openbox "$T/probe.py" "$T" "$colour" "$shots" >"$T/probe.log" 2>&1 || {
    cat "$T/probe.log" "$T/viewer.log" >&2
    fail "Refresh devices monitor does not show the files as they are"
}
cat "$T/probe.log"
for kind in readdressed plain; do
    [ -s "$shots/viewer-refresh-devices-$kind.png" ] || fail "no viewer-refresh-devices-$kind.png"
    echo "screenshot in $shots/viewer-refresh-devices-$kind.png"
done
echo PASS
