#!/usr/bin/env python3
"""The design metrics of the faces that the site serves, as a C++ source for the web backend, which lays its labels'
text out by them (forms/TextBox.h) without asking the browser: each face's em square, its Windows ascent and
descent (the OS/2 table's usWinAscent and usWinDescent) and the advance of every letter the texts use (the hmtx
table), all in design units, unkerned, as the desktop builds measure them.

    advances.py OUT FONT... -- FILE...

FONT is a TrueType file of the site, named like LiberationSerif-BoldItalic.ttf; FILE the texts (see letters.py).
"""

import pathlib
import sys

from fontTools.ttLib import TTFont

import letters


def face_rows(path, used):
    font = TTFont(path)
    name = pathlib.Path(path).stem
    family, _, style = name.partition("-")
    serif = family.endswith("Serif")
    bold = "Bold" in style
    italic = "Italic" in style
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    advances = sorted((ord(c), metrics[cmap[ord(c)]][0]) for c in used if ord(c) in cmap)
    os2 = font["OS/2"]
    return serif, bold, italic, font["head"].unitsPerEm, os2.usWinAscent, os2.usWinDescent, advances


def main(argv):
    if "--" not in argv or len(argv) < 4:
        raise SystemExit(__doc__)
    split = argv.index("--")
    out, fonts, texts = argv[1], argv[2:split], argv[split + 1 :]
    used = letters.letters(texts)
    lines = [
        "// Made by resources/web/advances.py from the site's fonts: do not edit.",
        '#include "forms/web/Page.h"',
        "",
        "namespace Web {",
        "",
    ]
    faces = []
    for index, path in enumerate(fonts):
        serif, bold, italic, em, ascent, descent, advances = face_rows(path, used)
        pairs = ", ".join(f"{{{code}, {advance}}}" for code, advance in advances)
        lines.append(f"static const TAdvance Advances{index}[] = {{{pairs}}};")
        flag = lambda value: "true" if value else "false"
        faces.append(
            f"    {{{flag(serif)}, {flag(bold)}, {flag(italic)}, {em}, {ascent}, {descent}, Advances{index}, "
            f"{len(advances)}}},"
        )
    lines += ["", f"const TServedFace ServedFaces[{len(faces)}] = {{", *faces, "};", "", "} // namespace Web", ""]
    pathlib.Path(out).write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
