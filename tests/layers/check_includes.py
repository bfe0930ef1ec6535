#!/usr/bin/env python3
"""Checks every #include under src/ against the layer table of docs/architecture.md.

    check_includes.py ROOT LAYER=SOURCES...

The table's rows name a layer (`core`, `app`, `ui`, `platform`), the project folders it may include and the
outside headers it may not. Each LAYER=SOURCES argument (CMake passes them) lists the sources of the libraries of
that layer, separated by ';': a source file belongs to the layer of the library it is built into, whatever its
folder. A file of the other system's folder (src/platform/posix or src/platform/windows) belongs where its twin of
the same name is built, as CMake builds the one folder or the other under the same names. A header belongs to the
layer of the first folder below src/; src/main.cpp may include anything. Prints each breach, and each source file
that no library builds, and exits 1 when there is one.

Beside the table, the toolkit's seam: no file of the program, its tests or its benchmarks includes Dear ImGui's
internals but src/ui/toolkit*, and none writes the toolkit's input state directly (input arrives as events).
"""
import fnmatch
import pathlib
import re
import sys

LAYERS = ("core", "app", "ui", "platform")
SEAM = "src/ui/toolkit*"
INTERNALS = "imgui_internal.h"
CHECKED_FOLDERS = ("src", "tests", "bench", "fuzz")
INPUT_WRITE = re.compile(r"\b(KeysDown|KeyMap|MouseDown|MousePos|MouseWheel|MouseWheelH|KeyCtrl|KeyShift|KeyAlt|KeySuper)"
                         r"(\[[^]]*\])?\s*([-+|&]?=)(?!=)")
SYSTEM_FOLDERS = ("src/platform/posix", "src/platform/windows")


def layer_table(root):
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


def built_layers(root, arguments):
    """The layer of each source file, by the libraries CMake builds it into (paths relative to the root)."""
    layers = {}
    for argument in arguments:
        layer, _, sources = argument.partition("=")
        if layer not in LAYERS:
            sys.exit(f"not LAYER=SOURCES with a layer of {', '.join(LAYERS)}: {argument}")
        for source in filter(None, sources.split(";")):
            path = pathlib.Path(source)
            path = path if path.is_absolute() else root / path
            layers[path.resolve().relative_to(root.resolve()).as_posix()] = layer
    return layers


def layer_of(relative, built):
    """The layer a file under src/ answers to; "main" for the entry; None for a source no library builds."""
    if relative == "src/main.cpp":
        return "main"
    if relative.endswith(".h"):
        return relative.split("/")[1]
    if relative in built:
        return built[relative]
    folder, _, name = relative.rpartition("/")
    if folder in SYSTEM_FOLDERS:
        for other in SYSTEM_FOLDERS:
            if f"{other}/{name}" in built:
                return built[f"{other}/{name}"]
    return None


def breaches(root, table, built):
    include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(root).as_posix()
        layer = layer_of(relative, built)
        if layer is None:
            yield f"{relative}: built into no library of a layer"
            continue
        if layer == "main":
            continue
        allowed, forbidden = table[layer]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            header = match.group(1)
            folder = header.split("/")[0]
            if (folder in LAYERS and folder not in allowed) or any(
                fnmatch.fnmatch(header, pattern) for pattern in forbidden
            ):
                yield f"{relative}:{number}: {layer} may not include {header}"


def seam_breaches(root):
    include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
    for folder in CHECKED_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root).as_posix()
            in_seam = fnmatch.fnmatch(relative, SEAM)
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = include.match(line)
                if match and match.group(1).endswith(INTERNALS) and not in_seam:
                    yield f"{relative}:{number}: only {SEAM} may include {INTERNALS}"
                if INPUT_WRITE.search(line.split("//")[0]):
                    yield f"{relative}:{number}: the toolkit's input state is written directly, not as an event"


if len(sys.argv) < 3:
    sys.exit(__doc__)
root = pathlib.Path(sys.argv[1])
found = list(breaches(root, layer_table(root), built_layers(root, sys.argv[2:]))) + list(seam_breaches(root))
for breach in found:
    print(breach)
print(f"{len(found)} breaches of the layer table")
sys.exit(1 if found else 0)
