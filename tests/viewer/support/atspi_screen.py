# What the viewer's AT-SPI probes share: the running viewer as a screen
# reader finds it, the nodes it shows, and a wait for one of them; a
# user's clicks and keys, the main frame maximized, and the screen's
# pixels. A probe script imports it from its own folder (the shell test
# copies it there).
import subprocess
import time

import pyatspi


def viewer():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Zandrel":
            return app
    return None


def showing(node):
    try:
        return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


# Every node on screen under node, depth first.
def nodes(node, depth=0):
    if node is None or depth > 40 or not showing(node) and depth > 0:
        return
    yield node
    try:
        for i in range(node.childCount):
            yield from nodes(node.getChildAtIndex(i), depth + 1)
    except Exception:
        return


# The first node on screen under root (or what root() gives, asked again
# at each try) that passes test, within wait seconds; None past them.
def find(root, test, wait=300):
    deadline = time.time() + wait
    while True:
        for node in nodes(root() if callable(root) else root):
            try:
                if test(node):
                    return node
            except Exception:
                pass
        if time.time() > deadline:
            return None
        time.sleep(0.3)


def named(name, role):
    return lambda n: n.name == name and n.getRoleName() == role


# Whether the node holds the state; False once it has left the screen.
def holds(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


# Waits until test() holds; past wait seconds, fail(what).
def wait_until(test, what, fail, wait=300):
    deadline = time.time() + wait
    while not test():
        if time.time() > deadline:
            fail(what)
        time.sleep(0.3)


# The popup menu that comes on screen once press() has run, within wait
# seconds; None when none does. A dropped menu is a window of its own,
# which the viewer's tree does not list: it is caught as it shows.
def popup_menu_after(press, wait=300):
    from gi.repository import GLib

    popups = []

    def on_showing(event):
        if event.detail1 and event.source.getRoleName() == "popup menu":
            popups.append(event.source)
            pyatspi.Registry.stop()

    timed_out = []

    def on_timeout():
        timed_out.append(True)
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    try:
        press()
        source = GLib.timeout_add(int(wait * 1000), on_timeout)
        pyatspi.Registry.start()
        if not timed_out:
            GLib.source_remove(source)
    finally:
        pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    return popups[0] if popups else None


# Maximizes the viewer's main frame, as its title bar's button does under
# a window manager (wmctrl asks it); False when no such frame shows.
def maximize_main_frame(wait=300):
    deadline = time.time() + wait
    while True:
        listing = subprocess.run(["wmctrl", "-l"], capture_output=True, text=True).stdout
        ids = [line.split()[0] for line in listing.splitlines() if " Zandrel - " in line]
        if ids:
            break
        if time.time() > deadline:
            return False
        time.sleep(0.2)
    subprocess.run(["wmctrl", "-i", "-r", ids[0], "-b", "add,maximized_vert,maximized_horz"], check=True)
    return True


# A node's box on the screen: (x, y, width, height).
def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


# What a map draws: per item its name, its picture's box (None when not
# drawn) and its label's text and box (None when left out).
def map_items(network):
    items = []
    for i in range(network.childCount):
        item = network.getChildAtIndex(i)
        picture = label = None
        for j in range(item.childCount):
            part = item.getChildAtIndex(j)
            if part.getRoleName() == "image":
                picture = extents(part)
            else:
                label = (part.name, extents(part))
        items.append((item.name, picture, label))
    return items


# A click on a node as a user's, a few pixels into it from the left,
# halfway down (kind "b1d" for a double click).
def click(node, kind="b1c"):
    x, y, w, h = extents(node)
    pyatspi.Registry.generateMouseEvent(x + min(5, w // 2), y + h // 2, kind)


# A user's click at a point of the screen ("b1c"; "b1d" a double-click).
def click_at(x, y, kind="b1c"):
    pyatspi.Registry.generateMouseEvent(x, y, kind)


# Keys as a user types them, each pressed and let go: letters and digits
# by their own key, other keys by their X names ("Return", "Tab").
_KEYSYMS = {"Return": 0xff0d, "Tab": 0xff09, "Escape": 0xff1b}


def type_keys(*keys):
    for key in keys:
        if key in _KEYSYMS:
            pyatspi.Registry.generateKeyboardEvent(_KEYSYMS[key], None, pyatspi.KEY_SYM)
        else:
            for ch in key:
                pyatspi.Registry.generateKeyboardEvent(ord(ch), None, pyatspi.KEY_SYM)
        time.sleep(0.1)


# Ctrl held with a letter (the X modifier locked while the letter is typed).
def control_key(letter):
    control_mask = 1 << 2
    pyatspi.Registry.generateKeyboardEvent(control_mask, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(ord(letter), None, pyatspi.KEY_SYM)
    pyatspi.Registry.generateKeyboardEvent(control_mask, None, pyatspi.KEY_UNLOCKMODIFIERS)
    time.sleep(0.1)


# The same keys as X key events from the keyboard's own path (xdotool,
# through the X server's test extension), as a user's keyboard types them:
# letters and digits by their own key, other keys by their X names.
def x_type_keys(*keys):
    for key in keys:
        if key in _KEYSYMS:
            subprocess.run(["xdotool", "key", key], check=True)
        else:
            subprocess.run(["xdotool", "type", "--delay", "60", key], check=True)
        time.sleep(0.1)


# Ctrl held with a letter, as X key events.
def x_control_key(letter):
    subprocess.run(["xdotool", "key", "ctrl+" + letter], check=True)
    time.sleep(0.1)


# The whole screen, kept in the picture file path (PNG), and its pixels:
# (width, height, rgb) with rgb the rows' bytes, three per pixel.
def screenshot(path):
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)
    # "P6", width, height, 255, each followed by one white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, ppm[pos + 1:pos + 1 + width * height * 3]
