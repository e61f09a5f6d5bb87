#!/usr/bin/env python3
"""Writes the gradient editor's marker pictures gradientpanel/101.png .. 104.png
(RGBA, stored scrambled): 101 stop marker, 102 stop marker selected (11 x 20),
103 midpoint marker, 104 midpoint marker selected (7 x 7). A stop marker is a
point above a box whose square (2, 11)-(8, 17) the control fills with the
stop's colour; a midpoint marker is a diamond. Edges are anti-aliased by
4 x 4 supersampling."""
import os
import struct
import zlib


def png(w, h, rows):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def paint(w, h, layers):
    """layers: (polygon, (r, g, b)) painted in order, each over the last."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            r = g = b = a = 0.0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    hit = None
                    for poly, colour in layers:
                        if inside(poly, px, py):
                            hit = colour
                    if hit:
                        r, g, b, a = r + hit[0], g + hit[1], b + hit[2], a + 1
            if a:
                row += [round(r / a), round(g / a), round(b / a), round(a * 255 / 16)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return png(w, h, rows)


def rect(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


def stop(selected):
    edge = (0, 0, 0) if selected else (112, 112, 112)
    face = (64, 64, 64) if selected else (255, 255, 255)
    # Outline, then the face inside it, then a white ring round the swatch.
    outline = [(5.5, 0), (11, 6), (11, 20), (0, 20), (0, 6)]
    inner = [(5.5, 1.4), (10, 6.4), (10, 19), (1, 19), (1, 6.4)]
    return paint(11, 20, [(outline, edge), (inner, face), (rect(1, 10, 10, 19), edge),
                          (rect(2, 11, 9, 18), (255, 255, 255))])


def mid(selected):
    edge = (0, 0, 0) if selected else (112, 112, 112)
    face = (64, 64, 64) if selected else (255, 255, 255)
    outer = [(3.5, 0), (7, 3.5), (3.5, 7), (0, 3.5)]
    inner = [(3.5, 1.3), (5.7, 3.5), (3.5, 5.7), (1.3, 3.5)]
    return paint(7, 7, [(outer, edge), (inner, face)])


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gradientpanel")
    os.makedirs(out, exist_ok=True)
    for rid, data in ((101, stop(False)), (102, stop(True)), (103, mid(False)), (104, mid(True))):
        with open(os.path.join(out, "%d.png" % rid), "wb") as f:
            f.write(data)
