#!/usr/bin/env python3
"""Prints the folder-level include graph of engine/ and game/ and checks it.

A module is a folder with its own CMake target: engine/<folder>, game/<folder>, game/machines/<family>,
plus game/machines itself (the families' registration) and game/ itself (the glue that registers every
folder). For each module the graph lists the modules its files include, with the number of includes.

The check fails (exit 1) when
  - the graph has a cycle (each one is printed with one include per edge, to show where to cut it),
  - a module includes a module that its CMake DEPS do not name (transitive DEPS do not count: what a
    folder uses, it names; a game folder names the engine folders it uses in ENGINE), or
  - engine/ includes game/.
The build enforces the DEPS' closure by itself (a module's include path holds only its own and its DEPS'
headers, see cmake/SlipwayModule.cmake); this adds the stricter "named directly" rule and finds cycles
before anyone tries to declare one.

Usage: scripts/check-module-graph.py [--quiet] [--dot]
  --quiet  print only the problems
  --dot    print the graph as Graphviz dot instead (game modules only) and do not check
"""
import collections
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
MODULE_CALL = re.compile(r"slipway_(engine|game)_module\s*\(([^)]*)\)", re.S)


def module_of(path):
    """The module a repository-relative path belongs to, or None outside engine/ and game/."""
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else None
    if parts[0] == "game":
        if len(parts) == 2:
            return "game"
        if parts[1] == "machines":
            return "game/machines/" + parts[2] if len(parts) > 3 else "game/machines"
        return "game/" + parts[1]
    return None


def read_deps():
    """DEPS per module as declared in the CMakeLists.txt files under engine/ and game/."""
    deps = {}
    for top in ("engine", "game"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" not in files:
                continue
            text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
            text = re.sub(r"#[^\n]*", "", text)
            for kind, args in MODULE_CALL.findall(text):
                words = args.split()
                name, rest = words[0], words[1:]
                listed, section = set(), None
                for w in rest:
                    if w in ("DEPS", "LIBS", "ENGINE", "FILES_ONLY"):
                        section = w
                    elif section == "DEPS":
                        listed.add(kind + "/" + w)
                    elif section == "ENGINE":
                        listed.add("engine/" + w)
                module = "game" if kind == "game" and name == "game" else kind + "/" + name
                deps[module] = listed
    return deps


def read_graph():
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    modules = set()
    for top in ("engine", "game"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if not f.endswith((".cpp", ".hpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, f), ROOT)
                src = module_of(path)
                if src is None or src == "game/main":
                    continue
                modules.add(src)
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as lines:
                    for n, line in enumerate(lines, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        dst = module_of(m.group(1))
                        if dst and dst != src:
                            edges[src][dst].append(f"{path}:{n}")
    return modules, edges


def cycles(modules, edges):
    """Strongly connected components with more than one module (Tarjan)."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(modules):
        if v not in index:
            visit(v)
    return out


def main(argv):
    quiet = "--quiet" in argv
    modules, edges = read_graph()
    if "--dot" in argv:
        print("digraph game {\n  rankdir=BT;")
        for src in sorted(m for m in modules if m.startswith("game")):
            for dst in sorted(d for d in edges.get(src, {}) if d.startswith("game")):
                print(f'  "{src[5:] or "game"}" -> "{dst[5:] or "game"}";')
        print("}")
        return 0

    declared = read_deps()
    problems = 0
    if not quiet:
        for src in sorted(modules):
            targets = edges.get(src, {})
            listed = " ".join(f"{d}({len(targets[d])})" for d in sorted(targets))
            print(f"{src} -> {listed}" if listed else f"{src}")
        print()

    for comp in cycles(modules, edges):
        problems += 1
        print("cycle: " + " <-> ".join(comp))
        members = set(comp)
        for src in comp:
            for dst in sorted(d for d in edges.get(src, {}) if d in members):
                print(f"  {src} -> {dst}: {edges[src][dst][0]} (and {len(edges[src][dst]) - 1} more)")

    for src in sorted(modules):
        for dst in sorted(edges.get(src, {})):
            where = edges[src][dst][0]
            if src.startswith("engine") and dst.startswith("game"):
                problems += 1
                print(f"engine includes game: {where}")
            elif src not in declared:
                problems += 1
                print(f"{src} has no slipway_*_module() in its CMakeLists.txt (includes {dst} at {where})")
                break
            elif dst not in declared[src] and not (src.startswith("engine") and dst.startswith("game")):
                problems += 1
                what = "ENGINE" if src.startswith("game") and dst.startswith("engine") else "DEPS"
                print(f"{src} includes {dst} without naming it in {what}: {where}")

    if problems:
        print(f"module graph: {problems} problem(s)")
        return 1
    if not quiet:
        print("module graph: no cycles; every include is to a folder named in DEPS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
