#!/usr/bin/env python3
"""Draws the folders' include graph and counts what keeps it from being layered.

  scripts/include_graph.py [--dot FILE] [--under kevo]

Prints the folder pairs that include each other both ways, the includes that
climb out of their folder with "../", and the includes that run from a lower
layer (pc, shared) up into a higher one. --dot writes the folder graph for
Graphviz: two-way pairs in red.
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ("pc", "shared", "kevo", "tepu", "fontpack", "tools")
# The include roots the build gives each tree, in the order it searches them.
INCLUDE_ROOTS = ("kevo", "tepu", "shared", "pc", "pc/api", "fontpack", "tools/fontgen")
# Lower trees must not include higher ones.
LAYER = {"pc": 0, "shared": 1, "kevo": 2, "tepu": 2, "fontpack": 2, "tools": 3}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files():
    for tree in SOURCES:
        for folder, _, names in os.walk(os.path.join(ROOT, tree)):
            for name in names:
                if name.endswith((".cpp", ".h", ".c")):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def resolve(including, target):
    """The tree-relative path an include names, searched as the compiler would."""
    candidates = [os.path.join(os.path.dirname(including), target)]
    candidates += [os.path.join(root, target) for root in INCLUDE_ROOTS]
    for path in candidates:
        path = os.path.normpath(path)
        if os.path.isfile(os.path.join(ROOT, path)):
            return path
    return None


def edges():
    for path in source_files():
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for target in INCLUDE.findall(f.read()):
                yield path, target, resolve(path, target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dot", help="write the folder graph to this file")
    parser.add_argument("--under", default="", help="draw only folders under this tree")
    args = parser.parse_args()

    folder_edges = collections.Counter()
    climbing, upward = [], []
    for path, target, resolved in edges():
        if "../" in target:
            climbing.append(f"{path}: {target}")
        if resolved is None:
            continue
        src, dst = os.path.dirname(path), os.path.dirname(resolved)
        if src != dst:
            folder_edges[(src, dst)] += 1
        if LAYER.get(path.split("/")[0], 9) < LAYER.get(resolved.split("/")[0], 9):
            upward.append(f"{path} -> {resolved}")

    two_way = sorted({tuple(sorted(e)) for e in folder_edges if (e[1], e[0]) in folder_edges})
    print(f"folder pairs including each other: {len(two_way)}")
    for a, b in two_way:
        print(f"  {a} <-> {b}  ({folder_edges[(a, b)]} / {folder_edges[(b, a)]})")
    print(f"includes climbing out with ../: {len(climbing)}")
    for line in climbing:
        print(f"  {line}")
    print(f"includes from a lower tree into a higher one: {len(upward)}")
    for line in upward:
        print(f"  {line}")

    if args.dot:
        pairs = set(two_way)
        with open(args.dot, "w") as out:
            out.write("digraph includes {\n  rankdir=TB; node [shape=box, fontname=Helvetica];\n")
            for (src, dst), count in sorted(folder_edges.items()):
                if not (src.startswith(args.under) and dst.startswith(args.under)):
                    continue
                red = tuple(sorted((src, dst))) in pairs
                colour = ', color=red, fontcolor=red' if red else ''
                out.write(f'  "{src}" -> "{dst}" [label={count}{colour}];\n')
            out.write("}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
