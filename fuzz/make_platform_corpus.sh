#!/usr/bin/env bash
# Writes the seed corpora of the platform codec fuzz targets with ImageMagick
# (and hand-made EXIF blocks). Run from the repository root.
set -euo pipefail
C=fuzz/corpus
F=tests/codecs/fixtures
mkdir -p $C/fuzz_jpeg $C/fuzz_png $C/fuzz_gif $C/fuzz_tiff $C/fuzz_exif
cp $F/pc_plain.jpg $F/pc_grey.jpg $F/pc_cmyk.jpg $F/pc_exif.jpg $C/fuzz_jpeg/
convert -size 19x11 gradient:yellow-navy -interlace plane -quality 70 $C/fuzz_jpeg/progressive.jpg
convert -size 9x9 plasma:fractal -seed 1 -sampling-factor 1x1 -quality 60 $C/fuzz_jpeg/s444.jpg
# Luma sampled 4x2 (4:1:0) and 3x1, baseline and progressive; chroma of its own factors.
convert -size 19x11 gradient:yellow-navy -depth 8 ppm:- > $C/src.ppm
cjpeg -sample 4x2 -quality 70 -outfile $C/fuzz_jpeg/s410.jpg $C/src.ppm
cjpeg -sample 4x2 -progressive -quality 70 -outfile $C/fuzz_jpeg/s410_progressive.jpg $C/src.ppm
cjpeg -sample 3x1 -quality 70 -outfile $C/fuzz_jpeg/s31.jpg $C/src.ppm
cjpeg -sample 2x1,2x2,1x1 -progressive -quality 70 -outfile $C/fuzz_jpeg/chroma_2x2_progressive.jpg $C/src.ppm
rm $C/src.ppm
cp $F/pc_alpha.png $F/pc_16.png $C/fuzz_png/
convert -size 7x5 gradient:red-blue -colors 4 PNG8:$C/fuzz_png/palette.png
convert -size 9x3 pattern:checkerboard -monochrome $C/fuzz_png/grey1.png
convert -size 6x4 gradient:white-black -alpha set -channel A -evaluate set 60% -colorspace gray PNG:$C/fuzz_png/greyalpha.png
convert -size 8x8 gradient:green-pink -interlace PNG $C/fuzz_png/interlaced.png
cp $F/pc_anim.gif $C/fuzz_gif/
convert -size 10x6 gradient:red-blue -colors 16 $C/fuzz_gif/single.gif
convert -size 10x6 gradient:red-blue -colors 8 -interlace GIF $C/fuzz_gif/interlaced.gif
convert -size 6x6 xc:none -fill red -draw 'rectangle 1,1 3,3' $C/fuzz_gif/transparent.gif
convert -dispose previous -delay 10 -size 6x5 xc:white \( -size 3x2 xc:'#123456' -repage +1+1 \) \( -size 2x2 xc:'#FEDCBA' -repage +3+2 \) $C/fuzz_gif/dispose.gif
cp $F/pc_lzw.tif $F/pc_zip.tif $C/fuzz_tiff/
convert -size 7x4 gradient:red-blue -compress none $C/fuzz_tiff/none.tif
convert -size 7x4 gradient:red-blue -colors 8 -type Palette $C/fuzz_tiff/palette.tif
convert -size 7x4 gradient:white-black -colorspace gray -depth 8 $C/fuzz_tiff/grey.tif
convert -size 5x3 xc:'rgba(10,200,30,0.4)' $C/fuzz_tiff/rgba.tif
convert -size 5x3 xc:red xc:blue $C/fuzz_tiff/pages.tif
python3 - <<'PY'
import struct
C = 'fuzz/corpus/fuzz_exif'
jpg = open('tests/codecs/fixtures/pc_exif.jpg', 'rb').read()
n = struct.unpack('>H', jpg[4:6])[0]
be = jpg[12:4 + n]          # the TIFF structure after "Exif\0\0"
open(f'{C}/motorola.bin', 'wb').write(be)
open(f'{C}/truncated.bin', 'wb').write(be[:30])
# Intel order: IFD0 with Artist and a GPS pointer, GPS IFD with a latitude, IFD1 with a thumbnail.
def ifd(entries, base):
    data_at = base + 2 + 12 * len(entries) + 4
    head, data = struct.pack('<H', len(entries)), b''
    for tag, typ, cnt, val in entries:
        if len(val) <= 4: head += struct.pack('<HHI', tag, typ, cnt) + val.ljust(4, b'\0')
        else:
            head += struct.pack('<HHII', tag, typ, cnt, data_at + len(data)); data += val
    return head, data
artist = b'Someone\0'
h0, d0 = ifd([(0x013B, 2, len(artist), artist), (0x8825, 4, 1, b'\0' * 4)], 8)
gps_at = 8 + len(h0) + len(d0)
h0, d0 = ifd([(0x013B, 2, len(artist), artist), (0x8825, 4, 1, struct.pack('<I', gps_at))], 8)
hg, dg = ifd([(0x0002, 5, 3, struct.pack('<6I', 51, 1, 30, 1, 0, 1))], gps_at)
one_at = gps_at + len(hg) + len(dg)
h0 = h0[:-4 - 0] if False else h0
t = b'II*\0' + struct.pack('<I', 8) + h0[:-4] + struct.pack('<I', one_at) + d0 + hg + dg
thumb_at = one_at + 2 + 12 * 3 + 4
thumb = bytes([0xFF, 0xD8, 0xFF, 0xD9])
h1, d1 = ifd([(0x0103, 3, 1, struct.pack('<H', 6)), (0x0201, 4, 1, struct.pack('<I', thumb_at)), (0x0202, 4, 1, struct.pack('<I', len(thumb)))], one_at)
t += h1 + d1 + thumb
open(f'{C}/intel_gps_thumb.bin', 'wb').write(t)
# An IFD whose next pointer is itself, and an entry count beyond the data.
open(f'{C}/loop.bin', 'wb').write(b'II*\0' + struct.pack('<I', 8) + struct.pack('<H', 0) + struct.pack('<I', 8))
open(f'{C}/count.bin', 'wb').write(b'MM\0*' + struct.pack('>I', 8) + struct.pack('>H', 0xFFFF) + b'\0' * 12)
PY
