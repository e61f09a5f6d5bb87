#!/usr/bin/env python3
"""Glyph tables of the cool text window (resources/strcool/).

100.bin: the 3755 first-level GB2312 characters (B0A1..D7F9), 20 bytes each:
255 - lead byte, 255 - trail byte, then 6 rows of 3 cell bytes. Each
character is printed with the CJK face (WenQuanYi Micro Hei) by ImageMagick
into a 64 x 64 tile, and its strokes are traced onto a 6 x 6 grid of nodes:
two neighbouring nodes are joined when ink runs along the band between them,
and each node becomes the box-drawing joint of its arms.

101.bin: the letters A..Z, 12 bytes each (6 rows of 2 cell bytes), drawn by
hand below.

A cell byte holds two cells, left in the high nibble: 255 - (left * 16 +
right). Cell 0 is the full-width space, 1..15 the characters of the style
string "─│┘┴└┤┼├┐┬┌╯╮╰╭". The resource manifest stores both files scrambled.

Usage: gen_strcool.py [--sample PNG]  (needs ImageMagick's convert)
"""
import os
import subprocess
import sys
import tempfile

STYLE = "─│┘┴└┤┼├┐┬┌╯╮╰╭"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "strcool")
TILE, PER_ROW, GRID = 64, 64, 6

LETTERS = {
    "A": ["┌──┐", "│  │", "├──┤", "│  │", "│  │"],
    "B": ["┌──╮", "│  │", "├──┤", "│  │", "└──╯"],
    "C": ["╭──╮", "│   ", "│   ", "│   ", "╰──╯"],
    "D": ["┌──╮", "│  │", "│  │", "│  │", "└──╯"],
    "E": ["┌───", "│   ", "├── ", "│   ", "└───"],
    "F": ["┌───", "│   ", "├── ", "│   ", "│   "],
    "G": ["╭──╮", "│   ", "│ ─┐", "│  │", "╰──╯"],
    "H": ["│  │", "│  │", "├──┤", "│  │", "│  │"],
    "I": ["─┬─ ", " │  ", " │  ", " │  ", "─┴─ "],
    "J": ["  ─┐", "   │", "   │", "│  │", "╰──╯"],
    "K": ["│ ┌┘", "│┌┘ ", "├┤  ", "│└┐ ", "│ └┐"],
    "L": ["│   ", "│   ", "│   ", "│   ", "└───"],
    "M": ["┌┐┌┐", "│└┘│", "│  │", "│  │", "│  │"],
    "N": ["┌┐ │", "││ │", "│└┐│", "│ ││", "│ └┘"],
    "O": ["╭──╮", "│  │", "│  │", "│  │", "╰──╯"],
    "P": ["┌──╮", "│  │", "├──╯", "│   ", "│   "],
    "Q": ["╭──╮", "│  │", "│  │", "│ └┤", "╰──┼"],
    "R": ["┌──╮", "│  │", "├─┬╯", "│ └┐", "│  │"],
    "S": ["╭──╮", "│   ", "╰──╮", "   │", "╰──╯"],
    "T": ["─┬─ ", " │  ", " │  ", " │  ", " │  "],
    "U": ["│  │", "│  │", "│  │", "│  │", "╰──╯"],
    "V": ["│  │", "│  │", "│  │", "└┐┌┘", " └┘ "],
    "W": ["│  │", "│  │", "│  │", "│┌┐│", "└┘└┘"],
    "X": ["┐  ┌", "└┐┌┘", " ├┤ ", "┌┘└┐", "┘  └"],
    "Y": ["│  │", "╰─┬╯", "  │ ", "  │ ", "  │ "],
    "Z": ["───┐", "  ┌┘", " ┌┘ ", "┌┘  ", "└───"],
}

# Cell value of a node by its arms (up, down, left, right).
JOINT = {
    (0, 0, 1, 0): 1, (0, 0, 0, 1): 1, (0, 0, 1, 1): 1,
    (1, 0, 0, 0): 2, (0, 1, 0, 0): 2, (1, 1, 0, 0): 2,
    (1, 0, 1, 0): 3, (1, 0, 1, 1): 4, (1, 0, 0, 1): 5, (1, 1, 1, 0): 6,
    (1, 1, 1, 1): 7, (1, 1, 0, 1): 8, (0, 1, 1, 0): 9, (0, 1, 1, 1): 10, (0, 1, 0, 1): 11,
}


def cell(ch):
    return 0 if ch == " " else STYLE.index(ch) + 1


def row_bytes(cells):
    return bytes(255 - (cells[i] * 16 + cells[i + 1]) for i in range(0, len(cells), 2))


