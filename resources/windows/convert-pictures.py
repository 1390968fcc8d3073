#!/usr/bin/env python3
"""The Windows program's pictures, made at build time from the ones the Linux program uses: the XPM icons as ICO
files (32-bit pixels with a mask, one image per size) and the PNG background as an uncompressed 24-bit BMP.

    convert-pictures.py icon OUT.ico IN.xpm [IN.xpm ...]   one ICO, an image from each XPM, and one of half the
                                                          size from each of 32 by 32, for the small icon
    convert-pictures.py bitmap OUT.bmp IN.png              a bottom-up 24-bit BMP of an 8-bit RGB or RGBA PNG
"""

import re
import struct
import sys
import zlib


def read_xpm(path):
    """Width, height and rows of (r, g, b, a) of an XPM of one character per pixel."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, count, per_pixel = (int(v) for v in strings[0].split()[:4])
    if per_pixel != 1:
        raise SystemExit(f"{path}: {per_pixel} characters per pixel; one is read")
    colours = {}
    for entry in strings[1:1 + count]:
        key, rest = entry[0], entry[1:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = (0, 0, 0, 0)
        elif value.startswith("#") and len(value) == 7:
            colours[key] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
        else:
            raise SystemExit(f"{path}: colour {value!r} is not #RRGGBB or None")
    rows = [[colours[c] for c in row] for row in strings[1 + count:1 + count + height]]
    if len(rows) != height or any(len(row) != width for row in rows):
        raise SystemExit(f"{path}: the rows do not match {width} by {height}")
    return width, height, rows


def ico_image(width, height, rows):
    """One icon image: a BITMAPINFOHEADER of twice the height, the 32-bit pixels bottom-up, then the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def halved(width, height, rows):
    """The picture at half its size: each 2 by 2 block one pixel, of the mean colour of its opaque pixels."""
    small = []
    for y in range(0, height, 2):
        line = []
        for x in range(0, width, 2):
            block = [rows[y + dy][x + dx] for dy in (0, 1) for dx in (0, 1)]
            opaque = [p for p in block if p[3]]
            if len(opaque) < 2:
                line.append((0, 0, 0, 0))
            else:
                line.append(tuple(sum(p[i] for p in opaque) // len(opaque) for i in range(3)) + (255,))
        small.append(line)
    return width // 2, height // 2, small


def write_icon(out, inputs):
    images = []
    for path in inputs:
        image = read_xpm(path)
        images.append(image)
        if image[:2] == (32, 32):
            images.append(halved(*image))
    data = [ico_image(*image) for image in images]
    offset = 6 + 16 * len(images)
    directory = b""
    for (width, height, _), blob in zip(images, data):
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as file:
        file.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(data))


def read_png(path):
    """Width, height and rows of RGB bytes of a non-interlaced 8-bit RGB or RGBA PNG."""
    blob = open(path, "rb").read()
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(blob):
        length, kind = struct.unpack(">I4s", blob[at:at + 8])
        body = blob[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(b for x in range(width) for b in line[x * channels:x * channels + 3]))
        previous = line
    return width, height, rows


def write_bitmap(out, path):
    width, height, rows = read_png(path)
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(
        bytes(b for x in range(width) for b in (row[3 * x + 2], row[3 * x + 1], row[3 * x])).ljust(stride, b"\0")
        for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(out, "wb") as file:
        file.write(struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "icon":
        write_icon(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "bitmap":
        write_bitmap(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)
