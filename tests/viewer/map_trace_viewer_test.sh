#!/bin/bash
# Labels: viewer
# A trace between two sibling switches as a user makes it in the viewer, on
# a 1024x768 screen under a window manager (openbox): on the network of
# lab-sw and edge-sw hung on core-sw (zandrel-fixture siblings), the
# network view opened from Views, a click in the find box, "lab" typed and
# Enter, a click on the Trace tab, "edge" typed and Enter; then the other
# way round (found "edge", traced to "lab"). Each time both links of the
# way, lab-sw to core-sw and core-sw to edge-sw, are drawn thick in the
# trace's colour. All of it twice: typed over AT-SPI, as a screen reader's
# keyboard types, and as X key events of the keyboard itself (xdotool),
# which also reach the dropped list's own handling of Enter, once typed as
# the start of the name and once as the whole name with the list closed
# (Escape); with X key events Enter then comes once more where the keyboard
# is, and once more in the find box: the marks stay. The places of the switches' pictures are read
# over AT-SPI, as a screen reader reads them; the links' pixels from a
# screenshot: a marked link is a band of the trace's colour (49, 106, 197)
# along the line between its switches. Shots:
# viewer-trace-{lab-edge,edge-lab}-{atspi,x,x-whole}-1024.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_atspi
need_programs openbox wmctrl import convert xdotool
build=${ZANDREL_BINARY_DIR:?}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots" "$T/state"
rm -f "$shots"/viewer-trace-*-1024.png
"$build/tests/viewer/support/zandrel-fixture" "$T/state" siblings || fail "no fixture written"

cp "$(dirname "$0")/support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import math, subprocess, sys, time
import pyatspi

from atspi_screen import (click_at, control_key, extents, find, map_items, maximize_main_frame, named, screenshot,
                          type_keys, viewer, x_control_key, x_type_keys)

shots = sys.argv[2]
# The trace's colour, as the map draws a marked link.
MARK = bytes((49, 106, 197))
SWITCHES = ("core-sw", "edge-sw", "lab-sw")

# Ends the probe with what went wrong, the screen kept to look at.
def stop(text):
    subprocess.run(["import", "-window", "root", shots + "/viewer-trace-stopped-1024.png"])
    sys.exit(text)

