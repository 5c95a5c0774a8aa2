#!/bin/bash
# Labels: viewer
# The views home page's totals as a user sees them in the whole viewer, on
# a generated network of 12,345 devices and 123,456 nodes (zandrel-fixture
# large): Views pressed as a user does, each total is read over AT-SPI (its
# text and its box on the screen), and the screen's pixels in that box are
# looked at: the total's digits are drawn whole, one mark a digit, none cut
# by the box's edges. Shot: viewer-views-totals.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"

need_atspi
need_programs import convert
build=${ZANDREL_BINARY_DIR:?}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots" "$T/state"
rm -f "$shots/viewer-views-totals.png"
"$build/tests/viewer/support/zandrel-fixture" "$T/state" large || fail "no fixture written"
cp "$(dirname "$0")/../support/atspi_screen.py" "$T/"

cat >"$T/probe.py" <<'PY'
import os, subprocess, sys, time
import pyatspi
from atspi_screen import find, named, nodes, viewer

# Where the shots go: written beside this probe by the script.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "shots")) as f:
    shots = f.read().strip()

def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)

button = find(viewer, named("Views", "push button"), 600)
if button is None:
    sys.exit("no push button 'Views' on screen")
x, y, w, h = extents(button)
pyatspi.Registry.generateMouseEvent(x + min(5, w // 2), y + h // 2, "b1c")

# The totals' labels are named by their caption and their count.
def totals():
    found = {}
    for node in nodes(viewer()):
        for caption in ("Total Devices:", "Total Nodes:"):
            if node.getRoleName() == "label" and node.name.startswith(caption + " "):
                count = node.name[len(caption) + 1:]
                if count.isdigit() and len(count) >= 5:
                    found[caption] = (count, extents(node))
    return found if len(found) == 2 else None

last, seen = None, None
deadline = time.time() + 600
while time.time() < deadline:
    now = totals()
    if now and now == last:
        seen = now
        break
    last = now
    time.sleep(1)
if seen is None:
    sys.exit("the totals never showed: %s" % last)
subprocess.run(["import", "-window", "root", shots + "/viewer-views-totals.png"], check=True)

# The marks drawn in a box: runs of columns holding a pixel unlike the
# box's most common colour (its background), with the columns blank at its
# edges told apart.
def marks(box):
    x, y, w, h = box
    raw = subprocess.run(["convert", shots + "/viewer-views-totals.png", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "+repage", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    pixels = [raw[i:i + 3] for i in range(0, len(raw), 3)]
    background = max(set(pixels), key=pixels.count)
    inked = [any(sum(abs(a - b) for a, b in zip(pixels[r * w + c], background)) > 150 for r in range(h))
             for c in range(w)]
    runs, inside = 0, False
    for ink in inked:
        runs += ink and not inside
        inside = ink
    return runs, inked[0], inked[-1]

problems = []
for caption, (count, box) in sorted(seen.items()):
    runs, left, right = marks(box)
    print("%s %s at %s: %d marks, ink at the left edge %s, at the right edge %s" % (caption, count, box, runs, left, right))
    if left or right:
        problems.append("%s %s: its digits are cut by the box's edge" % (caption, count))
    if runs != len(count):
        problems.append("%s %s: %d marks drawn for %d digits" % (caption, count, runs, len(count)))
if problems:
    sys.exit("\n".join(problems))
print("PASS")
PY
echo "$shots" >"$T/shots"
run_viewer_over_atspi "$T/probe.py" || { cat "$T/viewer.log" >&2; fail "the totals are not shown whole"; }
[ -s "$shots/viewer-views-totals.png" ] || fail "no viewer-views-totals.png"
echo "screenshot in $shots/viewer-views-totals.png"
echo PASS
