#!/usr/bin/env python3
"""Writes the side panel's skins qtabhead/101.png .. 103.png (stored scrambled),
opaque 24-bit pictures drawn pixel by pixel so that every stretched slice is
uniform along its stretch:

101 (30 x 21): rows 0..17 the header strip (left cap 0..13, middle column 14,
    right cap 15..29 with a fold arrow in 17..22, its last six columns 24..29 a
    plain rounded end); rows 18..20 the 3-pixel side and bottom frame (row 18 of
    columns 0..2 and 27..29 the sides, columns 3..26 the bottom, the 3 x 3
    corners rounded).
102 (30 x 18): the header strip in its hover look, the same slices.
103 (7 x 15): the group box: rows 0..9 its head (corners 0..2 and 4..6,
    column 3 stretched), rows 10..12 the sides and the body (columns 2..4),
    rows 13..14 the bottom, corners rounded.
The background is the panel's RGB(248, 248, 248)."""
import os

from gen_nine import png

BACK = (248, 248, 248)


def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def ramp(a, b, n):
    a, b = hexc(a), hexc(b)
    return [tuple(round(a[k] + (b[k] - a[k]) * i / max(1, n - 1)) for k in range(3)) for i in range(n)]


def header(w, h, top, bottom, edge, base, arrow):
    """A w x h grid: the 18-row header strip in rows 0..17."""
    g = [[BACK] * w for _ in range(h)]
    face = ramp(top[0], top[1], 8) + ramp(bottom[0], bottom[1], 8)  # rows 1..16
    edge, base, arrow = hexc(edge), hexc(base), hexc(arrow)
    for y in range(1, 17):
        for x in range(w):
            g[y][x] = face[y - 1]
    for x in range(w):
        g[0][x] = edge
        g[17][x] = base
    for y in range(1, 17):
        g[y][0] = g[y][w - 1] = edge
    # rounded top corners
    g[0][0] = g[0][1] = g[0][w - 2] = g[0][w - 1] = BACK
    g[1][0] = g[1][w - 1] = BACK
    g[1][1] = g[1][w - 2] = edge
    # grip on the left cap: two columns of three dots with a light shadow
    for gx in (5, 8):
        for gy in (5, 8, 11):
            g[gy + 1][gx + 1] = (255, 255, 255)
            g[gy][gx] = arrow
    # fold arrow on the right cap (columns 17..22): two chevrons pointing left
    for cx in (17, 20):
        for i in range(3):
            g[8 - i][cx + i] = arrow
            g[9 + i][cx + i] = arrow
    return g


def frame(g):
    """Rows 18..20 of 101: sides, bottom and rounded bottom corners."""
    edge, light, inner = hexc("8C96A5"), hexc("E9EDF3"), hexc("D5DCE6")
    w = len(g[0])
    rows = {18: inner, 19: light, 20: edge}
    for y, c in rows.items():
        for x in range(w):
            g[y][x] = c
    for y in (18, 19):
        g[y][0] = g[y][w - 1] = edge
        g[y][1] = g[y][w - 2] = light
    g[18][2] = g[18][w - 3] = inner
    g[19][2] = g[19][w - 3] = light
    g[20][0] = g[20][w - 1] = BACK
    return g


def group_box():
    edge, side, body = hexc("8C96A5"), hexc("F0F3F7"), hexc("FBFCFE")
    w, h = 7, 15
    g = [[BACK] * w for _ in range(h)]
    face = ramp("F4F7FB", "DCE3ED", 9)  # rows 1..9
    for y in range(1, 10):
        for x in range(w):
            g[y][x] = face[y - 1]
        g[y][0] = g[y][w - 1] = edge
    for x in range(1, w - 1):
        g[0][x] = edge
    for y in (10, 11, 12):
        g[y] = [edge, side, body, body, body, side, edge]
    g[13] = [edge] + [side] * 5 + [edge]
    g[14] = [BACK] + [edge] * 5 + [BACK]
    return g


def write(path, g):
    rows = [[c for px in row for c in px] for row in g]
    with open(path, "wb") as f:
        f.write(png(len(g[0]), len(g), rows, alpha=False))


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qtabhead")
    os.makedirs(out, exist_ok=True)
    normal = (("F7F9FC", "E6ECF4"), ("D9E1EC", "C4CFDF"), "8C96A5", "7D889A", "5A6678")
    hover = (("FFFBF2", "FCEBCB"), ("F8DDA8", "F0C878"), "B08A4A", "9C7A40", "6E5228")
    write(os.path.join(out, "101.png"), frame(header(30, 21, *normal)))
    write(os.path.join(out, "102.png"), header(30, 18, *hover))
    write(os.path.join(out, "103.png"), group_box())
