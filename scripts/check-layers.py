#!/usr/bin/env python3
"""Fails on an include in src/ that reaches a folder above its own.

The order of the folders is the list under "Where the code lives" in README.md, from the
bottom up: a file may include from its own folder and the folders listed before it.
src/app/main.cpp, which puts the program together, is the one exception. Every folder of
src/ that holds code must be in the list.

Includes are found as the compiler finds them: "name" beside the including file first, then
in src/; <name> in src/. An include found in neither is a system header.

Usage: check-layers.py [repository folder]
"""

import os
import re
import sys
from pathlib import Path

EXCEPTIONS = {"app/main.cpp"}
CODE = {".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx", ".inc", ".inl", ".ipp", ".tpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def layer_order(readme):
    section = readme.split("## Where the code lives", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^- `src/([\w/]+)/`", section, re.MULTILINE)


def resolve(src, file, quoted, name):
    """The file an include names, relative to src/, or None for one outside src/."""
    candidates = ([file.parent / name] if quoted else []) + [src / name]
    for candidate in candidates:
        if candidate.is_file():
            resolved = Path(os.path.normpath(candidate))
            if resolved.is_relative_to(src):
                return resolved.relative_to(src).as_posix()
            return None
    return None


def folder_of(path):
    return path.rsplit("/", 1)[0] if "/" in path else ""


def problems(root):
    """Yields (kind, text) for each folder missing from the list and each upward include."""
    src = root / "src"
    order = layer_order((root / "README.md").read_text(encoding="utf-8"))
    ranks = {folder: i for i, folder in enumerate(order)}
    for file in sorted(src.rglob("*")):
        if file.suffix not in CODE or not file.is_file():
            continue
        name = file.relative_to(src).as_posix()
        own = folder_of(name)
        if own not in ranks:
            yield "folder", f"src/{name}: its folder src/{own}/ is not in the list of README.md"
            continue
        if name in EXCEPTIONS:
            continue
        lines = file.read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = match.group(1) is not None
            target = resolve(src, file, quoted, match.group(1) or match.group(2))
            if target is None:
                continue
            reached = folder_of(target)
            if reached in ranks and ranks[reached] > ranks[own]:
                yield "include", (f"src/{name}:{number}: includes src/{target}, "
                                  f"but {reached}/ is listed after {own}/")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    found = list(problems(root.resolve()))
    for _, text in found:
        print(text)
    includes = sum(1 for kind, _ in found if kind == "include")
    files = len(found) - includes
    if includes:
        print(f"{includes} include(s) against the layer order of README.md")
    if files:
        print(f"{files} file(s) in folders missing from the list of README.md")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
