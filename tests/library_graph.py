#!/usr/bin/env python3
"""The rules of the project's library graph, checked on a fresh configure.

  library_graph.py GRAPH.dot BUILD_FOLDER SOURCE_FOLDER
  library_graph.py --self-test

GRAPH.dot is CMake's --graphviz output; BUILD_FOLDER holds the reply of the
file API's codemodel-v2 query (which sources each target builds). Prints one
line a fault and exits 1 when there is any. --self-test plants each kind of
fault in a small made-up project and fails unless every one is reported, so
that a check that stopped seeing its fault does not pass silently.
"""
import glob
import json
import os
import re
import sys
import tempfile

# The viewer's areas: each keeps to itself, reaching the others only through
# the kit and the core.
AREAS = ("monitor", "views", "reports", "settings")
DAEMON_ONLY = {"zandrel_platform_net", "zandrel_platform_accounts"}
# The program assembles the areas (ZandrelAreas.cpp, built beside main): the
# one file of the shell that may include their headers.
AREAS_ASSEMBLY = "viewer/ZandrelAreas.cpp"
# The viewer tests' support library builds that assembly too, and the
# daemon's accounts for its fixtures: neither rule of the shell nor of the
# daemon-only libraries holds for it.
TEST_SUPPORT = "zandrel_viewer_testsupport"
# The folders whose headers are included by their path from the top.
TOPS = ("common", "platform", "service", "viewer", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def area_of(path):
    """The area a source path belongs to ("viewer/views/pages/X.h" -> views)."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "viewer" and parts[1] in AREAS:
        return parts[1]
    return None


def is_shell(path):
    """A file of the viewer's root: the application shell."""
    parts = path.split("/")
    return len(parts) == 2 and parts[0] == "viewer"


def is_kit(path):
    """A file of the viewer's layers below the areas (not the shell at the root)."""
    parts = path.split("/")
    return len(parts) > 2 and parts[0] == "viewer" and parts[1] not in AREAS


def reach(links, name, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(name, ()):
        if dep not in seen:
            seen.add(dep)
            reach(links, dep, seen)
    return seen


def cycles(edges):
    """One line a cycle found by a depth-first walk of {node: {node...}}."""
    found, state = [], {}

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for dep in sorted(edges.get(node, ())):
            if state.get(dep) == "open":
                found.append(" -> ".join(path[path.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep, path)
        path.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [])
    return found


def check(links, folders, includes, snmp_users):
    """links: library -> libraries it links; folders: library -> the source
    folders it builds from; includes: file -> the project headers it
    includes (paths from the top folder); snmp_users: targets linking
    net-snmp."""
    faults = []
    libraries = set(links)
    for name in sorted(libraries):
        if name.startswith("zandrel_common_"):
            other = {d for d in links[name] if not d.startswith("zandrel_common_") and d != "zandrel_platform"}
            if other:
                faults.append(f"{name} links {sorted(other)}")
        if name.startswith("zandrel_viewer") and name != TEST_SUPPORT:
            bad = reach(links, name) & DAEMON_ONLY
            if bad:
                faults.append(f"{name} links {sorted(bad)}")
    faults += ["cycle: " + c for c in cycles(links)]
    if snmp_users != {"zandrel_snmp"}:
        faults.append(f"net-snmp is linked by {sorted(snmp_users)}, not by zandrel_snmp alone")

    # Areas apart, by links: a viewer library reaches no library of an area
    # other than its own; the kit and the core reach none.
    def areas(name):
        return {area_of(f + "/x") for f in folders.get(name, ())} - {None}

    def kit(name):
        return any(is_kit(f + "/x") for f in folders.get(name, ()))

    def shell(name):
        return any(is_shell(f + "/x") for f in folders.get(name, ()))

    for name in sorted(libraries):
        own = areas(name)
        if not own and not kit(name) and not (shell(name) and name != TEST_SUPPORT):
            continue
        for dep in sorted(reach(links, name)):
            other = areas(dep) - own
            if other:
                faults.append(f"{name} reaches {dep} of the area {sorted(other)[0]}")

    # Areas apart, by includes; the shell reaches them only through
    # ViewerAreas, which the program's assembly of the areas fills.
    for path in sorted(includes):
        here = area_of(path)
        if here is None and not is_kit(path) and not is_shell(path):
            continue
        if path == AREAS_ASSEMBLY:
            continue
        for inc in sorted(includes[path]):
            there = area_of(inc)
            if there and there != here:
                faults.append(f"{path} includes {inc} of the area {there}")

    # Folders of one library include one way.
    for name in sorted(libraries):
        own = set(folders.get(name, ()))
        if len(own) < 2:
            continue
        edges = {f: set() for f in own}
        for path, heads in includes.items():
            here = os.path.dirname(path)
            if here in own:
                for inc in heads:
                    there = os.path.dirname(inc)
                    if there in own and there != here:
                        edges[here].add(there)
        faults += [f"folder cycle in {name}: {c}" for c in cycles(edges)]
    return faults


def read_graph(dot):
    text = open(dot).read()
    # "node3" [ label = "zandrel_viewer", shape = octagon ];
    nodes = {n: (label, shape) for n, label, shape in
             re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+)', text)}
    libraries = {label for label, shape in nodes.values() if label.startswith("zandrel_") and shape != "egg"}
    links = {name: set() for name in libraries}
    snmp_users = set()
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        if nodes[a][0] in libraries and nodes[b][0] in libraries:
            links[nodes[a][0]].add(nodes[b][0])
        if "netsnmp" in nodes[b][0].lower() and "netsnmp" not in nodes[a][0].lower():
            snmp_users.add(nodes[a][0])
    return links, snmp_users


def read_folders(build, source, names):
    """library -> the folders (from the top) of the sources it builds."""
    folders = {}
    for reply in glob.glob(os.path.join(build, ".cmake/api/v1/reply/target-*.json")):
        target = json.load(open(reply))
        if target.get("name") not in names or target.get("type") != "STATIC_LIBRARY":
            continue
        own = set()
        for s in target.get("sources", []):
            path = os.path.relpath(os.path.join(source, s["path"]), source)
            if not path.startswith("..") and not s.get("isGenerated"):
                own.add(os.path.dirname(path))
        folders[target["name"]] = own
    return folders


def resolve(source, rel, quote, head):
    """The project file (path from the top) that an include in the file rel
    names, as the compiler finds it, or None for a header from outside:
    a quoted name first beside the including file, then from the top (the
    libraries' include folder), where an angle-bracket name is looked up."""
    tries = []
    if quote == '"':
        tries.append(os.path.normpath(os.path.join(os.path.dirname(rel), head)))
    tries.append(os.path.normpath(head))
    for path in tries:
        if not path.startswith("..") and os.path.isfile(os.path.join(source, path)):
            return path
    # A project header not (yet) on disk still counts by its path.
    top = os.path.normpath(head)
    return top if top.split("/")[0] in TOPS and "/" in top else None


def read_includes(source):
    """file -> the project files it includes (paths from the top)."""
    includes = {}
    for top in TOPS:
        for path in glob.glob(os.path.join(source, top, "**/*.[ch]*"), recursive=True):
            if not re.search(r"\.(h|cpp)$", path):
                continue
            rel = os.path.relpath(path, source)
            heads = {resolve(source, rel, q, h) for q, h in INCLUDE.findall(open(path, errors="replace").read())}
            includes[rel] = heads - {None}
    return includes


def self_test():
    """Every kind of fault, planted in a made-up project, is reported."""
    base_links = {
        "zandrel_viewer_core": set(),
        "zandrel_viewer_widgets": {"zandrel_viewer_core"},
        "zandrel_viewer": {"zandrel_viewer_widgets"},
        "zandrel_viewer_monitor": {"zandrel_viewer_widgets"},
        "zandrel_viewer_views": {"zandrel_viewer_widgets"},
        "zandrel_scan": set(),
        "zandrel_snmp": set(),
    }
    base_folders = {
        "zandrel_viewer_core": {"viewer/core"},
        "zandrel_viewer_widgets": {"viewer/widgets"},
        "zandrel_viewer": {"viewer"},
        "zandrel_viewer_monitor": {"viewer/monitor"},
        "zandrel_viewer_views": {"viewer/views/pages", "viewer/views"},
        "zandrel_scan": {"service/scan/discovery", "service/scan/forwarding"},
    }
    base_includes = {
        "viewer/views/pages/Page.cpp": {"viewer/views/Shell.h", "viewer/widgets/List.h"},
        "service/scan/forwarding/Fdb.cpp": {"service/scan/discovery/Device.h"},
    }
    snmp = {"zandrel_snmp"}

    def copy(d):
        return {k: set(v) for k, v in d.items()}

    if check(base_links, base_folders, base_includes, snmp):
        return ["the clean made-up project shows faults: " + "; ".join(
            check(base_links, base_folders, base_includes, snmp))]
    plants = []
    links = copy(base_links)
    links["zandrel_viewer_views"].add("zandrel_viewer_monitor")
    plants.append(("an area linking another area", links, base_folders, base_includes))
    links = copy(base_links)
    links["zandrel_viewer_widgets"].add("zandrel_viewer_monitor")
    plants.append(("the kit linking an area", links, base_folders, base_includes))
    includes = copy(base_includes)
    includes["viewer/views/pages/Page.cpp"].add("viewer/monitor/DevicePage.h")
    plants.append(("an area including another area", base_links, base_folders, includes))
    includes = copy(base_includes)
    includes["service/scan/discovery/Device.cpp"] = {"service/scan/forwarding/Fdb.h"}
    plants.append(("a cycle between folders of one library", base_links, base_folders, includes))
    links = copy(base_links)
    links["zandrel_viewer"].add("zandrel_viewer_monitor")
    plants.append(("the shell linking an area", links, base_folders, base_includes))
    links = copy(base_links)
    links["zandrel_viewer_core"].add("zandrel_viewer_widgets")
    plants.append(("a cycle between libraries", links, base_folders, base_includes))
    links = copy(base_links)
    links["zandrel_viewer_core"].add("zandrel_platform_net")
    links["zandrel_platform_net"] = set()
    plants.append(("a viewer library reaching a daemon-only one", links, base_folders, base_includes))
    missed = [what for what, l, f, i in plants if not check(l, f, i, snmp)]
    if check(base_links, base_folders, base_includes, {"zandrel_snmp", "zandrel_scan"}) == []:
        missed.append("a second library linking net-snmp")
    # Includes as written in files: relative to the including file, in
    # angle brackets, or the shell's own, read from a small made-up tree.
    tree = {
        "viewer/monitor/MonitorWnd.h": "",
        "viewer/widgets/List.h": "",
        "viewer/views/Shell.h": "#include <viewer/widgets/List.h>\n",
        "viewer/views/pages/Page.h": "",
        "viewer/views/pages/Page.cpp": '#include "Page.h"\n#include "../Shell.h"\n#include <vector>\n',
        "viewer/MainFrame.cpp": '#include "widgets/List.h"\n#include <QWidget>\n',
        AREAS_ASSEMBLY: '#include "viewer/monitor/MonitorWnd.h"\n#include "views/Shell.h"\n',
    }
    planted = [
        ("a relative include of another area", "viewer/views/pages/Page.cpp", '#include "../../monitor/MonitorWnd.h"'),
        ("an angle-bracket include of another area", "viewer/views/Shell.h", "#include <viewer/monitor/MonitorWnd.h>"),
        ("the shell including an area", "viewer/MainFrame.cpp", '#include "viewer/monitor/MonitorWnd.h"'),
        ("the shell including an area by a relative path", "viewer/MainFrame.cpp", '#include "monitor/MonitorWnd.h"'),
        ("a cycle between folders by a relative include", "viewer/views/Shell.h", '#include "pages/Page.h"'),
    ]
    for what, where, line in [("", None, "")] + planted:
        with tempfile.TemporaryDirectory() as top:
            for path, text in tree.items():
                os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(top, path), "w") as f:
                    f.write(text + (line + "\n" if path == where else ""))
            faults = check(base_links, base_folders, read_includes(top), snmp)
        if where is None and faults:
            return ["the clean made-up tree shows faults: " + "; ".join(faults)]
        if where is not None and not faults:
            missed.append(what)
    return [f"the check misses {what}" for what in missed]


def main():
    if sys.argv[1:] == ["--self-test"]:
        faults = self_test()
    else:
        dot, build, source = sys.argv[1:4]
        links, snmp_users = read_graph(dot)
        if len(links) < 5:
            sys.exit(f"too few project libraries in the graph: {sorted(links)}")
        folders = read_folders(build, source, set(links))
        if len(folders) < len(links) // 2:
            sys.exit(f"the file API named the sources of only {len(folders)} of {len(links)} libraries")
        faults = check(links, folders, read_includes(source), snmp_users)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
