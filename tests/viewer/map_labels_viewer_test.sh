#!/bin/bash
# Labels: viewer
# The network map's labels as a user sees them in the viewer, on a crowded
# network (zandrel-fixture labels: long dotted names, two "<private>", a
# 48-port switch with a switch and end nodes on its ports) on screens of
# 1024x768, 1366x768 and 1920x1080, and on a crowd of names alike
# (zandrel-fixture crowd: 300 switches "sw-001" to "sw-300") at 1024x768,
# under a window manager (openbox), the viewer's window maximized: the
# whole network's disc as the network view opens, then (the labels
# network) the 48-port switch explored by a double-click on it. What is
# drawn is read over AT-SPI, as a screen reader reads it: each map item's
# picture and label, with their places on the screen and the label's text
# as shown. No label lies over another label or over another item's
# picture, or past the map's edge; a label shows its item's name whole, or,
# when the whole name has no room where it stands, its first characters
# and the mark "…", never so few that they start another item's name; no
# two labels read the same unless their names are. The labels network's
# disc shows every name whole, and the explored switch itself and all its
# 48 ports. Shots of the 1024x768 screen: viewer-map-disc-1024,
# viewer-map-switch48-1024 and viewer-map-crowd-1024.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"

need_atspi
need_programs openbox wmctrl import
build=${ZANDREL_BINARY_DIR:?}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots"
rm -f "$shots"/viewer-map-{disc,crowd,switch48}-1024.png

cp "$(dirname "$0")/support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import subprocess, sys, time
import pyatspi

width, height, shots, kind = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
screen = "%dx%d %s" % (width, height, kind)
# The fixture's switch of many ports, its ports and the shots' names.
big = "big52-station" if kind == "crowd" else "big48-station"
ports = ["GigabitEthernet1/0/%d" % n for n in range(1, 49)]
disc_shot, switch_shot = "viewer-map-%s-1024" % ("crowd" if kind == "crowd" else "disc"), "viewer-map-switch48-1024"

from atspi_screen import find, map_items, maximize_main_frame, named, nodes, showing, viewer

def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)

def click_at(x, y, kind="b1c"):
    pyatspi.Registry.generateMouseEvent(x, y, kind)

