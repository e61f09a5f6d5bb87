#!/usr/bin/env python3
"""Writes the generated resource data: the built-in palettes (colorpad/100..111.bin,
256 red, green, blue triples each), the 16-bit reduction tables
(16bit/200..202.bin, red, green and blue tables of 256 bytes each) and the
16-bit packing tables of the file writers (16bit/100..102.bin, red, green and
blue tables of 256 little-endian 32-bit values each).
Run from anywhere: python3 resources/tools/gen_tables.py"""
import colorsys
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes(data))


def pad(colours):
    colours = list(colours)[:256]
    colours += [(0, 0, 0)] * (256 - len(colours))
    return [c for rgb in colours for c in rgb]


def cube(levels_r, levels_g, levels_b):
    return [(r, g, b) for r in levels_r for g in levels_g for b in levels_b]


def ramp(n):
    return [round(i * 255 / (n - 1)) for i in range(n)]


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]
WEB = [0, 51, 102, 153, 204, 255]


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return (round(r * 255), round(g * 255), round(b * 255))


def tones(sat, values):
    # 16 hues (the first column grey) x 16 brightness steps.
    out = []
    for row in range(16):
        v = values[row]
        out.append((round(v * 255),) * 3)
        for col in range(15):
            out.append(hsv(col / 15, sat, v))
    return out


palettes = {
    # 默认: the 16 standard colours, the 216 web colours and 24 greys.
    100: VGA16 + cube(WEB, WEB, WEB) + [(g, g, g) for g in ramp(26)[1:25]],
    # Standard: 3-3-2 bits of red, green and blue.
    101: cube(ramp(8), ramp(8), ramp(4)),
    # Windows: the 20 static system colours around a 6x6x6 cube and a grey ramp.
    102: [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
          (192, 192, 192), (192, 220, 192), (166, 202, 240)]
         + cube(WEB, WEB, WEB) + [(g, g, g) for g in ramp(22)[1:21]]
         + [(255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
            (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)],
    # Windows XP: 6 x 7 x 6 levels and four greys.
    103: cube(ramp(6), ramp(7), ramp(6)) + [(64, 64, 64), (96, 96, 96), (160, 160, 160), (224, 224, 224)],
    # Macintosh: the cube from white down, then ramps of red, green, blue and grey, black last.
    104: cube(WEB[::-1], WEB[::-1], WEB[::-1])[:-1]
         + [(v, 0, 0) for v in (0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11)]
         + [(0, v, 0) for v in (0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11)]
         + [(0, 0, v) for v in (0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11)]
         + [(v, v, v) for v in (0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11)]
         + [(0, 0, 0)],
    # Web Safe: the 216 web colours, then black.
    105: cube(WEB, WEB, WEB),
    # 灰度: 256 greys.
    106: [(i, i, i) for i in range(256)],
    # 光谱: the hue circle at full saturation, brightness falling in four bands.
    107: [hsv((i % 64) / 64, 1.0, 1.0 - (i // 64) * 0.2) for i in range(256)],
    # 纯色调, 柔和色调, 中间色调, 暗色调: 16 hues x 16 brightness steps.
    108: tones(1.0, [1.0 - i * 0.05 for i in range(16)]),
    109: tones(0.3, [1.0 - i * 0.02 for i in range(16)]),
    110: tones(0.5, [0.75 - i * 0.02 for i in range(16)]),
    111: tones(0.7, [0.45 - i * 0.025 for i in range(16)]),
}

for pid, colours in palettes.items():
    assert len(colours) <= 256, pid
    write("colorpad/%d.bin" % pid, pad(colours))

# 16-bit reduction tables: channel value i -> the 8-bit value it becomes
# after reduction to the layout's bits and expansion.
levels5 = [round(k * 255 / 31) for k in range(32)]


def nearest5(i):
    # The nearest expanded level; ties (the midpoints) go up.
    return min(levels5, key=lambda v: (abs(v - i), -v))


t5 = [nearest5(i) for i in range(256)]
r565 = [min((i + 4) // 8, 31) * 8 for i in range(256)]
g565 = [min((i + 2) // 4, 63) * 4 for i in range(256)]
write("16bit/200.bin", t5 * 3)
write("16bit/201.bin", r565 + g565 + r565)
write("16bit/202.bin", r565 + g565 + r565)


# 16-bit packing tables of the BMP and TGA writers: channel value v -> its
# level shifted into the field; the packed word is the sum of the three. The
# levels are those whose expansion by the readers comes nearest to v (ties go
# to the higher level), so written files read back to the nearest colours.
def nearest_level(v, expand, levels):
    return min(range(levels), key=lambda l: (abs(expand(l) - v), -l))


def u32(values):
    return [b for x in values for b in x.to_bytes(4, "little")]


red5 = [nearest_level(v, lambda l: round(l * 271 / 33), 32) for v in range(256)]
oth5 = [nearest_level(v, lambda l: round(l * 255 / 31), 32) for v in range(256)]
write("16bit/100.bin", u32([l * 1024 for l in red5] + [l * 32 for l in oth5] + oth5))
write("16bit/101.bin", u32([min(31, (v + 4) // 8) * 2048 for v in range(256)]
                           + [min(63, (v + 2) // 4) * 32 for v in range(256)]
                           + [min(31, (v + 4) // 8) for v in range(256)]))
write("16bit/102.bin", u32([((v + 8) // 17) * 256 for v in range(256)]
                           + [((v + 8) // 17) * 16 for v in range(256)]
                           + [(v + 8) // 17 for v in range(256)]))
