#!/bin/sh
# Draws the side panel's skins (resources/qtabhead/*.png, stored scrambled):
# 101 the header strip (rows 0-17: left cap 0-13, middle column 14, right cap
# 15-29 with the style toggle mark in columns 16-22) and the 3-pixel frame
# (rows 18-20), 30 x 21; 102 the header strip in its hover look, 30 x 18;
# 103 the group box (10-pixel title band, edges, body), 7 x 15.
# Opaque 24-bit pictures; the corners carry the panel's background F8F8F8.
# Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../qtabhead"
BG='#F8F8F8'
EDGE='#2F5FA8'
header() {  # top colour, bottom colour, height, output
  convert -size "30x$3" xc:"$BG" \
    \( -size 28x16 gradient:"$1-$2" \) -geometry +1+1 -composite \
    +antialias -fill none -stroke "$EDGE" \
    -draw 'line 1,0 28,0' -draw 'line 0,1 0,17' -draw 'line 29,1 29,17' -draw 'line 0,17 29,17' \
    -stroke '#FFFFFF' -draw 'polyline 19,5 16,8 19,11' -draw 'polyline 22,5 19,8 22,11' \
    -depth 8 -type TrueColor "PNG24:$4"
}
header '#86B0EA' '#4277C8' 21 101.tmp.png
convert 101.tmp.png +antialias -stroke none \
  -fill "$EDGE" -draw 'rectangle 0,18 29,20' \
  -fill '#9DB9E3' -draw 'rectangle 1,18 28,19' \
  -fill '#DCE6F5' -draw 'rectangle 2,18 27,18' \
  -depth 8 -type TrueColor PNG24:101.png
rm -f 101.tmp.png
header '#A8C9F4' '#5E92DC' 18 102.png
convert -size 7x15 xc:"$BG" \
  \( -size 5x8 gradient:'#DCE8F8-#B7CFEF' \) -geometry +1+1 -composite \
  +antialias -stroke none -fill '#FFFFFF' -draw 'rectangle 1,10 5,13' \
  -fill none -stroke '#7FA3D8' \
  -draw 'line 1,0 5,0' -draw 'line 0,1 0,13' -draw 'line 6,1 6,13' -draw 'line 1,14 5,14' \
  -stroke '#9DB9E3' -draw 'line 1,9 5,9' \
  -depth 8 -type TrueColor PNG24:103.png
