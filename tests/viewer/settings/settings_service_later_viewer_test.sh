#!/bin/bash
# Labels: viewer daemon
# A viewer started while the service is stopped saves once the service
# runs: the real service in a network namespace of its own, the viewer
# under a window manager (openbox), driven by X key events and clicks and
# read over AT-SPI.
#
# Each round starts a viewer of its own on folders of its own, with the
# service stopped, and shows Settings > Snmp:
#   stopped    the service ran before (its settings and hand-off folder are
#              there);
#   first-run  the service never ran: no settings file, no hand-off folder;
#   no-folder  not even the service's data folder exists.
# The viewer's Save with the service stopped tells that the service is not
# running (not a matter of access permissions); then the service starts
# (its first run makes the hand-off folder), and the next Save, and one
# after another change, are saved, with the number in the service's file.
# Where the viewer never read the settings (the service's first run came
# after it), the area showed values that were not the service's: the next
# Save shows the service's settings and asks for the change again (it
# told of "another user" on a value never shown), then saves.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for a network namespace of its own"
need_atspi
need_programs openbox wmctrl import xdotool
in_own_netns "$@"

build=${ZANDREL_BINARY_DIR:?}
make_temp
on_exit 'kill $(jobs -p)'
fail_details() {
    for f in "$T"/probe.log "$T"/*/viewer.log "$T"/*/service.log; do
        echo "--- $f:"
        cat "$f" 2>/dev/null || true
    done
}
cp "$(dirname "$0")/../support/atspi_screen.py" "$T/"

cat >"$T/probe.py" <<'PY'
import os, subprocess, sys, time
import pyatspi

from atspi_screen import extents, find, holds, named, nodes
from atspi_screen import wait_until as screen_wait_until

top, build, shots = sys.argv[1], sys.argv[2], sys.argv[3]
viewer = service = None
pid = None

def fail(text):
    subprocess.run(["import", "-window", "root", shots + "/viewer-settings-service-later-failed.png"])
    sys.exit(text)

def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        node = desktop.getChildAtIndex(i)
        try:
            if node is not None and node.name == "Zandrel" and node.get_process_id() == pid:
                return node
        except Exception:
            pass
    return None

def control(name, role, wait=300):
    node = find(app, named(name, role), wait)
    if node is None:
        fail("no %s %r on screen" % (role, name))
    return node

