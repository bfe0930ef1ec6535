#!/usr/bin/env python3
"""Checks every #include under src/ against the layer table of docs/architecture.md.

The table's rows name a layer (`core`, `app`, `ui`, `platform`), the project folders it may include and the
outside headers it may not. A file belongs to the layer of the first folder below src/; src/main.cpp may
include anything. Prints each breach and exits 1 when there is one.
"""
import fnmatch
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
LAYERS = ("core", "app", "ui", "platform")


def layer_table():
    text = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
    table = {}
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not re.fullmatch(r"`(\w+)`", cells[0]):
            continue
        layer = cells[0].strip("`")
        if layer in LAYERS:
            allowed = re.findall(r"`(\w+)/`", cells[1])
            forbidden = re.findall(r"`([^`]+)`", cells[2])
            table[layer] = (set(allowed), forbidden)
    missing = set(LAYERS) - set(table)
    if missing:
        sys.exit(f"docs/architecture.md: no row for {', '.join(sorted(missing))} in the layer table")
    return table


def breaches(table):
    include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == root / "src":
            continue
        layer = path.relative_to(root / "src").parts[0]
        allowed, forbidden = table[layer]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            header = match.group(1)
            folder = header.split("/")[0]
            if folder in LAYERS and folder not in allowed:
                yield f"{path.relative_to(root)}:{number}: {layer} may not include {header}"
            elif any(fnmatch.fnmatch(header, pattern) for pattern in forbidden):
                yield f"{path.relative_to(root)}:{number}: {layer} may not include {header}"


found = list(breaches(layer_table()))
for breach in found:
    print(breach)
print(f"{len(found)} includes against the layer table")
sys.exit(1 if found else 0)
