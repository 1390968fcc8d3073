#!/usr/bin/env python3
"""The letters that the program's texts use, for cutting its fonts down to them: every printable ASCII character,
and every other character of the given files (the layouts and the questionnaire's sources), written to OUT.

    letters.py OUT FILE...
"""

import sys


def letters(paths):
    """Every printable ASCII character and every other printable character of the files."""
    used = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        used |= {c for c in open(path, encoding="utf-8").read() if ord(c) > 0x7F and c.isprintable()}
    return used


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("".join(sorted(letters(sys.argv[2:]))) + "\n")
