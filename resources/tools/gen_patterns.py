#!/usr/bin/env python3
"""Writes the pixel pattern dialog's seventeen fill patterns pattern/200.bmp ..
pattern/216.bmp: 64 x 64 pictures in 16 grey levels (4 bits a pixel, RLE4
compressed) of a black shape on white, edges smoothed by 4 x 4 supersampling.
Pattern i (resource 200 + i):
 0 disc, 1 rounded square, 2 slim four-pointed star (points up, down, left,
 right), 3 four-pointed star with concave sides (points to the corners),
 4 square with concave sides (points to the corners), 5 four rounded petals
 (up, down, left, right), 6 four rounded petals (to the corners), 7 pentagon
 (point up), 8 five-pointed star, 9 five rounded petals, 10 hexagon (points
 left and right), 11 hexagon (points up and down), 12 six-pointed star,
 13 six points with concave sides, 14 six rounded petals, 15 eight points
 with concave sides, 16 eight points with deeper concave sides."""
import math
import os
import struct

SIZE = 64
C = SIZE / 2.0
R = 30.0  # outer radius in pixels
UP = -math.pi / 2  # screen angle of "up" (y grows downwards)


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def regular(n, start, radius=R):
    return [(radius * math.cos(start + 2 * math.pi * k / n), radius * math.sin(start + 2 * math.pi * k / n))
            for k in range(n)]


def star(n, inner, start):
    pts = []
    for k in range(2 * n):
        r = R if k % 2 == 0 else R * inner
        a = start + math.pi * k / n
        pts.append((r * math.cos(a), r * math.sin(a)))
    return polygon(pts)


def concave(n, p, start):
    """n points joined by inward-curved sides: the superformula with equal
    exponents p below 1, scaled so the points reach R."""
    def raw(a):
        t = n * (a - start) / 4.0
        return (abs(math.cos(t)) ** p + abs(math.sin(t)) ** p) ** (-1.0 / p)
    top = max(raw(start + 2 * math.pi * k / 4000.0) for k in range(4000))

    def inside(x, y):
        return math.hypot(x, y) <= R * raw(math.atan2(y, x)) / top
    return inside


def petals(n, start):
    d, r = R * 0.5, R * 0.5

    def inside(x, y):
        if math.hypot(x, y) <= R * 0.3:
            return True
        for k in range(n):
            a = start + 2 * math.pi * k / n
            if math.hypot(x - d * math.cos(a), y - d * math.sin(a)) <= r:
                return True
        return False
    return inside


def disc(x, y):
    return math.hypot(x, y) <= R


def rounded_square(x, y):
    s = R * 0.9
    return (abs(x) / s) ** 4 + (abs(y) / s) ** 4 <= 1.0


SHAPES = [
    disc,
    rounded_square,
    star(4, 0.25, UP),
    concave(4, 0.5, math.pi / 4),
    concave(4, 0.8, math.pi / 4),
    petals(4, UP),
    petals(4, math.pi / 4),
    polygon(regular(5, UP)),
    star(5, 0.4, UP),
    petals(5, UP),
    polygon(regular(6, 0.0)),
    polygon(regular(6, UP)),
    star(6, 0.577, UP),
    concave(6, 0.8, UP),
    petals(6, UP),
    concave(8, 0.8, UP),
    concave(8, 0.5, UP),
]


def grey_levels(inside):
    """Rows top-down of 16-level values: 0 black (all covered) .. 15 white."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hit = 0
            for sy in range(4):
                for sx in range(4):
                    if inside(x + (sx + 0.5) / 4 - C, y + (sy + 0.5) / 4 - C):
                        hit += 1
            row.append(15 - round(hit * 15 / 16))
        rows.append(row)
    return rows


def rle4(rows):
    """BI_RLE4 data, rows bottom-up: runs of one level, end of line, end of bitmap."""
    out = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            v = row[x]
            n = 1
            while x + n < len(row) and row[x + n] == v and n < 255:
                n += 1
            out += bytes([n, (v << 4) | v])
            x += n
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"
    return bytes(out)


def bmp(rows):
    data = rle4(rows)
    palette = b"".join(bytes([17 * i, 17 * i, 17 * i, 0]) for i in range(16))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 2, len(data), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + palette + data


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pattern")
    os.makedirs(out, exist_ok=True)
    for i, shape in enumerate(SHAPES):
        with open(os.path.join(out, f"{200 + i}.bmp"), "wb") as f:
            f.write(bmp(grey_levels(shape)))


if __name__ == "__main__":
    main()