def press(name):
    button = find(viewer, named(name, "push button"))
    if button is None:
        sys.exit("%s: no push button %r on screen" % (screen, name))
    x, y, w, h = extents(button)
    click_at(x + min(5, w // 2), y + h // 2)

# What the map draws, None while it changes under the reading.
def drawing(network):
    try:
        return map_items(network)
    except Exception:
        return None

# The map once it has stopped changing (built, sized, still).
def settled(network, test=lambda items: True):
    last = None
    deadline = time.time() + 600
    while time.time() < deadline:
        items = drawing(network)
        if items and items == last and test(items):
            return items
        last = items
        time.sleep(1.5)
    subprocess.run(["import", "-window", "root", shots + "/viewer-map-unsettled-%d.png" % width])
    sys.exit("%s: the map never settled: %s" % (screen, [name for name, _, _ in last or []]))

def meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

def inside(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]

problems = []
def problem(text):
    print("PROBLEM:", text)
    problems.append(text)

# The faults of a drawing; returns the names of the items shown whole.
def check(what, items, area):
    whole = []
    names = {name for name, _, _ in items}
    # No two labels read the same unless their names are the same.
    read = {}
    for name, _, label in items:
        if label is None:
            continue
        shown = " ".join(label[0].split("\n"))
        if read.setdefault(shown, name) != name:
            problem("%s: %r and %r both read %r" % (what, read[shown], name, shown))
    for i, (name, picture, label) in enumerate(items):
        if label is None:
            continue
        text, box = label
        shown = " ".join(text.split("\n"))
        if not inside(box, area):
            problem("%s: the label %r at %s reaches past the map %s" % (what, shown, box, area))
        for j, (other, other_picture, other_label) in enumerate(items):
            if j < i and other_label and meets(box, other_label[1]):
                problem("%s: the label %r at %s lies over the label %r at %s"
                        % (what, shown, box, other_label[0], other_label[1]))
            if j != i and other_picture and meets(box, other_picture):
                problem("%s: the label %r at %s lies over the picture of %r at %s"
                        % (what, shown, box, other, other_picture))
        if shown == name:
            whole.append(name)
            continue
        # Cut: the name's first characters and the mark, never so few that
        # they start another item's name.
        kept = shown[:-1] if shown.endswith("\u2026") else None
        if not kept or not name.startswith(kept) or len(kept) >= len(name):
            problem("%s: the label of %r reads %r" % (what, name, shown))
            continue
        for other in names:
            if other != name and other.startswith(kept):
                problem("%s: the label of %r reads %r, the start of %r" % (what, name, shown, other))
                break
        # The whole name (as wide as the shown characters are, each)
        # centred where the cut one is must have had no room.
        x, y, w, h = box
        whole_w = (w - 6) * len(name) // len(shown) + 6
        wide = (x + w // 2 - whole_w // 2, y, whole_w, h)
        if inside(wide, area) and not any(
                j != i and (other_label and meets(wide, other_label[1]) or other_picture and meets(wide, other_picture))
                for j, (_, other_picture, other_label) in enumerate(items)):
            problem("%s: the label of %r is cut to %r where it has room whole" % (what, name, shown))
    print("%s: %d items, %d labels, %d whole; not whole: %s" % (what, len(items), sum(1 for i in items if i[2]),
          len(whole), [(name, label and label[0]) for name, _, label in items if name not in whole]))
    return whole

if find(viewer, named("Monitor", "push button"), 600) is None:
    sys.exit("%s: no push button 'Monitor' on screen" % screen)
# Maximized, as the title bar's button does it.
if not maximize_main_frame():
    sys.exit("%s: no main frame under the window manager" % screen)

press("Views")
press("Network View")
network = find(viewer, named("Network map", "image"))
if network is None:
    sys.exit("%s: no network map on screen" % screen)
# The frame fills the screen: the map takes most of it.
def big_map(_):
    x, y, w, h = extents(network)
    return w > width // 2 and h > height // 2
items = settled(network, lambda items: big_map(items) and any(name == big for name, _, _ in items))
area = extents(network)
whole = check("%s disc" % screen, items, area)
# The disc of the labels network has room for every name at these sizes.
if kind != "crowd" and len(whole) != len(items):
    problem("%s disc: %d of %d labels whole" % (screen, len(whole), len(items)))
if width == 1024:
    subprocess.run(["import", "-window", "root", "%s/%s.png" % (shots, disc_shot)], check=True)

# The crowd's disc is all its case asks (its 52-port switch, at the rim
# among 300 labels, is explored in the network view's own tests).
if kind == "crowd":
    if problems:
        sys.exit("%s: %d problems" % (screen, len(problems)))
    print("%s: PASS" % screen)
    sys.exit(0)

# The 48-port switch explored, as a user does it: a double-click on it.
# (A busy X server may take the two clicks for two single ones: the user
# double-clicks again.)
switch = [item for item in items if item[0] == big][0]
box = switch[1] or switch[2][1]
explored = lambda items: items is not None and {name for name, _, _ in items} >= set(ports)
for _ in range(10):
    click_at(box[0] + box[2] // 2, box[1] + box[3] // 2, "b1d")
    deadline = time.time() + 15
    while time.time() < deadline and not explored(drawing(network)):
        time.sleep(1)
    if explored(drawing(network)):
        break
items = settled(network, explored)
whole = check("%s explored switch" % screen, items, extents(network))
missing = [name for name in ports + [big] if name not in whole]
if missing:
    problem("%s explored switch: not whole: %s" % (screen, missing))
if width == 1024:
    subprocess.run(["import", "-window", "root", "%s/%s.png" % (shots, switch_shot)], check=True)
if problems:
    sys.exit("%s: %d problems" % (screen, len(problems)))
print("%s: PASS" % screen)
PY

# One screen: the viewer under openbox with a screen reader's bus, on its
# own copy of the fixture, the probe beside it.
run_screen() {
    local size=${1%/*} kind=${1#*/} dir=$T/${1/\//-}
    mkdir -p "$dir/state"
    "$build/tests/viewer/support/zandrel-fixture" "$dir/state" "$kind" || { echo "no fixture written"; return 1; }
    run_viewer_over_atspi --screen "$size" --folder "$dir" --openbox "$T/probe.py" "${size%x*}" "${size#*x}" "$shots" "$kind" >"$dir/probe.log" 2>&1
}

# The screens at once, each on its own display (SIZES picks some, by hand):
# the labels network at three sizes, the crowd at 1024x768.
read -r -a sizes <<<"${SIZES:-1024x768/labels 1366x768/labels 1920x1080/labels 1024x768/crowd}"
pids=()
for size in "${sizes[@]}"; do
    run_screen "$size" &
    pids+=($!)
done
rc=0
i=0
for size in "${sizes[@]}"; do
    if ! wait "${pids[$i]}"; then
        rc=1
        cat "$T/${size/\//-}/viewer.log" >&2
    fi
    cat "$T/${size/\//-}/probe.log"
    i=$((i + 1))
done
[ $rc -eq 0 ] || fail "the map's labels are not drawn as they should be"
for pair in labels:viewer-map-disc-1024 labels:viewer-map-switch48-1024 crowd:viewer-map-crowd-1024; do
    shot=${pair#*:}
    [[ " ${sizes[*]} " == *" 1024x768/${pair%%:*} "* ]] || continue
    [ -s "$shots/$shot.png" ] || fail "no $shot.png"
    echo "screenshot in $shots/$shot.png"
done
echo PASS