def letter_table():
    out = bytearray()
    for name in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        rows = LETTERS[name] + ["    "]
        for r in rows:
            assert len(r) == 4, (name, r)
            out += row_bytes([cell(c) for c in r])
    return bytes(out)


def first_level():
    chars = []
    for lead in range(0xB0, 0xD8):
        for trail in range(0xA1, 0xFF):
            if lead == 0xD7 and trail > 0xF9:
                continue
            chars.append((lead, trail, bytes([lead, trail]).decode("gb2312")))
    return chars


def render(chars):
    font = subprocess.run(["fc-match", "-f", "%{file}", "WenQuanYi Micro Hei"], capture_output=True,
                          text=True, check=True).stdout
    rows = (len(chars) + PER_ROW - 1) // PER_ROW
    w, h = PER_ROW * TILE, rows * TILE
    with tempfile.TemporaryDirectory() as tmp:
        draw = os.path.join(tmp, "draw.mvg")
        with open(draw, "w", encoding="utf-8") as f:
            f.write("viewbox 0 0 %d %d\nfill white\nrectangle 0,0 %d,%d\n" % (w, h, w, h))
            f.write("fill black\nfont '%s'\nfont-size 56\n" % font)
            for i, (_, _, ch) in enumerate(chars):
                x, y = (i % PER_ROW) * TILE, (i // PER_ROW) * TILE
                f.write("text %d,%d '%s'\n" % (x + 4, y + 54, ch))
        raw = subprocess.run(["convert", "mvg:" + draw, "-depth", "8", "gray:-"], capture_output=True,
                             check=True).stdout
    assert len(raw) == w * h
    return raw, w


def trace(raw, width, i):
    ox, oy = (i % PER_ROW) * TILE, (i // PER_ROW) * TILE

    def ink(x, y):
        return raw[(oy + y) * width + ox + x] < 128

    step = (TILE - 8) / GRID
    centre = [4 + step * (k + 0.5) for k in range(GRID)]
    band = 3

    def joined(ax, ay, bx, by):
        # Ink along the segment between two nodes, within the band across it.
        hits = total = 0
        if ay == by:
            for x in range(int(ax), int(bx) + 1):
                total += 1
                hits += any(ink(x, int(ay) + d) for d in range(-band, band + 1))
        else:
            for y in range(int(ay), int(by) + 1):
                total += 1
                hits += any(ink(int(ax) + d, y) for d in range(-band, band + 1))
        return hits >= 0.8 * total

    right = [[joined(centre[c], centre[r], centre[c + 1], centre[r]) if c < GRID - 1 else False
              for c in range(GRID)] for r in range(GRID)]
    down = [[joined(centre[c], centre[r], centre[c], centre[r + 1]) if r < GRID - 1 else False
             for c in range(GRID)] for r in range(GRID)]
    cells = []
    for r in range(GRID):
        for c in range(GRID):
            arms = (int(r > 0 and down[r - 1][c]), int(down[r][c]), int(c > 0 and right[r][c - 1]), int(right[r][c]))
            cells.append(JOINT.get(arms, 0))
    return cells


def chinese_table():
    chars = first_level()
    raw, width = render(chars)
    out = bytearray()
    glyphs = []
    for i, (lead, trail, ch) in enumerate(chars):
        cells = trace(raw, width, i)
        glyphs.append((ch, cells))
        out += bytes([255 - lead, 255 - trail])
        for r in range(GRID):
            out += row_bytes(cells[r * GRID:(r + 1) * GRID])
    return bytes(out), glyphs


def text_of(cells, wide):
    lines = []
    for r in range(6):
        lines.append("".join("　" if v == 0 else STYLE[v - 1] for v in cells[r * wide:(r + 1) * wide]))
    return lines


def main():
    os.makedirs(OUT, exist_ok=True)
    table, glyphs = chinese_table()
    with open(os.path.join(OUT, "100.bin"), "wb") as f:
        f.write(table)
    with open(os.path.join(OUT, "101.bin"), "wb") as f:
        f.write(letter_table())
    if len(sys.argv) > 2 and sys.argv[1] == "--sample":
        # Every 37th character, ten to a line, as text for a look.
        sample = glyphs[::37][:100]
        lines = []
        for k in range(0, len(sample), 10):
            blocks = [text_of(c, 6) for _, c in sample[k:k + 10]]
            lines.append("  ".join("%s          " % ch for ch, _ in sample[k:k + 10]))
            for r in range(6):
                lines.append("  ".join(b[r] for b in blocks))
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    print("StrCool: %d Chinese glyphs, 26 letters" % len(glyphs))


if __name__ == "__main__":
    main()
