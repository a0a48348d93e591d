#!/usr/bin/env python3
"""Draws QL's pictures: icons 107 (32x32 up to 64x64) and 108 (16x16 up to
32x32, a picture for each DPI) with 16 colours,
the logo bitmap 129 (70x70, 8 bits per pixel) and the maker's banner 130
(374x70, 24 bits per pixel). Standard library only; shapes are distance
fields rendered with anti-aliased edges.

    make_pictures.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

# ---------------------------------------------------------------- geometry


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


class Strokes:
    """Round-capped strokes of one width; distance to the nearest segment."""

    def __init__(self, width):
        self.width = width
        self.segments = []

    def polyline(self, points):
        for a, b in zip(points, points[1:]):
            self.segments.append((a[0], a[1], b[0], b[1]))

    def arc(self, cx, cy, rx, ry, t0, t1, steps=40):
        pts = []
        for i in range(steps + 1):
            t = math.radians(t0 + (t1 - t0) * i / steps)
            pts.append((cx + rx * math.cos(t), cy - ry * math.sin(t)))
        self.polyline(pts)

    def bounds(self):
        pad = self.width
        xs = [s[0] for s in self.segments] + [s[2] for s in self.segments]
        ys = [s[1] for s in self.segments] + [s[3] for s in self.segments]
        return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad

    def coverage(self, x, y):
        d = min(seg_dist(x, y, *s) for s in self.segments)
        return max(0.0, min(1.0, self.width / 2 - d + 0.5))


def ring_coverage(x, y, cx, cy, radius, width):
    d = abs(math.hypot(x - cx, y - cy) - radius)
    return max(0.0, min(1.0, width / 2 - d + 0.5))


def disc_coverage(x, y, cx, cy, radius):
    return max(0.0, min(1.0, radius - math.hypot(x - cx, y - cy) + 0.5))


def supersampled(fn, x, y, n=3):
    """Mean of fn over an n x n grid inside the pixel whose corner is (x, y)."""
    total = 0.0
    for i in range(n):
        for j in range(n):
            total += fn(x + (i + 0.5) / n, y + (j + 0.5) / n)
    return total / (n * n)


# ---------------------------------------------------------------- the product's mark


def snowflake(cx, cy, radius, width, branches=((0.42, 0.34), (0.70, 0.24))):
    """Six arms, each with pairs of side branches (place, length), like a real crystal."""
    flake = Strokes(width)
    for k in range(6):
        a = math.radians(90 + 60 * k)
        ux, uy = math.cos(a), -math.sin(a)
        flake.polyline([(cx, cy), (cx + ux * radius, cy + uy * radius)])
        for at, length in branches:
            bx, by = cx + ux * radius * at, cy + uy * radius * at
            for side in (-1, 1):
                b = a + side * math.radians(55)
                flake.polyline([(bx, by), (bx + math.cos(b) * radius * length, by - math.sin(b) * radius * length)])
    return flake


def prohibition(cx, cy, radius, width):
    """The red ring with its slash from top left to bottom right."""
    slash = Strokes(width)
    d = radius / math.sqrt(2)
    slash.polyline([(cx - d, cy - d), (cx + d, cy + d)])

    def coverage(x, y):
        return max(ring_coverage(x, y, cx, cy, radius, width), slash.coverage(x, y) * disc_coverage(x, y, cx, cy, radius))

    return coverage


# ---------------------------------------------------------------- file writers


def write_bmp(path, width, height, rows, palette=None):
    """rows: top-down list of rows; a row holds (r, g, b) or palette indexes."""
    bits = 8 if palette else 24
    stride = ((width * bits // 8) + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for value in row:
            if palette:
                line.append(value)
            else:
                line += bytes((value[2], value[1], value[0]))
        pixels += line + bytes(stride - len(line))
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette) if palette else b""
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) if palette else 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + colours + pixels)


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((palette[i][c] - colour[c]) ** 2 for c in range(3)))


def icon_image(size, pixels):
    """pixels: top-down rows of (r, g, b, alpha 0..1); 4 bits per pixel with an AND mask."""
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        indexes = [nearest(VGA16, p[:3]) if p[3] >= 0.5 else 0 for p in row]
        line = bytearray((indexes[i] << 4) | indexes[i + 1] for i in range(0, size, 2))
        xor += line + bytes(xor_stride - len(line))
        bits = bytearray(and_stride)
        for x, p in enumerate(row):
            if p[3] < 0.5:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return info + palette + xor + mask


def write_icon(path, sizes):
    """One icon file holding a picture drawn for each size: Windows takes the one
    for the DPI it draws at (16 at 96 dpi, 24 at 144, 32 at 192 for a small icon)."""
    images = [icon_image(size, icon(size)) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(directory + b"".join(images))


# ---------------------------------------------------------------- the pictures

RED = (255, 32, 32)
WHITE = (255, 255, 255)


def blend(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def icon(size):
    """A black disc with the white crystal and the red prohibition sign."""
    c = size / 2
    # Fewer details as the picture shrinks: one pair of branches at 32, none at 16.
    branches = ((0.58, 0.36),) if size >= 32 else ()
    flake = snowflake(c, c, size * 0.34, max(1.4, size * 0.075), branches)
    sign = prohibition(c, c, size * 0.40, max(1.8, size * 0.11))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            alpha = supersampled(lambda u, v: disc_coverage(u, v, c, c, size * 0.5 - 0.2), x, y)
            white = supersampled(flake.coverage, x, y)
            red = supersampled(sign, x, y)
            colour = blend(blend((0, 0, 0), WHITE, white), RED, red)
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def logo():
    """70x70, 8 bits: drawn with SRCPAINT over the panel's grey (128, 128, 128).

    Every channel is stored either as 0 or as the wanted result (at least 128),
    so OR-ing it onto the grey gives exactly the anti-aliased picture, and the
    bitmap on its own stays a white crystal and a red sign on black."""
    grey, steps = 128, 15
    size = 70
    flake = snowflake(35, 35, 24, 3.4)
    sign = prohibition(35, 35, 31, 5.0)
    lit_red = tuple(max(grey, v) for v in RED)

    def stored(colour):
        return tuple(0 if round(v) <= grey else round(v) for v in colour)

    # Palette: every mix of grey ground, white crystal and red sign, in steps of 1/15.
    palette, index = [], {}
    for a in range(steps + 1):
        for b in range(steps + 1 - a):
            shown = blend(blend((grey,) * 3, WHITE, a / steps), lit_red, b / (steps - a) if a < steps else 0)
            index[(a, b)] = len(palette)
            palette.append(stored(shown))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            white = supersampled(flake.coverage, x, y, 4)
            red = supersampled(sign, x, y, 4)
            a = round(white * (1 - red) * steps)
            b = min(steps - a, round(red * steps))
            row.append(index[(a, b)])
        rows.append(row)
    return rows, palette


# A geometric stroke alphabet for the banner: capitals one unit high, y downward.
def glyph(letter, g):
    P = g.polyline
    if letter == "A":
        P([(0, 1), (.36, 0), (.72, 1)]); P([(.15, .64), (.57, .64)]); return .72
    if letter == "C":
        g.arc(.42, .5, .42, .5, 42, 318); return .74
    if letter == "E":
        P([(.56, 0), (0, 0), (0, 1), (.56, 1)]); P([(0, .5), (.46, .5)]); return .56
    if letter == "F":
        P([(.56, 0), (0, 0), (0, 1)]); P([(0, .5), (.46, .5)]); return .56
    if letter == "I":
        P([(0, 0), (0, 1)]); return 0
    if letter == "M":
        P([(0, 1), (0, 0), (.42, .64), (.84, 0), (.84, 1)]); return .84
    if letter == "N":
        P([(0, 1), (0, 0), (.68, 1), (.68, 0)]); return .68
    if letter == "O":
        g.arc(.46, .5, .46, .5, 0, 360, 72); return .92
    if letter in "PR":
        P([(0, 1), (0, 0), (.32, 0)]); g.arc(.32, .27, .27, .27, 90, -90); P([(.32, .54), (0, .54)])
        if letter == "R":
            P([(.30, .54), (.62, 1)])
        return .62 if letter == "R" else .59
    if letter == "S":
        g.arc(.30, .25, .28, .25, 28, 270); g.arc(.30, .75, .30, .25, 90, -152); return .60
    if letter == "T":
        P([(0, 0), (.64, 0)]); P([(.32, 0), (.32, 1)]); return .64
    if letter == "U":
        P([(0, 0), (0, .66)]); g.arc(.33, .66, .33, .34, 180, 360); P([(.66, .66), (.66, 0)]); return .66
    if letter == "V":
        P([(0, 0), (.35, 1), (.70, 0)]); return .70
    if letter == "W":
        P([(0, 0), (.24, 1), (.5, .28), (.76, 1), (1, 0)]); return 1.0
    if letter == "Y":
        P([(0, 0), (.33, .5), (.66, 0)]); P([(.33, .5), (.33, 1)]); return .66
    if letter == " ":
        return .30
    raise ValueError("no glyph for " + letter)


def lettering(text, left, top, height, width, tracking):
    """Strokes of the text; returns them and the right edge reached."""
    g = Strokes(width)
    x = left + width / 2
    for letter in text:
        shape = Strokes(width)
        advance = glyph(letter, shape)
        for (ax, ay, bx, by) in shape.segments:
            g.segments.append((x + ax * height, top + ay * height, x + bx * height, top + by * height))
        x += advance * height + width + tracking
    return g, x - tracking - width / 2


def paint(canvas, strokes, colour, opacity=1.0):
    x0, y0, x1, y1 = strokes.bounds()
    for y in range(max(0, int(y0)), min(len(canvas), int(y1) + 2)):
        for x in range(max(0, int(x0)), min(len(canvas[0]), int(x1) + 2)):
            c = strokes.coverage(x + 0.5, y + 0.5) * opacity
            if c > 0:
                canvas[y][x] = blend(canvas[y][x], colour, c)


def banner():
    """374x70: the maker's banner. Night-blue ground, a hexagon nut around a C,
    the name CORVANTI SP and the line SYSTEM RESCUE SOFTWARE."""
    w, h = 374, 70
    canvas = []
    for y in range(h):
        row = []
        for x in range(w):
            t = x / (w - 1)
            base = blend((14, 18, 30), (30, 40, 64), t)
            sheen = max(0.0, 1 - abs((x - 2.2 * y) - 150) / 140) * 0.10  # a soft diagonal light
            row.append(blend(base, (90, 110, 150), sheen))
        canvas.append(row)
    for x in range(w):  # hairline highlight on top, red rule at the bottom
        canvas[0][x] = blend(canvas[0][x], (120, 140, 180), 0.6)
        for y in (h - 3, h - 2):
            canvas[y][x] = blend(canvas[y][x], (200, 30, 36), 0.9)

    cx, cy, r = 38, 33, 24
    nut = Strokes(3.2)
    nut.polyline([(cx + r * math.cos(math.radians(30 + 60 * k)), cy - r * math.sin(math.radians(30 + 60 * k)))
                  for k in range(7)])
    paint(canvas, nut, (222, 44, 44))
    mark = Strokes(4.4)
    mark.arc(cx, cy, 11, 12, 45, 315)
    paint(canvas, mark, WHITE)

    name, right = lettering("CORVANTI", 78, 12, 28, 4.4, 3.2)
    paint(canvas, name, WHITE)
    suffix, _ = lettering("SP", right + 12, 12, 28, 4.4, 3.2)
    paint(canvas, suffix, (230, 52, 52))
    tagline, _ = lettering("SYSTEM RESCUE SOFTWARE", 79, 50, 8, 1.35, 2.4)
    paint(canvas, tagline, (168, 180, 200))
    return [[tuple(int(round(v)) for v in p) for p in row] for row in canvas]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    write_icon(os.path.join(out, "quellon.ico"), (32, 40, 48, 64))
    write_icon(os.path.join(out, "small.ico"), (16, 20, 24, 32))
    rows, palette = logo()
    # The logo is shared by both programs: by default it goes to the top-level res/.
    logo_out = out if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    write_bmp(os.path.join(logo_out, "logo.bmp"), 70, 70, rows, palette)
    write_bmp(os.path.join(out, "banner.bmp"), 374, 70, banner())


if __name__ == "__main__":
    main()
