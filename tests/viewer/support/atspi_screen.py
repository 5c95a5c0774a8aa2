# What the viewer's AT-SPI probes share: the running viewer as a screen
# reader finds it, the nodes it shows, and a wait for one of them. A probe
# script imports it from its own folder (the shell test copies it there).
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
def find(root, test, wait):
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
