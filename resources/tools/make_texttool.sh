#!/bin/sh
# Draws the text tool's pictures (resources/texttool/): WARPTEXT 100 + shape
# style, the 36 x 15 warp icons of the warp list (a word "ABC" bent by the
# shape; stored scrambled); TEXTTOOL 100 and 101 the 43 x 16 OK and Cancel
# faces (a green tick with 确定, a red cross with 取消), 102..104 the 14 x 11
# left, centre and right alignment pictures. Needs ImageMagick's convert and
# a Chinese font (fonts-wqy-microhei).
set -eu
cd "$(dirname "$0")/../texttool"
ink='#2F4F8F'
font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')
out() { echo "-depth 8 PNG32:$1"; }
warp() { convert -size 36x15 xc:none -fill none -stroke "$ink" -strokewidth 1.5 -draw "$1" $(out "$2"); }
# Fan (2), lower arc (3), upper arc (4), arch (5), bulge (6), flag (9), fish (11).
warp 'path "M 2,13 Q 18,1 34,13" path "M 10,14 Q 18,9 26,14"' 102.png
warp 'path "M 2,3 Q 18,15 34,3" path "M 2,9 Q 18,14 34,9"' 103.png
warp 'path "M 2,12 Q 18,0 34,12" path "M 2,6 Q 18,1 34,6"' 104.png
warp 'path "M 2,13 Q 18,-3 34,13" path "M 6,14 Q 18,4 30,14"' 105.png
warp 'path "M 2,3 Q 18,-2 34,3" path "M 2,12 Q 18,17 34,12"' 106.png
warp 'path "M 2,4 Q 10,0 18,4 Q 26,8 34,4" path "M 2,11 Q 10,7 18,11 Q 26,15 34,11"' 109.png
warp 'path "M 2,7 Q 14,-1 26,7 L 34,2" path "M 2,7 Q 14,15 26,7 L 34,12"' 111.png
# OK and Cancel.
convert -size 43x16 xc:none -fill none -stroke '#2E9B3A' -strokewidth 2.5 -draw 'polyline 2,8 6,12 13,3' \
  -stroke none -fill '#202020' -font "$font" -pointsize 12 -draw 'text 16,13 "确定"' $(out ok.png)
convert -size 43x16 xc:none -fill none -stroke '#D23A2E' -strokewidth 2.5 -draw 'line 3,3 12,12' -draw 'line 12,3 3,12' \
  -stroke none -fill '#202020' -font "$font" -pointsize 12 -draw 'text 16,13 "取消"' $(out cancel.png)
# Alignment: five lines, set left, centred and right.
align() { convert -size 14x11 xc:none -stroke '#303030' -strokewidth 1 \
  -draw "line $1,1 $2,1" -draw "line $3,3 $4,3" -draw "line $1,5 $2,5" -draw "line $3,7 $4,7" -draw "line $1,9 $2,9" $(out "$5"); }
align 0 13 0 8 left.png
align 0 13 3 10 centre.png
align 0 13 5 13 right.png
