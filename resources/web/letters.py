#!/usr/bin/env python3
"""The letters that the program's texts use, for cutting its fonts down to them: every printable ASCII character,
and every other character of the given files (the layouts and the questionnaire's sources), written to OUT.

    letters.py OUT FILE...
"""

import sys

if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    letters = {chr(c) for c in range(0x20, 0x7F)}
    for path in sys.argv[2:]:
        letters |= {c for c in open(path, encoding="utf-8").read() if ord(c) > 0x7F and c.isprintable()}
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("".join(sorted(letters)) + "\n")
