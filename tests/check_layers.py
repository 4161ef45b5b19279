#!/usr/bin/env python3
"""Holds the code to the house that layers.txt draws.

Every quoted include of every source in the table's folders is resolved to the
folder that holds the header, and must be the including folder itself or one
its line allows; a line may name only folders above it in the table (so no two
folders include each other); a header in a folder's posix/ or windows/ (or
other variant) folder is that folder's own; and the README's picture of the
house is the one this table draws. Prints each fault and exits 1, or prints
the picture with --picture.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Headers the build writes, and the folder each stands for.
GENERATED = {"libraries.h": "system"}
# Folders of a folder that hold one variant of its code, chosen by the build.
VARIANTS = {"posix", "windows", "zlib", "no-zlib", "png", "no-png", "freetype", "no-freetype"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PICTURE_START = "<!-- the house: drawn from layers.txt -->"
PICTURE_END = "<!-- end of the house -->"


def read_table():
    table = []
    with open(os.path.join(ROOT, "layers.txt"), encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, _, uses = line.partition(":")
            table.append((folder.strip(), uses.split(), number))
    return table


def folder_of(path, folders):
    """The table's folder a file lies in, and whether it lies in a variant folder of it."""
    relative = os.path.relpath(path, ROOT).replace(os.sep, "/")
    parts = relative.split("/")[:-1]
    best = None
    for length in range(len(parts), 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in folders:
            best = candidate
            break
    if best is None:
        return None, False
    rest = parts[len(best.split("/")):]
    return best, any(part in VARIANTS for part in rest)


def sources(folder, folders):
    """The sources that belong to `folder`: below it, but not below a deeper folder of the table."""
    top = os.path.join(ROOT, folder)
    for directory, subdirectories, files in os.walk(top):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(directory, name)
                if folder_of(path, folders)[0] == folder:
                    yield path


def resolve(including, header, folders, include_roots):
    """The file an include names: beside the including file, else on the include path."""
    beside = os.path.join(os.path.dirname(including), header)
    if os.path.isfile(beside):
        return beside
    for root in include_roots:
        candidate = os.path.join(ROOT, root, header)
        if os.path.isfile(candidate):
            return candidate
    # A header private to a folder's variant code, which another folder cannot
    # reach but by a path the build should not give it.
    for root in include_roots:
        for variant in sorted(VARIANTS):
            candidate = os.path.join(ROOT, root, variant, header)
            if os.path.isfile(candidate):
                return candidate
    return None


def main():
    table = read_table()
    folders = {folder for folder, _, _ in table}
    order = {folder: index for index, (folder, _, _) in enumerate(table)}
    short = {}  # a glyphpad folder's line names its neighbours without "glyphpad/"
    for folder in folders:
        short[folder] = folder
        if folder.startswith("glyphpad/"):
            short[folder[len("glyphpad/"):]] = folder
    faults = []
    allowed = {}
    for folder, uses, number in table:
        named = set()
        for use in uses:
            target = short.get(use)
            if target is None:
                faults.append(f"layers.txt:{number}: {folder} names {use}, which is no folder of the table")
            elif order[target] >= order[folder]:
                faults.append(f"layers.txt:{number}: {folder} may include {target}, which is not below it")
            else:
                named.add(target)
        allowed[folder] = named
    # The include path every library gives: each folder's own root, and glyphpad's.
    include_roots = sorted(f for f in folders if not f.startswith("glyphpad/")) + ["glyphpad"]
    for folder, _, _ in table:
        for path in sources(folder, folders):
            with open(path, encoding="utf-8") as source:
                text = source.read()
            shown = os.path.relpath(path, ROOT)
            for match in INCLUDE.finditer(text):
                header = match.group(1)
                line = text.count("\n", 0, match.start()) + 1
                if header in GENERATED:
                    target, private = GENERATED[header], False
                else:
                    found = resolve(path, header, folders, include_roots)
                    if found is None:
                        faults.append(f"{shown}:{line}: includes \"{header}\", which is in no folder of the table")
                        continue
                    target, private = folder_of(found, folders)
                if target == folder:
                    continue
                if private:
                    faults.append(f"{shown}:{line}: includes \"{header}\", a header private to {target}'s platform code")
                elif target not in allowed[folder]:
                    faults.append(f"{shown}:{line}: includes \"{header}\" of {target}, which {folder} may not include")
    picture = draw(table)
    if "--picture" in sys.argv:
        print(picture)
        return 0
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    start, end = text.find(PICTURE_START), text.find(PICTURE_END)
    if start < 0 or end < 0 or text[start + len(PICTURE_START):end].strip("\n") != picture:
        faults.append("README.md: the picture of the house is not the one layers.txt draws "
                      "(tests/check_layers.py --picture prints it)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def draw(table):
    """The table as the README shows it, top first: each folder and what it stands on."""
    lines = ["```"]
    width = max(len(folder) for folder, _, _ in table)
    for folder, uses, _ in reversed(table):
        lines.append(f"{folder:<{width}}  -> {' '.join(uses) if uses else '(nothing)'}")
    lines.append("```")
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(main())
