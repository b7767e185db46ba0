#!/usr/bin/env python3
"""Fails when a library source includes a header of a layer above its own.

usage: check_layers.py FILE...

A file's layer is its top folder; a public header under include/dazodade/LAYER/ is of that layer.
Files outside the library's folders (tests, fuzz targets, benchmarks, examples) are skipped.
"""

import re
import sys
from pathlib import PurePosixPath

# What each layer may include besides itself. Crypto stands beside the others on the platform,
# whose byte-order helpers it uses.
BELOW = {
    "platform": set(),
    "crypto": {"platform"},
    "foundation": {"platform"},
    "values": {"foundation", "platform"},
    "io": {"values", "foundation", "platform"},
    "xml": {"io", "values", "foundation", "platform"},
}

# The references that run upward, each kept inside the one source file that needs it, with the one
# header it may reach. (A name made from a value needs no include: the name's header declares the
# value class and takes it through a template.)
UPWARD = {
    "values/quoting.cpp": "dazodade/io/uri.h",  # unescaping a URI in a quoted value
    "values/syntax/link_syntax.cpp": "dazodade/io/uri.h",  # unquoting and unescaping a link's URI
    "io/zip/part_reader.cpp": "xml/parser/self_contained_parser.h",  # a package reading its XML
}

# Quoted includes, and the public headers however they are written.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<(dazodade/[^>]+)>)')


def layer(path):
    parts = PurePosixPath(path).parts
    if parts[:2] == ("include", "dazodade"):
        parts = parts[1:]
    if parts[:1] == ("dazodade",):
        if len(parts) == 2:
            # export.h serves every layer; dazodade.h gathers them all and serves none.
            return None if parts[1] == "export.h" else "hosts"
        parts = parts[1:]
    return parts[0] if parts and parts[0] in BELOW else "outside"


def allowed(source, header, header_layer, source_layer):
    if header_layer is None or header_layer in (source_layer, *BELOW[source_layer]):
        return True
    return UPWARD.get(source) == header


def faults(source):
    source_layer = layer(source)
    if source_layer not in BELOW:
        return
    with open(source, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1) or match.group(2)
            header_layer = layer(header)
            if not allowed(source, header, header_layer, source_layer):
                yield (f"{source}:{number}: {source_layer} includes {header}, "
                       f"which is {header_layer}")


def main(sources):
    found = [fault for source in sources for fault in faults(source)]
    for fault in found:
        print(fault, file=sys.stderr)
    if found:
        print("Includes point down: xml, io, values, foundation, platform; crypto uses the "
              "platform alone. See docs/architecture.md.", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
