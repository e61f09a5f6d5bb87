#!/usr/bin/env python3
# Writes the fixtures of the platform codec tests with ImageMagick, and a
# JPEG with a hand-made big-endian EXIF block. Run from the repository root.
import struct, subprocess, os
D = 'tests/codecs/fixtures'
def im(*a): subprocess.run(['convert', *a], check=True)
im('-size', '16x16', 'gradient:red-blue', '-quality', '90', '-sampling-factor', '2x2', f'{D}/pc_plain.jpg')
im('-size', '17x16', 'gradient:red-blue', '-quality', '90', '-sampling-factor', '2x2', f'{D}/pc_odd.jpg')
im('-size', '8x6', 'gradient:white-black', '-colorspace', 'gray', '-quality', '95', f'{D}/pc_grey.jpg')
im('rose:', '-resize', '20x13!', '-colorspace', 'cmyk', '-quality', '95', f'{D}/pc_cmyk.jpg')
im('-size', '8x6', 'xc:red', 'xc:lime', 'xc:blue', f'{D}/pc_anim.gif')
im('-size', '4x2', 'xc:rgba(200,100,50,0.5)', f'PNG32:{D}/pc_alpha.png')
im('-size', '5x3', 'gradient:#102030-#F0E0D0', '-depth', '16', f'PNG48:{D}/pc_16.png')
im('rose:', '-resize', '20x13!', '-compress', 'lzw', f'{D}/pc_lzw.tif')
im('rose:', '-resize', '20x13!', '-compress', 'zip', f'{D}/pc_zip.tif')

# EXIF, Motorola byte order: IFD0 Make, Orientation 6, XResolution 300/2,
# ExifIFD -> ExposureTime 10/2500, FNumber 28/10, FocalLength 180/10, Flash 0x10.
def ifd(entries, base, extra_after):
    # entries: (tag, type, count, valuebytes); returns bytes with offsets from base
    n = len(entries)
    data_at = base + 2 + 12 * n + 4
    head, data = struct.pack('>H', n), b''
    for tag, typ, cnt, val in sorted(entries):
        if len(val) <= 4:
            head += struct.pack('>HHI', tag, typ, cnt) + val.ljust(4, b'\0')
        else:
            head += struct.pack('>HHII', tag, typ, cnt, data_at + len(data))
            data += val + (b'\0' if len(val) % 2 else b'')
    return head + struct.pack('>I', 0) + data
exif_entries = [(0x829A, 5, 1, struct.pack('>II', 10, 2500)), (0x829D, 5, 1, struct.pack('>II', 28, 10)),
                (0x920A, 5, 1, struct.pack('>II', 180, 10)), (0x9209, 3, 1, struct.pack('>H', 0x10))]
make = b'Lumora Test\0'
ifd0_entries = [(0x010F, 2, len(make), make), (0x0112, 3, 1, struct.pack('>H', 6)),
                (0x011A, 5, 1, struct.pack('>II', 300, 2)), (0x8769, 4, 1, b'\0\0\0\0')]
first = ifd(ifd0_entries, 8, 0)
exif_at = 8 + len(first)
ifd0_entries[-1] = (0x8769, 4, 1, struct.pack('>I', exif_at))
tiff = b'MM\0\x2a' + struct.pack('>I', 8) + ifd(ifd0_entries, 8, 0) + ifd(exif_entries, exif_at, 0)
app1 = b'\xff\xe1' + struct.pack('>H', len(tiff) + 8) + b'Exif\0\0' + tiff
plain = open(f'{D}/pc_plain.jpg', 'rb').read()
open(f'{D}/pc_exif.jpg', 'wb').write(plain[:2] + app1 + plain[2:])
# ImageMagick's own writing of that EXIF block (re-encoded at quality 80).
im(f'{D}/pc_exif.jpg', '-quality', '80', f'{D}/pc_exif_im.jpg')
