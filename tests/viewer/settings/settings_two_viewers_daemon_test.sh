#!/bin/bash
# Labels: viewer daemon
# Two viewers on one service, as two users see them: the real service in a
# network namespace of its own and two viewer processes on its folders,
# side by side on one screen under a window manager (openbox), driven by
# clicks and keys and read over AT-SPI.
#
# Both show Settings > Snmp (waiting time 2000). B steps the waiting time
# up and clicks Save; A goes to another area and back to Snmp: it shows
# B's waiting time. B saves another step up; A, still on Snmp, steps the
# retries and clicks Save: saved, and A shows B's waiting time at once; A's
# next step of the waiting time, from that number, is saved without a
# word of another user. Then B saves another step up while A still shows
# the area; A steps the waiting time down and clicks Save: the message
# tells that another user changed it and to click Save (the button A
# shows, not "Apply") again, while Save is ready behind it, and that click
# saves A's number: B shows it once back on Snmp. Then, with the service
# stopped, A's Save fails and Save stays ready; with the service started
# again, that Save saves. Last, A's Monitor summary counts the scanners
# switched on while the service runs and none once it stopped.
#
# The viewers also read the settings on their own every minute, and such a
# read alone would bring B's number to A. The kernel tells which thread
# opens the files (fanotify): A's reload threads run on and read the
# database and the alert log with the settings. A round in which one of
# them read the files is tried again, up to three times.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
need_root "for a network namespace of its own"
need_atspi
need_programs openbox wmctrl import
in_own_netns "$@"

build=${ZANDREL_BINARY_DIR:?}
make_temp
daemon_folders
on_exit 'kill $(jobs -p)'
fail_details() {
    for f in probe viewer-a viewer-b service service-again; do
        echo "--- $f:"
        cat "$T/$f.log" 2>/dev/null || true
    done
}
"$build/tests/zandrel-settings" "$T/state/Zandrel.ini" --first-run m_nSnmpTimeout=2000 m_nSnmpRetries=1 ||
    fail "no settings written"
"$build/service/ZandrelSrv" >"$T/service.log" 2>&1 &
accepted() { [ "$("$build/tests/zandrel-ctl" 4 2>/dev/null)" = 0 ]; }
wait_for "$WAIT_LIMIT" accepted || fail "the service did not start"
cp "$(dirname "$0")/../support/atspi_screen.py" "$(dirname "$0")/../support/file_reads.py" "$T/"

cat >"$T/probe.py" <<'PY'
import atexit, subprocess, sys, time
import pyatspi

from atspi_screen import extents, find, holds, named, nodes
from atspi_screen import wait_until as screen_wait_until
from file_reads import FolderReads, lasting, threads

pids = {"A": int(sys.argv[1]), "B": int(sys.argv[2])}
reads = FolderReads(sys.argv[3])
shots = sys.argv[4]
build = sys.argv[5]
service = None

# A failure keeps a shot of the screen.
def fail(text):
    subprocess.run(["import", "-window", "root", shots + "/viewer-settings-two-viewers-failed.png"])
    sys.exit(text)

# The service this probe starts ends with it.
@atexit.register
def stop_service():
    if service is not None:
        service.terminate()
        service.wait()

def app(who):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        node = desktop.getChildAtIndex(i)
        try:
            if node is not None and node.name == "Zandrel" and node.get_process_id() == pids[who]:
                return node
        except Exception:
            pass
    return None

def control(who, name, role, wait=300):
    node = find(lambda: app(who), named(name, role), wait)
    if node is None:
        fail("%s: no %s %r on screen" % (who, role, name))
    return node

