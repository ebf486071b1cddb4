#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The shape of the source tree: per top-level folder its C++ files and lines and its other text
files and lines, then the largest C++ files and the largest functions (by lines, from ctags).

    tools/house.py [TREE] [--top N]

TREE is a checkout (default: this one); only files git tracks there are counted. Output is
Markdown tables, so two trees can be set side by side in a note.
"""
import argparse
import collections
import json
import os
import re
import subprocess

CXX = (".cpp", ".h", ".hpp", ".cc")
TEXT = (".py", ".sh", ".cmake", ".txt", ".json", ".pws", ".md", ".in", ".supp")


def tracked(tree):
    out = subprocess.run(["git", "-C", tree, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p]


def line_count(path):
    try:
        with open(path, "rb") as f:
            return f.read().count(b"\n")
    except OSError:
        return 0


def functions(tree, files):
    """(lines, name, path:line) of every function body ctags finds in the C++ files."""
    found = []
    for start in range(0, len(files), 200):
        chunk = files[start:start + 200]
        out = subprocess.run(["ctags", "--c++-kinds=f", "--fields=+ne", "--output-format=json", "-f", "-"] + chunk,
                             cwd=tree, capture_output=True, text=True).stdout
        for line in out.splitlines():
            try:
                tag = json.loads(line)
            except ValueError:
                continue
            if tag.get("kind") != "function" or "end" not in tag:
                continue
            scope = re.sub(r"__anon[0-9a-f]+", "(anonymous)", tag.get("scope", ""))
            name = (scope + "::" if scope else "") + tag["name"]
            found.append((tag["end"] - tag["line"] + 1, name, f"{tag['path']}:{tag['line']}"))
    return sorted(found, reverse=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("tree", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    p.add_argument("--top", type=int, default=15)
    args = p.parse_args()
    tree = os.path.abspath(args.tree)
    files = tracked(tree)
    folders = collections.defaultdict(lambda: [0, 0, 0, 0])
    sizes = []
    cxx = []
    for rel in files:
        folder = rel.split("/", 1)[0] if "/" in rel else "(top)"
        lines = line_count(os.path.join(tree, rel))
        if rel.endswith(CXX):
            folders[folder][0] += 1
            folders[folder][1] += lines
            sizes.append((lines, rel))
            cxx.append(rel)
        elif rel.endswith(TEXT) or os.path.basename(rel) == "CMakeLists.txt":
            folders[folder][2] += 1
            folders[folder][3] += lines

    print("| folder | C++ files | C++ lines | other text files | their lines |")
    print("|---|---:|---:|---:|---:|")
    total = [0, 0, 0, 0]
    for folder in sorted(folders):
        row = folders[folder]
        total = [a + b for a, b in zip(total, row)]
        print(f"| {folder} | {row[0]} | {row[1]} | {row[2]} | {row[3]} |")
    print(f"| **all** | {total[0]} | {total[1]} | {total[2]} | {total[3]} |")

    print(f"\nLargest C++ files (lines):\n\n| lines | file |\n|---:|---|")
    for lines, rel in sorted(sizes, reverse=True)[:args.top]:
        print(f"| {lines} | {rel} |")

    funcs = functions(tree, cxx)
    print(f"\nLargest functions (lines, {len(funcs)} functions):\n\n| lines | function | where |\n|---:|---|---|")
    for lines, name, where in funcs[:args.top]:
        print(f"| {lines} | `{name}` | {where} |")


if __name__ == "__main__":
    main()