def click(node):
    x, y, w, h = extents(node)
    click_at(x + w // 2, y + h // 2)

def press(name, role="push button"):
    node = find(viewer, named(name, role))
    if node is None:
        sys.exit("no %s %r on screen" % (role, name))
    x, y, w, h = extents(node)
    click_at(x + min(5, w // 2), y + h // 2)

# Per map item: its name, its picture's box and its label's box (None when
# not drawn).
def drawn(network):
    return {name: (picture, label and label[1]) for name, picture, label in map_items(network)}

# The map once it has stopped moving with every switch's picture drawn.
def settled(network):
    last = None
    deadline = time.time() + 600
    while time.time() < deadline:
        try:
            items = drawn(network)
        except Exception:
            items = None
        if items and items == last and all(items.get(name, (None,))[0] for name in SWITCHES):
            return items
        last = items
        time.sleep(1.5)
    sys.exit("the map never settled: %s" % last)

# Whether the map still draws the items as read.
def still(network, items):
    try:
        return drawn(network) == items
    except Exception:
        return False

def centre(box):
    return (box[0] + box[2] / 2, box[1] + box[3] / 2)

def inside(x, y, box):
    return box is not None and box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]

# How much of the link between two switches is drawn thick in the trace's
# colour: of the points along the line between their pictures' centres
# (neither on a picture nor on a label), the share that has the colour
# within a picture's half height across the line (the link meets a
# picture a little below its centre, where the node stands). Returns the
# share and the colour's pixels counted.
def marked_share(items, pixels, a, b):
    width, height, rgb = pixels
    (ax, ay), (bx, by) = centre(items[a][0]), centre(items[b][0])
    length = math.hypot(bx - ax, by - ay)
    nx, ny = -(by - ay) / length, (bx - ax) / length
    reach = max(items[a][0][3], items[b][0][3]) // 2
    boxes = [box for picture, label in items.values() for box in (picture, label)]
    seen = hits = 0
    counted = set()
    for step in range(int(length)):
        x, y = ax + (bx - ax) * step / length, ay + (by - ay) * step / length
        if any(inside(x, y, box) for box in boxes):
            continue
        seen += 1
        hit = False
        for off in range(-reach, reach + 1):
            px, py = int(round(x + nx * off)), int(round(y + ny * off))
            if 0 <= px < width and 0 <= py < height and not any(inside(px, py, box) for box in boxes):
                at = (py * width + px) * 3
                if rgb[at:at + 3] == MARK:
                    hit = True
                    counted.add((px, py))
        hits += hit
    return (hits / seen if seen else 0.0), len(counted)

if find(viewer, named("Monitor", "push button"), 600) is None:
    sys.exit("no push button 'Monitor' on screen")
# Maximized, as the title bar's button does it.
if not maximize_main_frame():
    sys.exit("no main frame under the window manager")

press("Views")
press("Network View")
network = find(viewer, named("Network map", "image"))
if network is None:
    sys.exit("no network map on screen")
settled(network)

# Whether the node is in the state now (its states asked again: the
# probe's copy follows only the events it has read).
def now(node, state):
    try:
        node.clear_cache()
        return node.getState().contains(state)
    except Exception:
        return False

def focused(node):
    return now(node, pyatspi.STATE_FOCUSED)

def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return None

# Until test passes, at most wait seconds; whether it did.
def until(test, wait):
    deadline = time.time() + wait
    while not test():
        if time.time() > deadline:
            return False
        time.sleep(0.3)
    return True

# The find box: the combo box named "Find text" while it is empty (then by
# its text), its line of text.
combo = find(viewer, named("Find text", "combo box"))
box = combo and find(combo, lambda n: n.getRoleName() == "text")
if box is None:
    stop("no find box on screen")
# Its list of entries, dropped while a user types.
dropped = combo.getChildAtIndex(0)
if dropped.getRoleName() != "list":
    stop("the find box has no list")

# The marks of the way between the two switches in a shot of a map that
# stood still while it was taken; what is not marked goes to problems.
def check_marks(side, shot):
    for _ in range(10):
        items = settled(network)
        pixels = screenshot(shot)
        if still(network, items):
            break
    for a, b in (("lab-sw", "core-sw"), ("core-sw", "edge-sw")):
        share, count = marked_share(items, pixels, a, b)
        print("%s: the link %s - %s: %d%% of its length in the trace's colour, %d pixels"
              % (side, a, b, round(share * 100), count))
        if share < 0.8:
            problems.append("%s: the link %s - %s is not marked" % (side, a, b))

# A click in the find box, again if a busy X server lost it (as a user
# clicks again), until the box has the keyboard.
def give_box_keyboard(side):
    for _ in range(5):
        click(box)
        if until(lambda: focused(box), 60):
            return
        print("%s: the find box has no keyboard after a click: clicked again" % side)
    stop("%s: a click in the find box gave it no keyboard" % side)

# The ways the keys come and the trace is typed: from a screen reader's
# keyboard (AT-SPI) and as X key events of the keyboard itself (xdotool);
# the start of the name typed (the list drops onto the entry), or the whole
# name with the list closed (Escape) before Enter. With X key events Enter
# then comes once more: a trace to the switch it stands on keeps its marks.
WAYS = (("atspi", type_keys, control_key, False), ("x", x_type_keys, x_control_key, False),
        ("x", x_type_keys, x_control_key, True))
problems = []
for way, typing, ctrl, whole in WAYS:
    for first, found, second, traced in (("lab", "lab-sw", "edge", "edge-sw"), ("edge", "edge-sw", "lab", "lab-sw")):
        side = "%s keys, found %r, traced %r" % (way, first, second if not whole else traced + " (list closed)")
        # Find: the Find tab, a click in the box, its text replaced.
        if not until(lambda: not now(dropped, pyatspi.STATE_SHOWING), 300):
            stop("%s: the find box's list stays dropped" % side)
        press("Find", "page tab")
        give_box_keyboard(side)
        ctrl("a")
        typing(first, "Return")
        if not until(lambda: text_of(box) == found, 300):
            stop("%s: the find box reads %r, not the item found" % (side, text_of(box)))
        settled(network)
        # Trace: the Trace tab, then what a user types straight after (once
        # the click has given the box the keyboard, if it does).
        press("Trace", "page tab")
        if not until(lambda: focused(box), 120):
            print("%s: the Trace tab's click left the find box without the keyboard" % side)
        typing(*((traced, "Escape", "Return") if whole else (second, "Return")))
        if not until(lambda: text_of(box) == traced, 120):
            print("%s: the find box reads %r after the trace" % (side, text_of(box)))
        shot = "%s/viewer-trace-%s-%s-%s%s-1024.png" % (shots, first, second, way, "-whole" if whole else "")
        check_marks(side, shot)
        if way == "x":
            # Enter again where the keyboard is now, then a click in the box
            # and Enter there: a trace to the switch the map stands on.
            typing("Return")
            give_box_keyboard(side)
            typing("Return")
            check_marks(side + ", Enter again", shot)
for text in problems:
    print("PROBLEM:", text)
if problems:
    sys.exit("%d problems" % len(problems))
print("PASS")
PY

rc=0
run_viewer_over_atspi --screen 1024x768 --openbox "$T/probe.py" "$shots" || rc=$?
if [ $rc -ne 0 ]; then
    cat "$T/viewer.log" >&2
    fail "a trace between siblings does not mark both links"
fi
for shot in viewer-trace-{lab-edge,edge-lab}-{atspi,x,x-whole}-1024; do
    [ -s "$shots/$shot.png" ] || fail "no $shot.png"
    echo "screenshot in $shots/$shot.png"
done
echo PASS
