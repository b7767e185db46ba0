#!/usr/bin/env python3
"""Keeps the layers' includes pointing down.

usage: check_layers.py compile [--system] -- COMPILER ARGUMENT...
       check_layers.py lint RULES FILE...

The build holds the rule. Each layer is a target whose include path holds its own folder and the
layers below it (see dazodade_layer() in CMakeLists.txt), so a header of a layer above is not found.
A target's include path cannot hide the system's headers, nor a path that climbs out of a folder, so
the build compiles each layer through `compile`: it runs the compiler with -H, which lists every
header opened and who opened it, and fails the compilation when a library file includes a header
that its include path did not give it (a path climbing out of its layer), when a public header
includes a private one, which is not installed, or, outside platform/ (--system), a header of the
system beyond the C and C++ libraries, ICU, zlib and the compiler's intrinsics: POSIX, libcurl and
libxml2 are for platform/ alone.

`lint` checks the text of FILES against the same rule, as CMake wrote it to RULES
(build/PRESET/layers.json): it sees what no compilation here opens, such as a header that no
source includes or an include in a branch of #if that this system does not take.
"""

import json
import os
import re
import subprocess
import sys
from pathlib import Path, PurePosixPath

LAYERS = ("platform", "foundation", "values", "crypto", "io", "xml")

# Headers of the C library that ISO C defines: every system has them, so any layer may use them.
ISO_C = {
    "assert.h", "complex.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h",
    "limits.h", "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h",
    "stdbool.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "stdnoreturn.h", "string.h",
    "time.h", "uchar.h", "wchar.h", "wctype.h",
}

RULE = ("only platform/ includes the system's headers beyond the C and C++ libraries, ICU, zlib "
        "and the compiler's intrinsics (see docs/architecture.md)")


def portable_header(name):
    """Whether a layer outside platform/ may include the system header `name`, as it is written."""
    return ("." not in name  # the C++ library
            or name in ISO_C
            or name.startswith("unicode/")
            or name in ("zlib.h", "zconf.h")
            or re.fullmatch(r"\w*intrin\.h|cpuid\.h", name) is not None
            # The compiler's interface to its sanitizers, which the compile step finds among the
            # compiler's own headers.
            or name.startswith("sanitizer/"))


def layer_of(path):
    """The layer of a path relative to the source tree: LAYER, "common" for export.h, or None."""
    parts = PurePosixPath(path).parts
    if parts[:2] == ("include", "dazodade"):
        parts = parts[1:]
    if parts[:1] == ("dazodade",):
        if len(parts) == 2:
            # export.h serves every layer; dazodade.h gathers them all and serves none.
            return "common" if parts[1] == "export.h" else "hosts"
        parts = parts[1:]
    return parts[0] if parts and parts[0] in LAYERS else None


def public(path):
    """Whether a path relative to the source tree is that of an installed header."""
    return PurePosixPath(path).parts[:2] == ("include", "dazodade")


# The compile step.

def system_name(path):
    """The name by which a header outside the source tree is included, or None for the compiler's
    and the C++ library's own headers."""
    if re.search(r"/c\+\+/|/lib/gcc/|/lib/clang/|/lib/llvm-", path):
        return None
    name = path.split("/include/", 1)[-1]
    return re.sub(r"^[\w]+-linux-gnu\w*/", "", name)


