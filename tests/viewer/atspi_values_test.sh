#!/bin/bash
# Labels: viewer
# What a screen reader reads of the viewer's values, over AT-SPI under Xvfb
# on the small fixture network: the alerts summary's counts, the network
# view's title, hint and item count read as the values they show (their
# captions are the descriptions); Tab on a page bar announces a named button,
# not its tool bar; the Inactive Devices list gives its three columns; the
# Device details ports' Status cells read their state; Manage device's lists
# are named by their captions and read as shown;
# and a reader asking a list for cells it knew before the list changed gets
# no answer and no "cellAt: invalid index" in the viewer's output.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_atspi
build=${ZANDREL_BINARY_DIR:?}
make_temp
mkdir -p "$T/state"
"$build/tests/viewer/support/zandrel-fixture" "$T/state" || fail "no fixture written"

cp "$(dirname "$0")/support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import sys, time
import pyatspi
from gi.repository import GLib

from atspi_screen import named, nodes, showing, viewer
import atspi_screen

def find(root, test, wait=300):
    return atspi_screen.find(root, test, wait)

# A click, as a user's: an area's press answers only once its page has
# loaded, which a click need not wait for.
def press(name):
    button = find(viewer, named(name, "push button"))
    if button is None:
        sys.exit("no push button %r on screen" % name)
    click(button)

