"""The layer check finds an upward include however the compiler would find it."""

import runpy
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"
problems = runpy.run_path(str(SCRIPT))["problems"]

README = """# Fixture

## Where the code lives

- `src/base/` the bottom
- `src/platform/` the framework
- `src/platform/sqlite/` the database
- `src/store/` the stored layout
- `src/app/` the application

## Next section
"""

# Files of a small tree: each is (path under src/, its text).
TREE = {
    "base/Log.h": "",
    "platform/Dialogs.h": "",
    "platform/sqlite/Database.h": '#include "base/Log.h"\n',
    "app/App.h": "",
    "app/main.cpp": '#include "app/App.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def found(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "README.md").write_text(README, encoding="utf-8")
            for name, text in {**TREE, **files}.items():
                path = root / "src" / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            return sorted(text for _, text in problems(root))

    def test_each_include_is_found_as_the_compiler_finds_it(self):
        upward = "src/store/Store.{}:1: includes src/app/App.h, but app/ is listed after store/"
        cases = [
            ("quoted from src/", "cpp", '#include "app/App.h"', [upward.format("cpp")]),
            ("angle brackets", "cpp", "#include <app/App.h>", [upward.format("cpp")]),
            ("relative to the file", "cpp", '#include "../app/App.h"', [upward.format("cpp")]),
            ("spaced directive", "cpp", '  #  include   "app/App.h"', [upward.format("cpp")]),
            ("in a .hpp file", "hpp", '#include "app/App.h"', [upward.format("hpp")]),
            ("downward", "cpp", '#include "platform/sqlite/Database.h"', []),
            ("beside the file", "cpp", '#include "Other.h"', []),
            ("a system header", "cpp", "#include <QString>", []),
            ("commented out", "cpp", '// #include "app/App.h"', []),
        ]
        for label, suffix, line, expected in cases:
            with self.subTest(label):
                files = {f"store/Store.{suffix}": line + "\n", "store/Other.h": ""}
                self.assertEqual(self.found(files), expected)

    def test_every_folder_with_code_is_listed(self):
        self.assertEqual(
            self.found({"platform/network/Client.h": ""}),
            ["src/platform/network/Client.h: its folder src/platform/network/ is not in the "
             "list of README.md"])


if __name__ == "__main__":
    sys.exit(unittest.main())