class Compilation:
    def __init__(self, arguments, root, system):
        self.root = root
        self.system = system
        self.roots = [os.path.normpath(argument[2:]) for argument in arguments
                      if argument.startswith("-I") and len(argument) > 2]
        self.roots += [os.path.normpath(following) for argument, following
                       in zip(arguments, arguments[1:]) if argument in ("-I", "-isystem")]

    def in_tree(self, path):
        """The path of a file relative to the source tree, or None."""
        real = os.path.realpath(path)
        return os.path.relpath(real, self.root) if real.startswith(self.root + os.sep) else None

    def given(self, header):
        """Whether the include path holds `header` as the compiler named it. A '..' that climbs
        back out of a layer's link leads elsewhere than the same path read as text, so the two
        must meet in one file."""
        named = os.path.normpath(header)
        return (os.path.realpath(named) == os.path.realpath(header)
                and any(named.startswith(root + os.sep) for root in self.roots))

    def fault(self, includer, header):
        source = self.in_tree(includer)
        if source is None or layer_of(source) in (None, "hosts"):
            return None
        target = self.in_tree(header)
        if target is not None:
            if public(source) and not public(target):
                return f"{source} includes {target}: a public header reaches no private one"
            if layer_of(target) in (layer_of(source), "common") or self.given(header):
                return None
            return f"{source} includes {target}, which its layer's include path does not hold"
        name = system_name(header)
        if self.system or name is None or portable_header(name):
            return None
        return f"{source} includes <{name}>: {RULE}"


def header_lines(errors):
    """The headers that -H listed, as (depth, path), and the rest of the compiler's messages."""
    headers, messages, guards = [], [], False
    for line in errors.splitlines(keepends=True):
        match = re.match(r"(\.+) (.+)$", line.rstrip("\n"))
        if match:
            headers.append((len(match.group(1)), match.group(2)))
        elif line.startswith("Multiple include guards may be useful for:"):
            guards = True
        elif not (guards and os.path.isfile(line.strip())):
            messages.append(line)
    return headers, "".join(messages)


# The source tree, to which the layers' links under the build tree lead.
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))


def compile_checked(arguments, root=SOURCE_ROOT):
    system = arguments[:1] == ["--system"]
    command = arguments[arguments.index("--") + 1:]
    source = command[command.index("-c") + 1]
    run = subprocess.run([*command, "-H"], stderr=subprocess.PIPE, check=False)
    headers, messages = header_lines(run.stderr.decode(errors="replace"))
    sys.stderr.write(messages)
    if run.returncode:
        return run.returncode
    compilation = Compilation(command, root, system)
    opened = [source]
    faults = []
    for depth, header in headers:
        del opened[depth:]
        fault = compilation.fault(opened[-1], header)
        if fault and fault not in faults:
            faults.append(fault)
        opened.append(header)
    if not faults:
        return 0
    for fault in faults:
        print(f"error: {fault}", file=sys.stderr)
    output = command[command.index("-o") + 1]
    Path(output).unlink(missing_ok=True)
    return 1


# The text check.

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def text_faults(rules, path):
    source_layer = layer_of(path)
    if source_layer in (None, "hosts", "common"):
        return
    below = rules["layers"][source_layer]
    upward = rules["upward"].get(path, [])
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1) or match.group(2)
            header_layer = layer_of(header)
            if public(path) and header_layer is not None and not header.startswith("dazodade/"):
                yield f"{path}:{number}: a public header includes {header}, which is private"
                continue
            if header_layer is None:
                if match.group(2) and source_layer not in rules["system"] \
                        and not portable_header(header):
                    yield f"{path}:{number}: {source_layer} includes <{header}>: {RULE}"
                continue
            if header_layer in (source_layer, "common", *below) or header in upward:
                continue
            yield f"{path}:{number}: {source_layer} includes {header}, which is {header_layer}"


def lint(arguments):
    with open(arguments[0], encoding="utf-8") as text:
        rules = json.load(text)
    found = [fault for path in arguments[1:] for fault in text_faults(rules, path)]
    for fault in found:
        print(fault, file=sys.stderr)
    if found:
        print("Includes point down: xml, io, values, foundation, platform; crypto uses the "
              "platform alone. See docs/architecture.md.", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["compile"]:
        sys.exit(compile_checked(sys.argv[2:]))
    if sys.argv[1:2] == ["lint"] and len(sys.argv) > 2:
        sys.exit(lint(sys.argv[2:]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