def click(node, kind="b1c"):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + min(5, box.width // 2), box.y + box.height // 2, kind)

# What does not read as it should; the probe goes on where it can.
problems = []
def problem(text):
    print("PROBLEM:", text)
    problems.append(text)

def expect_label(caption, value):
    label = find(viewer, lambda n: n.getRoleName() == "label" and n.description == caption)
    if label is None:
        return problem("no label described as %r" % caption)
    deadline = time.time() + 300
    while label.name != value and time.time() < deadline:
        time.sleep(0.3)
    if label.name != value:
        return problem("the label of %r reads %r, not %r" % (caption, label.name, value))
    print("%r reads %r" % (caption, value))

if find(viewer, named("Monitor", "push button")) is None:
    sys.exit("no push button 'Monitor' on screen")

# Tab through the views summary until the page bar: each stop there is
# its button, named.
press("Views")
page = find(viewer, named("Network View", "push button"))
if page is None:
    sys.exit("no push button 'Network View' on the views summary")
bar = page.parent
if bar.getRoleName() != "tool bar" or bar.name != "Views pages":
    problem("the page bar is the %s %r, not the tool bar 'Views pages'" % (bar.getRoleName(), bar.name))
# A click on the page's heading gives the window the keyboard (there is no
# window manager to give it).
heading = find(viewer, named("Views Information", "label"))
if heading is None:
    sys.exit("no label 'Views Information' on screen")
click(heading)
focused = []
def on_focus(event):
    if event.detail1:
        focused.append(event.source)
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
stops = []
for _ in range(40):
    focused.clear()
    pyatspi.Registry.generateKeyboardEvent(0xff09, None, pyatspi.KEY_SYM) # Tab
    # The listener hears events only while the main loop runs.
    deadline = time.time() + 2
    while time.time() < deadline:
        if not GLib.MainContext.default().iteration(False):
            time.sleep(0.05)
    if not focused:
        continue
    last = focused[-1]
    role = last.getRoleName()
    if last == bar or last.parent == bar:
        stops.append((role, last.name, last.getState().contains(pyatspi.STATE_FOCUSED)))
        if len(stops) == 2:
            break
if not stops:
    problem("Tab never reached the page bar")
elif any(role != "push button" or not name or not focused for role, name, focused in stops):
    problem("Tab on the page bar announced %s" % stops)
else:
    print("Tab on the page bar announced", stops)

# The bar's devices icon: the Inactive Devices list, named by its caption,
# gives all three columns with their headers, each cell on screen.
press("Devices")
inactive = find(viewer, lambda n: n.getRoleName() == "dialog" and n.name == "Inactive Devices Information")
if inactive is None:
    sys.exit("the devices icon opened no Inactive Devices")
table = find(inactive, lambda n: n.getRoleName() == "table")
if table is None:
    problem("Inactive Devices shows no table")
else:
    if table.name != "Set the devices that will be ignored while inactive.":
        problem("the Inactive Devices table is named %r" % table.name)
    cells = table.queryTable()
    headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
    if headers != ["MAC Address", "IP Address", "DNS Name"]:
        problem("the Inactive Devices table gives the columns %s" % headers)
    box = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    names = []
    for r in range(cells.nRows):
        for c in range(cells.nColumns):
            cell = cells.getAccessibleAt(r, c)
            at = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if not cell.getState().contains(pyatspi.STATE_SHOWING) or at.x + at.width > box.x + box.width:
                problem("the cell (%d, %d) %r is not on screen" % (r, c, cell.name))
        names.append(cells.getAccessibleAt(r, 2).name)
    # The fixture's inactive switches are "edge" and "lab".
    if "edge" not in names or not set(names) <= {"edge", "lab"}:
        problem("the DNS Name cells read %s" % names)
    else:
        print("Inactive Devices reads", headers, names)
click(find(inactive, named("Cancel", "push button")))

# Device details of the active device: the first link list of the session.
press("Monitor")
press("Devices Monitor")
cell = find(viewer, named("00:00:00:00:00:01", "table cell"))
if cell is None:
    sys.exit("no row of the active device in the devices monitor")
click(cell, "b1d")
dialog = find(viewer, lambda n: n.getRoleName() == "dialog" and n.name.startswith("Device Details"))
if dialog is None:
    sys.exit("a double-click on the device opened no Device Details")
table = find(dialog, lambda n: n.getRoleName() == "table")
if table is None:
    sys.exit("Device Details shows no table")
if table.name != "Ports details":
    problem("the ports table is named %r" % table.name)
cells = table.queryTable()
# The fixture's active device has its ports "/1" up, "/2" down, "/3"
# unmanaged ("/4" is removed).
states = sorted(cells.getAccessibleAt(r, 0).name for r in range(cells.nRows))
if states != ["down", "unmanaged", "up"]:
    problem("the Status cells read %s, not up, down and unmanaged" % states)
else:
    print("the Status cells read", states)
known = [(r, c) for r in range(cells.nRows) for c in range(cells.nColumns)]
press("Connectivity")
time.sleep(1)
table = find(dialog, lambda n: n.getRoleName() == "table")
cells = table.queryTable()
# A reader asks for the cells it knew: those gone have no index.
for r, c in known:
    try:
        index = cells.getIndexAt(r, c)
    except Exception:
        continue # no answer
    if (r >= cells.nRows or c >= cells.nColumns) and index >= 0:
        problem("a cell (%d, %d) past the list has index %d" % (r, c, index))
press("Close")

# Manage device of the switch with two addresses, from the devices panel:
# both lists named by their frames' captions, each cell read as shown.
click(find(viewer, named("00:00:00:00:00:02", "table cell")))
link = find(viewer, lambda n: n.name == "Manage device..." and showing(n))
if link is None:
    sys.exit("no link 'Manage device...' beside the devices monitor")
click(link)
manage = find(viewer, lambda n: n.getRoleName() == "dialog" and n.name == "Manage Device and Interfaces")
if manage is None:
    sys.exit("'Manage device...' opened no Manage Device")
# The switch's one port, ifIndex 1 without a name ("1 :"); its addresses
# 10.0.0.2 and 10.0.0.22.
for caption, check in (("Set ports management status", lambda names: len(names) == 1 and names[0].startswith("1 :")),
                       ("Set device preferred address (in case of multiple addresses)",
                        lambda names: sorted(names) == ["10.0.0.2", "10.0.0.22"])):
    table = find(manage, named(caption, "table"))
    if table is None:
        problem("no table named %r in Manage Device" % caption)
        # Read as shown all the same: the unnamed list of that place.
        tables = [n for n in nodes(manage) if n.getRoleName() == "table"]
        if len(tables) != 2:
            continue
        table = tables[0 if caption.startswith("Set ports") else 1]
    cells = table.queryTable()
    names = [cells.getAccessibleAt(r, 0).name for r in range(cells.nRows)]
    if not check(names) or any(name != name.strip() for name in names):
        problem("the list %r reads %s" % (caption, names))
    else:
        print("%r reads %s" % (caption, names))
click(find(manage, named("Cancel", "push button")))

press("Alerts")
# The fixture keeps a state, a threshold and a test alert.
expect_label("Total Alerts", "3")
expect_label("Alerts are currently active", "3")
expect_label("Active state alerts", "1")
expect_label("Active threshold alerts", "1")

press("Views")
press("Network View")
expect_label("Hint", "Hold and drag left mouse button to move map, double click for details...")
expect_label("Title", "Network View")
network = find(viewer, named("Network map", "image"))
items = [network.getChildAtIndex(i).name for i in range(1, network.childCount)] if network else []
expect_label("View items", str(len(items)))
if problems:
    sys.exit("%d problems" % len(problems))
PY

rc=0
run_viewer_over_atspi "$T/probe.py" || rc=$?
invalid=$(grep -c "cellAt: invalid index" "$T/viewer.log" || true)
[ "$rc" -eq 0 ] && [ "$invalid" -eq 0 ] && { echo PASS; exit 0; }
cat "$T/viewer.log" >&2
[ "$invalid" -eq 0 ] || echo "the viewer printed cellAt: invalid index $invalid times" >&2
fail "the viewer did not read as it should"
