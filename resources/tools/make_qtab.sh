#!/bin/sh
# Draws the tab container's skins (resources/qtab/*.png, stored scrambled):
# 101 frame of the normal look (16 x 37, magenta is see-through), 102 and 103
# the current and the other tabs (50 x 25, with alpha), 104 the thin frame
# (9 x 29). Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../qtab"
convert -size 16x37 xc:'#F3F3F3' \
  -fill '#E4E8EE' -draw 'rectangle 5,6 10,26' \
  -fill none -stroke '#8C96A5' -draw 'roundrectangle 0,0 15,36 4,4' \
  -fill none -stroke '#FFFFFF' -draw 'line 1,27 14,27' \
  -fill '#FF00FF' -stroke none -draw 'point 0,0' -draw 'point 15,0' -draw 'point 0,36' -draw 'point 15,36' \
  -depth 8 -type TrueColor PNG24:101.png
tab() {
  convert -size 50x25 xc:none \
    -fill "$1" -stroke "$2" -draw 'path "M 0,24 L 6,2 Q 7,0 10,0 L 30,0 Q 33,0 34,2 L 41,24 Z"' \
    -depth 8 PNG32:"$3"
}
tab '#FFFFFF' '#8C96A5' 102.png
tab '#DDE2E9' '#A5AEBB' 103.png
convert -size 9x29 xc:'#6D6D6D' \
  -fill '#E4E8EE' -stroke none -draw 'rectangle 1,1 7,27' \
  -fill none -stroke '#9AA3B0' -draw 'rectangle 0,0 8,28' \
  -depth 8 -type TrueColor PNG24:104.png
