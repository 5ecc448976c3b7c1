#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
"""The maps of the code against the tree.

HACKING.md must name every folder under src/ and tests/ (a folder is named
when a path of the map starts with it), and every path it names must exist:
a path with a folder as it is written from the root; a bare file name in a
row of a table that starts with a folder, in that folder (or at the root); any other bare
file name somewhere in the tree. README.md's layout table names every
folder directly under src/ and tests/, and the paths it names exist. And
the sources of each core folder include only what its row of the modules'
table says it may use.

Paths are what the maps write in backticks: `src/html/`, `rgb.h`,
`palette/paletteload.{h,cpp}`, `scripts/setup --for-tests` (the first word).
Absolute paths (files of the system) are left alone.

Usage: map_check.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys

FILE_NAME = re.compile(r"^[\w.+-]+\.(h|cpp|md|sh|py|txt|json|js|in|1|cmake|desktop|xml|svg|png)$")


def tree_files(root):
    """The files of the checkout: what git knows and what it would add."""
    try:
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout.split("\n")
        return sorted({f for f in listed if f and os.path.exists(os.path.join(root, f))})
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d not in (".git", "node_modules") and not d.startswith("build")]
            found += [os.path.relpath(os.path.join(folder, f), root) for f in files]
        return sorted(found)


def folders_of(files, top):
    folders = set()
    for f in files:
        parts = f.split("/")[:-1]
        for depth in range(2, len(parts) + 1):
            if parts[0] == top:
                folders.add("/".join(parts[:depth]))
    return folders


def expand(path):
    """palette/paletteload.{h,cpp} -> palette/paletteload.h, palette/paletteload.cpp"""
    m = re.search(r"\{([^}]*)\}", path)
    if not m:
        return [path]
    return [q for alt in m.group(1).split(",") for q in expand(path[:m.start()] + alt + path[m.end():])]


def named_paths(text):
    """(path, folder of its table row or None) for every path in backticks."""
    found = []
    for line in text.split("\n"):
        row_folder = None
        if line.startswith("|"):
            first = line.split("|")[1].strip()
            m = re.fullmatch(r"`((?:src|tests|bench|dist|assets|scripts|cmake)/[\w/]*)`", first)
            if m:
                row_folder = m.group(1).rstrip("/")
        for token in re.findall(r"`([^`\n]+)`", line):
            word = token.split()[0].strip('"')
            if word.startswith("/"):
                continue
            for path in expand(word):
                if "/" in path.rstrip("/") or FILE_NAME.match(path):
                    found.append((path, row_folder))
    return found


def check_paths(name, text, root, files, problems):
    names = {os.path.basename(f) for f in files}
    for path, row_folder in named_paths(text):
        if "/" in path.rstrip("/"):
            candidates = [path]
            # A path relative to its row's folder, or to src/ or tests/ (as
            # includes write it).
            if row_folder:
                candidates.append(row_folder + "/" + path)
            candidates += ["src/" + path, "tests/" + path]
            if not any(os.path.exists(os.path.join(root, c)) for c in candidates):
                problems.append(f"{name}: `{path}` does not exist")
        elif row_folder:
            inside = any(f.startswith(row_folder + "/") and os.path.basename(f) == path for f in files)
            at_root = os.path.exists(os.path.join(root, path))
            if not inside and not at_root and not os.path.isdir(os.path.join(root, row_folder, path)):
                problems.append(f"{name}: `{path}` is not in {row_folder}/")
        elif path not in names:
            problems.append(f"{name}: `{path}` is nowhere in the tree")


CORE = ["common", "colour", "palette", "html", "preview", "output"]


def check_arrows(text, root, files, problems):
    """A core folder's includes against its row's "may use" cell."""
    for line in text.split("\n"):
        m = re.match(r"^\| `src/(\w+)/` \|.*\| ([^|]*) \|$", line)
        if not m or m.group(1) not in CORE + ["cli"]:
            continue
        folder, cell = m.group(1), m.group(2)
        allowed = set(CORE) if re.search(r"\bcore\b", cell) else {w for w in CORE if re.search(rf"\b{w}\b", cell)}
        allowed.add(folder)
        for f in files:
            if not f.startswith(f"src/{folder}/") or not f.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(root, f), encoding="utf-8") as source:
                for used in re.findall(r'^#include "(\w+)/', source.read(), re.M):
                    if used not in allowed:
                        problems.append(f"HACKING.md: {f} includes {used}/, which src/{folder}/ may not use")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    files = tree_files(root)
    problems = []

    hacking = open(os.path.join(root, "HACKING.md"), encoding="utf-8").read()
    mentioned = set(re.findall(r"(?<![\w/])((?:src|tests)/[\w/]+)", hacking))
    for path, row_folder in named_paths(hacking):
        if row_folder and not path.startswith(("src/", "tests/")):
            mentioned.add(row_folder + "/" + path)
    for folder in sorted(folders_of(files, "src") | folders_of(files, "tests")):
        if not any(m.rstrip("/") == folder or m.startswith(folder + "/") for m in mentioned):
            problems.append(f"HACKING.md: the folder {folder}/ is not on the map")
    check_paths("HACKING.md", hacking, root, files, problems)
    check_arrows(hacking, root, files, problems)

    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    layout = readme.split("\n## Layout", 1)[-1].split("\n## ", 1)[0]
    rows = {m.rstrip("/") for m in re.findall(r"^\| `([\w/]+)`", layout, re.M)}
    for folder in sorted(f for f in folders_of(files, "src") | folders_of(files, "tests") if f.count("/") == 1):
        if folder not in rows:
            problems.append(f"README.md: the layout table has no row for {folder}/")
    check_paths("README.md's layout", layout, root, files, problems)

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
