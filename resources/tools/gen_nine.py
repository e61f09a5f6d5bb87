#!/usr/bin/env python3
"""Writes the position pad's eight arrow pictures nine/101.png .. nine/108.png:
24 x 24 RGBA PNGs of a dark arrow on a transparent ground, anti-aliased by
4 x 4 supersampling. Arrow k points from the centre towards cell k:
1 up-left, 2 up, 3 up-right, 4 right, 5 down-right, 6 down, 7 down-left, 8 left."""
import math
import os
import struct
import zlib

DIRS = {1: (-1, -1), 2: (0, -1), 3: (1, -1), 4: (1, 0), 5: (1, 1), 6: (0, 1), 7: (-1, 1), 8: (-1, 0)}
# An arrow pointing right, centred on the origin: shaft, then head.
SHAFT = [(-7.0, -1.6), (1.0, -1.6), (1.0, 1.6), (-7.0, 1.6)]
HEAD = [(0.5, -5.5), (7.5, 0.0), (0.5, 5.5)]
COLOUR = (64, 64, 64)


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def turned(poly, a):
    ca, sa = math.cos(a), math.sin(a)
    return [(x * ca - y * sa + 12.0, x * sa + y * ca + 12.0) for x, y in poly]


def png(w, h, rows):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def arrow(k):
    dx, dy = DIRS[k]
    a = math.atan2(dy, dx)
    shaft, head = turned(SHAFT, a), turned(HEAD, a)
    rows = []
    for y in range(24):
        row = []
        for x in range(24):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    hits += inside(shaft, px, py) or inside(head, px, py)
            row += [*COLOUR, round(hits * 255 / 16)]
        rows.append(row)
    return png(24, 24, rows)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "nine")
    os.makedirs(out, exist_ok=True)
    for k in DIRS:
        with open(os.path.join(out, "%d.png" % (100 + k)), "wb") as f:
            f.write(arrow(k))