def click(who, name, role="push button"):
    x, y, w, h = extents(control(who, name, role))
    pyatspi.Registry.generateMouseEvent(x + min(10, w // 2), y + h // 2, "b1c")

TIMEOUT = "Maximum waiting time in milli-seconds"

RETRIES = "Maximum retry queries"

def number(who, name):
    return int(control(who, name, "spin button").queryValue().currentValue)

def waiting_time(who):
    return number(who, TIMEOUT)

def wait_until(test, what, wait=300):
    screen_wait_until(test, what, fail, wait)

# The user clicks into the number (its window takes the focus) and steps
# it with the arrow key once the number has the focus.
def step(who, key, name=TIMEOUT):
    before = number(who, name)
    click(who, name, "spin button")
    wait_until(lambda: holds(control(who, name, "spin button"), pyatspi.STATE_FOCUSED),
               "%s: the click did not put the focus on %r" % (who, name))
    pyatspi.Registry.generateKeyboardEvent({"Up": 0xff52, "Down": 0xff54}[key], None, pyatspi.KEY_SYM)
    wait_until(lambda: number(who, name) != before, "%s: %s did not step %r from %d" % (who, key, name, before))

def save_ready(who):
    return holds(control(who, "Save", "push button"), pyatspi.STATE_ENABLED)

# Save clicked: the message it shows, read and closed with its OK button;
# with whether Save was ready behind it (save_ready_behind[who]).
save_ready_behind = {}
def save(who):
    click(who, "Save")
    box = find(lambda: app(who), lambda n: n.getRoleName() in ("alert", "dialog") and
               any(c.getRoleName() == "push button" and c.name == "OK" for c in nodes(n)), 300)
    if box is None:
        fail("%s: no message after Save" % who)
    text = " ".join(n.name for n in nodes(box) if n.getRoleName() == "label" and n.name)
    save_ready_behind[who] = save_ready(who)
    print("%s: Save says: %s (Save %s behind it)" % (who, text, "ready" if save_ready_behind[who] else "grey"))
    for n in nodes(box):
        if n.getRoleName() == "push button" and n.name == "OK":
            x, y, w, h = extents(n)
            pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")
    wait_until(lambda: find(lambda: app(who), lambda n: n.getRoleName() in ("alert", "dialog"), 0) is None,
               "%s: the message stays after OK" % who)
    return text

# An area's button clicked: its area shows once the button is checked.
def show_area(who, name):
    click(who, name, "check box")
    wait_until(lambda: holds(control(who, name, "check box"), pyatspi.STATE_CHECKED),
               "%s: the click on %s did not show the area" % (who, name))

def show_snmp(who):
    show_area(who, "Snmp")
    control(who, TIMEOUT, "spin button")

# Each viewer's frame, 1024x768, on its own half of the screen.
for who in "AB":
    if find(lambda: app(who), named("Monitor", "push button"), 600) is None:
        fail("%s: the viewer did not come up" % who)
    def frames():
        listing = subprocess.run(["wmctrl", "-lp"], capture_output=True, text=True).stdout.splitlines()
        return [line.split()[0] for line in listing if line.split()[2:3] == [str(pids[who])]]
    wait_until(frames, "%s: no frame under the window manager" % who)
    left = 0 if who == "A" else 1200
    subprocess.run(["wmctrl", "-i", "-r", frames()[0], "-e", "0,%d,0,1024,768" % left], check=True)
    def moved():
        frame = find(lambda: app(who), lambda n: n.getRoleName() == "frame", 0)
        return frame is not None and abs(extents(frame)[0] - left) < 50
    wait_until(moved, "%s: the frame did not move to its half of the screen" % who)
    click(who, "Zandrel Definitions")
    show_snmp(who)
    if waiting_time(who) != 2000:
        fail("%s: Snmp shows the waiting time %d, not 2000" % (who, waiting_time(who)))

# B saves; A shows the area again: B's number, unless one of A's own
# reloads read the files in the meantime (then again).
for attempt in range(3):
    mark, before = reads.mark(), threads(pids["A"])
    step("B", "Up")
    saved = waiting_time("B")
    if "another user" in save("B"):
        fail("B: its save was taken for a conflict")
    show_area("A", "Access")
    show_snmp("A")
    shown = waiting_time("A")
    own = lasting(pids["A"], reads.since(mark, {"Zandrel.db", "Zandrel.log"}), before)
    if own:
        print("A's own reload (threads %s) read the files meanwhile: again" % own)
        continue
    if shown != saved:
        fail("A, back on Snmp, shows the waiting time %d, not %d saved by B" % (shown, saved))
    print("A, back on Snmp, shows %d, saved by B" % shown)
    break
else:
    fail("three times one of A's own reloads came between")

# B saves while A shows the area; A saves another number of the area: A
# shows what is saved, B's waiting time with it, and a change of that
# waiting time meets no other user's.
step("B", "Up")
if "another user" in save("B"):
    fail("B: its save was taken for a conflict")
theirs = waiting_time("B")
step("A", "Up", RETRIES)
told = save("A")
if "have been saved" not in told:
    fail("A: the retries were not saved: %r" % told)
if waiting_time("A") != theirs:
    fail("A, after its own save, shows the waiting time %d, not %d saved by B" % (waiting_time("A"), theirs))
if save_ready("A"):
    fail("A: Save is ready after a save with nothing changed since")
step("A", "Up")
mine = waiting_time("A")
told = save("A")
if "have been saved" not in told:
    fail("A: a change of the waiting time A was shown is not saved plainly: %r" % told)
show_area("B", "Access")
show_snmp("B")
if waiting_time("B") != mine:
    fail("B, back on Snmp, shows the waiting time %d, not %d saved by A" % (waiting_time("B"), mine))

# B saves again while A shows the area; A changes the same number.
step("B", "Up")
if "another user" in save("B"):
    fail("B: its save was taken for a conflict")
step("A", "Down")
mine = waiting_time("A")
told = save("A")
if "another user" not in told or "Click Save again" not in told or "Apply" in told:
    fail("A: the conflict is not told naming the Save button: %r" % told)
if not save_ready_behind["A"]:
    fail("A: the message tells to click Save again while Save is grey")
told = save("A")
if "another user" in told:
    fail("A: Save again met a conflict: %r" % told)
# B, on Snmp again, shows what A saved.
show_area("B", "Access")
show_snmp("B")
if waiting_time("B") != mine:
    fail("B, back on Snmp, shows the waiting time %d, not %d saved by A" % (waiting_time("B"), mine))

# The service stopped: A's save fails, and Save stays ready for another
# try, which saves once the service runs again.
def answers():
    done = subprocess.run([build + "/tests/zandrel-ctl", "4"], capture_output=True, text=True)
    return done.returncode == 0 and done.stdout.strip() == "0"
subprocess.run([build + "/tests/zandrel-ctl", "1"], capture_output=True)
wait_until(lambda: subprocess.run([build + "/tests/zandrel-ctl", "4"], capture_output=True).returncode != 0,
           "the service did not stop")
step("A", "Up")
mine = waiting_time("A")
told = save("A")
if "have been saved" in told or "another user" in told:
    fail("A: a save without the service is told as %r" % told)
if not save_ready_behind["A"] or not save_ready("A"):
    fail("A: Save is grey after a failed save")
service = subprocess.Popen([build + "/service/ZandrelSrv"], stdout=open("service-again.log", "w"),
                           stderr=subprocess.STDOUT)
wait_until(answers, "the service did not start again")
told = save("A")
if "have been saved" not in told:
    fail("A: Save with the service running again: %r" % told)
show_area("B", "Access")
show_snmp("B")
if waiting_time("B") != mine:
    fail("B, back on Snmp, shows the waiting time %d, not %d saved by A" % (waiting_time("B"), mine))
subprocess.run(["import", "-window", "root", shots + "/viewer-settings-two-viewers.png"])

# The Monitor summary counts the scanners that run: the four the settings
# switch on while the service runs, none once it stopped (at the panel's
# next refresh).
ACTIVE = "Scanners are currently active"
def scanners_count(who):
    x, y, w, h = extents(control(who, ACTIVE, "label"))
    for n in nodes(app(who)):
        if n.getRoleName() == "label" and n.name.isdigit():
            nx, ny, nw, nh = extents(n)
            if nx < x and abs((ny + nh / 2) - (y + h / 2)) < h:
                return n.name
    return None
click("A", "Monitor")
wait_until(lambda: scanners_count("A") == "4", "A: the Monitor summary does not read 4 %s with the service running"
           % ACTIVE)
subprocess.run([build + "/tests/zandrel-ctl", "1"], capture_output=True)
service.wait()
service = None
wait_until(lambda: scanners_count("A") == "0", "A: the Monitor summary does not read 0 %s with the service stopped"
           % ACTIVE)
print("PASS")
PY

# The two viewers, each as its own user (home, configuration, runtime
# folder), on the service's folders, one display, one AT-SPI bus.
shots=$build/viewer-shots
mkdir -p "$shots" "$T/A/config" "$T/A/xdg" "$T/B/config" "$T/B/xdg"
chmod 0700 "$T/A/xdg" "$T/B/xdg"
rm -f "$shots"/viewer-settings-two-viewers{,-failed}.png
env -i PATH="$PATH" HOME="$T" ZANDREL_STATE_DIR="$T/state" ZANDREL_HANDOFF_DIR="$T/handoff" ZANDREL_RUNTIME_DIR="$T/run" \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 \
    xvfb-run -a -n "$(xvfb_start_number)" -s "-screen 0 2400x900x24" dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        launcher=$!
        . "$4/tests/support/window_manager.sh"
        start_openbox "$1/openbox.log" || exit 1
        for who in A B; do
            HOME=$1/$who XDG_CONFIG_HOME=$1/$who/config XDG_RUNTIME_DIR=$1/$who/xdg \
                "$0/viewer/Zandrel" >"$1/viewer-${who,,}.log" 2>&1 &
            eval "viewer_$who=\$!"
        done
        rc=0
        cd "$1" && "$2" probe.py $viewer_A $viewer_B "$1/state" "$3" "$0" || rc=$?
        kill $viewer_A $viewer_B $wm $launcher 2>/dev/null || true
        wait 2>/dev/null || true
        exit $rc' "$build" "$T" "$atspi_python" "$shots" "$TESTLIB_SRC" >"$T/probe.log" 2>&1 ||
    fail "the settings of two viewers do not follow each other's saves"
cat "$T/probe.log"
[ -s "$shots/viewer-settings-two-viewers.png" ] || fail "no viewer-settings-two-viewers.png"
echo "screenshot in $shots/viewer-settings-two-viewers.png"
echo PASS
