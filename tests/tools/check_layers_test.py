#!/usr/bin/env python3
"""Compiles small files of a made-up tree through check_layers.py compile, laid out as the build
lays out the layers (links under layers/), and checks which includes it refuses.

usage: check_layers_test.py COMPILER
"""

import contextlib
import io
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

COMPILER = sys.argv.pop(1) if len(sys.argv) > 1 else "c++"

# (what it shows, the texts of the tree's files, the message expected or None for a clean build)
CASES = [
    ("a layer below", {"foundation/a.cpp": "#include <platform/byte_order.h>\n"}, None),
    ("a source climbing to a layer above",
     {"foundation/a.cpp": '#include "../xml/parser/lanes.h"\n'},
     "foundation/a.cpp includes xml/parser/lanes.h"),
    ("a header climbing to a layer above through its layer's link",
     {"foundation/a.cpp": "#include <foundation/text.h>\n",
      "foundation/text.h": '#include "../xml/parser/lanes.h"\n'},
     "foundation/text.h includes xml/parser/lanes.h"),
    ("a public header climbing out of include/",
     {"foundation/a.cpp": "#include <dazodade/foundation/string.h>\n",
      "include/dazodade/foundation/string.h": '#include "../../../platform/byte_order.h"\n'},
     "include/dazodade/foundation/string.h includes platform/byte_order.h"),
    ("a public header reaching a private one",
     {"foundation/a.cpp": "#include <dazodade/foundation/string.h>\n",
      "include/dazodade/foundation/string.h": "#include <foundation/text.h>\n"},
     "include/dazodade/foundation/string.h includes foundation/text.h"),
    ("a POSIX header outside platform/", {"foundation/a.cpp": "#include <unistd.h>\n"},
     "foundation/a.cpp includes <unistd.h>"),
    ("the C++ library, ICU and the C library",
     {"foundation/a.cpp": "#include <cstdint>\n#include <unicode/uchar.h>\n#include <string.h>\n"},
     None),
]


class CompileTest(unittest.TestCase):
    def compile(self, files):
        """The exit status and the messages of compiling foundation/a.cpp in a tree of `files`."""
        root = Path(self.enterContext(tempfile.TemporaryDirectory())).resolve()
        tree = {"xml/parser/lanes.h": "", "platform/byte_order.h": "", "foundation/text.h": "",
                "include/dazodade/foundation/string.h": "", **files}
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(("#pragma once\n" if name.endswith(".h") else "") + text)
        layers = root / "build/layers"
        for layer, links in {"foundation": ("foundation", "include/dazodade/foundation"),
                             "platform": ("platform",)}.items():
            for link in links:
                path = layers / layer / link.removeprefix("include/")
                path.parent.mkdir(parents=True, exist_ok=True)
                path.symlink_to(root / link)
        output = root / "a.o"
        command = [COMPILER, f"-I{layers}/foundation", f"-I{layers}/platform",
                   "-c", str(root / "foundation/a.cpp"), "-o", str(output)]
        messages = io.StringIO()
        with contextlib.redirect_stderr(messages):
            status = check_layers.compile_checked(["--", *command], root=str(root))
        self.assertEqual(status == 0, output.exists(), "a failed compilation leaves no object")
        return status, messages.getvalue()

    def test_includes(self):
        for what, files, expected in CASES:
            with self.subTest(what):
                status, messages = self.compile(files)
                if expected is None:
                    self.assertEqual((status, messages), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f"error: {expected}", messages)

    def test_compiler_diagnostics_and_status_pass_through(self):
        status, messages = self.compile({"foundation/a.cpp": "#include <cstdint>\nint x = ;\n"})
        self.assertNotEqual(status, 0)
        self.assertIn("a.cpp:2:", messages)
        self.assertFalse(any(line.startswith(". ") for line in messages.splitlines()))


if __name__ == "__main__":
    unittest.main()
