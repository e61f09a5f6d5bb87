#!/usr/bin/env python3
# add_exif_thumbnail.py MAIN.jpg THUMB.jpg OUT.jpg
# Writes OUT: MAIN with an EXIF block (little-endian) after its SOI: IFD0 with
# Make "Lumora Test" and no DateTime, IFD1 holding THUMB as a JPEG thumbnail.
import struct, sys

main, thumb = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()


def ifd(entries, at, next_at):
    # entries: (tag, type, count, value bytes); offsets are from the TIFF header.
    data_at = at + 2 + 12 * len(entries) + 4
    head, data = struct.pack('<H', len(entries)), b''
    for tag, typ, cnt, val in sorted(entries):
        if len(val) <= 4:
            head += struct.pack('<HHI', tag, typ, cnt) + val.ljust(4, b'\0')
        else:
            head += struct.pack('<HHII', tag, typ, cnt, data_at + len(data))
            data += val + (b'\0' if len(val) % 2 else b'')
    return head + struct.pack('<I', next_at) + data


make = b'Lumora Test\0'
ifd0 = [(0x010F, 2, len(make), make)]
ifd1_at = 8 + len(ifd(ifd0, 8, 0))
ifd1 = [(0x0103, 3, 1, struct.pack('<H', 6)), (0x0201, 4, 1, b'\0' * 4), (0x0202, 4, 1, struct.pack('<I', len(thumb)))]
thumb_at = ifd1_at + len(ifd(ifd1, ifd1_at, 0))
ifd1[1] = (0x0201, 4, 1, struct.pack('<I', thumb_at))
tiff = b'II*\0' + struct.pack('<I', 8) + ifd(ifd0, 8, ifd1_at) + ifd(ifd1, ifd1_at, 0) + thumb
app1 = b'\xff\xe1' + struct.pack('>H', len(tiff) + 8) + b'Exif\0\0' + tiff
open(sys.argv[3], 'wb').write(main[:2] + app1 + main[2:])
