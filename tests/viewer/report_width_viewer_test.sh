#!/bin/bash
# Labels: viewer
# A report window as a user opens it in the viewer on a 1024x768 screen
# under a window manager (openbox), on nodes whose Location reads
# "big48-station (10.0.0.3) - GigabitEthernet1/0/5" (zandrel-fixture
# labels): Reports, View built-in reports, Direct Nodes, View, OK. Read
# over AT-SPI, as a screen reader reads it, the report window lies inside
# the screen with its frame, is wider than 640 and at least 480 high, every
# column header lies whole inside the table, and each column is as wide as
# the widest of its header and values is long in the list's font (worked
# out apart with ImageMagick in the font that fontconfig gives for Qt's
# "Sans Serif" at 12 pixels; its drawing may be a few pixels wider than
# Qt's). Shot: viewer-report-1024.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_atspi
need_programs openbox wmctrl xprop import convert fc-match
build=${ZANDREL_BINARY_DIR:?}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots" "$T/state"
rm -f "$shots"/viewer-report-*1024.png
"$build/tests/viewer/support/zandrel-fixture" "$T/state" labels || fail "no fixture written"
font=$(fc-match -f '%{file}' 'Sans Serif')
[ -s "$font" ] || fail "fontconfig gives no file for Sans Serif"

cp "$(dirname "$0")/support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import subprocess, sys, time
import pyatspi

from atspi_screen import click_at, extents, find, named, viewer

shots, font = sys.argv[2], sys.argv[3]
SCREEN = (0, 0, 1024, 768)

# Ends the probe with what went wrong, the screen kept to look at.
def stop(text):
    subprocess.run(["import", "-window", "root", shots + "/viewer-report-stopped-1024.png"])
    sys.exit(text)

def press(name, role="push button", root=viewer):
    node = find(root, named(name, role))
    if node is None:
        stop("no %s %r on screen" % (role, name))
    x, y, w, h = extents(node)
    click_at(x + min(5, w // 2), y + h // 2)

def inside(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]

# A text's width in pixels, drawn apart from the viewer in the list's font.
widths = {}
def text_width(text):
    if text not in widths:
        widths[text] = int(subprocess.run(
            ["convert", "-density", "72", "-font", font, "-pointsize", "12", "label:" + text.replace("%", "%%"),
             "-trim", "-format", "%w", "info:"], check=True, capture_output=True, text=True).stdout)
    return widths[text]

if find(viewer, named("Monitor", "push button"), 600) is None:
    stop("no push button 'Monitor' on screen")
press("Reports")
press("View built-in reports")
reports = find(viewer, named("Reports", "table"))
if reports is None:
    stop("no list of reports on screen")
row = find(reports, lambda n: n.getRoleName() == "table cell" and n.name.startswith("Direct Nodes\n"))
if row is None:
    stop("no Direct Nodes in the list of reports")
x, y, w, h = extents(row)
click_at(x + 10, y + h // 2)
press("View currently selected report...")
options = find(viewer, named("Direct Nodes Information", "dialog"))
if options is None:
    stop("View opened no Direct Nodes options")
press("OK", root=options)
window = find(viewer, named("Zandrel Report", "dialog"))
table = window and find(window, lambda n: n.getRoleName() == "table")
if table is None:
    stop("OK opened no report with a list")

# The list once all four nodes are in it.
def read_table():
    headers, cells = [], []
    for i in range(table.childCount):
        node = table.getChildAtIndex(i)
        if node.getRoleName() == "table column header":
            headers.append((node.name, extents(node)))
        elif node.getRoleName() == "table cell":
            cells.append((node.name, extents(node)))
    return headers, cells
deadline = time.time() + 300
while True:
    try:
        headers, cells = read_table()
    except Exception:
        headers, cells = [], []
    if len(headers) == 4 and len(cells) == 16:
        break
    if time.time() > deadline:
        stop("the report lists %s and %d cells" % ([name for name, _ in headers], len(cells)))
    time.sleep(1)
time.sleep(2)
subprocess.run(["import", "-window", "root", shots + "/viewer-report-1024.png"], check=True)
box = extents(window)
headers, cells = read_table()
area = extents(table)

problems = []
def problem(text):
    print("PROBLEM:", text)
    problems.append(text)

# The window with its frame (the window manager's borders and title bar).
ids = [line.split()[0] for line in subprocess.run(["wmctrl", "-l"], capture_output=True, text=True).stdout.splitlines()
       if line.endswith(" Zandrel Report")]
frame = [0, 0, 0, 0]
if ids:
    out = subprocess.run(["xprop", "-id", ids[0], "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    if "=" in out:
        frame = [int(v) for v in out.split("=")[1].split(",")]
left, right, top, bottom = frame
whole = (box[0] - left, box[1] - top, box[2] + left + right, box[3] + top + bottom)
print("the report window: %s, with its frame %s" % (box, whole))
if not inside(whole, SCREEN):
    problem("the report window with its frame %s reaches past the screen" % (whole,))
if box[2] <= 640 or box[3] < 480:
    problem("the report window opens at %dx%d" % (box[2], box[3]))
for c, (name, header) in enumerate(headers):
    if not inside(header, area):
        problem("the header %r at %s lies past the list %s" % (name, header, area))
    values = [text for text, _ in cells[c::4]]
    widest = max([name] + values, key=text_width)
    need = text_width(widest)
    print("column %r: %d pixels wide, its widest text %r %d pixels long" % (name, header[2], widest, need))
    if header[2] * 100 < need * 95:
        problem("the column %r (%d pixels) is too narrow for %r (%d pixels)" % (name, header[2], widest, need))
if problems:
    sys.exit("%d problems" % len(problems))
print("PASS")
PY

rc=0
run_viewer_over_atspi --screen 1024x768 --openbox "$T/probe.py" "$shots" "$font" || rc=$?
if [ $rc -ne 0 ]; then
    cat "$T/viewer.log" >&2
    fail "the report window does not open wide enough for its columns inside the screen"
fi
[ -s "$shots/viewer-report-1024.png" ] || fail "no viewer-report-1024.png"
echo "screenshot in $shots/viewer-report-1024.png"
echo PASS
