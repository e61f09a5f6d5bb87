#!/usr/bin/env python3
# Writes a progressive grey JPEG that sends every coefficient on its own, bit
# by bit: the DC in 11 scans, then each of the 63 AC coefficients in 11 (704
# scans). jpegtran takes at most 100 scans a script, so the file is spliced
# from the scans of several jpegtran runs over the same coefficients: each run
# codes seven coefficients bit by bit and the others in one scan each side.
# The picture is a grey gradient, or one flat grey with --flat.
#   make_jpeg_scans.py OUT.jpg WIDTH HEIGHT [--flat]
# The test fixture: make_jpeg_scans.py tests/codecs/fixtures/many_scans.jpg 24 16
import os, subprocess, sys, tempfile

def split(b):
    """(the bytes up to and with SOF2, [each scan with the tables before it], EOI) of a JPEG file."""
    i, units, tables, header = 2, [], b'', None
    while i < len(b):
        assert b[i] == 0xFF
        code = b[i + 1]
        if code == 0xD9:
            return header, units, b[i:]
        n = (b[i + 2] << 8) | b[i + 3]
        seg = b[i:i + 2 + n]
        i += 2 + n
        if header is None:
            if code == 0xC2:
                header = b[:i]
            continue
        tables += seg
        if code == 0xDA:
            j = i
            while not (b[j] == 0xFF and b[j + 1] != 0 and not 0xD0 <= b[j + 1] <= 0xD7):
                j += 1
            units.append(tables + b[i:j])
            tables, i = b'', j
    raise ValueError('no EOI')

def bits(k):
    """The 11 scans of coefficient k (or of the DC when k is 0): the top bits, then one bit a scan."""
    return [f'0: {k} {k} 0 10;'] + [f'0: {k} {k} {al + 1} {al};' for al in range(9, -1, -1)]

def main():
    out, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    flat = '--flat' in sys.argv
    tmp = tempfile.mkdtemp()
    pgm, base = os.path.join(tmp, 'in.pgm'), os.path.join(tmp, 'base.jpg')
    with open(pgm, 'wb') as f:
        f.write(b'P5\n%d %d\n255\n' % (w, h))
        f.write(bytes(128 if flat else (x * 7 + y * 3) % 256 for y in range(h) for x in range(w)))
    subprocess.run(['cjpeg', '-grayscale', '-outfile', base, pgm], check=True)
    header, picked, tail = None, [], b''
    for first in range(1, 64, 7):
        last = first + 6
        lines = bits(0)
        if first > 1:
            lines.append(f'0: 1 {first - 1} 0 0;')
        want = []
        for k in range(first, last + 1):
            want += range(len(lines), len(lines) + 11)
            lines += bits(k)
        if last < 63:
            lines.append(f'0: {last + 1} 63 0 0;')
        script, run = os.path.join(tmp, 's.txt'), os.path.join(tmp, 'r.jpg')
        with open(script, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        subprocess.run(['jpegtran', '-scans', script, '-outfile', run, base], check=True)
        h_, units, t = split(open(run, 'rb').read())
        if header is None:
            header, tail = h_, t
            picked += units[:11]
        picked += [units[i] for i in want]
    with open(out, 'wb') as f:
        f.write(header + b''.join(picked) + tail)

main()
