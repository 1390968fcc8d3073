#!/usr/bin/env python3
"""Makes the application icon in the sizes that desktops ask for, without blurring its pixel art. The 32 by 32
original (resources/icons/mainicon.xpm) becomes the PNGs of 64, 128 and 256 with each pixel a square of 2, 4 or 8
pixels, and the SVG with each pixel a square drawn with crisp edges. The sizes that are no whole multiple of 32 (16,
22 and 24, which menus, panels and title bars ask for, and 48) are drawn by hand for their size, pixel by pixel, in
resources/icons/kvirbel-SIZE.xpm, and become the PNGs of those sizes as they are.

    tools/make-icons.py            writes resources/icons/hicolor/
    tools/make-icons.py --check    fails when the files there are not what it would write
"""

import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORIGINAL = os.path.join(ROOT, "resources", "icons", "mainicon.xpm")
THEME = os.path.join(ROOT, "resources", "icons", "hicolor")
SCALES = (1, 2, 4, 8)  # 32, 64, 128 and 256 pixels
DRAWN_SIZES = (16, 22, 24, 48)


def drawing(size):
    """The XPM of the icon drawn for one size."""
    return os.path.join(ROOT, "resources", "icons", f"kvirbel-{size}.xpm")


def read_xpm(path):
    """The rows of an XPM picture as lists of (r, g, b, a)."""
    with open(path, encoding="ascii") as xpm:
        strings = [line.split('"')[1] for line in xpm if line.lstrip().startswith('"')]
    width, height, count, per = (int(n) for n in strings[0].split()[:4])
    colours = {}
    for entry in strings[1:1 + count]:
        key, value = entry[:per], entry[per:].split()[-1]
        colours[key] = (0, 0, 0, 0) if value.lower() == "none" else \
            (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + count:1 + count + height]
    return [[colours[row[x * per:(x + 1) * per]] for x in range(width)] for row in rows]


def scaled(pixels, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def png(pixels):
    """An RGBA PNG, each row unfiltered, with nothing that changes from one run to the next."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_png(data):
    """The rows of an 8-bit RGBA PNG as lists of (r, g, b, a), whatever filters its rows use."""
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if (depth, kind) != (8, 6):
        raise ValueError("not an 8-bit RGBA PNG")
    position, compressed = 8, b""
    while position < len(data):
        length, name = struct.unpack(">I4s", data[position:position + 8])
        if name == b"IDAT":
            compressed += data[position + 8:position + 8 + length]
        position += 12 + length
    raw, stride, rows, previous = zlib.decompress(compressed), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + nearest) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return rows


def svg(pixels):
    """One square per opaque pixel, merged along each row, drawn without smoothing at any size."""
    size = len(pixels)
    shapes = []
    for y, row in enumerate(pixels):
        x = 0
        while x < size:
            r, g, b, a = row[x]
            run = 1
            while x + run < size and row[x + run] == row[x]:
                run += 1
            if a:
                shapes.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}" '
            'shape-rendering="crispEdges">\n' + "\n".join(shapes) + "\n</svg>\n").encode("ascii")


def wanted():
    """Every file of the theme folder and its contents."""
    pixels = read_xpm(ORIGINAL)
    files = {}
    for factor in SCALES:
        size = 32 * factor
        files[f"{size}x{size}/apps/kvirbel.png"] = png(scaled(pixels, factor))
    for size in DRAWN_SIZES:
        drawn = read_xpm(drawing(size))
        if (len(drawn), len(drawn[0])) != (size, size):
            raise ValueError(f"{drawing(size)} is not {size} by {size} pixels")
        files[f"{size}x{size}/apps/kvirbel.png"] = png(drawn)
    files["scalable/apps/kvirbel.svg"] = svg(pixels)
    return files


def main():
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, data in wanted().items():
        path = os.path.join(THEME, name)
        if check:
            if not os.path.isfile(path) or open(path, "rb").read() != data:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    if stale:
        sys.exit("not made from the drawings: " + ", ".join(stale) + " (tools/make-icons.py remakes them)")


if __name__ == "__main__":
    main()
