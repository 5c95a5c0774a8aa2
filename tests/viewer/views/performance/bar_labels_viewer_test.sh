#!/bin/bash
# Labels: viewer
# The performance view's bar labels as a user sees them in the viewer: on a
# 1024x768 screen under a window manager (openbox), the frame as it opens,
# then maximized, a switch of ten ports named "TenGigabitEthernet1/1/1" to
# "/10" at 0.007 Mb/s each (zandrel-fixture rates); Views, Performance View
# and View legend (the values) clicked as a user does. What is drawn is read
# over AT-SPI, as a screen reader reads it: each bar with its label's and
# its value's lines and boxes on the screen. Every line of a name ends where
# the name may break (a blank, after a separator, between the words of a
# name) or is a word's start shortened with "…"; the name shows whole;
# every value lies over its own bar and off its neighbours' values and
# reads above 0. Shots of the screen: viewer-performance-opening-1024 (the
# frame as it opens) and viewer-performance-1024 (maximized).
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"

need_atspi
need_programs openbox wmctrl import
build=${ZANDREL_BINARY_DIR:?}
shots=$build/viewer-shots
make_temp
mkdir -p "$shots" "$T/state"
rm -f "$shots/viewer-performance-opening-1024.png" "$shots/viewer-performance-1024.png"
"$build/tests/viewer/support/zandrel-fixture" "$T/state" rates || fail "no fixture written"

cp "$(dirname "$0")/../../support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import subprocess, sys, time
import pyatspi

from atspi_screen import click, extents, find, maximize_main_frame, named, showing, viewer

width, height, shots = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
screen = "%dx%d" % (width, height)

def need(node, what):
    if node is None:
        sys.exit("%s: no %s on screen" % (screen, what))
    return node

def press(name):
    click(need(find(viewer, named(name, "push button")), "push button %r" % name))

# Where a name may break, as the chart is to break it: at a blank, after
# ".", "-", "/", "_" or ":", before a capital after a small letter and
# before a digit after a letter.
def breaks_at(text, i):
    return (i == 0 or i == len(text) or text[i] == " " or text[i - 1] == " " or text[i - 1] in ".-/_:"
            or text[i].isupper() and text[i - 1].islower() or text[i].isdigit() and text[i - 1].isalpha())

# What is wrong with a label's lines as drawn for the whole name, or None:
# each line of the name starts a line; each line is a run of the name that
# ends where it may break, or the start of a word and "…".
def lines_problem(name, lines):
    shown = "|".join(lines)
    n = 0
    for text in name.split("\n"):
        at = 0
        while at < len(text) and n < len(lines):
            while at < len(text) and text[at] == " ":
                at += 1
            line = lines[n]
            n += 1
            if line.endswith("\u2026"):
                start = line[:-1]
                if not text[at:].startswith(start):
                    return "%r is not the start of a word of %r" % (line, shown)
                at += max(len(start), 1)
                while at < len(text) and not breaks_at(text, at):
                    at += 1
                continue
            if not text[at:].startswith(line):
                return "%r is not the next part of %r" % (line, shown)
            at += len(line)
            if not breaks_at(text, at):
                return "%r ends inside a word: %r" % (line, shown)
        if at < len(text):
            return "%r is not shown whole: %r" % (text, shown)
    if n != len(lines):
        return "lines beyond the name: %r" % shown
    return None

# The bars as drawn: per bar its name, its box, and its parts' texts and
# boxes (the label, then the value); None while the chart changes under
# the reading.
def drawing(chart):
    try:
        bars = []
        for i in range(chart.childCount):
            bar = chart.getChildAtIndex(i)
            parts = [bar.getChildAtIndex(j) for j in range(bar.childCount)]
            bars.append((bar.name, extents(bar), [(part.name, extents(part)) for part in parts]))
        return bars
    except Exception:
        return None

# The chart once it has stopped changing with ten bars, each with its
# label and value (and once ready() holds).
def settled(chart, ready=lambda: True):
    last = None
    deadline = time.time() + 600
    while time.time() < deadline:
        bars = drawing(chart)
        if bars and bars == last and len(bars) == 10 and all(len(parts) == 2 for _, _, parts in bars) and ready():
            return bars
        last = bars
        time.sleep(1.5)
    subprocess.run(["import", "-window", "root", shots + "/viewer-performance-unsettled-%d.png" % width])
    sys.exit("%s: the chart never showed ten bars with labels and values: %s" % (screen, last))

def meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

problems = []
def problem(text):
    print("PROBLEM:", text)
    problems.append(text)

# The faults of the chart as drawn, the frame's size named by what.
def check(what, bars, area):
    for i, (name, bar, ((label, label_box), (value, value_box))) in enumerate(bars):
        lines = label.split("\n")
        trouble = lines_problem(name, lines)
        if trouble:
            problem("%s: bar %d: %s" % (what, i, trouble))
        if not (area[1] <= label_box[1] and label_box[1] + label_box[3] <= area[1] + area[3]):
            problem("%s: the label %r at %s reaches past the chart %s" % (what, label, label_box, area))
        # The value stands over its own bar (which its box holds from side
        # to side, the bar's top face and side included) and off its
        # neighbours.
        if value_box[0] < bar[0] or value_box[0] + value_box[2] > bar[0] + bar[2]:
            problem("%s: the value %r at %s reaches past its bar at %s" % (what, value, value_box, bar))
        for j, (_, _, ((other_label, other_label_box), (other_value, other_box))) in enumerate(bars):
            if j != i and meets(value_box, other_box):
                problem("%s: the value %r at %s lies over the value %r at %s"
                        % (what, value, value_box, other_value, other_box))
            if j < i and meets(label_box, other_label_box):
                problem("%s: the label %r at %s lies over the label %r at %s"
                        % (what, label, label_box, other_label, other_label_box))
        try:
            shown = float(value.split()[0].rstrip("\u2026"))
        except (IndexError, ValueError):
            shown = 0
        if shown <= 0:
            problem("%s: the value of %r reads %r" % (what, name, value))
    print("%s: %s" % (what, [(label, value) for _, _, ((label, _), (value, _)) in bars]))

need(find(viewer, named("Monitor", "push button"), 600), "push button 'Monitor'")
press("Views")
press("Performance View")
chart = need(find(viewer, lambda n: n.getRoleName() == "chart" and n.childCount == 10), "chart of ten bars")
click(need(find(viewer, lambda n: n.name == "View legend" and showing(n)), "link 'View legend'"))
# The frame as it opens (its slots narrow), then maximized.
check("%s, the frame as it opens" % screen, settled(chart), extents(chart))
subprocess.run(["import", "-window", "root", shots + "/viewer-performance-opening-%d.png" % width], check=True)
opening = extents(chart)
if not maximize_main_frame():
    sys.exit("%s: no main frame under the window manager" % screen)
bars = settled(chart, lambda: extents(chart)[2] > opening[2])
check("%s, the frame maximized" % screen, bars, extents(chart))
subprocess.run(["import", "-window", "root", shots + "/viewer-performance-%d.png" % width], check=True)
if problems:
    sys.exit("%s: %d problems" % (screen, len(problems)))
print("%s: PASS" % screen)
PY

run_viewer_over_atspi --screen 1024x768 --openbox "$T/probe.py" 1024 768 "$shots" || {
    cat "$T/viewer.log" >&2
    fail "the performance view's bar labels are not drawn as they should be"
}
for shot in viewer-performance-opening-1024 viewer-performance-1024; do
    [ -s "$shots/$shot.png" ] || fail "no $shot.png"
    echo "screenshot in $shots/$shot.png"
done
echo PASS
