#!/usr/bin/env python3
"""Writes logo.bmp: resume's 70 x 70 logo, a 256-colour bitmap.

A light disc with a dark-green ring and two "pause" bars: the programs are put
to sleep. The background is the window colour (0, 0x25, 0), which is also the
bottom-left pixel, so a transparent drawing shows the window behind it.
"""
import math
import struct
import sys

SIZE = 70
BACKGROUND = (0x00, 0x25, 0x00)
RING = (0x1E, 0x8C, 0x3C)
DISC = (0xF0, 0xF4, 0xEE)
BAR = (0x12, 0x4A, 0x22)


def colour_at(x, y):
    cx = cy = (SIZE - 1) / 2
    d = math.hypot(x - cx, y - cy)
    if d > 33.5:
        return BACKGROUND
    if d > 28.5:
        return RING
    if 14 <= y <= 55 and (22 <= x <= 30 or 39 <= x <= 47):
        return BAR
    return DISC


def main(path):
    palette = [BACKGROUND, RING, DISC, BAR] + [(0, 0, 0)] * 252
    index = {c: i for i, c in enumerate(palette[:4])}
    stride = (SIZE + 3) & ~3
    pixels = bytearray()
    for row in range(SIZE):  # bottom-up rows
        y = SIZE - 1 - row
        line = bytes(index[colour_at(x, y)] for x in range(SIZE))
        pixels += line + b"\0" * (stride - SIZE)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixels), 3780, 3780, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + table + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "logo.bmp")
