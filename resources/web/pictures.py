#!/usr/bin/env python3
"""The web program's pictures, made at build time from the ones the Linux program uses. The page shows each as a
PNG file of the site, fetched and decoded by the browser; the program carries only a note of where it is and how
large: one line, "WIDTH HEIGHT ALPHA ADDRESS", ALPHA 1 where the picture's alpha counts, 0 where it is opaque.

    pictures.py OUT.png OUT.picture ADDRESS IN.xpm|IN.png   the picture as a PNG of the same pixels, and its note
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


def filtered(kind, line, previous, channels):
    """A row under one of PNG's five filters."""
    out = bytearray(len(line))
    for x, value in enumerate(line):
        left = line[x - channels] if x >= channels else 0
        up = previous[x]
        corner = previous[x - channels] if x >= channels else 0
        if kind == 0:
            predicted = 0
        elif kind == 1:
            predicted = left
        elif kind == 2:
            predicted = up
        elif kind == 3:
            predicted = (left + up) >> 1
        else:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predicted = left if pa <= pb and pa <= pc else up if pb <= pc else corner
        out[x] = (value - predicted) & 255
    return out


def png(width, height, lines, channels, filters=range(5)):
    """A PNG of 8-bit RGB (three channels) or RGBA (four) rows. Each row takes the one of the filters whose bytes are
    smallest as signed numbers, the usual guess at what deflate packs best: the site's largest file is a photograph,
    and that choice makes it a twentieth smaller than one filter for every row."""
    raw = bytearray()
    previous = bytes(width * channels)
    for line in lines:
        candidates = {kind: filtered(kind, line, previous, channels) for kind in filters}
        kind = min(candidates, key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        raw += bytes([kind]) + candidates[kind]
        previous = line
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    data = packer.compress(bytes(raw)) + packer.flush()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    colour = 2 if channels == 3 else 6
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def write_site_picture(out_png, out_note, address, path):
    if path.endswith(".xpm"):
        width, height, rows = convert.read_xpm(path)
        alpha = True
        lines = [bytes(channel for pixel in row for channel in pixel) for row in rows]
    else:
        width, height, rows = convert.read_png(path)
        alpha = False
        lines = [bytes(row) for row in rows]
    with open(out_png, "wb") as file:
        file.write(png(width, height, lines, 4 if alpha else 3))
    with open(out_note, "w", encoding="ascii") as file:
        file.write(f"{width} {height} {int(alpha)} {address}\n")


def write_icon(out, path, size):
    width, height, rows = convert.read_xpm(path)
    if width != height or size % width:
        raise SystemExit(f"{path}: {width} by {height} does not scale to {size} by {size} in whole pixels")
    factor = size // width
    lines = []
    for row in rows:
        lines += [b"".join(bytes(pixel) * factor for pixel in row)] * factor
    # Unfiltered: the squares of few colours pack well as they are, and the large icon builds quickly.
    with open(out, "wb") as file:
        file.write(png(size, size, lines, 4, filters=[0]))


if __name__ == "__main__":
    if len(sys.argv) == 5:
        write_site_picture(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 4:
        write_icon(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    else:
        raise SystemExit(__doc__)
