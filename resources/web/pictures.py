#!/usr/bin/env python3
"""The web program's pictures, made at build time from the ones the Linux program uses, as plain pixels that the
program reads without a decoder: "KVPX", the width, the height, whether alpha counts, then each pixel as 0xAARRGGBB,
all little-endian 32-bit words.

    pictures.py OUT.pixels IN.xpm|IN.png
"""

import importlib.util
import pathlib
import struct
import sys

# The readers of the Windows program's conversions: the same pictures, read the same way.
_spec = importlib.util.spec_from_file_location(
    "convert_pictures", pathlib.Path(__file__).resolve().parent.parent / "windows" / "convert-pictures.py")
convert = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(convert)


def write_pixels(out, path):
    if path.endswith(".xpm"):
        width, height, rows = convert.read_xpm(path)
        alpha = True
        words = [a << 24 | r << 16 | g << 8 | b for row in rows for r, g, b, a in row]
    else:
        width, height, rows = convert.read_png(path)
        alpha = False
        words = [0xFF000000 | row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]
                 for row in rows for x in range(width)]
    with open(out, "wb") as file:
        file.write(b"KVPX" + struct.pack("<III", width, height, int(alpha)) + struct.pack(f"<{len(words)}I", *words))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_pixels(sys.argv[1], sys.argv[2])
