#!/usr/bin/env python3
"""Writes hatch_patterns.inc: the 53 GDI+ hatch styles as 8x8 bit patterns.

Each pattern is drawn from its style name. Row r is one byte; bit 7 is the
leftmost pixel; a set bit takes the foreground colour. Run from this folder:
    python3 gen_hatch.py > hatch_patterns.inc
"""

N = 8

def blank():
    return [[0] * N for _ in range(N)]

def rows(*indexes):
    g = blank()
    for r in indexes:
        for x in range(N):
            g[r][x] = 1
    return g

def cols(*indexes):
    g = blank()
    for c in indexes:
        for y in range(N):
            g[y][c] = 1
    return g

def diag(down, width=1, period=8, dashed=False):
    # down: top-left to bottom-right ("downward" / backward diagonal)
    g = blank()
    for y in range(N):
        for x in range(N):
            k = (x - y) % period if down else (x + y) % period
            if k < width:
                g[y][x] = 1
    if dashed:
        # keep the upper half of each 8-pixel repeat
        for y in range(N // 2, N):
            g[y] = [0] * N
    return g

def union(a, b):
    return [[a[y][x] | b[y][x] for x in range(N)] for y in range(N)]

BAYER = [
    [0, 32, 8, 40, 2, 34, 10, 42],
    [48, 16, 56, 24, 50, 18, 58, 26],
    [12, 44, 4, 36, 14, 46, 6, 38],
    [60, 28, 52, 20, 62, 30, 54, 22],
    [3, 35, 11, 43, 1, 33, 9, 41],
    [51, 19, 59, 27, 49, 17, 57, 25],
    [15, 47, 7, 39, 13, 45, 5, 37],
    [63, 31, 55, 23, 61, 29, 53, 21],
]

def percent(p):
    count = (64 * p + 50) // 100
    return [[1 if BAYER[y][x] < count else 0 for x in range(N)] for y in range(N)]

def parse(text):
    return [[1 if ch == '#' else 0 for ch in line] for line in text.split()]

STYLES = [
    ("Horizontal", rows(0)),
    ("Vertical", cols(0)),
    ("ForwardDiagonal", diag(True)),
    ("BackwardDiagonal", diag(False)),
    ("Cross", union(rows(0), cols(0))),
    ("DiagonalCross", union(diag(True), diag(False))),
    ("05Percent", percent(5)),
    ("10Percent", percent(10)),
    ("20Percent", percent(20)),
    ("25Percent", percent(25)),
    ("30Percent", percent(30)),
    ("40Percent", percent(40)),
    ("50Percent", percent(50)),
    ("60Percent", percent(60)),
    ("70Percent", percent(70)),
    ("75Percent", percent(75)),
    ("80Percent", percent(80)),
    ("90Percent", percent(90)),
    ("LightDownwardDiagonal", diag(True, 1, 4)),
    ("LightUpwardDiagonal", diag(False, 1, 4)),
    ("DarkDownwardDiagonal", diag(True, 2, 4)),
    ("DarkUpwardDiagonal", diag(False, 2, 4)),
    ("WideDownwardDiagonal", diag(True, 3, 8)),
    ("WideUpwardDiagonal", diag(False, 3, 8)),
    ("LightVertical", cols(0, 4)),
    ("LightHorizontal", rows(0, 4)),
    ("NarrowVertical", cols(0, 2, 4, 6)),
    ("NarrowHorizontal", rows(0, 2, 4, 6)),
    ("DarkVertical", cols(0, 1, 4, 5)),
    ("DarkHorizontal", rows(0, 1, 4, 5)),
    ("DashedDownwardDiagonal", diag(True, 1, 4, dashed=True)),
    ("DashedUpwardDiagonal", diag(False, 1, 4, dashed=True)),
    ("DashedHorizontal", parse("####.... ........ ........ ........ ....#### ........ ........ ........")),
    ("DashedVertical", parse("#....... #....... #....... #....... ....#... ....#... ....#... ....#...")),
    ("SmallConfetti", parse("#....... ....#... .#...... ......#. ...#.... .......# ..#..... .....#..")),
    ("LargeConfetti", parse("##...... ##..##.. ....##.. .##..... .##..##. .....##. ##...... ##......")),
    ("ZigZag", parse("#......# .#....#. ..#..#.. ...##... #......# .#....#. ..#..#.. ...##...")),
    ("Wave", parse("........ ...##... ..#..#.# ##....#. ........ ........ ........ ........")),
    ("DiagonalBrick", parse(".......# ......#. .....#.. ....#... ...##... ..#..#.. .#....#. #......#")),
    ("HorizontalBrick", parse("######## #....... #....... #....... ######## ....#... ....#... ....#...")),
    ("Weave", parse("#...#... .#.#.#.. ..#...#. .#.#.#.# #...#... ...#.#.# ..#...#. .#...#.#")),
    ("Plaid", parse("#.#.#.#. .#.#.#.# #.#.#.#. .#.#.#.# ####.... ####.... ####.... ####....")),
    ("Divot", parse("........ ...#.... ....#... ...#.... ........ #....... .......# #.......")),
    ("DottedGrid", parse("#.#.#.#. ........ #....... ........ #....... ........ #....... ........")),
    ("DottedDiamond", parse("#.....#. ........ ..#.#... ........ ....#... ........ ..#.#... ........")),
    ("Shingle", parse("......## #.....#. .#...#.. ..###... .#...#.. #.....#. ........ ........")),
    ("Trellis", parse("######## .##..##. ######## #..##..# ######## .##..##. ######## #..##..#")),
    ("Sphere", parse("..###... .#...#.. #..###.# #.#####. #.####.# #..###.# .#...#.. ..###...")),
    ("SmallGrid", union(rows(0, 4), cols(0, 4))),
    ("SmallCheckerBoard", [[(x + y) % 2 for x in range(N)] for y in range(N)]),
    ("LargeCheckerBoard", [[1 if (x // 4 + y // 4) % 2 == 0 else 0 for x in range(N)] for y in range(N)]),
    ("OutlinedDiamond", parse("#.....#. .#...#.. ..#.#... ...#.... ..#.#... .#...#.. #.....#. ........")),
    ("SolidDiamond", parse("...#.... ..###... .#####.. #######. .#####.. ..###... ...#.... ........")),
]

assert len(STYLES) == 53
print("// Generated by gen_hatch.py: the 53 GDI+ hatch styles, 8 rows each,")
print("// bit 7 = leftmost pixel, a set bit takes the foreground colour.")
for i, (name, g) in enumerate(STYLES):
    assert len(g) == N and all(len(r) == N for r in g), name
    vals = []
    for r in g:
        v = 0
        for x in range(N):
            v |= r[x] << (7 - x)
        vals.append("0x%02X" % v)
    print("{%s},  // %d %s" % (", ".join(vals), i, name))
