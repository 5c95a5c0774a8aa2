#!/bin/bash
# Labels: viewer
# Digits typed into the Snmp area's waiting time, in the viewer as a user
# works it: under Xvfb and a window manager (openbox) on the small fixture
# network, Options > Settings, the Snmp area, a click into the waiting time,
# Ctrl+A and 1500 typed on the keyboard. What a screen reader reads: the
# field reads 1500 and Save is enabled; Tab keeps 1500 and leaves no note;
# 20000 typed and Tab brings it to 10000, the end of its range, and the
# field's description tells what was typed and what it became.
set -euo pipefail
. "$(dirname "$0")/../../../support/testlib.sh"

need_atspi
need_programs openbox xdotool
build=${ZANDREL_BINARY_DIR:?}
make_temp
mkdir -p "$T/state"
"$build/tests/viewer/support/zandrel-fixture" "$T/state" || fail "no fixture written"

cp "$(dirname "$0")/../../support/atspi_screen.py" "$T/"
cat >"$T/probe.py" <<'PY'
import subprocess, sys, time
import pyatspi

from atspi_screen import click, find, named, popup_menu_after, viewer

def need(node, what):
    if node is None:
        sys.exit("no %s on screen" % what)
    return node

def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)

# What the field reads, as a screen reader reads an edited number: its text.
def reads(field):
    try:
        text = field.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return str(int(field.queryValue().currentValue))

# The field once it reads what is expected, or what it reads after a wait.
def settles(field, expected, wait=300):
    deadline = time.time() + wait
    while reads(field) != expected and time.time() < deadline:
        time.sleep(0.3)
    return reads(field)

def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)

problems = []
def problem(text):
    print("PROBLEM:", text)
    problems.append(text)

need(find(viewer, named("Monitor", "push button"), 600), "push button 'Monitor'")
# Options > Settings from the menu band, as a user clicks them.
options = need(find(viewer, named("Options", "menu item")), "menu item 'Options'")
popup = popup_menu_after(lambda: click(options))
click(need(find(popup, named("Settings", "menu item")) if popup else None, "menu item 'Settings' under Options"))
snmp = need(find(viewer, named("Snmp", "check box")), "area button 'Snmp'")
click(snmp)
# The tree is walked again only once the area has changed: a walk while
# it changes may ask the area that is being hidden for the scroll bar it
# just lost, which Qt's scroll areas answer by reading past their children
# (the viewer crashes).
deadline = time.time() + 300
while not snmp.getState().contains(pyatspi.STATE_CHECKED) and time.time() < deadline:
    time.sleep(0.3)
field = need(find(viewer, named("Maximum waiting time in milli-seconds", "spin button")), "waiting time field")
save = need(find(viewer, named("Save", "push button")), "push button 'Save'")
print("the waiting time reads %r, Save %s" % (reads(field), "enabled" if enabled(save) else "grey"))
if enabled(save):
    problem("Save is enabled before any change")

# Click into the field, select all, type 1500.
click(field)
keys("key", "--clearmodifiers", "ctrl+a")
keys("type", "--delay", "50", "1500")
shown = settles(field, "1500")
if shown != "1500":
    problem("after Ctrl+A and 1500 typed the waiting time reads %r" % shown)
deadline = time.time() + 300
while not enabled(save) and time.time() < deadline:
    time.sleep(0.3)
if not enabled(save):
    problem("Save stays grey after 1500 typed")
keys("key", "Tab")
time.sleep(1)
if reads(field) != "1500" or field.description:
    problem("after Tab the waiting time reads %r, described %r" % (reads(field), field.description))
else:
    print("1500 typed: the field reads 1500, Save is enabled; Tab keeps it")

# Past the end of the range: the edit's end brings it in, and says so.
click(field)
keys("key", "--clearmodifiers", "ctrl+a")
keys("type", "--delay", "50", "20000")
keys("key", "Tab")
shown = settles(field, "10000")
deadline = time.time() + 300
while not field.description and time.time() < deadline:
    time.sleep(0.3)
note = field.description
if shown != "10000":
    problem("after 20000 typed and Tab the waiting time reads %r" % shown)
if "20000" not in note or "10000" not in note:
    problem("after 20000 typed and Tab the field is described %r" % note)
else:
    print("20000 typed: the field reads %r and tells %r" % (shown, note))
if problems:
    sys.exit("%d problems" % len(problems))
PY

run_viewer_over_atspi --screen 1024x768 --openbox "$T/probe.py" || { cat "$T/viewer.log" >&2; fail "typed digits do not reach the waiting time"; }
echo PASS
