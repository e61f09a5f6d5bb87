#!/usr/bin/env python3
"""Writes custom/444.bin: the deletion table of the two-pass thinning.

Entry k (bit 7 - k % 8 of byte k // 8) tells whether a black pixel P whose
neighbourhood code is k may turn white. The code is SW*1 + S*2 + SE*4 + E*8 +
W*16 + NW*32 + N*64 + NE*128 over the palette indexes of the neighbours, with
black being index 0 (the foreground the callers pass). P is deleted when it is
a simple border point that is not the end of a line:
  - it has 2 to 6 black neighbours (not isolated, not an end point, not interior);
  - going once around N, NE, E, SE, S, SW, W, NW there is exactly one change
    from white to black (its black neighbours form one connected run, so
    removing P keeps the shape connected).
Run from anywhere: python3 resources/tools/gen_thin.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIT = {"SW": 0, "S": 1, "SE": 2, "E": 3, "W": 4, "NW": 5, "N": 6, "NE": 7}
RING = ["N", "NE", "E", "SE", "S", "SW", "W", "NW"]


def delete(code):
    black = [((code >> BIT[n]) & 1) == 0 for n in RING]
    b = sum(black)
    a = sum(1 for i in range(8) if not black[i] and black[(i + 1) % 8])
    return 2 <= b <= 6 and a == 1


def main():
    table = [1 if delete(k) else 0 for k in range(256)]
    data = bytes(sum(table[8 * i + j] << (7 - j) for j in range(8)) for i in range(32))
    path = os.path.join(ROOT, "custom", "444.bin")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