def click(name, role="push button"):
    x, y, w, h = extents(control(name, role))
    subprocess.run(["xdotool", "mousemove", str(x + min(10, w // 2)), str(y + h // 2), "click", "1"], check=True)

def wait_until(test, what, wait=300):
    screen_wait_until(test, what, fail, wait)

TIMEOUT = "Maximum waiting time in milli-seconds"

def waiting_time():
    return int(control(TIMEOUT, "spin button").queryValue().currentValue)

# The user clicks into the number and steps it with the X key Up.
def step_up():
    before = waiting_time()
    click(TIMEOUT, "spin button")
    wait_until(lambda: holds(control(TIMEOUT, "spin button"), pyatspi.STATE_FOCUSED),
               "the click did not put the focus on the waiting time")
    subprocess.run(["xdotool", "key", "Up"], check=True)
    wait_until(lambda: waiting_time() != before, "Up did not step the waiting time from %d" % before)
    return waiting_time()

def message_box():
    return find(app, lambda n: n.getRoleName() in ("alert", "dialog") and
                any(c.getRoleName() == "push button" and c.name == "OK" for c in nodes(n)), 0)

def close_box(box):
    for n in nodes(box):
        if n.getRoleName() == "push button" and n.name == "OK":
            x, y, w, h = extents(n)
            subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
    wait_until(lambda: message_box() is None, "the message stays after OK")

# Save clicked: the message it shows, read and closed.
def save():
    wait_until(lambda: holds(control("Save", "push button"), pyatspi.STATE_ENABLED), "Save is grey")
    click("Save")
    box = find(app, lambda n: n.getRoleName() in ("alert", "dialog") and
               any(c.getRoleName() == "push button" and c.name == "OK" for c in nodes(n)), 300)
    if box is None:
        fail("no message after Save")
    text = " ".join(n.name for n in nodes(box) if n.getRoleName() == "label" and n.name)
    print("  Save says: %s" % text)
    close_box(box)
    return text

def ctl(code):
    return subprocess.run([build + "/tests/zandrel-ctl", str(code)], capture_output=True, text=True, env=env)

def answers():
    done = ctl(4)
    return done.returncode == 0 and done.stdout.strip() == "0"

def stored_timeout():
    done = subprocess.run([build + "/tools/zandrel-dump", env["ZANDREL_STATE_DIR"] + "/Zandrel.ini"],
                          capture_output=True, text=True)
    for line in done.stdout.splitlines():
        if line.strip().startswith("m_nSnmpTimeout ="):
            return int(line.split("=")[1].strip())
    return None

faults = []
for round in ("stopped", "first-run", "no-folder"):
    print("round %s" % round)
    folder = os.path.join(top, round)
    env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=folder + "/config", XDG_RUNTIME_DIR=folder + "/xdg",
               ZANDREL_STATE_DIR=folder + "/data/state", ZANDREL_HANDOFF_DIR=folder + "/data/state/handoff",
               ZANDREL_RUNTIME_DIR=folder + "/run")
    os.makedirs(folder + "/config")
    os.makedirs(folder + "/xdg", mode=0o700)
    if round != "no-folder":
        os.makedirs(env["ZANDREL_STATE_DIR"])
    if round == "stopped":
        # The service ran and stopped: its settings and its hand-off folder.
        subprocess.run([build + "/tests/zandrel-settings", env["ZANDREL_STATE_DIR"] + "/Zandrel.ini", "--first-run",
                        "m_nSnmpTimeout=2000"], check=True)
        os.makedirs(env["ZANDREL_HANDOFF_DIR"])
        os.chmod(env["ZANDREL_STATE_DIR"], 0o750)
        os.chmod(env["ZANDREL_HANDOFF_DIR"], 0o2770)
    viewer = subprocess.Popen([build + "/viewer/Zandrel"], env=env, stdout=open(folder + "/viewer.log", "w"),
                              stderr=subprocess.STDOUT)
    pid = viewer.pid
    if find(app, named("Monitor", "push button"), 600) is None:
        fail("the viewer did not come up")
    # Without the service's settings the viewer says it is not connected.
    time.sleep(1)
    box = message_box()
    if box is not None:
        close_box(box)
    subprocess.run(["wmctrl", "-r", ":ACTIVE:", "-e", "0,0,0,1024,768"])
    click("Zandrel Definitions")
    click("Snmp", "check box")
    wait_until(lambda: holds(control("Snmp", "check box"), pyatspi.STATE_CHECKED), "the Snmp area is not shown")
    step_up()
    told = save()
    if "have been saved" in told:
        fail("a save with the service stopped is told as saved")
    if "not running" not in told or "access permissions" in told:
        faults.append("%s: a save with the service stopped does not say that the service is not running: %r"
                      % (round, told))
    service = subprocess.Popen([build + "/service/ZandrelSrv"], env=env, stdout=open(folder + "/service.log", "w"),
                               stderr=subprocess.STDOUT)
    wait_until(answers, "the service did not start")
    mine = waiting_time()
    if round != "stopped":
        # The area showed settings the viewer never read: it shows the
        # service's now, and the user makes the change again.
        told = save()
        if "make your change again" not in told:
            fail("%s: a save over settings never read is told as %r" % (round, told))
        if waiting_time() != stored_timeout():
            fail("%s: the area shows the waiting time %d, the service's file %r" % (round, waiting_time(),
                                                                                  stored_timeout()))
        mine = step_up()
    told = save()
    if "have been saved" not in told:
        fail("%s: Save with the service running: %r" % (round, told))
    if stored_timeout() != mine:
        fail("%s: the service's file holds the waiting time %r, not %d" % (round, stored_timeout(), mine))
    mine = step_up()
    told = save()
    if "have been saved" not in told:
        fail("%s: the next Save with the service running: %r" % (round, told))
    if stored_timeout() != mine:
        fail("%s: the service's file holds the waiting time %r, not %d" % (round, stored_timeout(), mine))
    subprocess.run(["import", "-window", "root", shots + "/viewer-settings-service-later-%s.png" % round])
    ctl(1)
    service.wait()
    viewer.terminate()
    viewer.wait()
if faults:
    fail("\n".join(faults))
print("PASS")
PY

shots=$build/viewer-shots
mkdir -p "$shots"
rm -f "$shots"/viewer-settings-service-later*.png
env -i PATH="$PATH" HOME="$T" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 \
    xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        launcher=$!
        . "$4/tests/support/window_manager.sh"
        start_openbox "$1/openbox.log" || exit 1
        rc=0
        cd "$1" && "$2" probe.py "$1" "$0" "$3" || rc=$?
        kill $wm $launcher 2>/dev/null || true
        wait 2>/dev/null || true
        exit $rc' "$build" "$T" "$atspi_python" "$shots" "$TESTLIB_SRC" >"$T/probe.log" 2>&1 ||
    fail "a viewer started while the service was stopped does not save once it runs"
cat "$T/probe.log"
echo PASS
