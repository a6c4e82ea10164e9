#!/usr/bin/env python3
"""Fails on an include in src/ that reaches a folder above its own.

The order of the folders is the list under "Where the code lives" in README.md, from the
bottom up: a file may include from its own folder and the folders listed before it.
src/app/main.cpp, which puts the program together, is the one exception.

Usage: check-layers.py [repository folder]
"""

import re
import sys
from pathlib import Path

EXCEPTIONS = {"app/main.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_order(readme):
    section = readme.split("## Where the code lives", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^- `src/([\w/]+)/`", section, re.MULTILINE)


def folder_of(path, ranks):
    """The listed folder that holds `path` (relative to src/), the deepest one; or None."""
    parts = path.split("/")[:-1]
    while parts:
        folder = "/".join(parts)
        if folder in ranks:
            return folder
        parts.pop()
    return None


def problems(root):
    src = root / "src"
    order = layer_order((root / "README.md").read_text(encoding="utf-8"))
    ranks = {folder: i for i, folder in enumerate(order)}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        name = file.relative_to(src).as_posix()
        own = folder_of(name, ranks)
        if own is None:
            yield f"src/{name}: its folder is not in the list of README.md"
            continue
        if name in EXCEPTIONS:
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or not (src / match.group(1)).is_file():
                continue
            target = folder_of(match.group(1), ranks)
            if target is not None and ranks[target] > ranks[own]:
                yield (f"src/{name}:{number}: includes {match.group(1)}, "
                       f"but {target}/ is listed after {own}/")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    found = list(problems(root))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) against the layer order of README.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
