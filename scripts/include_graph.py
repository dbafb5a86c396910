#!/usr/bin/env python3
"""Prints the folder-level include graph of src/ (or host/) and checks its direction.

Each edge "a -> b  n" says that n includes in folder a name a header of
folder b.  Exits 1 when the folders include each other in a cycle, or when
an include points up the layers below (a lower folder reaching into a higher
one), so that a subsystem never needs the code that is built on it.

    scripts/include_graph.py [src-folder | host-folder]

The tree's own name picks its layers: src/ the manager's, host/ txhost's.
"""
import os
import re
import sys
from collections import defaultdict

# Highest first: a folder may include headers of its own and lower layers.
LAYERS = ["api", "render", "instance", "scan", "module_cache", "catalog", "image",
          "library"]
# txhost: the commands over what they run (the gallery draws with render's
# sheet and PNG queue; a render and the gallery use a manager session), over
# the module check, the file views, the imaging and the words and utilities
# every part shares.
HOST_LAYERS = ["commands", "gallery", "render", "session", "check", "fileview", "imaging",
               "common"]
LAYERS_BY_TREE = {"src": LAYERS, "host": HOST_LAYERS}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(src, path):
    rel = os.path.relpath(path, src)
    return rel.split(os.sep)[0] if os.sep in rel else None


def target_folder(src, including_file, name):
    """The src/ folder the included header lives in, or None outside src/."""
    here = os.path.dirname(including_file)
    for base in (here, src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate) and candidate.startswith(src + os.sep):
            return folder_of(src, candidate)
    return None


def build_graph(src):
    edges = defaultdict(int)
    for root, _, files in os.walk(src):
        for f in files:
            if not f.endswith((".h", ".cpp", ".c", ".rc")):
                continue
            path = os.path.join(root, f)
            a = folder_of(src, path)
            if a is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for name in INCLUDE.findall(text.read()):
                    b = target_folder(src, path, name)
                    if b and b != a:
                        edges[(a, b)] += 1
    return edges


def find_cycle(edges):
    graph = defaultdict(list)
    for a, b in edges:
        graph[a].append(b)
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(__file__), "..", "src"))
    layers = LAYERS_BY_TREE.get(os.path.basename(src), LAYERS)
    edges = build_graph(src)
    for (a, b), n in sorted(edges.items()):
        print(f"{a} -> {b}  {n}")
    failed = False
    cycle = find_cycle(edges)
    if cycle:
        print("cycle: " + " -> ".join(cycle))
        failed = True
    rank = {name: i for i, name in enumerate(layers)}
    for (a, b) in sorted(edges):
        if a not in rank or b not in rank:
            print(f"no layer for {a if a not in rank else b}: add it to LAYERS")
            failed = True
        elif rank[a] > rank[b]:
            print(f"upward include: {a} -> {b}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
