#!/usr/bin/env python3
"""The web program's own files (its layouts and its pictures' notes) as C++ data, compiled into the program so that
it needs no file system in the page: each file's path and its bytes.

    program-files.py OUT.cpp ROOT FILE...   each FILE, under ROOT, by its path from there after /resources/
"""

import os
import sys


def quoted(data):
    """Bytes as the characters of a C++ string literal: printable ASCII as itself, the rest as three octal digits."""
    return "".join(chr(byte) if 32 <= byte < 127 and byte not in b'"\\?' else f"\\{byte:03o}" for byte in data)


def main():
    out, root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    lines = ["// Written by resources/web/program-files.py: the program's own files, by their paths.",
             '#include "forms/web/ProgramFiles.h"', "", "namespace {", ""]
    entries = []
    for index, path in enumerate(sorted(files)):
        data = open(path, "rb").read()
        name = "/resources/" + os.path.relpath(path, root).replace(os.sep, "/")
        lines.append(f"constexpr char File{index}[] =")
        lines += [f'    "{quoted(line)}"' for line in data.splitlines(keepends=True)] or ['    ""']
        lines[-1] += ";"
        entries.append(f'    {{"{name}", File{index}, {len(data)}}},')
    lines += ["", "const Web::TProgramFile Files[] = {"] + entries + ["};", "", "} // namespace", "",
              "std::span<const Web::TProgramFile> Web::ProgramFiles()", "{", "    return Files;", "}", ""]
    with open(out, "w", encoding="ascii") as file:
        file.write("\n".join(lines))


if __name__ == "__main__":
    main()
