#!/usr/bin/env python3
"""The web program's pictures, made at build time from the ones the Linux program uses, as plain pixels that the
program reads without a decoder: "KVPX", the width, the height, whether alpha counts, then each pixel as 0xAARRGGBB,
all little-endian 32-bit words.

    pictures.py OUT.pixels IN.xpm|IN.png
    pictures.py OUT.png IN.xpm SIZE        the XPM as a PNG of SIZE by SIZE, each of its pixels a square of whole
                                           pixels (SIZE a multiple of its width), for the site's icons
"""

import importlib.util
import pathlib
import struct
import sys
import zlib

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


def write_png(out, path, size):
    width, height, rows = convert.read_xpm(path)
    if width != height or size % width:
        raise SystemExit(f"{path}: {width} by {height} does not scale to {size} by {size} in whole pixels")
    factor = size // width
    raw = b""
    for row in rows:
        line = b"".join(bytes(pixel) * factor for pixel in row)
        raw += (b"\0" + line) * factor

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(out, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                   + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) == 4:
        write_png(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 3:
        write_pixels(sys.argv[1], sys.argv[2])
    else:
        raise SystemExit(__doc__)
